#pragma once

#include "core/model/Exam.h"
#include "core/model/ResultRecord.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quizmoor {

// What the candidate has given so far, keyed by session position (not by
// question index). A position counts as answered while it has an entry: a
// choice position with nothing selected has none, and neither has a
// drag-and-drop position whose sources were all taken back.
struct SessionAnswers {
    QMap<qsizetype, QSet<QString>> choices; // upper-case labels
    QMap<qsizetype, BoxMapping> mappings; // as reported, not normalised

    bool isSelected(qsizetype position, const QString& label) const;
    // A tap on a choice tile: single and true/false replace or clear the
    // selection, every other type toggles the one label.
    void toggleChoice(qsizetype position, const Question& question, const QString& label);
    // Stored as reported; an empty mapping is no answer and clears the entry.
    void setMapping(qsizetype position, const BoxMapping& mapping);
    // Distinct positions with a choice entry or a mapping entry.
    qsizetype answeredCount() const;
};

// Trimmed, upper-case, non-empty labels without repeats, sorted by UTF-16
// code unit so results compare and print the same everywhere.
QStringList normalisedAnswers(const QStringList& labels);
// Entries with key and value trimmed and upper-cased; entries with an empty
// side are dropped; a later repeat of a key keeps the first place but takes
// the later value.
BoxMapping normalisedMapping(const BoxMapping& mapping);
// Same number of entries and every key of b is in a with an equal value.
bool mapEquals(const BoxMapping& a, const BoxMapping& b);

// All or nothing. selected / mapping are what the candidate gave at the
// position, or null when nothing was given.
bool isCorrect(const Question& question, const QSet<QString>* selected, const BoxMapping* mapping);

// The detail entry of one position; number is the 1-based position. The
// question's tags follow the explanation, as stored, when it has any.
nlohmann::ordered_json detailEntry(
    qsizetype number, const Question& question, const QSet<QString>* selected, const BoxMapping* mapping);

// score ÷ total × 100 rounded to the nearest whole number, an exact half up;
// 0 for an empty attempt. score is never negative.
qint64 roundedPercent(qint64 score, qint64 total);

// Scores every position of order (indices into exam.questions) and builds the
// result; submittedAt is local time. The entries of the flagged positions
// carry "flagged": true; the others leave the key out, as results stored
// before it was kept do.
ResultRecord buildResult(const Exam& exam, const QList<qsizetype>& order, const SessionAnswers& answers,
    const QString& username, const QDateTime& submittedAt, const QSet<qsizetype>& flagged = {});

} // namespace quizmoor
