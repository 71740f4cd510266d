#pragma once

#include <QString>

namespace quizmoor {

// One finished exam attempt. Never edited once made.
struct ResultRecord {
    QString username;
    QString examTitle;
    qint64 score = 0;
    qint64 total = 0;
    qint64 percent = 0;
    bool passed = false;
    QString timestamp; // "yyyy-MM-dd HH:mm:ss", local time
    QString details;   // one compact JSON object per question, one per line

    bool operator==(const ResultRecord&) const = default;
};

} // namespace quizmoor
