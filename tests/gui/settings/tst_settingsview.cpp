#include "core/model/Exam.h"
#include "gui/settings/SettingsView.h"
#include "gui/shell/AppThemeName.h"
#include "gui/shell/KeyboardAutoScroll.h"
#include "gui/widgets/Switch.h"
#include "gui/widgets/SwitchRow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace quizmoor;

class TstSettingsView : public QObject {
    Q_OBJECT

private:
    Exam m_exam;
    int m_changes = 0;
    std::unique_ptr<SettingsView> m_view;

    void build()
    {
        m_view = std::make_unique<SettingsView>(m_exam, [this] { ++m_changes; });
        m_view->resize(900, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    QLineEdit* field(const QString& name) const { return m_view->findChild<QLineEdit*>(name); }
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
    void cleanup() { m_view.reset(); }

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

    void textFieldsKeepAScrollMargin()
    {
        for (const QString& name : { QStringLiteral("descriptionField"), QStringLiteral("timeLimitField"),
                 QStringLiteral("passingScoreField"), QStringLiteral("questionRangeField") })
            QCOMPARE(KeyboardAutoScroll::scrollMargin(field(name)), 260);
    }
};

QTEST_MAIN(TstSettingsView)
#include "tst_settingsview.moc"
