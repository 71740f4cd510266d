/*
 * Turns finished attempts into JSON objects and back, and a list of them into the compact array
 * text that is stored. Reading one record tolerates odd values, but reading a list is all or
 * nothing: a text that does not parse, a document that is not an array or an element that is not
 * an object logs a warning and gives no list. Id, candidate, duration and machine are written only
 * when known.
 */
#include "core/model/ResultRecord.h"

#include "core/Logging.h"
#include "core/model/JsonReader.h"
#include "core/model/JsonValue.h"

namespace quizmoor {

ResultRecord ResultRecord::fromJson(const ordered_json& json)
{
    ResultRecord r;
    r.id = json::readText(json, { "id" });
    r.machine = json::readText(json, { "machine" });
    r.username = json::readText(json, { "username" });
    r.candidate = json::readText(json, { "candidate" });
    // Two spellings of the key are looked for, but toJson() writes only exam_title.
    r.examTitle = json::readText(json, { "exam_title", "examTitle" });
    r.score = json::readInteger(json, { "score" }, 0);
    r.total = json::readInteger(json, { "total" }, 0);
    r.percent = json::readInteger(json, { "percent" }, 0);
    const auto passed = json.find("passed");
    // The type is tested before get<bool>(), which throws on any other type. A 1 or the text
    // "true" therefore counts as not passed.
    r.passed = passed != json.end() && passed->is_boolean() && passed->get<bool>();
    r.timestamp = json::readText(json, { "timestamp" });
    r.details = json::readText(json, { "details" });
    const auto duration = json.find("duration_seconds");
    // A negative, fractional or textual duration leaves the field at -1, and toJson() then omits
    // the key.
    if (duration != json.end() && duration->is_number_integer() && duration->get<qint64>() >= 0)
        r.durationSeconds = duration->get<qint64>();
    return r;
}

ordered_json ResultRecord::toJson() const
{
    ordered_json json = ordered_json::object();
    // Like the ones below: only when known, so an older result is written
    // back byte for byte as it was read.
    if (!id.isEmpty())
        json["id"] = json::toStd(id);
    json["username"] = json::toStd(username);
    // Only when known, so an older result is written back as it was read.
    if (!candidate.isEmpty())
        json["candidate"] = json::toStd(candidate);
    json["exam_title"] = json::toStd(examTitle);
    json["score"] = score;
    json["total"] = total;
    json["percent"] = percent;
    json["passed"] = passed;
    json["timestamp"] = json::toStd(timestamp);
    json["details"] = json::toStd(details);
    if (durationSeconds >= 0)
        json["duration_seconds"] = durationSeconds;
    if (!machine.isEmpty())
        json["machine"] = json::toStd(machine);
    return json;
}

namespace results {

QString toJsonText(const QList<ResultRecord>& records)
{
    ordered_json array = ordered_json::array();
    for (const ResultRecord& record : records)
        array.push_back(record.toJson());
    // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default
    // handler would throw and lose the whole list.
    return json::toQString(array.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

std::optional<QList<ResultRecord>> fromJsonText(const QString& text)
{
    const std::optional<ordered_json> document = json::parse(text.toStdString());
    if (!document) {
        qCWarning(lcCore) << "stored results unreadable: the text is not JSON";
        return std::nullopt;
    }
    if (!document->is_array()) {
        qCWarning(lcCore) << "stored results unreadable: the JSON is not an array";
        return std::nullopt;
    }
    QList<ResultRecord> records;
    records.reserve(qsizetype(document->size()));
    for (const ordered_json& element : *document) {
        if (!element.is_object()) {
            // Each earlier element added one record, so the list's size is the index of the
            // element at fault.
            qCWarning(lcCore) << "stored results unreadable: element" << records.size() << "is not an object";
            return std::nullopt;
        }
        records << ResultRecord::fromJson(element);
    }
    return records;
}

} // namespace results
} // namespace quizmoor
