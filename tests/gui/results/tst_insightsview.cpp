/*
 * Drives the results page's insights half through a real widget window over a fake preferences
 * store. Hand-made records are written to the store as JSON, loaded by the history and handed to
 * the view; the tests then click or type and compare the charts, labels, list and table with
 * figures that follow from those records. Each test calls build first and, where it needs the
 * figures, openInsights, which waits until they are ready. Questions sent to practice come back
 * through a callback that collects them.
 */
#include "gui/results/InsightsView.h"
#include "gui/results/ResultHistory.h"
#include "gui/results/ResultsView.h"

#include "support/FakeServices.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace quizmoor;
using quizmoor::test::FakePreferencesStore;

namespace {

// Builds one line of a record's details as JSON. The texts go in unescaped, so a question must
// hold no quotes or backslashes, and tags must itself be a JSON array such as ["dns"]. A null tags
// leaves the key out altogether, which makes the question untagged.
QString entry(const char* question, bool correct, const char* tags)
{
    // All three values go into one arg call, so a %1 inside a question would not be replaced by a
    // later value.
    return QStringLiteral(
        R"({"number":1,"question":"%1","status":"%2","selected":["a"],"choices":[{"label":"a","text":"yes"}],"correct":["a"]%3})")
        .arg(QLatin1StringView(question), correct ? QStringLiteral("correct") : QStringLiteral("wrong"),
            tags ? QStringLiteral(R"(,"tags":)") + QLatin1StringView(tags) : QString());
}

ResultRecord record(
    const char* title, qint64 percent, bool passed, const QString& candidate, const QStringList& lines)
{
    // percent doubles as the score out of 100 and picks the day, kept to the single digit 1 to 9.
    // Days do not follow the stored order: 90 gives day 1, 80 day 9 and 40 day 5, so the attempt
    // numbers the tests expect rest on list position. Each attempt lasts 300 seconds.
    return { QStringLiteral("ann"), QLatin1StringView(title), percent, 100, percent, passed,
        QStringLiteral("2026-02-0%1 09:00:00").arg(percent % 9 + 1), lines.join(u'\n'), candidate, 300 };
}

// Newest first, as stored: Networks taken three times (40, 80, 90 oldest
// first), Other once.
QList<ResultRecord> storedResults()
{
    // Over the three Networks records, dns is right 2 times of 3, ports 0 of 2 and the untagged
    // question 1 of 1. The line that is not JSON must add nothing and must not cost its record the
    // other lines.
    return {
        record("Networks", 90, true, QStringLiteral("<b>Bo</b>"),
            { entry("What is DNS?", true, R"(["dns"])"), entry("Port of SSH?", false, R"(["ports"])") }),
        record("Other", 50, false, QString(), { entry("Unrelated", false, nullptr) }),
        record("Networks", 80, true, QString(),
            { entry("What is DNS?", true, R"(["dns"])"), entry("Port of SSH?", false, R"(["ports"])") }),
        record("Networks", 40, false, QStringLiteral("Ann"),
            { entry("What is DNS?", false, R"(["dns"])"), QStringLiteral("not json"),
                entry("Loose", true, nullptr) }),
    };
}

// A missing series and one without points both give an empty list. The cast is unchecked, so the
// name must belong to a line or scatter series.
QList<QPointF> pointsOf(QChart* chart, const QString& name)
{
    for (QAbstractSeries* series : chart->series()) {
        if (series->objectName() == name)
            return static_cast<QXYSeries*>(series)->points();
    }
    return {};
}

} // namespace

class TstInsightsView : public QObject {
    Q_OBJECT

private:
    FakePreferencesStore m_store;
    std::unique_ptr<ResultHistory> m_history;
    std::unique_ptr<ResultsView> m_view;
    // One entry for each practice request, so a test can check how many were made as well as what
    // they held.
    QList<QList<ResultDetail>> m_practised;

    void build(const QList<ResultRecord>& stored, const QString& loadedTitle)
    {
        // The store outlives the single test, so what the previous one left is removed first.
        m_store.values.clear();
        // With no records the key stays absent, rather than holding an empty array.
        if (!stored.isEmpty())
            m_store.values.insert(
                QString::fromLatin1(ResultHistory::storeKey), results::toJsonText(stored).toUtf8());
        m_history = std::make_unique<ResultHistory>(&m_store, [] { return QDateTime::currentDateTime(); });
        m_history->load();
        // Loading finishes through the event loop, and the view is built from the records, so it
        // has to wait.
        QTRY_VERIFY(m_history->isLoaded());
        m_view = std::make_unique<ResultsView>(m_history->records(), [] {});
        // Only the loaded title comes with a pass mark, 70, and a way to practise.
        m_view->setInsightsExam(
            { loadedTitle, 70, [this](const QList<ResultDetail>& d) { m_practised << d; } });
        m_view->resize(1100, 900);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    template <typename T> T* find(const QString& name) const { return m_view->findChild<T*>(name); }
    // Nothing when the figures do not arrive.
    InsightsView* openInsights()
    {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("resultsInsightsTab")), Qt::LeftButton);
        InsightsView* insights = m_view->insights();
        // QVERIFY cannot be used in a function that returns a value, so a missing view or ten
        // seconds without figures gives null, for the caller to verify.
        if (!insights || !QTest::qWaitFor([&] { return insights->isReady(); }, 10000))
            return nullptr;
        return insights;
    }

