/*
 * Draws a ring around the widget that gains focus through the keyboard. install() sets one
 * FocusWatcher on the application, which notes whether keys or pointer were used last and, on
 * FocusIn, replaces the ring held in shownRing. The ring in turn filters its target's events, to
 * follow it or to remove itself.
 */
#include "gui/widgets/FocusRing.h"

#include "gui/shell/ThemeController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace quizmoor {

namespace {

// Becomes null by itself when a ring is deleted.
QPointer<FocusRing> shownRing;

bool fromKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
}

// A "focusRing" property decides either way; without it only buttons get a ring.
bool wantsRing(const QWidget* widget)
{
    const QVariant asked = widget->property("focusRing");
    if (asked.isValid())
        return asked.toBool();
    return qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

} // namespace

// Watches the whole application for focus moves.
class FocusWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // Sees the application's events before their receivers do and returns false throughout, so
    // none is held back.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Focus that a dialog gives on opening counts as Tab; the ring
        // shows only while the user is working with the keys.
        if (event->type() == QEvent::KeyPress)
            m_keyboard = true;
        else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)
            m_keyboard = false;
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (shownRing && shownRing->target() == widget)
            return false;
        // The old ring goes even when the newly focused widget gets none.
        if (shownRing)
            shownRing->deleteLater();
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The ring is a child of the target's parent, so a widget without a parent cannot have
        // one.
        if (m_keyboard && fromKeyboard(reason) && wantsRing(widget) && widget->parentWidget())
            shownRing = FocusRing::create(widget);
        return false;
    }

private:
    bool m_keyboard = false;
};

// Needs an existing QApplication; further calls do nothing.
void FocusRing::install()
{
    static FocusWatcher* watcher = nullptr;
    if (watcher)
        return;
    watcher = new FocusWatcher(qApp);
    qApp->installEventFilter(watcher);
}

FocusRing* FocusRing::current()
{
    return shownRing;
}

FocusRing* FocusRing::create(QWidget* target)
{
    return new FocusRing(target);
}

// Being a sibling of the target, not its child, lets the ring extend beyond the target's edges.
FocusRing::FocusRing(QWidget* target)
    : QWidget(target->parentWidget())
    , m_target(target)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    place();
    show();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::ParentChange:
        // Deleted later because the ring is still handling an event here. After a change of parent
        // it would sit in the wrong one.
        deleteLater();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::DynamicPropertyChange: // a new focusRect
        place();
        break;
    default:
        break;
    }
    return false;
}

// A "focusRect" property, in the target's own coordinates, narrows the ring to a part of the
// widget.
QRectF FocusRing::shape() const
{
    const QVariant rect = m_target->property("focusRect");
    return rect.isValid() ? QRectF(rect.toRect()) : QRectF(m_target->rect());
}

// A "focusRadius" of 0 or more is used as it is, and a negative one asks for half the height.
// Without the property, buttons get half the height and other widgets 8.
qreal FocusRing::radius(const QRectF& shape) const
{
    const QVariant asked = m_target->property("focusRadius");
    if (asked.isValid() && asked.toInt() >= 0)
        return asked.toInt();
    if (asked.isValid() || qobject_cast<const QAbstractButton*>(m_target.data()))
        return shape.height() / 2; // pill-shaped buttons
    return 8;
}

void FocusRing::place()
{
    if (!m_target)
        return;
    const int margin = gap + width;
    // Leaves room on each side for the gap and the full stroke; paintEvent() relies on the same
    // margin.
    const QRect around = shape().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    const QRect geometry(m_target->mapTo(parentWidget(), around.topLeft()), around.size());
    if (geometry != this->geometry())
        setGeometry(geometry);
    raise();
    update();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (!m_target)
        return;
    const QRectF target = shape();
    const qreal r = radius(target);
    // The ring's middle line lies gap + width / 2 outside the shape.
    const qreal out = gap + width / 2.0;
    // In the ring's own coordinates the target's shape starts at gap + width. If gap were 2 and
    // width 3, the middle line would lie 3.5 outside the shape and the stroke would cover 2 to 5.
    const QRectF ring
        = QRectF(width + gap, width + gap, target.width(), target.height()).adjusted(-out, -out, out, out);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgb(ThemeController::instance().scheme().secondary), width));
    p.setBrush(Qt::NoBrush);
    // Adding the same distance to the radius keeps the ring's corners concentric with the
    // target's.
    p.drawRoundedRect(ring, r + out, r + out);
}

} // namespace quizmoor
