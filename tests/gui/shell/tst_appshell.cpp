#include "gui/shell/AppShell.h"
#include "gui/shell/AppThemeName.h"
#include "gui/shell/HeaderBar.h"
#include "gui/shell/MobileExamShell.h"
#include "gui/shell/NavigationRail.h"
#include "gui/shell/RootView.h"
#include "gui/shell/SnackBar.h"
#include "gui/shell/ThemeController.h"
#include "platform/PlatformRegistry.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace quizmoor;
using namespace quizmoor::test;

class TstAppShell : public QObject {
    Q_OBJECT

private:
    PlatformRegistry* m_registry = nullptr;
    Fakes m_fakes;
    AppShell* m_shell = nullptr;

    template <class T = QWidget> T* find(const char* name) const
    {
        return m_shell->findChild<T*>(QString::fromLatin1(name));
    }
    QString headerTitle() const { return find<QLabel>("headerTitle")->text(); }
    QString headerSubtitle() const { return find<QLabel>("headerSubtitle")->text(); }
    void clickRail(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }

private slots:
    void init()
    {
        m_fakes = Fakes();
        m_registry = new PlatformRegistry;
        m_fakes.registerAll(*m_registry);
        m_shell = new AppShell(*m_registry);
        m_shell->resize(1280, 800);
        m_shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_shell));
    }
    void cleanup()
    {
        delete m_shell;
        delete m_registry;
    }

    void startsOnTheBuilderPage()
    {
        QCOMPARE(m_shell->pageIndex(), 0);
        QCOMPARE(m_shell->currentPage()->objectName(), QStringLiteral("builderView"));
        QCOMPARE(headerTitle(), QStringLiteral("Exam Builder"));
        QCOMPARE(headerSubtitle(), QStringLiteral("Untitled Exam • 0 questions"));
        QCOMPARE(m_shell->exam(), Exam());
        QVERIFY(m_shell->results().isEmpty());
        QCOMPARE(find("exitButton")->toolTip(), QStringLiteral("Exit"));
    }

    void railDestinations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
        QTest::newRow("import") << QStringLiteral("railImport") << 1 << QStringLiteral("Import Questions")
                                << QStringLiteral("importView");
        QTest::newRow("results") << QStringLiteral("railResults") << 3 << QStringLiteral("Results")
                                 << QStringLiteral("resultsView");
        QTest::newRow("settings") << QStringLiteral("railSettings") << 4 << QStringLiteral("Settings")
                                  << QStringLiteral("settingsView");
        QTest::newRow("builder") << QStringLiteral("railBuilder") << 0 << QStringLiteral("Exam Builder")
                                 << QStringLiteral("builderView");
    }
    void railDestinations()
    {
        QFETCH(QString, button);
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QString, page);
        if (index == 0)
            clickRail("railSettings");
        QTest::mouseClick(m_shell->findChild<QWidget*>(button), Qt::LeftButton);
        QCOMPARE(m_shell->pageIndex(), index);
        QCOMPARE(headerTitle(), title);
        QCOMPARE(m_shell->currentPage()->objectName(), page);
        QCOMPARE(m_shell->findChild<NavigationRail*>()->selectedIndex(), index);
    }

    void railIsExtendedAboveElevenHundred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("extended");
        QTest::newRow("1100") << 1100 << false;
        QTest::newRow("1101") << 1101 << true;
        QTest::newRow("800") << 800 << false;
        QTest::newRow("1920") << 1920 << true;
    }
    void railIsExtendedAboveElevenHundred()
    {
        QFETCH(int, width);
        QFETCH(bool, extended);
        m_shell->resize(width, 800);
        auto* rail = m_shell->findChild<NavigationRail*>();
        QTRY_COMPARE(rail->isExtended(), extended);
        QCOMPARE(
            rail->width(), extended ? int(NavigationRail::extendedWidth) : int(NavigationRail::compactWidth));
    }

    void pageSwitchRebuildsThePage()
    {
        QPointer<QWidget> firstBuilder = m_shell->currentPage();
        clickRail("railSettings");
        QVERIFY(!firstBuilder || !firstBuilder->isVisible());
        QTRY_VERIFY(firstBuilder.isNull());
        auto* description = find<QLineEdit>("descriptionField");
        QTest::keyClicks(description, QStringLiteral("Typed"));
        clickRail("railBuilder");
        clickRail("railSettings");
        // A fresh page takes its text from the exam, which kept what was typed.
        QVERIFY(find<QLineEdit>("descriptionField") != nullptr);
        QCOMPARE(find<QLineEdit>("descriptionField")->text(), QStringLiteral("Typed"));
        QCOMPARE(m_shell->exam().description, QStringLiteral("Typed"));
    }

    void takeExamFillsTheWindowAndExitsToTheBuilder()
    {
        clickRail("railResults");
        clickRail("railTakeExam");
        QCOMPARE(m_shell->pageIndex(), 2);
        QVERIFY(!find("navigationRail")->isVisible());
        QVERIFY(!find("headerBar")->isVisible());
        QVERIFY(!find("railDivider")->isVisible());
        QWidget* page = m_shell->currentPage();
        QCOMPARE(page->objectName(), QStringLiteral("takeExamView"));
        QTRY_COMPARE(page->width(), m_shell->width());

        QTest::mouseClick(find("takeExamExitButton"), Qt::LeftButton);
        QCOMPARE(m_shell->pageIndex(), 0);
        QVERIFY(find("navigationRail")->isVisible());
        QVERIFY(find("headerBar")->isVisible());
        QCOMPARE(headerTitle(), QStringLiteral("Exam Builder"));
    }

    void subtitleFollowsTheExam()
    {
        m_shell->exam().title = QStringLiteral("Networking");
        m_shell->exam().questions << Question(QStringLiteral("single"), QStringLiteral("Q1"));
        m_shell->redraw();
        QCOMPARE(headerSubtitle(), QStringLiteral("Networking • 1 questions"));
    }

    void exitButtonAsksForExitCodeZero()
    {
        m_shell->exam().title = QStringLiteral("Unsaved edit");
        QTest::mouseClick(find("exitButton"), Qt::LeftButton);
        // Once the results store is idle, whether or not it was at the click.
        QTRY_COMPARE(m_fakes.process->exitCodes, QList<int> { 0 });
    }

    void snackMessagesQueue()
    {
        auto* bar = m_shell->findChild<SnackBar*>();
        QSignalSpy shown(bar, &SnackBar::messageShown);
        m_shell->snack(QStringLiteral("First"));
        m_shell->snack(QStringLiteral("Second"));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(bar->currentText(), QStringLiteral("First"));
        QCOMPARE(bar->pending(), QStringList { QStringLiteral("Second") });
        QVERIFY(bar->isVisible());
        QVERIFY(bar->geometry().bottom() < m_shell->height());
    }
};

