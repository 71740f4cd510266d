#pragma once

#include "gui/AppExport.h"
#include "gui/dragdrop/DropTarget.h"

class QLabel;
class QWidget;

namespace quizmoor {

class FlowLayout;
class SourceMoveBox;

// A target of the two-panel layout: an amber tile with the target's text and
// an inner area collecting the sources placed on it, each with a close button
// that takes it off again.
class QUIZMOOR_APP_EXPORT TargetTile : public DropTarget {
    Q_OBJECT

public:
    TargetTile(const QString& label, const QString& displayText, bool compact, qreal scale,
        QWidget* parent = nullptr);

    // Shows these boxes (made by the canvas, parented here) as the placed
    // sources, replacing those shown.
    void setPlaced(const QList<SourceMoveBox*>& boxes);
    QStringList placedLabels() const;

signals:
    void removeRequested(const QString& source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* chipFor(SourceMoveBox* box);

    bool m_compact;
    QWidget* m_inner = nullptr;
    FlowLayout* m_flow = nullptr;
    QLabel* m_empty = nullptr;
    QList<QWidget*> m_chips;
};

} // namespace quizmoor
