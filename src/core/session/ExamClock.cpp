#include "core/session/ExamClock.h"

#include <algorithm>
#include <limits>

namespace quizmoor {

using namespace std::chrono;

QString human(milliseconds duration)
{
    qint64 s = duration_cast<seconds>(duration).count();
    if (s < 0)
        s = -s;
    const qint64 h = s / 3600;
    const QString mm = QString::number((s % 3600) / 60);
    const QString ss = QString::number(s % 60).rightJustified(2, u'0');
    if (h >= 1)
        return QString::number(h) + u':' + mm.rightJustified(2, u'0') + u':' + ss;
    return mm + u':' + ss;
}

ExamClock::ExamClock(qint64 timeLimitMinutes)
    // A limit beyond any lifetime is capped so the arithmetic cannot overflow.
    : m_timeLimitMinutes(std::min<qint64>(timeLimitMinutes, std::numeric_limits<qint64>::max() / 60'000 / 2))
{ }

qint64 ExamClock::elapsedMs(const QDateTime& now) const
{
    return m_startedAt ? std::max<qint64>(m_startedAt->msecsTo(now), 0) : 0;
}

std::optional<ExamClock::Step> ExamClock::tick(const QDateTime& now) const
{
    if (!m_startedAt)
        return std::nullopt;
    // A step never falls on the instant of the start: the one run at once
    // comes just after it, so a 30-minute clock first reads 29:59, as every
    // later step reads the second under way. A wall clock set back counts
    // as that first moment too.
    const milliseconds elapsed = std::max(milliseconds(m_startedAt->msecsTo(now)), 1ms);
    if (m_timeLimitMinutes <= 0)
        return Step { false, human(elapsed) };
    const milliseconds remaining = minutes(m_timeLimitMinutes) - elapsed;
    if (duration_cast<seconds>(remaining).count() <= 0)
        return Step { true, QString() };
    return Step { false, human(remaining) };
}

} // namespace quizmoor
