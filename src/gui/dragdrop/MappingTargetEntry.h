#pragma once

#include "gui/dragdrop/DropTarget.h"

#include <QStringList>

class QLabel;

namespace quizmoor {

class FlowLayout;

// A target in the mapping editor: its label and a removable chip for every
// source mapped to it, or "Drop source here".
class MappingTargetEntry : public DropTarget {
    Q_OBJECT

public:
    explicit MappingTargetEntry(const QString& label, QWidget* parent = nullptr);

    void setSources(const QStringList& sources);
    QStringList sources() const { return m_sources; }

signals:
    void removeRequested(const QString& source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_sources;
    QWidget* m_chips;
    FlowLayout* m_flow;
    QLabel* m_empty;
};

} // namespace quizmoor
