/*
 * Turns an attempt in progress into compact JSON and back, and checks whether a restored attempt
 * can be laid over an exam. There are two gates: decode judges the stored fields by themselves,
 * their types and broad ranges, and fits then compares the lists with the exam's questions and
 * choices. Only after both are the numbers fit to be used as indexes. Answers, flags and the
 * current place go by position in the attempt, and the order list leads from a position to the
 * exam's question.
 */
#include "core/session/AttemptState.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace quizmoor {

namespace {

// decode accepts exactly this number, so it has to change whenever the stored fields change their
// meaning, or old states would be misread.
constexpr int formatVersion = 1;
// Far beyond any real exam; keeps a hostile state from asking for huge lists.
constexpr qint64 maxIndex = 10'000'000;
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

QJsonArray indexArray(const QList<qsizetype>& indices)
{
    QJsonArray array;
    for (const qsizetype index : indices)
        array.append(qint64(index));
    return array;
}

template <typename Container> QList<qsizetype> sortedIndices(const Container& keys)
{
    QList<qsizetype> list(keys.cbegin(), keys.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// Reads the fields one by one and keeps the first reason one is wrong.
class Reader {
public:
    explicit Reader(QString* why)
        : m_why(why)
    { }

    bool ok() const { return m_ok; }

    // Later reasons are often mere results of the first, so they do not replace it. A null why
    // loses the reason but not the verdict.
    bool fail(const QString& reason)
    {
        if (m_ok && m_why)
            *m_why = reason;
        m_ok = false;
        return false;
    }

    // JSON numbers arrive as doubles, so 3.0 passes while 2.5, the text "3" and a missing field
    // fail. The limits passed in stay below 2^53, where doubles hold whole numbers exactly, so the
    // comparisons and the cast lose nothing. A failure gives min, which lets the caller read on
    // until it asks ok.
    qint64 integer(const QJsonValue& value, const QString& name, qint64 min, qint64 max)
    {
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || std::isnan(number) || number != std::floor(number) || number < double(min)
            || number > double(max)) {
            fail(QStringLiteral("the value of \"") + name
                + QStringLiteral("\" is not a whole number in range"));
            return min;
        }
        return qint64(number);
    }

    QString text(const QJsonValue& value, const QString& name)
    {
        if (!value.isString()) {
            fail(QStringLiteral("the value of \"") + name + QStringLiteral("\" is not a text"));
            return {};
        }
        return value.toString();
    }

    QJsonArray array(const QJsonValue& value, const QString& name)
    {
        if (!value.isArray()) {
            fail(QStringLiteral("the value of \"") + name + QStringLiteral("\" is not a list"));
            return {};
        }
        return value.toArray();
    }

    // A bad item goes in as 0 and a value that is no list gives an empty one, so the result counts
    // only while ok is true.
    QList<qsizetype> indices(const QJsonValue& value, const QString& name)
    {
        QList<qsizetype> list;
        const QJsonArray items = array(value, name);
        list.reserve(items.size());
        for (const QJsonValue& item : items)
            list.append(qsizetype(integer(item, name, 0, maxIndex)));
        return list;
    }

private:
    QString* m_why;
    bool m_ok = true;
};

} // namespace

// Elapsed time is the one stored value left out, so a state that differs only by the clock counts
// as the same progress. A new field of the state needs a place here as well as in encode and
// decode.
bool AttemptState::sameProgress(const AttemptState& other) const
{
    return candidate == other.candidate && title == other.title && startedAt == other.startedAt
        && timeLimitMinutes == other.timeLimitMinutes && position == other.position && order == other.order
        && choiceOrders == other.choiceOrders && answers.choices == other.answers.choices
        && answers.mappings == other.answers.mappings && flags == other.flags
        && examDigest == other.examDigest;
}

namespace attemptstate {

// Taken over the raw bytes, so even a changed space in the exam gives another digest. The hex form
// is plain ASCII and passes through the Latin-1 conversions of encode and decode unchanged.
QByteArray digest(const QByteArray& examBytes)
{
    return QCryptographicHash::hash(examBytes, QCryptographicHash::Sha256).toHex();
}

QByteArray encode(const AttemptState& state)
{
    QJsonArray choiceOrders;
    for (const QList<qsizetype>& order : state.choiceOrders)
        choiceOrders.append(indexArray(order));

    QJsonArray choices;
    for (auto it = state.answers.choices.cbegin(); it != state.answers.choices.cend(); ++it) {
        // A set has no fixed order; sorting gives equal answers the same text.
        QStringList labels(it->cbegin(), it->cend());
        labels.sort();
        choices.append(QJsonObject { { QStringLiteral("position"), qint64(it.key()) },
            { QStringLiteral("labels"), QJsonArray::fromStringList(labels) } });
    }
    QJsonArray mappings;
    for (auto it = state.answers.mappings.cbegin(); it != state.answers.mappings.cend(); ++it) {
        QJsonArray pairs;
        for (const auto& [source, target] : *it)
            pairs.append(QJsonArray { source, target });
        mappings.append(QJsonObject {
            { QStringLiteral("position"), qint64(it.key()) }, { QStringLiteral("pairs"), pairs } });
    }

    // The names must match those decode looks up. The start keeps its milliseconds because
    // sameProgress compares it exactly.
    const QJsonObject object {
        { QStringLiteral("version"), formatVersion },
        { QStringLiteral("candidate"), state.candidate },
        { QStringLiteral("title"), state.title },
        { QStringLiteral("started_at"), state.startedAt.toString(Qt::ISODateWithMs) },
        { QStringLiteral("elapsed_ms"), state.elapsedMs },
        { QStringLiteral("time_limit_minutes"), state.timeLimitMinutes },
        { QStringLiteral("position"), qint64(state.position) },
        { QStringLiteral("order"), indexArray(state.order) },
        { QStringLiteral("choice_orders"), choiceOrders },
        { QStringLiteral("choices"), choices },
        { QStringLiteral("mappings"), mappings },
        { QStringLiteral("flags"), indexArray(sortedIndices(state.flags)) },
        { QStringLiteral("exam_sha256"), QString::fromLatin1(state.examDigest) },
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// All or nothing: after the early checks each field is read even if one before it was wrong, and
// the single look at ok near the end decides. why is written only on failure and may be null.
std::optional<AttemptState> decode(const QByteArray& bytes, QString* why)
{
    Reader read(why);
    // Checked before parsing, so the JSON parser is not given an oversized text.
    if (bytes.size() > maxStateBytes) {
        read.fail(QStringLiteral("it is too large to be an attempt"));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        read.fail(QStringLiteral("it is not a stored attempt"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // Stops here because the other fields cannot be relied on under another version. A stored 2
    // gives the reason below; a missing version reads as 0 and keeps the reason integer gave.
    if (read.integer(object.value(QStringLiteral("version")), QStringLiteral("version"), 0, maxIndex)
        != formatVersion) {
        read.fail(QStringLiteral("it was stored by another version of the program"));
        return std::nullopt;
    }

    AttemptState state;
    state.candidate = read.text(object.value(QStringLiteral("candidate")), QStringLiteral("candidate"));
    state.title = read.text(object.value(QStringLiteral("title")), QStringLiteral("title"));
    state.startedAt = QDateTime::fromString(
        read.text(object.value(QStringLiteral("started_at")), QStringLiteral("started_at")),
        Qt::ISODateWithMs);
    if (!state.startedAt.isValid())
        read.fail(QStringLiteral("the start time cannot be read"));
    state.elapsedMs = read.integer(
        object.value(QStringLiteral("elapsed_ms")), QStringLiteral("elapsed_ms"), 0, qint64(1) << 50);
    // The one number here that may be negative.
    state.timeLimitMinutes = read.integer(object.value(QStringLiteral("time_limit_minutes")),
        QStringLiteral("time_limit_minutes"), -maxIndex, maxIndex);
    state.position
        = read.integer(object.value(QStringLiteral("position")), QStringLiteral("position"), 0, maxIndex);
    state.order = read.indices(object.value(QStringLiteral("order")), QStringLiteral("order"));
    for (const QJsonValue& order :
        read.array(object.value(QStringLiteral("choice_orders")), QStringLiteral("choice_orders")))
        state.choiceOrders.append(read.indices(order, QStringLiteral("choice_orders")));

    for (const QJsonValue& entry :
        read.array(object.value(QStringLiteral("choices")), QStringLiteral("choices"))) {
        // An entry that is no object becomes an empty one, whose missing position then fails in
        // integer.
        const QJsonObject choice = entry.toObject();
        const qsizetype position
            = read.integer(choice.value(QStringLiteral("position")), QStringLiteral("choices"), 0, maxIndex);
        // Labels are folded to upper case, so "a" and "A" become one. An empty set is not stored,
        // which leaves the position without a choice entry.
        QSet<QString> labels;
        for (const QJsonValue& label :
            read.array(choice.value(QStringLiteral("labels")), QStringLiteral("choices")))
            labels.insert(read.text(label, QStringLiteral("choices")).toUpper());
        if (!labels.isEmpty())
            state.answers.choices.insert(position, labels);
    }
    for (const QJsonValue& entry :
        read.array(object.value(QStringLiteral("mappings")), QStringLiteral("mappings"))) {
        const QJsonObject mapping = entry.toObject();
        const qsizetype position = read.integer(
            mapping.value(QStringLiteral("position")), QStringLiteral("mappings"), 0, maxIndex);
        BoxMapping pairs;
        for (const QJsonValue& pair :
            read.array(mapping.value(QStringLiteral("pairs")), QStringLiteral("mappings"))) {
            // A value that is no list gives 0 sides and fails too. The break leaves only this
            // answer; the rest is still read, then the state is refused as a whole.
            const QJsonArray sides = pair.toArray();
            if (sides.size() != 2) {
                read.fail(QStringLiteral("a drag-and-drop answer cannot be read"));
                break;
            }
            pairs.append({ read.text(sides.at(0), QStringLiteral("mappings")),
                read.text(sides.at(1), QStringLiteral("mappings")) });
        }
        state.answers.setMapping(position, pairs);
    }
    for (const qsizetype flag : read.indices(object.value(QStringLiteral("flags")), QStringLiteral("flags")))
        state.flags.insert(flag);
    state.examDigest
        = read.text(object.value(QStringLiteral("exam_sha256")), QStringLiteral("exam_sha256")).toLatin1();
    if (!read.ok())
        return std::nullopt;
    return state;
}

// The order may cover only part of the exam: with 5 questions, 4, 0, 2 is accepted, while 4, 4
// fails as a repeat and 5 as out of range.
bool fits(const AttemptState& state, const Exam& exam, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const qsizetype count = state.order.size();
    // Equal lengths are what allow both lists to be read at the same position in the loop below.
    if (count == 0 || state.choiceOrders.size() != count)
        return fail(QStringLiteral("it holds no questions"));
    if (state.position < 0 || state.position >= count)
        return fail(QStringLiteral("its position is not one of its questions"));
    QSet<qsizetype> seen;
    for (qsizetype position = 0; position < count; ++position) {
        const qsizetype question = state.order.at(position);
        if (question < 0 || question >= exam.questions.size() || seen.contains(question))
            return fail(QStringLiteral("its questions do not match its exam"));
        seen.insert(question);
        // Sorted, a full order must read 0, 1, 2 and so on: 2, 0, 1 passes, while 0, 2 and 0, 0
        // both fail at the second place. The size check after the loop catches what this cannot,
        // such as 0, 1 on a question with three choices.
        QList<qsizetype> choices = state.choiceOrders.at(position);
        std::sort(choices.begin(), choices.end());
        for (qsizetype i = 0; i < choices.size(); ++i) {
            if (choices.at(i) != i)
                return fail(QStringLiteral("its choice orders do not match its exam"));
        }
        if (choices.size() != exam.questions.at(question).choices.size())
            return fail(QStringLiteral("its choice orders do not match its exam"));
    }
    const auto inRange = [count](qsizetype position) { return position >= 0 && position < count; };
    // These keys are positions in the attempt, so they are held against count and not against the
    // number of exam questions. A position found in both lists is merely checked twice.
    const QList<qsizetype> answered = state.answers.choices.keys() + state.answers.mappings.keys();
    if (!std::all_of(answered.cbegin(), answered.cend(), inRange)
        || !std::all_of(state.flags.cbegin(), state.flags.cend(), inRange))
        return fail(QStringLiteral("its answers are on questions it does not have"));
    return true;
}

// The start is shown to the minute, in the time zone startedAt carries.
QString offerText(const AttemptState& state)
{
    // Joined, not formatted: a name or title holding "%1" stays as it is.
    return QStringLiteral("Resume the attempt of ") + state.candidate + QStringLiteral(" on ") + state.title
        + QStringLiteral(" (") + QString::number(state.answers.answeredCount()) + u'/'
        + QString::number(state.total()) + QStringLiteral(" answered, started ")
        + state.startedAt.toString(timeFormat) + u')';
}

} // namespace attemptstate

} // namespace quizmoor
