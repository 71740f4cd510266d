#include "core/model/Exam.h"
#include "core/model/ResultRecord.h"
#include "db/ResultsDatabase.h"
#include "gui/settings/SettingsView.h"
#include "gui/shell/AppThemeName.h"
#include "gui/shell/KeyboardAutoScroll.h"
#include "gui/widgets/Switch.h"
#include "gui/widgets/SwitchRow.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>
#include <QWheelEvent>

#include <memory>
#include <optional>

using namespace quizmoor;

class TstSettingsView : public QObject {
    Q_OBJECT

private:
    Exam m_exam;
    int m_changes = 0;
    std::unique_ptr<SettingsView> m_view;
    std::unique_ptr<test::FakePreferencesStore> m_preferences;

    void build(PreferencesStore* preferences = nullptr)
    {
        m_view = std::make_unique<SettingsView>(
            m_exam, [this] { ++m_changes; }, nullptr, preferences);
        m_view->resize(900, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    QLineEdit* field(const QString& name) const { return m_view->findChild<QLineEdit*>(name); }
    // The page anew, with the database section over fresh preferences that
    // hold stored under the address key, or nothing when stored is null.
    void buildWithDatabase(const QByteArray& stored = QByteArray())
    {
        m_view.reset();
        m_preferences = std::make_unique<test::FakePreferencesStore>();
        if (!stored.isNull())
            m_preferences->values.insert(QString::fromLatin1(results::databaseKey), stored);
        build(m_preferences.get());
    }
    std::optional<QByteArray> storedAddress() const
    {
        const QString key = QString::fromLatin1(results::databaseKey);
        if (!m_preferences->values.contains(key))
            return std::nullopt;
        return m_preferences->values.value(key);
    }
    QLabel* labelNamed(const QString& name) const { return m_view->findChild<QLabel*>(name); }
    QPushButton* testButton() const
    {
        return m_view->findChild<QPushButton*>(QStringLiteral("testConnectionButton"));
    }
    void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

private slots:
    void init()
    {
        m_exam = Exam();
        m_changes = 0;
        appThemeName().setValue(QStringLiteral("normal"));
        build();
    }
    void cleanup()
    {
        m_view.reset();
        m_preferences.reset();
    }

    void showsTheExam()
    {
        m_view.reset();
        m_exam.description = QStringLiteral("About");
        m_exam.timeLimitMinutes = 45;
        m_exam.questionRange = QStringLiteral("1-5");
        m_exam.shuffleChoices = true;
        build();
        QCOMPARE(field(QStringLiteral("descriptionField"))->text(), QStringLiteral("About"));
        QCOMPARE(field(QStringLiteral("timeLimitField"))->text(), QStringLiteral("45"));
        QCOMPARE(field(QStringLiteral("passingScoreField"))->text(), QStringLiteral("70"));
        QCOMPARE(field(QStringLiteral("questionRangeField"))->text(), QStringLiteral("1-5"));
        QVERIFY(m_view->findChild<SwitchRow*>(QStringLiteral("shuffleChoicesSwitch"))->isChecked());
        QVERIFY(!m_view->findChild<SwitchRow*>(QStringLiteral("shuffleQuestionsSwitch"))->isChecked());
        auto* combo = m_view->findChild<QComboBox*>(QStringLiteral("themeCombo"));
        const QStringList entries { QStringLiteral("Normal Theme"), QStringLiteral("Pink Theme"),
            QStringLiteral("Turquoise Theme"), QStringLiteral("Orange and Blue") };
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        QCOMPARE(shown, entries);
        QCOMPARE(combo->currentText(), QStringLiteral("Normal Theme"));
    }

    void typingWritesIntoTheExam_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the exam's value afterwards, as text
        QTest::addColumn<QString>("shownOnReturn");
        QTest::newRow("time limit: letters give 0")
            << QStringLiteral("timeLimitField") << QStringLiteral("abc") << QStringLiteral("0")
            << QStringLiteral("0");
        QTest::newRow("time limit: negative kept") << QStringLiteral("timeLimitField") << QStringLiteral("-5")
                                                   << QStringLiteral("-5") << QStringLiteral("-5");
        QTest::newRow("time limit: spaces around")
            << QStringLiteral("timeLimitField") << QStringLiteral(" 12 ") << QStringLiteral("12")
            << QStringLiteral("12");
        QTest::newRow("time limit: hexadecimal") << QStringLiteral("timeLimitField") << QStringLiteral("0x10")
                                                 << QStringLiteral("16") << QStringLiteral("16");
        QTest::newRow("time limit: empty gives 0") << QStringLiteral("timeLimitField") << QStringLiteral("")
                                                   << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("pass mark: above 100 kept")
            << QStringLiteral("passingScoreField") << QStringLiteral("150") << QStringLiteral("150")
            << QStringLiteral("150");
        QTest::newRow("pass mark: empty gives 70")
            << QStringLiteral("passingScoreField") << QStringLiteral("") << QStringLiteral("70")
            << QStringLiteral("70");
        QTest::newRow("pass mark: fraction gives 70")
            << QStringLiteral("passingScoreField") << QStringLiteral("50.5") << QStringLiteral("70")
            << QStringLiteral("70");
        QTest::newRow("description: as typed")
            << QStringLiteral("descriptionField") << QStringLiteral("  Intro  ")
            << QStringLiteral("  Intro  ") << QStringLiteral("  Intro  ");
        QTest::newRow("range: not checked here")
            << QStringLiteral("questionRangeField") << QStringLiteral("1-3, x") << QStringLiteral("1-3, x")
            << QStringLiteral("1-3, x");
    }
    void typingWritesIntoTheExam()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shownOnReturn);

