/*
 * Reads an attempt's details back into entries, picks those to look at again and finds their
 * questions in an exam. selectRetake chains the steps: reviewPositions filters, matchQuestion
 * looks up each entry, and a set of used indices grows as it goes. The selection supplies the
 * indices for retakeExam and the counts for retakeMessage. Matching goes by text and not by
 * number, so reordering the exam does no harm, but a reworded question counts as missing.
 */
#include "core/session/ResultReview.h"

#include "core/text/Text.h"

namespace quizmoor {

namespace {

bool keeps(const ResultDetail& detail, ReviewFilter filter)
{
    switch (filter) {
    case ReviewFilter::Wrong:
        // A plain entry also has correct set to false, so without the form test it would pass as a
        // wrong answer.
        return detail.form != ResultDetail::Form::Plain && !detail.correct;
    case ReviewFilter::Flagged:
        return detail.flagged;
    case ReviewFilter::All:
        break;
    }
    return true;
}

bool sameChoiceTexts(const Question& question, const ResultDetail& detail)
{
    // Equal sizes make the indexing below valid. Texts are compared place by place, so the same
    // choices in another order do not match; labels are ignored.
    if (question.choices.size() != detail.storedChoices.size())
        return false;
    for (qsizetype i = 0; i < question.choices.size(); ++i) {
        if (text::trimmed(question.choices.at(i).text) != text::trimmed(detail.storedChoices.at(i).text))
            return false;
    }
    return true;
}

} // namespace

QList<ResultDetail> parseResultDetails(const QString& details)
{
    QList<ResultDetail> out;
    for (const QString& line : details.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            out << parseResultDetail(trimmed);
    }
    return out;
}

QList<qsizetype> reviewPositions(const QList<ResultDetail>& details, ReviewFilter filter)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < details.size(); ++i) {
        if (keeps(details.at(i), filter))
            positions << i;
    }
    return positions;
}

std::optional<qsizetype> matchQuestion(
    const Exam& exam, const ResultDetail& detail, const QSet<qsizetype>& taken)
{
    // A plain line names no question.
    if (detail.form == ResultDetail::Form::Plain)
        return std::nullopt;
    const QString wanted = text::trimmed(detail.question);
    std::optional<qsizetype> first;
    for (qsizetype i = 0; i < exam.questions.size(); ++i) {
        const Question& question = exam.questions.at(i);
        if (taken.contains(i) || text::trimmed(question.text) != wanted)
            continue;
        // A full match wins even after a looser one: if questions 2 and 5 share the text and only
        // 5 has the same choices, 5 is returned.
        if (sameChoiceTexts(question, detail))
            return i;
        if (!first)
            first = i;
    }
    return first;
}

RetakeSelection selectRetake(const Exam& exam, const QList<ResultDetail>& details, ReviewFilter filter)
{
    RetakeSelection selection;
    QSet<qsizetype> taken;
    for (const qsizetype position : reviewPositions(details, filter)) {
        const ResultDetail& detail = details.at(position);
        // Skipped before wanted is counted, or a plain line kept by All would be reported as a
        // missing question.
        if (detail.form == ResultDetail::Form::Plain)
            continue;
        ++selection.wanted;
        if (const std::optional<qsizetype> found = matchQuestion(exam, detail, taken)) {
            taken.insert(*found);
            selection.questions << *found;
        }
    }
    return selection;
}

Exam retakeExam(const Exam& exam, const QList<qsizetype>& questions)
{
    Exam retake = exam;
    retake.title = exam.title + QStringLiteral(" (retake)");
    retake.questionRange.clear();
    retake.questions.clear();
    retake.questions.reserve(questions.size());
    // The indices must come from this same exam, as at() requires them to be in range.
    for (const qsizetype index : questions)
        retake.questions << exam.questions.at(index);
    return retake;
}

std::optional<QString> retakeMessage(const RetakeSelection& selection)
{
    const qsizetype missing = selection.missing();
    if (missing <= 0)
        return std::nullopt;
    // Reached only when something is missing, so a filter that kept no entries gives no message.
    if (selection.questions.isEmpty())
        return QStringLiteral("None of these questions is in the loaded exam. Import the exam first.");
    // With 5 wanted and 3 found: "2 of the 5 questions are not in the loaded exam; the retake has
    // the other 3."
    const qsizetype found = selection.questions.size();
    QString text = QString::number(missing) + QStringLiteral(" of the ") + QString::number(selection.wanted)
        + QStringLiteral(" questions ");
    text += missing == 1 ? QStringLiteral("is") : QStringLiteral("are");
    text += QStringLiteral(" not in the loaded exam; the retake has the other ");
    text += found == 1 ? QStringLiteral("one.") : QString::number(found) + QStringLiteral(".");
    return text;
}

} // namespace quizmoor
