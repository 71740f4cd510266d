#pragma once

#include <QString>

namespace quizmoor {

// One answer option of a choice question.
struct Choice {
    QString label;
    QString text;
    QString imagePath;
    QString imageData;

    bool operator==(const Choice&) const = default;
};

} // namespace quizmoor
