#pragma once

#include <QString>

namespace quizmoor {

// The first of a list of widget pointers whose label() is exactly label;
// null when none is. Boxes of a question have dragdrop::boxByLabel.
template <typename List>
auto findByLabel(const List& items, const QString& label) -> typename List::value_type
{
    for (const auto& item : items) {
        if (item->label() == label)
            return item;
    }
    return nullptr;
}

} // namespace quizmoor
