/*
 * Shows queued messages one after another. enqueue() goes through add(), which calls showNext()
 * only when the bar is idle; showNext() takes the oldest message, sizes and shows the bar and
 * starts the timer. Timeout and the action button both lead to dismiss(), which clears m_current
 * and moves on to the next message, if there is one. The bar counts as idle while m_current has no
 * text and the timer is stopped.
 */
#include "gui/shell/SnackBar.h"

#include "gui/shell/InverseSurfaceStyle.h"
#include "gui/shell/ThemeController.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace quizmoor {

namespace {

// An alert to assistive technology, named by the message it shows.
QAccessibleInterface* snackBarAccessible(const QString& className, QObject* object)
{
    // The name has to match the meta-object's, namespace included; for other classes null lets Qt
    // go on looking.
    if (className == QLatin1String("quizmoor::SnackBar") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

SnackBar::SnackBar(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_action(new QPushButton(this))
    , m_timer(new QTimer(this))
{
    // Factories are registered for the whole process, so a static initialiser does it once however
    // many bars are made.
    static const bool accessible = [] {
        QAccessible::installFactory(snackBarAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    m_label->setObjectName(QStringLiteral("snackText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_action->setObjectName(QStringLiteral("snackAction"));
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 14, 12, 14);
    layout->setSpacing(8);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_action, 0, Qt::AlignVCenter);

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBar::dismiss);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // Dismissed first: the action may open a window over the bar.
        const std::function<void()> action = m_current.action;
        // dismiss() overwrites m_current, perhaps with the next message, which is why the action
        // was copied out before.
        dismiss();
        if (action)
            action();
    });

    auto restyle = [this] {
        setStyleSheet(
            inverseSurfaceSheet(ThemeController::instance().scheme(), QStringLiteral("QWidget#snackBar"),
                QStringLiteral("QLabel#snackText"), QStringLiteral("QPushButton#snackAction")));
    };
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, restyle);
    restyle();
    hide();
}

void SnackBar::enqueue(const QString& text)
{
    add(Message { text, {}, {} });
}

void SnackBar::enqueue(const QString& text, const QString& actionText, std::function<void()> action)
{
    add(Message { text, actionText, std::move(action) });
}

QStringList SnackBar::pending() const
{
    QStringList texts;
    for (const Message& message : m_pending)
        texts << message.text;
    return texts;
}

void SnackBar::add(Message message)
{
    m_pending << std::move(message);
    // The timer test also covers a message with empty text, which is on show although m_current
    // looks unused.
    if (m_current.text.isEmpty() && !m_timer->isActive())
        showNext();
}

void SnackBar::showNext()
{
    if (m_pending.isEmpty())
        return;
    m_current = m_pending.takeFirst();
    m_label->setText(m_current.text);
    setAccessibleName(m_current.text);
    const bool hasAction = bool(m_current.action);
    m_action->setText(m_current.actionText);
    m_action->setVisible(hasAction);
    // Comes after the action's visibility is set, because the width depends on it.
    reposition();
    show();
    raise();
    m_timer->start(hasAction ? actionDisplayMs : displayMs);
    // Announced by screen readers as it appears, as a live region would be.
    if (QAccessible::isActive()) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
    emit messageShown(m_current.text);
}

void SnackBar::dismiss()
{
    // After a press of the action the timer is still running; left so, add() would take the idle
    // bar for busy.
    m_timer->stop();
    m_current = Message();
    hide();
    showNext();
}

void SnackBar::reposition()
{
    if (!parentWidget())
        return;
    const int available = parentWidget()->width() - 48;
    // A wrapping label hints a narrow width; ask for the text on one line
    // (and the action beside it) and wrap only past the widest snack bar.
    int natural = m_label->fontMetrics().horizontalAdvance(m_label->text()) + 40;
    if (m_action->isVisibleTo(this))
        natural += m_action->sizeHint().width() + 16;
    // In a parent 360 wide, available is 312 and both bounds become 312; in one 1000 wide they are
    // 344 and 640.
    const int w = qBound(qMin(344, available), qMax(natural, sizeHint().width() + 40), qMin(640, available));
    // heightForWidth() gives -1 when the layout's height does not depend on its width; the size
    // hint then serves.
    const int h = heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height();
    setGeometry((parentWidget()->width() - w) / 2, parentWidget()->height() - h - 24 - m_bottomInset, w, h);
}

void SnackBar::setBottomInset(int inset)
{
    m_bottomInset = inset;
    if (isVisible())
        reposition();
}

} // namespace quizmoor
