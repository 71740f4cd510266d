/*
 * Keeps a task's progress as one atomic permille value and lets nested steps report into their own
 * share of it. ProgressSpan maps done of total onto its range and passes the point to
 * TaskProgress::set.
 */
#include "core/task/TaskProgress.h"

#include <algorithm>

namespace quizmoor {

void TaskProgress::set(int permille)
{
    permille = std::clamp(permille, 0, scale);
    int seen = m_permille.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once the value is stored or another thread
    // has stored one at least as high.
    while (permille > seen && !m_permille.compare_exchange_weak(seen, permille, std::memory_order_relaxed)) {
    }
}

ProgressSpan::ProgressSpan(TaskProgress* progress, int from, int to)
    : m_progress(progress)
    , m_from(std::clamp(from, 0, TaskProgress::scale))
    , m_to(std::clamp(to, m_from, TaskProgress::scale))
{ }

namespace {

// In a step from 200 to 600, 1 of 4 units gives 300. An empty step counts as finished.
int pointOf(int from, int to, qint64 done, qint64 total)
{
    if (total <= 0)
        return to;
    done = std::clamp<qint64>(done, 0, total);
    // In floating point: done * width overflows for files of some GB.
    return from + int(double(to - from) * double(done) / double(total));
}

} // namespace

void ProgressSpan::report(qint64 done, qint64 total) const
{
    if (m_progress)
        m_progress->set(pointOf(m_from, m_to, done, total));
}

ProgressSpan ProgressSpan::part(qint64 done, qint64 size, qint64 total) const
{
    if (!m_progress)
        return {};
    ProgressSpan span;
    span.m_progress = m_progress;
    span.m_from = pointOf(m_from, m_to, done, total);
    span.m_to = pointOf(m_from, m_to, done + size, total);
    return span;
}

} // namespace quizmoor
