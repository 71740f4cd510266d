/*
 * Shows real windows through Qt Test and checks the geometry and lifetime of the combo popup, the
 * focus ring and the dialog scrim. The theme is applied once, before the tests; each test then
 * builds its own window on the stack, which takes its child widgets with it at the end. Showing,
 * focus changes and deferred deletion finish in the event loop, so the tests wait for the window
 * first and poll with the QTRY macros before they read state.
 */
#include "gui/shell/ThemeController.h"
#include "gui/widgets/DialogChrome.h"
#include "gui/widgets/FocusRing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace quizmoor;

// What the application's look promises beyond colours: drop-downs open
// below their field, the focus ring follows the keys only, and a dialog
// dims its window and fits inside it.
class TstMaterialLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ThemeController::instance().apply(QStringLiteral("normal"), false); }

    void dropDownOpensBelowItsField()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* combo = new QComboBox(&window);
        combo->addItems({ QStringLiteral("Normal Theme"), QStringLiteral("Pink Theme"),
            QStringLiteral("Turquoise Theme"), QStringLiteral("Orange and Blue") });
        combo->setCurrentIndex(2);
        layout->addWidget(combo);
        layout->addStretch(1);
        window.resize(600, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        // The view sits inside a top-level container, and that container's geometry is in screen
        // coordinates, like mapToGlobal's result. For a field 30 pixels high at screen y 100, the
        // popup's top must be 129 or more.
        QWidget* popup = combo->view()->window();
        QTRY_VERIFY(popup->isVisible());
        // Below the field, never over it (the label above stays readable).
        QVERIFY(popup->geometry().top() >= combo->mapToGlobal(QPoint(0, combo->height() - 1)).y());
        QVERIFY(!popup->mask().isEmpty()); // rounded corners
        combo->hidePopup();
    }

    void focusRingFollowsTheKeysOnly()
    {
        FocusRing::install();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        auto* first = new QPushButton(QStringLiteral("First"), &window);
        auto* second = new QPushButton(QStringLiteral("Second"), &window);
        layout->addWidget(field);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        // Exposure is not enough here: keyboard focus needs the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_COMPARE(first->hasFocus(), true);
        QTRY_VERIFY(FocusRing::current() && FocusRing::current()->target() == first);
        const QRect ring = FocusRing::current()->geometry();
        // The ring surrounds the button evenly, in the window's coordinates. If gap and width
        // summed to 4, a button at (10, 10) sized 80x30 would need a ring at (6, 6) sized 88x38.
        const int margin = FocusRing::gap + FocusRing::width;
        QCOMPARE(ring, first->geometry().adjusted(-margin, -margin, margin, margin));

        // A click moves focus without a ring; a text field never gets one.
        QTest::mouseClick(second, Qt::LeftButton);
        QTRY_VERIFY(!FocusRing::current());
        // Two steps back, second to first and first to field, so the text field gets its focus by
        // key and still must show no ring.
        QTest::keyClick(second, Qt::Key_Backtab);
        QTest::keyClick(first, Qt::Key_Backtab);
        QTRY_COMPARE(field->hasFocus(), true);
        QTRY_VERIFY(!FocusRing::current());
    }

    void dialogDimsItsWindowAndFitsInIt()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // On the heap, because WA_DeleteOnClose deletes the dialog when it closes.
        auto* dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialogchrome::apply(dialog);
        dialog->resize(760, 820); // taller than the window
        dialog->open();
        QTRY_VERIFY(dialog->isVisible());
        auto* scrim = window.findChild<QWidget*>(QStringLiteral("dialogScrim"));
        QVERIFY(scrim && scrim->isVisible());
        QCOMPARE(scrim->geometry(), window.rect());
        // Screen coordinates again, to match the frame geometry of a top-level dialog.
        const QRect room(window.mapToGlobal(QPoint(0, 0)), window.size());
        QVERIFY(room.contains(dialog->frameGeometry()));
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!dialog->mask().isEmpty());

        dialog->reject();
        // A merely hidden scrim would still be found, so this waits until it has left the window's
        // children.
        QTRY_VERIFY(!window.findChild<QWidget*>(QStringLiteral("dialogScrim")));
    }
};

QTEST_MAIN(TstMaterialLook)
#include "tst_materiallook.moc"
