#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace quizmoor {

// One finished exam attempt. Never edited once made.
struct ResultRecord {
    QString username; // the operating-system account
    QString examTitle;
    qint64 score = 0;
    qint64 total = 0;
    qint64 percent = 0;
    bool passed = false;
    QString timestamp; // "yyyy-MM-dd HH:mm:ss", local time
    QString details; // one compact JSON object per question, one per line
    // The name typed on the start view; empty in results stored before it was
    // kept. Last and defaulted, so brace-initialised records keep their
    // meaning and need not name it.
    QString candidate {};
    // Seconds from start to submit, without the time between a crash and the
    // resume; unknown (-1) in results stored before it was kept.
    qint64 durationSeconds = -1;
    // A UUID without braces, given when the attempt ends so that sending it
    // twice to the results database stores it once; empty in results stored
    // before it was kept.
    QString id {};
    // The computer's host name, known for results read back from the results
    // database; empty otherwise.
    QString machine {};

    // Lenient: never fails on the values of an object; unknown keys are ignored.
    static ResultRecord fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const ResultRecord&) const = default;
};

// The stored form of the results list: a compact JSON array of records.
namespace results {

// The preferences key the list is stored under.
inline constexpr const char* storeKey = "results";
// The libpq connection URI of the shared results database; absent or empty
// when the database is off.
inline constexpr const char* databaseKey = "results-database";
// The results not yet in the database, stored like the list.
inline constexpr const char* outboxKey = "results-outbox";

QString toJsonText(const QList<ResultRecord>& records);
// Nothing when the text is not JSON, not an array, or holds a non-object.
std::optional<QList<ResultRecord>> fromJsonText(const QString& text);

} // namespace results

} // namespace quizmoor
