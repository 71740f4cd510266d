#pragma once

#include "core/model/Exam.h"
#include "core/session/ResultDetail.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quizmoor {

// Which entries of a finished attempt are looked at again.
enum class ReviewFilter { All, Wrong, Flagged };

// Every non-blank line of a result's details, read in order.
QList<ResultDetail> parseResultDetails(const QString& details);

// Indices into details that filter keeps, in order. A plain line has no
// verdict, so only All keeps it.
QList<qsizetype> reviewPositions(const QList<ResultDetail>& details, ReviewFilter filter);

// The question of exam an entry was made from: the same text (ends trimmed)
// and, when several questions share it, the one whose choice texts are the
// entry's; the first of them when none is. Questions in taken are passed
// over, so two entries never take the same question. Nothing when no
// question has the text.
std::optional<qsizetype> matchQuestion(
    const Exam& exam, const ResultDetail& detail, const QSet<qsizetype>& taken = {});

// The questions of exam a retake of the filtered entries asks, in the
// result's order, and how many entries asked for one.
struct RetakeSelection {
    QList<qsizetype> questions; // indices into exam.questions
    qsizetype wanted = 0;

    qsizetype missing() const { return wanted - questions.size(); }
};

RetakeSelection selectRetake(const Exam& exam, const QList<ResultDetail>& details, ReviewFilter filter);

// An ordinary exam holding just those questions: the same settings without
// the range, which counted the full exam, and the title marked as a retake.
Exam retakeExam(const Exam& exam, const QList<qsizetype>& questions);

// What the candidate is told before a retake: that none of its questions
// is loaded, or how many are missing; nothing when every one was found.
std::optional<QString> retakeMessage(const RetakeSelection& selection);

} // namespace quizmoor