namespace {

bool labelShowing(const QWidget& root, const QString& text)
{
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    return false;
}

} // namespace

// The whole start-up with fake services: window requests, theme changes.
class TstAppStart : public QObject {
    Q_OBJECT

private slots:
    void startsThroughTheWindowServiceAndKeepsStateAcrossThemes()
    {
        Fakes fakes;
        RootView root;
        fakes.registerAll(root.registry());
        root.resize(1280, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTRY_VERIFY(root.content() != nullptr);

        const QStringList expectedCalls { QStringLiteral("initialise"),
            QStringLiteral("waitUntilReadyToShow"), QStringLiteral("setTitle:Quizmoor"),
            QStringLiteral("setFullScreen:true"), QStringLiteral("show"), QStringLiteral("focus") };
        QTRY_COMPARE(fakes.window->calls, expectedCalls);
        QCOMPARE(fakes.window->options.title, QStringLiteral("Quizmoor"));
        QVERIFY(fakes.window->options.fullScreen && fakes.window->options.center);
        QCOMPARE(appThemeName().value(), QStringLiteral("normal"));

        auto* shell = root.findChild<AppShell*>();
        QVERIFY(shell);
        QTest::mouseClick(shell->findChild<QWidget*>(QStringLiteral("railSettings")), Qt::LeftButton);
        auto* page = shell->currentPage();
        QTest::keyClicks(
            shell->findChild<QLineEdit*>(QStringLiteral("descriptionField")), QStringLiteral("Kept"));

        auto* combo = shell->findChild<QComboBox*>(QStringLiteral("themeCombo"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down); // "Pink Theme"
        QCOMPARE(appThemeName().value(), QStringLiteral("pink"));
        QCOMPARE(ThemeController::instance().theme().name, QStringLiteral("pink"));
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xFF, 0xEE, 0xF6));

        // Same shell, same page, same exam: only the colours changed.
        QCOMPARE(root.findChild<AppShell*>(), shell);
        QCOMPARE(shell->currentPage(), page);
        QCOMPARE(shell->exam().description, QStringLiteral("Kept"));
        QCOMPARE(
            shell->findChild<QLineEdit*>(QStringLiteral("descriptionField"))->text(), QStringLiteral("Kept"));
        // The old look fades out over the theme transition, then is gone.
        QTRY_VERIFY(root.findChild<QWidget*>(QStringLiteral("themeTransition")) == nullptr);

        appThemeName().setValue(QStringLiteral("normal"));
    }

