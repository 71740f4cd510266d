// Times the insights of the results page on the offscreen platform, with
// 50,000 stored results of 40 questions each over four exams (half of them
// of the exam shown first):
//
//  - UI-thread time from choosing Insights to the first painted frame (the
//    figures are still being worked out on a worker thread);
//  - time until the figures are shown and painted, and the longest single
//    stop of the UI thread while waiting for them (placing them included).
//
//   bench_insights [runs]      (default 5; the best run is reported)

#include "gui/results/InsightsView.h"
#include "gui/results/ResultsView.h"

#include "BenchTiming.h"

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
    // Shared texts: 50,000 copies would take gigabytes.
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
        r.details = details.at(i % 8);
        r.candidate = QStringLiteral("Candidate %1").arg(i % 20);
        r.durationSeconds = i % 3 == 0 ? -1 : 600 + i % 900;
        records << r;
    }
    return records;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QList<ResultRecord> records = benchResults();

    double bestFirst = 1e300;
    double bestShown = 1e300;
    double bestStall = 1e300;
    for (int run = 0; run < runs; ++run) {
        auto view = std::make_unique<ResultsView>(records, [] {});
        view->setInsightsExam({ QStringLiteral("Networks"), 70, {} });
        view->resize(1600, 1000);
        view->show();
        (void)view->grab();

        QElapsedTimer timer;
        timer.start();
        view->showInsights(true);
        (void)view->grab();
        bestFirst = std::min(bestFirst, timer.nsecsElapsed() / 1e6);

        double stall = 0;
        while (!view->insights()->isReady()) {
            QElapsedTimer step;
            step.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            stall = std::max(stall, step.nsecsElapsed() / 1e6);
        }
        QElapsedTimer paint;
        paint.start();
        (void)view->grab();
        stall = std::max(stall, paint.nsecsElapsed() / 1e6);
        bestShown = std::min(bestShown, timer.nsecsElapsed() / 1e6);
        bestStall = std::min(bestStall, stall);
    }
    std::printf("insights with 50,000 results (25,000 of the exam shown), best of %d:\n"
                "  Insights chosen to the first painted frame, UI thread: %.2f ms\n"
                "  Insights chosen to the figures shown and painted: %.2f ms\n"
                "  longest stop of the UI thread meanwhile (placing and painting the figures): %.2f ms\n",
        runs, bestFirst, bestShown, bestStall);
    return 0;
}
