/*
 * Counts attempts per exam title and turns a stored details line into the answer a reader sees.
 * The insights are left to a ResultIndex, which calls back into answerText for the lines of the
 * missed questions it returns.
 */
#include "core/results/ResultStats.h"

#include "core/results/ResultIndex.h"

#include "core/model/JsonReader.h"
#include "core/model/JsonValue.h"
#include "core/model/Question.h"

#include <QHash>

#include <algorithm>
#include <string_view>

namespace quizmoor::stats {

namespace {

// Gives nothing both for text that does not parse and for valid JSON of another kind, such as a
// list, so callers can look up keys at once.
std::optional<ordered_json> parseObject(QStringView line)
{
    const QByteArray utf8 = line.toUtf8();
    std::optional<ordered_json> parsed
        = json::parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

QString textOf(const ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return QString();
    return json::textForm(*it);
}

// Parts keep their stored order, so selected labels c and a read "C, A". A missing, empty or
// wrongly typed selection ends as "No answer".
QString answerOf(const ordered_json& entry)
{
    QStringList parts;
    if (textOf(entry, "type") == Question::dragDropKind) {
        const auto it = entry.find("selectedMap");
        if (it != entry.end() && it->is_object()) {
            for (const auto& [source, target] : it->items())
                parts << json::toQString(source) + QStringLiteral(" → ") + json::textForm(target);
        }
    } else {
        const auto it = entry.find("selected");
        if (it != entry.end() && it->is_array()) {
            for (const ordered_json& label : *it)
                parts << json::textForm(label).toUpper();
        }
    }
    return parts.isEmpty() ? QStringLiteral("No answer") : parts.join(QStringLiteral(", "));
}

} // namespace

QList<ExamCount> examsByAttempts(const QList<ResultRecord>& records)
{
    QList<ExamCount> counts;
    QHash<QString, qsizetype> at;
    for (const ResultRecord& record : records) {
        const auto found = at.constFind(record.examTitle);
        if (found != at.cend()) {
            ++counts[*found].attempts;
        } else {
            at.insert(record.examTitle, counts.size());
            counts.append({ record.examTitle, 1 });
        }
    }
    // The list is in first-seen order until here and the sort is stable: titles B, A, A, B give B
    // before A, both with 2.
    std::stable_sort(counts.begin(), counts.end(),
        [](const ExamCount& a, const ExamCount& b) { return a.attempts > b.attempts; });
    return counts;
}

QString answerText(const QString& line)
{
    const std::optional<ordered_json> entry = parseObject(line);
    return entry ? answerOf(*entry) : QString();
}

ExamInsights examInsights(const QList<ResultRecord>& records, const QString& title, int missedLimit)
{
    // Lives for this call only, so the details are read afresh each time; a caller that asks
    // repeatedly saves that by keeping its own index.
    ResultIndex index;
    return index.examInsights(records, title, missedLimit);
}

} // namespace quizmoor::stats
