#pragma once

#include "gui/AppExport.h"
#include "gui/dragdrop/DraggableItem.h"

#include <optional>

namespace quizmoor {

// A source in the mapping editor: its label, and " → " with its target once
// it has one. The floating look is the copy that follows the pointer.
class QUIZMOOR_APP_EXPORT MappingSourceEntry : public DraggableItem {
    Q_OBJECT

public:
    MappingSourceEntry(
        const QString& label, const std::optional<QString>& target, bool floating, QWidget* parent = nullptr);

    QString label() const override { return m_label; }
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    std::optional<QString> m_target;
    bool m_floating;
};

} // namespace quizmoor
