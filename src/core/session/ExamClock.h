#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace quizmoor {

// Clock text: "m:ss" under an hour, "h:mm:ss" from an hour on; whole seconds,
// truncated, sign dropped.
QString human(std::chrono::milliseconds duration);

// The session clock. It keeps only the start time and recomputes everything
// from the wall clock at each step, so a late step never makes it drift.
class ExamClock {
public:
    // What one step found.
    struct Step {
        bool timedOut = false; // the session must be submitted now
        QString text; // the clock text to show; empty when timed out
    };

    // A limit of 0 or less lets the clock count up instead of down.
    explicit ExamClock(qint64 timeLimitMinutes = 0);

    void start(const QDateTime& now) { m_startedAt = now; }
    void stop() { m_startedAt.reset(); }
    bool isRunning() const { return m_startedAt.has_value(); }
    qint64 timeLimitMinutes() const { return m_timeLimitMinutes; }
    // Time used since the start, never negative; 0 when not running.
    qint64 elapsedMs(const QDateTime& now) const;

    // Nothing when the clock is not running.
    std::optional<Step> tick(const QDateTime& now) const;

private:
    qint64 m_timeLimitMinutes;
    std::optional<QDateTime> m_startedAt;
};

} // namespace quizmoor
