// Times the insights of the results page on the offscreen platform, with
// 50,000 stored results of 40 questions each over four exams (half of them
// of the exam shown first), each with a details text of its own:
//
//  - reading the answers ahead into the index, as the shell does in the
//    background once the store is read, and the figures of one exam from it;
//  - UI-thread time from choosing Insights to the first painted frame (the
//    figures are still being worked out on a worker thread);
//  - time until the figures are shown and painted, and the longest single
//    stop of the UI thread while waiting for them (placing them included);
//  - the same when Insights is chosen before the answers were read ahead.
//
//   bench_insights [runs]      (default 5; the best run is reported)

#include "gui/results/InsightsView.h"
#include "gui/results/ResultsView.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace quizmoor;

namespace {

const char* const tags[] = { "networks", "security", "storage", "linux", "cloud" };

// One of a few details texts: 40 questions, some wrong, tagged in turns.
QString detailsText(int variant)
{
    QStringList lines;
    for (int q = 0; q < 40; ++q) {
        const bool correct = (q * 7 + variant * 3) % 5 != 0;
        const QString tag = QLatin1StringView(tags[q % 5]);
        lines << QStringLiteral(
            R"({"number":%1,"question":"Question %1 of the benchmark exam: which of these holds?",)"
            R"("type":"single","choices":[{"label":"a","text":"The first"},{"label":"b","text":"The second"},)"
            R"({"label":"c","text":"The third"},{"label":"d","text":"The fourth"}],"selected":["%2"],)"
            R"("correct":["a"],"status":"%3","flagged":false,"explanation":"","tags":["%4"]})")
                     .arg(QString::number(q + 1), correct ? QStringLiteral("a") : QStringLiteral("c"),
                         correct ? QStringLiteral("correct") : QStringLiteral("wrong"), tag);
    }
    return lines.join(u'\n');
}

QList<ResultRecord> benchResults()
{
    QList<QString> details;
    for (int v = 0; v < 8; ++v)
        details << detailsText(v);
    const QString titles[] = { QStringLiteral("Networks"), QStringLiteral("Security"),
        QStringLiteral("Storage"), QStringLiteral("Linux") };
    const QDateTime at(QDate(2026, 1, 1), QTime(9, 0));
    QList<ResultRecord> records;
    records.reserve(50000);
    for (int i = 0; i < 50000; ++i) {
        ResultRecord r;
        r.username = QStringLiteral("bench");
        r.examTitle = i % 2 == 0 ? titles[0] : titles[1 + i % 3];
        r.percent = 40 + (i * 37) % 61;
        r.score = r.percent * 40 / 100;
        r.total = 40;
        r.passed = r.percent >= 70;
        r.timestamp = at.addSecs(qint64(50000 - i) * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A text of its own, as records read from a store have: 1.6 GB in all.
        r.details = QString(details.at(i % 8).constData(), details.at(i % 8).size());
        r.candidate = QStringLiteral("Candidate %1").arg(i % 20);
        r.durationSeconds = i % 3 == 0 ? -1 : 600 + i % 900;
        records << r;
    }
    return records;
}

struct Timing {
    double first = 1e300;
    double shown = 1e300;
    double stall = 0;

    void keepBest(const Timing& run)
    {
        first = std::min(first, run.first);
        shown = std::min(shown, run.shown);
        stall = run.shown <= shown ? run.stall : stall;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QList<ResultRecord> records = benchResults();

    double bestReadAhead = 1e300;
    double bestWarm = 1e300;
    for (int run = 0; run < runs; ++run) {
        stats::ResultIndex index;
        QElapsedTimer timer;
        timer.start();
        index.update(records);
        bestReadAhead = std::min(bestReadAhead, timer.nsecsElapsed() / 1e6);
        timer.restart();
        const stats::ExamInsights insights = index.examInsights(records, QStringLiteral("Networks"));
        bestWarm = std::min(bestWarm, timer.nsecsElapsed() / 1e6);
        if (insights.attempts.size() != 25000 || insights.tags.size() != 5)
            return 1;
    }

    const auto timeView = [&](bool readAhead) {
        Timing timing;
        auto index = std::make_shared<stats::ResultIndex>();
        if (readAhead)
            index->update(records); // as the shell does once the store is read
        auto view = std::make_unique<ResultsView>(records, [] {});
        view->setInsightsIndex(index);
        view->setInsightsExam({ QStringLiteral("Networks"), 70, {} });
        view->resize(1600, 1000);
        view->show();
        (void)view->grab();

        QElapsedTimer timer;
        timer.start();
        view->showInsights(true);
        (void)view->grab();
        timing.first = timer.nsecsElapsed() / 1e6;

        while (!view->insights()->isReady()) {
            QElapsedTimer step;
            step.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            timing.stall = std::max(timing.stall, step.nsecsElapsed() / 1e6);
        }
        QElapsedTimer paint;
        paint.start();
        (void)view->grab();
        timing.stall = std::max(timing.stall, paint.nsecsElapsed() / 1e6);
        timing.shown = timer.nsecsElapsed() / 1e6;
        return timing;
    };
    Timing warm;
    Timing cold;
    for (int run = 0; run < runs; ++run) {
        warm.keepBest(timeView(true));
        cold.keepBest(timeView(false));
    }

    std::printf(
        "insights with 50,000 results of 40 answers (25,000 of the exam shown), best of %d:\n"
        "  the answers read ahead, as the shell does once the store is read (worker threads): %.2f ms\n"
        "  the figures of one exam from answers read ahead: %.2f ms\n"
        "  with the answers read ahead:\n"
        "    Insights chosen to the first painted frame, UI thread: %.2f ms\n"
        "    Insights chosen to the figures shown and painted: %.2f ms\n"
        "    longest stop of the UI thread meanwhile: %.2f ms\n"
        "  chosen before the reading ahead (every answer read on the way):\n"
        "    Insights chosen to the first painted frame, UI thread: %.2f ms\n"
        "    Insights chosen to the figures shown and painted: %.2f ms\n"
        "    longest stop of the UI thread meanwhile: %.2f ms\n",
        runs, bestReadAhead, bestWarm, warm.first, warm.shown, warm.stall, cold.first, cold.shown,
        cold.stall);
    return 0;
}
