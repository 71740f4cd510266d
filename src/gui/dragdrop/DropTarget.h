#pragma once

#include "gui/AppExport.h"

#include <QWidget>

namespace quizmoor {

// A place sources can be dropped on: a zone on the picture or a tile of the
// targets panel. It takes focus by Tab so the keyboard can drop a held source.
class QUIZMOOR_APP_EXPORT DropTarget : public QWidget {
    Q_OBJECT

public:
    DropTarget(const QString& label, const QString& displayText, qreal scale, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString displayText() const { return m_text; }
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }

signals:
    void activated(); // Enter or Space
    void cancelRequested(); // Escape

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    qreal scale() const { return m_scale; }

private:
    QString m_label;
    QString m_text;
    qreal m_scale;
    bool m_hovered = false;
};

} // namespace quizmoor
