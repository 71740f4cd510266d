#include "core/model/Exam.h"
#include "gui/settings/SettingsView.h"
#include "support/FakeServices.h"
#include "support/PgTestServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quizmoor;

// "Test connection" against the throw-away server of the database tests.
class TstSettingsDatabase : public QObject {
    Q_OBJECT

private:
    pgtest::Server m_server;

private slots:
    void initTestCase()
    {
        m_server = pgtest::server();
        if (m_server.uri.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL test server: ") + m_server.skip));
    }

    void testConnectionSaysWhatTheServerAnswered_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("starts"); // how the status starts
        QTest::addColumn<QString>("contains");
        QTest::newRow("connected") << QStringLiteral("postgres")
                                   << QStringLiteral("Connected to postgres on /")
                                   << QStringLiteral(" as quizmoor_admin");
        QTest::newRow("no such database") << QStringLiteral("qm_nowhere") << QString()
                                          << QStringLiteral("database \"qm_nowhere\" does not exist");
    }
    void testConnectionSaysWhatTheServerAnswered()
    {
        QFETCH(QString, database);
        QFETCH(QString, starts);
        QFETCH(QString, contains);

        Exam exam;
        test::FakePreferencesStore preferences;
        SettingsView view(
            exam, [] {}, nullptr, &preferences);
        view.resize(900, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* edit = view.findChild<QLineEdit*>(QStringLiteral("resultsDatabaseField"));
        edit->setFocus();
        QTest::keyClicks(edit, pgtest::address(m_server, database, QStringLiteral("quizmoor_admin")));
        auto* button = view.findChild<QPushButton*>(QStringLiteral("testConnectionButton"));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(!button->isEnabled());

        auto* status = view.findChild<QLabel*>(QStringLiteral("databaseStatus"));
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
        QVERIFY2(status->text().startsWith(starts) && status->text().contains(contains),
            qPrintable(status->text()));
    }
};

QTEST_MAIN(TstSettingsDatabase)
#include "tst_settingsdatabase.moc"
