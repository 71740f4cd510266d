// Times the first page of "All machines" (200 results, newest first) with
// 1,000,000 results in the shared results database, as ResultsDatabase::page
// reads it: without a filter, with an exam title, with a candidate, and the
// page after the first. Each figure is the first call on a new connection
// and the best of the runs that follow.
//
// Starts a throw-away server with tests/support/pg-server (or uses the one
// QUIZMOOR_TEST_PG names), fills the table with generate_series and
// removes the server at the end.
//
//   bench_resultsdatabase [runs]      (default 20)

#include "db/ResultsDatabase.h"
#include "support/PgTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace quizmoor;

namespace {

constexpr int rows = 1'000'000;

// Flushed line by line so progress shows at once even when output goes to a pipe, as filling the
// table takes a while.
void say(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Goes through nanoseconds to keep the fraction that elapsed() would cut off; a page may well take
// under a millisecond.
double milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so at least one run follows the
    // first call and the best figure is always set.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    QTemporaryDir state;
    const bool own = qEnvironmentVariableIsEmpty("QUIZMOOR_TEST_PG");
    const QString script = QStringLiteral(QUIZMOOR_PG_SERVER_SCRIPT);
    if (own) {
        // Has to be set before pgtest::server() is called below, which is how the server started
        // here becomes the one used.
        qputenv("QUIZMOOR_TEST_PG", state.filePath(QStringLiteral("pg")).toLocal8Bit());
        // execute() waits for the script to end and returns a negative value if it cannot be
        // started or crashes, so the one comparison covers those cases too.
        if (QProcess::execute(script, { QStringLiteral("start"), state.filePath(QStringLiteral("pg")) })
            != 0) {
            say(QStringLiteral("the server did not start"));
            return 1;
        }
    }
    const pgtest::Server server = pgtest::server();
    // Runs on every return from here on, including the failures below. Being declared after the
    // temporary directory, it stops the server before that directory is deleted. A server named by
    // the caller is left running.
    const auto stop = qScopeGuard([&] {
        if (own)
            QProcess::execute(script, { QStringLiteral("stop"), server.state });
    });
    if (server.uri.isEmpty()) {
        say(QStringLiteral("no PostgreSQL server: ") + server.skip);
        return 1;
    }
    const QString name = QStringLiteral("qm_bench");
    if (const QString error = pgtest::freshDatabase(server, name); !error.isEmpty()) {
        say(error);
        return 1;
    }
    const QString uri = pgtest::address(server, name, QStringLiteral("quizmoor_admin"));
    {
        ResultsDatabase db;
        if (const auto opened = db.open(uri); !opened.ok || !db.ensureSchema().ok) {
            say(QStringLiteral("no schema: ") + opened.error);
            return 1;
        }
    }
    {
        // Scores cycle through 0 to 20 of 20, so a score of 14 gives 70 percent and is the lowest
        // that passes.
        pgtest::Admin admin(server, name);
        QElapsedTimer fill;
        fill.start();
        // 50 exams, 3,000 candidates on 30 machines, one result every 90
        // seconds over about three years.
        const QString error = admin.exec(
            QStringLiteral("INSERT INTO quizmoor_results (id, exam_title, candidate, username, machine, "
                           "score, total, percent,"
                           " passed, taken_at, duration_seconds, details)"
                           " SELECT gen_random_uuid(), 'Exam ' || (g % 50), 'Candidate ' || (g % 3000), "
                           "'user' || (g % 30),"
                           " 'lab-' || (g % 30), g % 21, 20, (g % 21) * 5, g % 21 >= 14,"
                           " timestamptz '2023-01-01 08:00:00+00' + g * interval '90 seconds', 600 + g % 900,"
                           " to_jsonb('{\"number\":1,\"status\":\"correct\"}'::text)"
                           " FROM generate_series(1, ")
            + QString::number(rows) + QStringLiteral(") g"));
        // VACUUM cannot run inside a transaction block, so it is a statement of its own, sent only
        // if the insert succeeded. It gives the planner statistics for the new rows before any
        // page is timed.
        if (!error.isEmpty() || !admin.exec(QStringLiteral("VACUUM ANALYZE quizmoor_results")).isEmpty()) {
            say(QStringLiteral("filling failed: ") + error);
            return 1;
        }
        say(QStringLiteral("%1 rows written and analysed in %2 s")
                .arg(rows)
                .arg(milliseconds(fill) / 1000, 0, 'f', 1));
    }

    struct Case {
        const char* label;
        ResultsDatabase::Filter filter;
        bool second; // the page after the first
    };
    // 50 divides 3,000, so each candidate has results in one exam only: candidate 1234 has 1234 %
    // 50 = 34, hence Exam 34 in the combined case; another exam would match nothing. Exam 7 has
    // 20,000 rows and candidate 1234 has 333, enough to fill a page of 200.
    const Case cases[] = {
        { "first page, no filter", {}, false },
        { "first page, exam title", { QStringLiteral("Exam 7"), {} }, false },
        { "first page, candidate", { {}, QStringLiteral("Candidate 1234") }, false },
        { "first page, exam title and candidate",
            { QStringLiteral("Exam 34"), QStringLiteral("Candidate 1234") }, false },
        { "second page, no filter", {}, true },
    };
    bool fast = true;
    for (const Case& c : cases) {
        // A fresh connection for each case, so one case does not profit from what an earlier
        // connection had set up; the server's own cache does carry over.
        ResultsDatabase db;
        if (const auto opened = db.open(uri); !opened.ok) {
            say(opened.error);
            return 1;
        }
        std::optional<ResultsDatabase::PageKey> after;
        // The key comes from an untimed read of the first page, leaving only the second page
        // inside the timer.
        if (c.second)
            after = db.page(c.filter, std::nullopt).next;
        double first = 0;
        double best = 1e300;
        qsizetype count = 0;
        // Makes runs + 1 calls: run 0 is kept apart as the first call, and the best is taken from
        // the rest, 20 by default.
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const ResultsDatabase::Page page = db.page(c.filter, after);
            const double ms = milliseconds(timer);
            if (!page.ok) {
                say(page.error);
                return 1;
            }
            count = page.records.size();
            if (run == 0)
                first = ms;
            else
                best = std::min(best, ms);
        }
        // Both figures must stay below the limit. A slow case only clears the flag, so the
        // remaining cases are still measured and printed.
        fast = fast && first < 200 && best < 200;
        say(QStringLiteral("%1: %2 rows, first call %3 ms, best of %4 %5 ms")
                .arg(QString::fromLatin1(c.label))
                .arg(count)
                .arg(first, 0, 'f', 2)
                .arg(runs)
                .arg(best, 0, 'f', 2));
    }
    say(fast ? QStringLiteral("every page under 200 ms") : QStringLiteral("SLOWER than 200 ms"));
    // The exit status carries the verdict to a calling script; 1 also stands for a failed setup or
    // query.
    return fast ? 0 : 1;
}
