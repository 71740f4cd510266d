#pragma once

#include "core/dragdrop/DragDropPlacement.h"
#include "core/model/Question.h"
#include "gui/AppExport.h"
#include "gui/dragdrop/DragTracker.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quizmoor {

class DropTarget;
class SourceMoveBox;
class TargetTile;

// The answer area of a drag-and-drop question in the exam. With the
// question's picture and a position for every box it shows the picture with
// the targets as drop zones and the sources as cut-outs; otherwise two
// panels, sources to drag and target tiles collecting them. Dragging is done
// here with the mouse (a copy follows the pointer) or with the keyboard
// (Enter or Space picks a source up and drops it on a target, Escape puts it
// back). A placed source is taken back by dragging it off every target on
// the picture, by Delete or Backspace, or by its close button in a tile.
// Every change is reported as a fresh copy of the whole mapping.
class QUIZMOOR_APP_EXPORT DragDropExamQuestion : public QWidget {
    Q_OBJECT

public:
    using ChangeCallback = std::function<void(const BoxMapping&)>;

    // scale turns design pixels into widget pixels, as in the rest of the
    // exam view.
    DragDropExamQuestion(const Question& question, const BoxMapping& mapping, ChangeCallback onChange,
        qreal scale, QWidget* parent = nullptr);

    const BoxMapping& mapping() const { return m_placement.mapping(); }
    bool isPlaceholder() const { return m_placeholder; }
    bool hasPicture() const { return !m_picture.isNull(); }
    bool usesPictureCanvas() const { return m_pictureCanvas; }
    bool isCompact() const { return m_compact; }
    // The boxes the candidate works with, by label (first of a label).
    SourceMoveBox* sourceBox(const QString& label) const;
    DropTarget* dropTarget(const QString& label) const;
    std::optional<QString> heldSource() const { return m_held; }
    // While the answer is shown, every source names the target it belongs on.
    void setAnswerShown(bool shown);
    bool answerShown() const { return m_answerShown; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadPicture();
    void rebuild();
    void buildPictureCanvas(QSizeF space);
    void buildTwoPanels(QSizeF space);
    SourceMoveBox* makeSourceBox(const Box& box, const std::optional<QString>& tag, bool dragging,
        QWidget* parent, std::optional<double> fixedWidth = std::nullopt,
        std::optional<double> fixedHeight = std::nullopt) const;
    void wireSource(SourceMoveBox* box);
    void wireTarget(DropTarget* target);
    void refresh();
    std::optional<dragdrop::Reveal> revealOf(const QString& source) const;
    void placeSources();
    void fillTiles();

    void startDrag(SourceMoveBox* box, QPoint grabOffset, QPoint globalPos);
    void moveDrag(QPoint globalPos);
    void endDrag(QPoint globalPos);
    void hold(const QString& source);
    void cancelHold();
    void dropHeldOn(const QString& target);
    void drop(const QString& source, const QString& target);
    void remove(const QString& source);
    void report();

    Question m_question;
    QList<Box> m_sources;
    QList<Box> m_targets;
    dragdrop::Placement m_placement;
    ChangeCallback m_onChange;
    qreal m_scale;
    bool m_placeholder = false;
    QImage m_picture;
    QHash<QString, QImage> m_readyCuts; // by source label
    bool m_pictureCanvas = false;
    bool m_compact = false;
    double m_boxScale = 1.0; // picture pixels to design pixels on the picture canvas
    QSize m_builtFor;

    QWidget* m_content = nullptr;
    QWidget* m_area = nullptr; // the picture canvas
    QList<SourceMoveBox*> m_sourceBoxes;
    QList<DropTarget*> m_dropTargets;
    DragTracker m_drag;
    std::optional<QString> m_held;
    bool m_answerShown = false;
};

} // namespace quizmoor
