/*
 * Checks that focusing a field in a tall scroll area brings the field's bottom edge into view and
 * does not scroll back up. Before each test, init builds a window of thirty fixed-height fields
 * and creates the auto-scroll object last. A test then sets the focus, waits for the reveal
 * attempts that follow and compares the field's position or the bar's value. The attempts come
 * after setFocus returns, so positions are compared once their count is reached.
 */
#include "gui/shell/KeyboardAutoScroll.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace quizmoor;

class TstAutoScroll : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QScrollArea> m_area;
    QList<QLineEdit*> m_fields;
    KeyboardAutoScroll* m_autoScroll = nullptr;

    QScrollBar* bar() const { return m_area->verticalScrollBar(); }
    // Maps the widget's top edge into viewport coordinates and adds its height, so the result
    // shrinks as the area scrolls down. A result equal to the viewport's height means the bottom
    // edge just touches the lower end of what is visible.
    int bottomInViewport(QWidget* w) const
    {
        return w->mapTo(m_area->viewport(), QPoint(0, 0)).y() + w->height();
    }

private slots:
    void init()
    {
        m_area = std::make_unique<QScrollArea>();
        m_area->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setSpacing(10);
        m_fields.clear();
        // Thirty fields of 40 pixels with 29 gaps of 10 need at least 1490 pixels, far more than
        // the 300 of the window, so the bar has a range to move in.
        for (int i = 0; i < 30; ++i) {
            auto* edit = new QLineEdit(content);
            edit->setFixedHeight(40);
            layout->addWidget(edit);
            m_fields << edit;
        }
        m_area->setWidget(content);
        m_area->resize(400, 300);
        m_area->show();
        m_area->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_area.get()));
        // Created after the window took its first focus, so only the focus
        // changes of each test start timers.
        m_autoScroll = new KeyboardAutoScroll(this);
    }
    void cleanup()
    {
        // The area owns the content and its fields, so the pointers in m_fields dangle from here
        // until init clears the list.
        m_area.reset();
        delete m_autoScroll;
    }

    void scrollsForwardUntilTheBottomEdgeIsVisible()
    {
        QSignalSpy attempts(m_autoScroll, &KeyboardAutoScroll::revealAttempted);
        QLineEdit* target = m_fields.at(12);
        QVERIFY(bottomInViewport(target) > m_area->viewport()->height());
        target->setFocus(Qt::TabFocusReason);
        // One focus change leads to three attempts. Waiting for the third keeps a late one from
        // moving the bar after the comparison.
        QTRY_COMPARE(attempts.count(), 3);
        QTRY_COMPARE(bottomInViewport(target), m_area->viewport()->height());
    }

    void keepsTheFieldsMarginBelowIt()
    {
        QLineEdit* target = m_fields.at(8);
        KeyboardAutoScroll::setScrollMargin(target, 100);
        QSignalSpy attempts(m_autoScroll, &KeyboardAutoScroll::revealAttempted);
        target->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(attempts.count(), 3);
        QTRY_COMPARE(bottomInViewport(target) + 100, m_area->viewport()->height());
    }

    void neverScrollsBack()
    {
        bar()->setValue(bar()->maximum());
        const int bottom = bar()->value();
        QSignalSpy attempts(m_autoScroll, &KeyboardAutoScroll::revealAttempted);
        m_fields.at(2)->setFocus(Qt::BacktabFocusReason);
        QTRY_COMPARE(attempts.count(), 3);
        QCOMPARE(bar()->value(), bottom);

        // Already visible: nothing moves either.
        bar()->setValue(0);
        m_fields.at(1)->setFocus(Qt::TabFocusReason);
        // The spy keeps counting over both focus changes, three attempts for each, hence six.
        QTRY_COMPARE(attempts.count(), 6);
        QCOMPARE(bar()->value(), 0);
    }

    void doesNothingForARemovedField()
    {
        QSignalSpy attempts(m_autoScroll, &KeyboardAutoScroll::revealAttempted);
        QLineEdit* target = m_fields.at(20);
        target->setFocus(Qt::TabFocusReason);
        target->clearFocus();
        delete target;
        m_fields.removeAt(20);
        // The attempts still run once the field is deleted, and their first argument reports that
        // nothing was revealed.
        QTRY_COMPARE(attempts.count(), 3);
        for (const QList<QVariant>& attempt : attempts)
            QCOMPARE(attempt.at(0).toBool(), false);
        QCOMPARE(bar()->value(), 0);
    }
};

QTEST_MAIN(TstAutoScroll)
#include "tst_autoscroll.moc"
