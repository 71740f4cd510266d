/*
 * Turns a range text into 0-based question indices, and those into the order a session asks them
 * in. The text is cut at commas, and each piece is clipped to the exam and adds the indices not
 * yet taken, so the written order is kept. sessionOrder then permutes that same list when a
 * shuffle setting is on. A malformed piece ends the parse with no list, which sessionOrder hands
 * on unchanged.
 */
#include "core/session/QuestionRange.h"

#include "core/text/Text.h"

#include <algorithm>
#include <limits>

namespace quizmoor {

namespace {

// A whole decimal number; a number too long for 64 bits is kept as the
// largest value, since it lies beyond every exam anyway.
std::optional<qint64> parseWholeNumber(const QString& piece)
{
    const QString s = text::trimmed(piece);
    if (s.isEmpty())
        return std::nullopt;
    for (const QChar c : s) {
        // Only ASCII digits pass, so a sign, an inner space or a decimal point refuses the piece.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text::parseInteger(s).value_or(std::numeric_limits<qint64>::max());
}

QList<qsizetype> everyIndex(qsizetype count)
{
    QList<qsizetype> all;
    all.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        all.append(i);
    return all;
}

} // namespace

std::optional<QList<qsizetype>> parseQuestionRange(const QString& text, qsizetype count)
{
    if (count < 1)
        return QList<qsizetype> {};
    const QString range = text::trimmed(text);
    if (range.isEmpty())
        return everyIndex(count);

    QList<qsizetype> result;
    // One flag per question keeps repeats out: with count 5, "3,1-4" gives indices 2, 0, 1, 3.
    QList<bool> taken(count, false);
    const auto take = [&](qint64 from, qint64 to) {
        // Only the part inside 1..count is walked, so a huge bound is cheap.
        const qint64 first = std::max<qint64>(from, 1);
        const qint64 last = std::min<qint64>(to, count);
        for (qint64 n = first; n <= last; ++n) {
            const qsizetype index = qsizetype(n - 1);
            if (!taken[index]) {
                taken[index] = true;
                result.append(index);
            }
        }
    };

    // The split keeps empty pieces, so "1,,3" is refused.
    for (const QString& piece : range.split(u',')) {
        if (!piece.contains(u'-')) {
            const std::optional<qint64> n = parseWholeNumber(piece);
            if (!n)
                return std::nullopt;
            take(*n, *n);
            continue;
        }
        const QStringList parts = piece.split(u'-');
        const std::optional<qint64> a = parseWholeNumber(parts.at(0));
        const std::optional<qint64> b = parseWholeNumber(parts.at(1));
        if (!a || !b)
            return std::nullopt;
        // Bounds may come in either order: "5-3" selects questions 3, 4 and 5, ascending.
        take(std::min(*a, *b), std::max(*a, *b));
    }
    if (result.isEmpty())
        return everyIndex(count);
    return result;
}

std::optional<QList<qsizetype>> sessionOrder(const Exam& exam, QRandomGenerator& random)
{
    if (exam.questions.isEmpty())
        return std::nullopt;
    std::optional<QList<qsizetype>> order = parseQuestionRange(exam.questionRange, exam.questions.size());
    if (!order || !(exam.shuffleQuestions || exam.randomQuestions))
        return order;
    // Fisher–Yates, drawing from the caller's source so tests can fix it.
    for (qsizetype i = order->size() - 1; i > 0; --i) {
        // The upper limit is exclusive; the + 1 lets an element stay where it is.
        const qsizetype j = qsizetype(random.bounded(quint64(i) + 1));
        order->swapItemsAt(i, j);
    }
    return order;
}

} // namespace quizmoor