    // Follow system is the default; the desktop's switch takes effect while
    // running; the choice on the settings page wins and is kept; a choice
    // that cannot be kept says so.
    void darkModeFollowsTheDesktopUntilChosen()
    {
        Fakes fakes;
        fakes.preferences->faultPrefix = QStringLiteral("dark-mode");
        RootView root;
        fakes.registerAll(root.registry());
        root.resize(1280, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTRY_VERIFY(root.content() != nullptr);
        QTRY_VERIFY(fakes.window->calls.contains(QStringLiteral("focus")));
        auto* shell = root.findChild<AppShell*>();
        const auto windowIsDark
            = [] { return QApplication::palette().color(QPalette::Window).lightness() < 128; };
        QVERIFY(!ThemeController::instance().isDark());
        QVERIFY(!windowIsDark());

        fakes.desktop->change(true);
        QVERIFY(ThemeController::instance().isDark());
        QVERIFY(windowIsDark());
        QVERIFY(QApplication::palette().color(QPalette::WindowText).lightness() > 180);
        QVERIFY(!fakes.preferences->values.contains(QStringLiteral("dark-mode")));

        QTest::mouseClick(shell->findChild<QWidget*>(QStringLiteral("railSettings")), Qt::LeftButton);
        auto* combo = shell->findChild<QComboBox*>(QStringLiteral("darkModeCombo"));
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("Follow system"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Up); // "On": still dark
        QVERIFY(ThemeController::instance().isDark());
        QCOMPARE(fakes.preferences->values.value(QStringLiteral("dark-mode")), QByteArray("on"));
        fakes.desktop->change(false); // the user's choice stands
        QVERIFY(ThemeController::instance().isDark());

        fakes.preferences->failNextWrites = 1;
        QTest::keyClick(combo, Qt::Key_Up); // "Off", used though not kept
        QVERIFY(!ThemeController::instance().isDark());
        QVERIFY(!windowIsDark());
        QCOMPARE(fakes.preferences->values.value(QStringLiteral("dark-mode")), QByteArray("on"));
        QTRY_VERIFY(
            labelShowing(root, QStringLiteral("Dark mode could not be kept: No space left on device")));
        QTRY_VERIFY(root.findChild<QWidget*>(QStringLiteral("themeTransition")) == nullptr);
    }

    // A kept choice applies from the first frame, before any page is shown.
    void aKeptDarkChoiceAppliesAtStart()
    {
        Fakes fakes;
        fakes.preferences->values.insert(QStringLiteral("dark-mode"), QByteArrayLiteral("on"));
        RootView root;
        fakes.registerAll(root.registry());
        root.resize(1280, 800);
        root.show();
        QTRY_VERIFY(root.content() != nullptr);
        QTRY_VERIFY(fakes.window->calls.contains(QStringLiteral("focus")));
        QVERIFY(ThemeController::instance().isDark());
        QVERIFY(root.findChild<QWidget*>(QStringLiteral("themeTransition")) == nullptr);
        ThemeController::instance().apply(QStringLiteral("normal"), false);
    }

    void stopsWhenTheWindowServiceCannotStart()
    {
        Fakes fakes;
        fakes.window->initialiseResult = false;
        RootView root;
        fakes.registerAll(root.registry());
        QSignalSpy started(&root, &RootView::started);
        QVERIFY(started.wait());
        QCOMPARE(fakes.window->calls, QStringList { QStringLiteral("initialise") });
        QVERIFY(root.content() == nullptr);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TstAppShell shell;
        status |= QTest::qExec(&shell, argc, argv);
    }
    {
        TstAppStart start;
        status |= QTest::qExec(&start, argc, argv);
    }
    return status;
}

#include "tst_appshell.moc"
