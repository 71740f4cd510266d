#include "gui/shell/KeyboardAutoScroll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

namespace quizmoor {

namespace {

const char* const marginProperty = "quizmoorScrollMargin";
const QString animationName = QStringLiteral("autoScrollAnimation");

// Animates bar to target, replacing an animation still running on it.
void animateTo(QScrollBar* bar, int target)
{
    if (auto* running = bar->findChild<QVariantAnimation*>(animationName, Qt::FindDirectChildrenOnly)) {
        running->stop();
        delete running;
    }
    auto* animation = new QVariantAnimation(bar);
    animation->setObjectName(animationName);
    animation->setDuration(KeyboardAutoScroll::animationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    QObject::connect(animation, &QVariantAnimation::valueChanged, bar,
        [bar](const QVariant& value) { bar->setValue(value.toInt()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

KeyboardAutoScroll::KeyboardAutoScroll(QObject* parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &KeyboardAutoScroll::onFocusChanged);
}

void KeyboardAutoScroll::setScrollMargin(QWidget* widget, int pixels)
{
    widget->setProperty(marginProperty, pixels);
}

int KeyboardAutoScroll::scrollMargin(const QWidget* widget)
{
    return widget->property(marginProperty).toInt();
}

void KeyboardAutoScroll::onFocusChanged(QWidget*, QWidget* now)
{
    if (!now || !now->isVisible())
        return;
    const QPointer<QWidget> element(now);
    for (int delay : delaysMs) {
        // Timers of earlier focus changes keep running; each is independent.
        QTimer::singleShot(delay, this, [this, element] { emit revealAttempted(reveal(element.data())); });
    }
}

bool KeyboardAutoScroll::reveal(QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return false;

    // How far inner areas are about to move the element up.
    int pendingShift = 0;
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->viewport()->isAncestorOf(widget))
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = widget->mapTo(area->viewport(), QPoint(0, 0)).y() - pendingShift;
        const int bottom = top + widget->height() + scrollMargin(widget);
        const int overflow = bottom - area->viewport()->height();
        if (overflow <= 0)
            continue;
        const int target = qMin(bar->value() + overflow, bar->maximum());
        if (target <= bar->value())
            continue;
        pendingShift += target - bar->value();
        animateTo(bar, target);
    }
    return true;
}

} // namespace quizmoor
