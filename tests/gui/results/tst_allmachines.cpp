#include "core/model/ResultRecord.h"
#include "gui/results/ResultListModel.h"
#include "gui/shell/AppShell.h"
#include "platform/PlatformRegistry.h"
#include "support/PgTestServer.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QUuid>

using namespace quizmoor;
using namespace quizmoor::test;

namespace {

const QString awkwardTitle = QStringLiteral("O'Brien \"Net\"'); DROP TABLE quizmoor_results; --");

} // namespace

// The results page against a real server: an attempt of this computer is
// sent, every machine's results are listed page by page as the list is
// walked to its end, and a filter reads the matching ones afresh.
class TstAllMachines : public QObject {
    Q_OBJECT

private:
    pgtest::Server m_server;

    template <class T = QWidget> static T* find(const QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    static int rows(const QWidget* root)
    {
        auto* list = find<QListView>(root, "resultsList");
        return list ? list->model()->rowCount() : -1;
    }

private slots:
    void initTestCase()
    {
        m_server = pgtest::server();
        if (m_server.uri.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL test server: ") + m_server.skip));
        QCOMPARE(pgtest::freshDatabase(m_server, QStringLiteral("qm_allmachines")), QString());
    }

    void sendsThenListsEveryMachinePageByPage()
    {
        ResultRecord mine;
        mine.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        mine.username = QStringLiteral("ann");
        mine.examTitle = awkwardTitle;
        mine.score = 1;
        mine.total = 2;
        mine.percent = 50;
        mine.timestamp = QStringLiteral("2026-12-01 10:00:00");

        Fakes fakes;
        fakes.preferences->values.insert(QString::fromLatin1(results::databaseKey),
            pgtest::address(m_server, QStringLiteral("qm_allmachines"), QStringLiteral("quizmoor_admin"))
                .toUtf8());
        fakes.preferences->values.insert(
            QString::fromLatin1(results::outboxKey), results::toJsonText({ mine }).toUtf8());
        PlatformRegistry registry;
        fakes.registerAll(registry);
        AppShell shell(registry);
        shell.resize(1280, 800);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.setPageIndex(AppShell::ResultsPage);

        // The waiting result goes out at start; the page says so.
        QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(&shell, "outboxStatus")->text(),
            QStringLiteral("Every result has been sent"), 20000);
        QVERIFY(!find<QLabel>(&shell, "outboxError")->isVisible());

        // 249 more from other machines, every other one of another exam.
        pgtest::Admin admin(m_server, QStringLiteral("qm_allmachines"));
        QVERIFY2(admin.ok(), qPrintable(admin.error()));
        QCOMPARE(
            admin.exec(QStringLiteral(
                "INSERT INTO quizmoor_results (id, exam_title, candidate, username, machine, score, total,"
                " percent, passed, taken_at, duration_seconds, details)"
                " SELECT gen_random_uuid(), CASE WHEN n % 2 = 0 THEN 'Net' ELSE 'Other' END, 'Bo', 'bo',"
                " 'lab-' || (n % 30), 1, 1, 100, true, now() - n * interval '1 minute', 60,"
                " to_jsonb(''::text) FROM generate_series(1, 249) AS n")),
            QString());

        QTest::mouseClick(find(&shell, "sourceAllTab"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rows(&shell), 200, 20000);
        QVERIFY(!find(&shell, "clearResultsButton")->isVisible());
        QCOMPARE(
            find<QLabel>(&shell, "sharedStatus")->text(), QStringLiteral("200 results, more as you scroll"));

        // Walking to the end of the list reads the rest.
        auto* list = find<QListView>(&shell, "resultsList");
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_End);
        QTRY_COMPARE_WITH_TIMEOUT(rows(&shell), 250, 20000);
        QCOMPARE(find<QLabel>(&shell, "sharedStatus")->text(), QStringLiteral("250 results"));

        // A filter reads afresh; text is matched as text, quotes and all.
        const auto filterBy = [&](const QString& title, int expected) {
            auto* field = find<QLineEdit>(&shell, "examFilter");
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, title);
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(rows(&shell), expected, 20000);
            for (int row = 0; row < expected; ++row) {
                QVERIFY(find<QListView>(&shell, "resultsList")
                            ->model()
                            ->index(row, 0)
                            .data()
                            .toString()
                            .startsWith(title + QStringLiteral(" • ")));
            }
        };
        filterBy(QStringLiteral("Net"), 124);
        filterBy(awkwardTitle, 1);
        QCOMPARE(admin.column(QStringLiteral("SELECT count(*) FROM quizmoor_results")),
            QStringList { QStringLiteral("250") });

        // A server restart between two reads is no failure to show: the
        // connection kept from before is replaced.
        QVERIFY(pgtest::control(m_server, QStringLiteral("halt")));
        QVERIFY(pgtest::control(m_server, QStringLiteral("resume")));
        filterBy(QStringLiteral("Other"), 125);

        // Back to this computer: its own list and what waits.
        QTest::mouseClick(find(&shell, "sourceLocalTab"), Qt::LeftButton);
        QTRY_VERIFY(find(&shell, "outboxStatus"));
        QVERIFY(!find(&shell, "examFilter"));
    }
};

QTEST_MAIN(TstAllMachines)
#include "tst_allmachines.moc"
