#pragma once

#include "core/dragdrop/DragDropBoxes.h"
#include "core/dragdrop/DragDropPlacement.h"
#include "gui/AppExport.h"
#include "gui/dragdrop/DraggableItem.h"
#include "gui/dragdrop/ImageCropPainter.h"

#include <QImage>

#include <optional>

namespace quizmoor {

// One source box as drawn on the drag-and-drop canvas: the picture cut out
// at its rectangle, else its ready-cut picture, else its display text; its
// label in the top-left corner where the content does not already say it; an
// optional tag naming the target it sits on; and, while the answer is shown,
// the target it belongs on. Delete or Backspace asks to take it back.
class QUIZMOOR_APP_EXPORT SourceMoveBox : public DraggableItem {
    Q_OBJECT

public:
    struct Look {
        bool dragging = false; // the copy that follows the pointer
        bool compact = false;
        std::optional<double> fixedWidth; // design pixels
        std::optional<double> fixedHeight;
        qreal scale = 1.0; // design pixels to widget pixels
    };

    SourceMoveBox(const Box& box, const QImage& picture, const QImage& readyCut,
        std::optional<dragdrop::BoxCoords> coords, const QString& displayText,
        const std::optional<QString>& tag, const Look& look, QWidget* parent = nullptr);

    QString label() const override { return m_label; }
    QString displayText() const { return m_text; }
    void setTag(const std::optional<QString>& tag);
    std::optional<QString> tag() const { return m_tag; }
    // The label chip shows unless the box shows nothing but its label.
    bool showsLabel() const { return m_showsLabel; }
    void setReveal(const std::optional<dragdrop::Reveal>& reveal);
    std::optional<dragdrop::Reveal> reveal() const { return m_reveal; }
    // The reveal chip's text, "→ T2"; empty while nothing is revealed.
    QString revealText() const;
    QSize sizeHint() const override { return m_size; }

signals:
    void takeBackRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_label;
    QString m_text;
    std::optional<QString> m_tag;
    std::optional<dragdrop::Reveal> m_reveal;
    bool m_showsLabel = true;
    Look m_look;
    QSize m_size;
    ImageCropPainter m_crop;
    QImage m_readyCut;
};

} // namespace quizmoor
