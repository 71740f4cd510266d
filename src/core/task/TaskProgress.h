#pragma once

#include <QtGlobal>

#include <atomic>

namespace quizmoor {

// Loops over many small items look at their progress every this many items:
// often enough to answer a cancel at once, rarely enough to cost nothing.
constexpr int progressStride = 256;

// How far a long task on a worker has come, and whether the window asked it
// to stop. The worker writes, the window reads; both from any thread.
class TaskProgress {
public:
    static constexpr int scale = 1000;

    // permille of the whole; never goes back, so a bar never jumps left.
    void set(int permille);
    int permille() const { return m_permille.load(std::memory_order_relaxed); }

    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_permille { 0 };
    std::atomic<bool> m_cancelled { false };
};

// One step of a task: its share [from, to] of the whole. A step without a
// progress (the default) reports nothing and is never cancelled, so code that
// takes one runs unchanged for callers that do not watch.
class ProgressSpan {
public:
    ProgressSpan() = default;
    explicit ProgressSpan(TaskProgress* progress, int from = 0, int to = TaskProgress::scale);

    // done of total units of this step are finished.
    void report(qint64 done, qint64 total) const;
    void finish() const { report(1, 1); }
    bool cancelled() const { return m_progress && m_progress->isCancelled(); }

    // The part [done, done + size) of total units of this step, as a step of its own.
    ProgressSpan part(qint64 done, qint64 size, qint64 total) const;

private:
    TaskProgress* m_progress = nullptr;
    int m_from = 0;
    int m_to = 0;
};

} // namespace quizmoor
