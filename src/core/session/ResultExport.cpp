/*
 * Builds two CSV texts from result records, one with a row per attempt and one with a row per
 * stored answer, and returns them as UTF-8 bytes. Header and data rows alike go through csvRow and
 * csvField, so quoting and line ends are decided in one place. For the answers, the details are
 * split into lines and answerFields parses each one into six fields, which follow three taken from
 * the record.
 */
#include "core/session/ResultExport.h"

#include "core/model/JsonReader.h"
#include "core/model/JsonValue.h"
#include "core/model/Question.h"

#include <string_view>

namespace quizmoor::resultexport {

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// Missing or null values are empty fields.
QString textOf(const ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return QString();
    return json::textForm(*it);
}

QString joinedArray(const ordered_json& object, const char* key)
{
    QStringList parts;
    const auto it = object.find(key);
    if (it != object.end() && it->is_array()) {
        // Labels keep their stored case here; a missing or non-array value leaves the field empty.
        for (const ordered_json& element : *it)
            parts << json::textForm(element);
    }
    return parts.join(u';');
}

QString joinedMapping(const ordered_json& object, const char* key)
{
    QStringList parts;
    const auto it = object.find(key);
    if (it != object.end() && it->is_object()) {
        for (const auto& [source, target] : it->items())
            parts << json::toQString(source) + u'=' + json::textForm(target);
    }
    return parts.join(u';');
}

QStringList answerFields(const QString& line)
{
    // Held in a named array because the view passed to the parser does not own its bytes.
    const QByteArray utf8 = line.toUtf8();
    const std::optional<ordered_json> parsed
        = json::parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    // Six fields here too, so the row stays aligned with the header and "unreadable" lands in the
    // status column.
    if (!parsed || !parsed->is_object())
        return { {}, {}, QStringLiteral("unreadable"), {}, {}, {} };
    const ordered_json& entry = *parsed;
    const QString type = textOf(entry, "type");
    // Read as the results page reads it: only "dragdrop" exactly has mappings.
    const bool dragDrop = type == Question::dragDropKind;
    return { textOf(entry, "number"), type, textOf(entry, "status"), textOf(entry, "question"),
        dragDrop ? joinedMapping(entry, "selectedMap") : joinedArray(entry, "selected"),
        dragDrop ? joinedMapping(entry, "correctMap") : joinedArray(entry, "correct") };
}

} // namespace

QString csvField(const QString& value)
{
    const bool quoted
        = value.contains(u',') || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n');
    if (!quoted)
        return value;
    QString out = value;
    // Inner quotes are doubled before the outer ones are added, or those would be doubled as well:
    // a"b becomes "a""b".
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString csvRow(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(u',') + lineEnd;
}

QByteArray attemptsCsv(const QList<ResultRecord>& records)
{
    // These names and the values in the loop below are matched by position only, so a column must
    // be added or moved in both.
    QString text
        = csvRow({ QStringLiteral("timestamp"), QStringLiteral("candidate"), QStringLiteral("username"),
            QStringLiteral("exam_title"), QStringLiteral("score"), QStringLiteral("total"),
            QStringLiteral("percent"), QStringLiteral("passed"), QStringLiteral("duration_seconds") });
    for (const ResultRecord& r : records) {
        // QString::number ignores the locale, so no grouping marks appear. A negative duration
        // means not known and leaves the field empty, while 0 is written as 0.
        text += csvRow({ r.timestamp, r.candidate, r.username, r.examTitle, QString::number(r.score),
            QString::number(r.total), QString::number(r.percent),
            r.passed ? QStringLiteral("true") : QStringLiteral("false"),
            r.durationSeconds >= 0 ? QString::number(r.durationSeconds) : QString() });
    }
    return text.toUtf8();
}

QByteArray answersCsv(const QList<ResultRecord>& records)
{
    QString text
        = csvRow({ QStringLiteral("timestamp"), QStringLiteral("candidate"), QStringLiteral("exam_title"),
            QStringLiteral("number"), QStringLiteral("type"), QStringLiteral("status"),
            QStringLiteral("question"), QStringLiteral("selected"), QStringLiteral("correct") });
    for (const ResultRecord& r : records) {
        // The lines the results page shows a card for.
        for (const QString& line : r.details.split(u'\n')) {
            // Trimming also removes a CR left by CRLF line ends. Empty details split into one
            // empty line, so such an attempt adds no row.
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            text += csvRow(QStringList { r.timestamp, r.candidate, r.examTitle } + answerFields(trimmed));
        }
    }
    return text.toUtf8();
}

} // namespace quizmoor::resultexport
