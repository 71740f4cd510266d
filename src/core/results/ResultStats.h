#pragma once

#include "core/model/ResultRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quizmoor::stats {

// What the insights of the results page show, worked out from the stored
// records alone. Records come newest first, as the results store keeps them.

// The tag of a question that carries none.
inline constexpr char16_t untagged[] = u"Untagged";

struct ExamCount {
    QString title;
    int attempts = 0;

    bool operator==(const ExamCount&) const = default;
};

// Every exam title with its number of attempts, most attempts first; equal
// counts keep the order in which the title was last taken.
QList<ExamCount> examsByAttempts(const QList<ResultRecord>& records);

struct Attempt {
    qint64 percent = 0;
    bool passed = false;
    QString timestamp;
    QString candidate;

    bool operator==(const Attempt&) const = default;
};

struct TagAccuracy {
    QString tag;
    int answered = 0;
    int correct = 0;
    QStringList questions; // the texts asked under the tag, in first-seen order

    double accuracy() const { return answered > 0 ? 100.0 * correct / answered : 0.0; }

    bool operator==(const TagAccuracy&) const = default;
};

struct MissedQuestion {
    QString question; // as stored, ends trimmed
    int missed = 0;
    int asked = 0;
    QString lastAnswer; // what the newest attempt that asked it answered
    QString lastLine; // that attempt's details line, for taking the question again

    bool operator==(const MissedQuestion&) const = default;
};

struct ExamInsights {
    QList<Attempt> attempts; // oldest first
    double passRate = 0; // percent of attempts passed
    qint64 best = 0;
    qint64 latest = 0;
    // Over the attempts whose duration is known; nothing when none is.
    std::optional<double> averageSeconds;
    QList<TagAccuracy> tags; // weakest first
    QList<MissedQuestion> missed; // most often missed first, never-missed left out

    bool operator==(const ExamInsights&) const = default;
};

// The insights of the attempts whose title is title. A details line that is
// no JSON object has no verdict and counts for nothing.
ExamInsights examInsights(const QList<ResultRecord>& records, const QString& title, int missedLimit = 10);

// The answer a details line gives, as a reader sees it: "A, C" for a choice
// question, "a → 1, b → 2" for a mapping, "No answer" when nothing was given.
QString answerText(const QString& line);

} // namespace quizmoor::stats
