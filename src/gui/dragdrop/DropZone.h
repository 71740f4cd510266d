#pragma once

#include "gui/dragdrop/DropTarget.h"

namespace quizmoor {

// A target's drop zone on the picture: an amber outline over the picture
// with the target's label in a corner, tinted while a source is held over it.
class DropZone : public DropTarget {
    Q_OBJECT

public:
    DropZone(const QString& label, const QString& displayText, qreal outlineWidth, qreal scale,
        QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_outline;
};

} // namespace quizmoor