        retype(this->field(field), typed);
        QCOMPARE(this->field(field)->text(), typed); // the field keeps what was typed
        QVERIFY(m_changes > 0);

        const QHash<QString, QString> values {
            { QStringLiteral("timeLimitField"), QString::number(m_exam.timeLimitMinutes) },
            { QStringLiteral("passingScoreField"), QString::number(m_exam.passingScorePercent) },
            { QStringLiteral("descriptionField"), m_exam.description },
            { QStringLiteral("questionRangeField"), m_exam.questionRange },
        };
        QCOMPARE(values.value(field), stored);

        m_view.reset();
        build();
        QCOMPARE(this->field(field)->text(), shownOnReturn);
    }

    void everyKeystrokeIsWritten()
    {
        QLineEdit* edit = field(QStringLiteral("passingScoreField"));
        retype(edit, QStringLiteral("8"));
        QCOMPARE(m_exam.passingScorePercent, 8);
        QTest::keyClick(edit, Qt::Key_5);
        QCOMPARE(m_exam.passingScorePercent, 85);
    }

    void switchesWriteIntoTheExam_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("shuffle questions") << QStringLiteral("shuffleQuestionsSwitch");
        QTest::newRow("shuffle choices") << QStringLiteral("shuffleChoicesSwitch");
        QTest::newRow("random questions") << QStringLiteral("randomQuestionsSwitch");
    }
    void switchesWriteIntoTheExam()
    {
        QFETCH(QString, name);
        auto* row = m_view->findChild<SwitchRow*>(name);
        auto value = [&] {
            if (name == QLatin1String("shuffleQuestionsSwitch"))
                return m_exam.shuffleQuestions;
            if (name == QLatin1String("shuffleChoicesSwitch"))
                return m_exam.shuffleChoices;
            return m_exam.randomQuestions;
        };
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2)); // on the label
        QVERIFY(value());
        QCOMPARE(m_changes, 1);
        QTest::mouseClick(row->toggle(), Qt::LeftButton); // on the switch itself
        QVERIFY(!value());
        QCOMPARE(m_changes, 2);
        Exam untouched;
        untouched.shuffleQuestions = m_exam.shuffleQuestions;
        untouched.shuffleChoices = m_exam.shuffleChoices;
        untouched.randomQuestions = m_exam.randomQuestions;
        QCOMPARE(m_exam, untouched);
    }

    void themeChoiceLeavesTheExamAlone()
    {
        auto* combo = m_view->findChild<QComboBox*>(QStringLiteral("themeCombo"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(appThemeName().value(), QStringLiteral("turquoise"));
        QCOMPARE(m_view->selectedTheme(), QStringLiteral("turquoise"));
        QCOMPARE(m_exam, Exam());
        QCOMPARE(m_changes, 0);

        m_view.reset();
        build();
        QCOMPARE(m_view->findChild<QComboBox*>(QStringLiteral("themeCombo"))->currentText(),
            QStringLiteral("Turquoise Theme"));
        appThemeName().setValue(QStringLiteral("normal"));
    }

    void wheelChangesTheThemeOnlyWithFocus_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("unfocused: the page scrolls") << false;
        QTest::newRow("focused: the next theme") << true;
    }
    void wheelChangesTheThemeOnlyWithFocus()
    {
        QFETCH(bool, focused);
        m_view->resize(900, 260);
        auto* page = m_view->findChild<QScrollArea*>(QStringLiteral("settingsScroll"));
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
        auto* combo = m_view->findChild<QComboBox*>(QStringLiteral("themeCombo"));
        QVERIFY(page->viewport()->rect().contains(combo->mapTo(page->viewport(), combo->rect().center())));
        const int start = combo->findData(QStringLiteral("normal"));
        if (focused)
            combo->setFocus(Qt::TabFocusReason);
        QCOMPARE(combo->hasFocus(), focused);

        const QPointF at = combo->rect().center();
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);

        QCOMPARE(appThemeName().value(), combo->itemData(focused ? start + 1 : start).toString());
        QCOMPARE(page->verticalScrollBar()->value() > 0, !focused);
        appThemeName().setValue(QStringLiteral("normal"));
    }

    void databaseSectionNeedsThePreferences()
    {
        QVERIFY(!field(QStringLiteral("resultsDatabaseField")));
        buildWithDatabase("postgresql://trainer@db.lan/quizmoor");
        QLineEdit* edit = field(QStringLiteral("resultsDatabaseField"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("postgresql://trainer@db.lan/quizmoor"));
        QCOMPARE(edit->accessibleName(), QStringLiteral("Database address"));
        QCOMPARE(KeyboardAutoScroll::scrollMargin(edit), 260);
        QVERIFY(labelNamed(QStringLiteral("resultsDatabaseMessage"))->isHidden());
    }

    void databaseAddressIsKeptOnlyWhenValid_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: nothing stored
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("after"); // null: nothing stored
        QTest::addColumn<QString>("message"); // part of the refusal; empty: none

        const QByteArray old("postgresql://old@db.lan/quizmoor");
        QTest::newRow("valid: kept") << QByteArray()
                                     << QStringLiteral("postgresql://trainer@db.lan:5432/q?sslmode=require")
                                     << QByteArray("postgresql://trainer@db.lan:5432/q?sslmode=require")
                                     << QString();
        QTest::newRow("valid: spaces around left out")
            << old << QStringLiteral("  postgres://ann@db.lan/quizmoor ")
            << QByteArray("postgres://ann@db.lan/quizmoor") << QString();
        QTest::newRow("cleared: off") << old << QString() << QByteArray() << QString();
        QTest::newRow("password after the user: refused")
            << old << QStringLiteral("postgresql://ann:secret@db.lan/quizmoor") << old
            << QStringLiteral("holds a password");
        QTest::newRow("password parameter: refused")
            << old << QStringLiteral("postgresql://ann@db.lan/quizmoor?password=secret") << old
            << QStringLiteral("holds a password");
        QTest::newRow("refused over nothing stored")
            << QByteArray() << QStringLiteral("postgresql://ann@db.lan/q?sslpassword=secret") << QByteArray()
            << QStringLiteral("holds a password");
        QTest::newRow("not PostgreSQL: refused") << old << QStringLiteral("mysql://ann@db.lan/quizmoor")
                                                 << old << QStringLiteral("must start with postgresql://");
        QTest::newRow("bad port: refused") << old << QStringLiteral("postgresql://ann@db.lan:99999/quizmoor")
                                           << old << QStringLiteral("99999");
    }
    void databaseAddressIsKeptOnlyWhenValid()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QByteArray, after);
        QFETCH(QString, message);
        const auto expected = after.isNull() ? std::nullopt : std::optional<QByteArray>(after);

        buildWithDatabase(before);
        QLineEdit* edit = field(QStringLiteral("resultsDatabaseField"));
        retype(edit, typed);
        QLabel* shown = labelNamed(QStringLiteral("resultsDatabaseMessage"));
        if (message.isEmpty()) {
            // Kept once typing settles, without Enter.
            QTRY_COMPARE(storedAddress(), expected);
            QVERIFY(shown->isHidden());
        } else {
            QVERIFY(shown->isVisible());
            QVERIFY2(shown->text().contains(message), qPrintable(shown->text()));
            QCOMPARE(shown->textFormat(), Qt::PlainText);
        }
        // Neither Enter nor closing the page keeps a refused address.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), typed);
        m_view.reset();
        QCOMPARE(storedAddress(), expected);
        for (const auto& write : std::as_const(m_preferences->writes))
            QVERIFY2(!write.second.contains("secret"), write.second.constData());

        build(m_preferences.get());
        QCOMPARE(field(QStringLiteral("resultsDatabaseField"))->text(), QString::fromUtf8(after));
    }

    void databaseAddressTypedJustBeforeClosingIsKept()
    {
        // As in the application: the page is one child of the window, and
        // goes while the window stays.
        m_view.reset();
        m_preferences = std::make_unique<test::FakePreferencesStore>();
        QWidget window;
        window.resize(900, 700);
        auto* page = new SettingsView(
            m_exam, [] {}, &window, m_preferences.get());
        page->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        retype(page->findChild<QLineEdit*>(QStringLiteral("resultsDatabaseField")),
            QStringLiteral("postgresql://ann@db.lan/q"));
        delete page;
        QCOMPARE(storedAddress(), std::optional<QByteArray>("postgresql://ann@db.lan/q"));
        QCOMPARE(m_preferences->writes.size(), 1);
    }

    void failedAddressWriteIsTold()
    {
        buildWithDatabase("postgresql://old@db.lan/q");
        m_preferences->failNextWrites = 1;
        QLineEdit* edit = field(QStringLiteral("resultsDatabaseField"));
        retype(edit, QStringLiteral("postgresql://new@db.lan/q"));
        QTest::keyClick(edit, Qt::Key_Return);
        QLabel* shown = labelNamed(QStringLiteral("resultsDatabaseMessage"));
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->text(),
            QStringLiteral("The database address could not be saved: No space left on device"));
        QCOMPARE(storedAddress(), std::optional<QByteArray>("postgresql://old@db.lan/q"));

        // The same address again is tried again, and the message goes.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(storedAddress(), std::optional<QByteArray>("postgresql://new@db.lan/q"));
        QVERIFY(shown->isHidden());
    }

    void testConnectionTellsTheOutcome_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("connects"); // a connection is tried off the UI thread
        QTest::addColumn<QString>("status"); // part of what the status says
        QTest::newRow("nothing listens")
            << QStringLiteral("postgresql://u@127.0.0.1:1/db?connect_timeout=2") << true
            << (ResultsDatabase::driverAvailable() ? QStringLiteral("refused") : QStringLiteral("QPSQL"));
        QTest::newRow("password: not tried") << QStringLiteral("postgresql://u:pw@127.0.0.1:1/db") << false
                                             << QStringLiteral("holds a password");
        QTest::newRow("empty: not tried")
            << QString() << false << QStringLiteral("Enter the database address");
    }
    void testConnectionTellsTheOutcome()
    {
        QFETCH(QString, typed);
        QFETCH(bool, connects);
        QFETCH(QString, status);

        buildWithDatabase();
        retype(field(QStringLiteral("resultsDatabaseField")), typed);
        QPushButton* button = testButton();
        QCOMPARE(button->accessibleName(), QStringLiteral("Test connection"));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(button->isEnabled(), !connects);

        QLabel* shown = labelNamed(QStringLiteral("databaseStatus"));
        QTRY_VERIFY(button->isEnabled());
        QVERIFY2(shown->text().contains(status), qPrintable(shown->text()));
        QVERIFY(!shown->text().startsWith(QStringLiteral("Connected")));
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QVERIFY(button->hasFocus());
    }

    void closingThePageDuringATestIsSafe()
    {
        buildWithDatabase("postgresql://u@127.0.0.1:1/db?connect_timeout=2");
        testButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(testButton(), Qt::Key_Space);
        QVERIFY(!testButton()->isEnabled());
        m_view.reset();
        // The answer arrives with no page left to show it.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void textFieldsKeepAScrollMargin()
    {
        for (const QString& name : { QStringLiteral("descriptionField"), QStringLiteral("timeLimitField"),
                 QStringLiteral("passingScoreField"), QStringLiteral("questionRangeField") })
            QCOMPARE(KeyboardAutoScroll::scrollMargin(field(name)), 260);
    }
};

QTEST_MAIN(TstSettingsView)
#include "tst_settingsview.moc"