private slots:
    void cleanup()
    {
        // The view goes before the history whose records it was built from.
        m_view.reset();
        m_history.reset();
        m_practised.clear();
    }

    void emptyStoreSaysWhatToDo()
    {
        build({}, QStringLiteral("Networks"));
        InsightsView* insights = openInsights();
        QVERIFY(insights && insights->isVisible());
        auto* empty = find<QLabel>(QStringLiteral("insightsEmpty"));
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("Take an exam to see your progress here"));
        QVERIFY(!find<QWidget>(QStringLiteral("resultsList"))->isVisible());
    }

    void progressSeriesHoldTheAttempts()
    {
        build(storedResults(), QStringLiteral("Networks"));
        InsightsView* insights = openInsights();
        QVERIFY(insights);
        auto* exams = find<QComboBox>(QStringLiteral("insightsExam"));
        QCOMPARE(exams->count(), 2);
        QCOMPARE(exams->itemData(0).toString(), QStringLiteral("Networks")); // most attempts first
        QCOMPARE(exams->itemData(1).toString(), QStringLiteral("Other"));

        QChart* chart = insights->progressChart();
        // x is the attempt's number counted from 1, oldest first, so the passes at 80 and 90 are
        // attempts 2 and 3.
        QCOMPARE(
            pointsOf(chart, QStringLiteral("insightsPassed")), (QList<QPointF> { { 2, 80 }, { 3, 90 } }));
        QCOMPARE(pointsOf(chart, QStringLiteral("insightsFailed")), (QList<QPointF> { { 1, 40 } }));
        const QList<QPointF> passMark = pointsOf(chart, QStringLiteral("insightsPassMark"));
        // Without this check the loop below would pass on an empty series.
        QVERIFY(!passMark.isEmpty());
        for (const QPointF& p : passMark)
            QCOMPARE(p.y(), 70.0);
        // A name with markup is shown as typed.
        QVERIFY(insights->attemptToolTip(2).contains(QStringLiteral("&lt;b&gt;Bo&lt;/b&gt;")));
        QVERIFY(insights->attemptToolTip(2).contains(QStringLiteral("Score: 90%")));

        // The labels share one object name, so only their order tells them apart.
        const QStringList figures = [&] {
            QStringList out;
            for (QLabel* label : m_view->findChildren<QLabel*>(QStringLiteral("insightsFigure")))
                out << label->text();
            return out;
        }();
        // 2 of 3 passed is 66.7, shown as 67%.
        QCOMPARE(figures,
            (QStringList { QStringLiteral("Attempts: 3"), QStringLiteral("Pass rate: 67%"),
                QStringLiteral("Best: 90%"), QStringLiteral("Latest: 90%"),
                QStringLiteral("Average duration: 5:00") }));

        // Weakest on top: the last category is drawn highest.
        auto* bars = static_cast<QHorizontalBarSeries*>(insights->topicsChart()->series().value(0));
        QVERIFY(bars);
        QBarSet* set = bars->barSets().value(0);
        QCOMPARE(set->count(), 3);
        QCOMPARE(set->at(2), 0.0); // ports, 0 of 2
        QCOMPARE(set->at(0), 100.0); // untagged, 1 of 1

        // Another exam: no pass mark of it is known, and it cannot be practised.
        exams->setFocus();
        QTest::keyClick(exams, Qt::Key_Down);
        // Choosing another exam computes its figures anew, so both the choice and readiness are
        // awaited before the charts are read.
        QTRY_VERIFY(insights->isReady() && exams->currentData().toString() == QStringLiteral("Other"));
        QVERIFY(pointsOf(insights->progressChart(), QStringLiteral("insightsPassMark")).isEmpty());
        // Numbering starts again for each exam.
        QCOMPARE(pointsOf(insights->progressChart(), QStringLiteral("insightsFailed")),
            (QList<QPointF> { { 1, 50 } }));
        QVERIFY(find<QLabel>(QStringLiteral("insightsProgressNote"))->isVisible());
        QVERIFY(!find<QPushButton>(QStringLiteral("insightsPractise"))->isEnabled());
    }

    void barsListTheirQuestionsByMouseAndByKeys()
    {
        build(storedResults(), QStringLiteral("Networks"));
        InsightsView* insights = openInsights();
        QVERIFY(insights);
        auto* view = find<QChartView>(QStringLiteral("insightsTopics"));
        view->ensurePolished();
        QChart* chart = insights->topicsChart();
        QAbstractSeries* bars = chart->series().value(0);
        // Category 1 of 3 is "dns", 1 right of 2; its bar reaches 50%.
        const QPointF inBar = chart->mapToPosition(QPointF(25, 1), bars);
        // The value point is taken to chart, then scene, then viewport coordinates, as the
        // viewport is what receives the mouse. With dns at 2 of 3 the bar ends near 67, so 25 lies
        // inside it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(chart->mapToScene(inBar)));
        auto* questions = find<QListWidget>(QStringLiteral("insightsTopicQuestions"));
        // The question was asked in three attempts but is listed once.
        QTRY_COMPARE(questions->count(), 1);
        QCOMPARE(questions->item(0)->text(), QStringLiteral("What is DNS?"));
        QCOMPARE(insights->currentTopic(), 1);
        QBarSet* set = static_cast<QHorizontalBarSeries*>(bars)->barSets().value(0);
        QCOMPARE(set->selectedBars(), QList<int> { 1 });

        // By keys: weakest first from the top, the list following along.
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(insights->currentTopic(), 0);
        QCOMPARE(questions->item(0)->text(), QStringLiteral("Port of SSH?"));
        // Topics count from the weakest, bars from the bottom: with three of them topic 0 is bar 2
        // and topic 2 is bar 0.
        QCOMPARE(set->selectedBars(), QList<int> { 2 });
        // The selection stops at either end instead of wrapping round.
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(insights->currentTopic(), 0);
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(insights->currentTopic(), 2);
        QCOMPARE(questions->item(0)->text(), QStringLiteral("Loose"));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(insights->currentTopic(), 2);
    }

    void mostMissedPractisesTheListedQuestions()
    {
        build(storedResults(), QStringLiteral("Networks"));
        InsightsView* insights = openInsights();
        QVERIFY(insights);
        auto* table = find<QTableWidget>(QStringLiteral("insightsMissed"));
        // Loose was never missed, so it has no row. Ports, missed 2 of 2, stands above DNS, missed
        // 1 of 3.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Port of SSH?"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("2 / 2"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("A"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("What is DNS?"));

        QTest::mouseClick(find<QPushButton>(QStringLiteral("insightsPractise")), Qt::LeftButton);
        QTRY_COMPARE(m_practised.size(), 1);
        QStringList asked;
        for (const ResultDetail& d : m_practised.first())
            asked << d.question;
        // Practice keeps the table's order and asks each question once, however often it was
        // missed.
        QCOMPARE(asked, (QStringList { QStringLiteral("Port of SSH?"), QStringLiteral("What is DNS?") }));
    }

    void keyboardReachesSwitchAndSelector()
    {
        build(storedResults(), QStringLiteral("Networks"));
        auto* listTab = find<QPushButton>(QStringLiteral("resultsListTab"));
        auto* insightsTab = find<QPushButton>(QStringLiteral("resultsInsightsTab"));
        // Only an active window gives a widget keyboard focus, and activation may take a moment,
        // hence the waiting check.
        m_view->activateWindow();
        listTab->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(listTab->hasFocus());
        // The two halves are one group: arrows move between them.
        QTest::keyClick(listTab, Qt::Key_Right);
        QTRY_VERIFY(insightsTab->hasFocus());
        QTest::keyClick(insightsTab, Qt::Key_Space);
        QVERIFY(m_view->insights());
        QTRY_VERIFY(m_view->insights()->isReady());
        QVERIFY(insightsTab->isChecked() && !listTab->isChecked());

        // On through the header to the exam selector.
        auto* exams = find<QComboBox>(QStringLiteral("insightsExam"));
        // Each Tab goes to whichever widget has focus by then; the limit of five ends the walk if
        // the selector is never reached.
        for (int i = 0; i < 5 && !exams->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(exams->hasFocus());

        insightsTab->setFocus(Qt::TabFocusReason);
        QTest::keyClick(insightsTab, Qt::Key_Left);
        QTRY_VERIFY(listTab->hasFocus());
        QTest::keyClick(listTab, Qt::Key_Space);
        QVERIFY(find<QWidget>(QStringLiteral("resultsList"))->isVisible());
    }
};

// Supplies a main with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstInsightsView)
#include "tst_insightsview.moc"
