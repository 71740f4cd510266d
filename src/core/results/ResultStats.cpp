#include "core/results/ResultStats.h"

#include "core/model/JsonReader.h"
#include "core/model/JsonValue.h"
#include "core/model/Question.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <string_view>

namespace quizmoor::stats {

namespace {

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

// The tags of an entry: a list of texts, anything else read as none. Blank
// and repeated tags are dropped, so one answer counts once per tag.
QStringList tagsOf(const ordered_json& entry)
{
    QStringList tags;
    const auto it = entry.find("tags");
    if (it != entry.end() && it->is_array()) {
        for (const ordered_json& tag : *it) {
            if (!tag.is_string())
                continue;
            const QString text = json::toQString(tag.get<std::string>()).trimmed();
            if (!text.isEmpty() && !tags.contains(text))
                tags << text;
        }
    }
    if (tags.isEmpty())
        tags << QString::fromUtf16(untagged);
    return tags;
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
    ExamInsights out;
    qint64 passed = 0;
    qint64 timed = 0;
    double seconds = 0;
    QHash<QString, qsizetype> tagAt;
    QList<QSet<QString>> tagQuestions; // beside each tag's list, so a sighting is one lookup
    QHash<QString, qsizetype> questionAt;
    QList<MissedQuestion> questions;
    // Newest first, so the first sight of a question is its last answer.
    for (const ResultRecord& record : records) {
        if (record.examTitle != title)
            continue;
        if (out.attempts.isEmpty())
            out.latest = record.percent;
        out.best = out.attempts.isEmpty() ? record.percent : std::max(out.best, record.percent);
        out.attempts.append({ record.percent, record.passed, record.timestamp, record.candidate });
        passed += record.passed ? 1 : 0;
        if (record.durationSeconds >= 0) {
            ++timed;
            seconds += double(record.durationSeconds);
        }
        for (const QStringView line : QStringView(record.details).tokenize(u'\n')) {
            const QStringView trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            const std::optional<ordered_json> entry = parseObject(trimmed);
            if (!entry)
                continue;
            const bool correct = textOf(*entry, "status").toLower() == QStringLiteral("correct");
            const QString text = textOf(*entry, "question").trimmed();

            for (const QString& tag : tagsOf(*entry)) {
                auto found = tagAt.constFind(tag);
                if (found == tagAt.cend()) {
                    found = tagAt.insert(tag, out.tags.size());
                    out.tags.append({ tag, 0, 0, {} });
                    tagQuestions.append(QSet<QString>());
                }
                TagAccuracy& accuracy = out.tags[*found];
                ++accuracy.answered;
                accuracy.correct += correct ? 1 : 0;
                QSet<QString>& seen = tagQuestions[*found];
                if (!seen.contains(text)) {
                    seen.insert(text);
                    accuracy.questions << text;
                }
            }

            auto found = questionAt.constFind(text);
            if (found == questionAt.cend()) {
                found = questionAt.insert(text, questions.size());
                questions.append({ text, 0, 0, answerOf(*entry), trimmed.toString() });
            }
            MissedQuestion& question = questions[*found];
            ++question.asked;
            question.missed += correct ? 0 : 1;
        }
    }
    if (out.attempts.isEmpty())
        return out;
    std::reverse(out.attempts.begin(), out.attempts.end());
    out.passRate = 100.0 * double(passed) / double(out.attempts.size());
    if (timed > 0)
        out.averageSeconds = seconds / double(timed);
    std::stable_sort(out.tags.begin(), out.tags.end(),
        [](const TagAccuracy& a, const TagAccuracy& b) { return a.accuracy() < b.accuracy(); });
    questions.removeIf([](const MissedQuestion& q) { return q.missed == 0; });
    std::stable_sort(
        questions.begin(), questions.end(), [](const MissedQuestion& a, const MissedQuestion& b) {
            if (a.missed != b.missed)
                return a.missed > b.missed;
            return a.missed * b.asked > b.missed * a.asked; // the same count over fewer askings is worse
        });
    if (questions.size() > missedLimit)
        questions.resize(missedLimit);
    out.missed = questions;
    return out;
}

} // namespace quizmoor::stats
