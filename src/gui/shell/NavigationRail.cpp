/*
 * Builds the column of buttons, each of which paints itself from the theme's current scheme. A
 * click reaches a lambda that emits destinationSelected with the button's position; m_selected
 * changes only in setSelectedIndex(), so the receiver of the signal has to call that to complete
 * the move. setExtended() sets the rail's width and then passes the mode to each button, whose
 * pill() drives both the painting and the keyboard focus rectangle. On a theme change
 * refreshColors() rebuilds the pictures with colours baked in and repaints the buttons.
 */
#include "gui/shell/NavigationRail.h"

#include "gui/shell/ThemeController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

constexpr int itemHeight = 56;
constexpr int railIconSize = 24;

// One destination: an indicator pill behind the icon when selected, and the
// label beside it when the rail is extended.
class RailDestination : public QAbstractButton {
public:
    RailDestination(const NavigationRail::Destination& destination, QWidget* parent)
        : QAbstractButton(parent)
        , m_destination(destination)
    {
        setObjectName(destination.objectName);
        setText(destination.label);
        setToolTip(destination.label);
        setCheckable(true);
        // Auto-exclusive buttons under one parent form a single group, so checking one clears the
        // others; the exit button is not auto-exclusive and stays out of it.
        setAutoExclusive(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(destination.label);
        setFixedHeight(itemHeight);
    }

    void setExtended(bool extended)
    {
        m_extended = extended;
        setToolTip(extended ? QString() : m_destination.label);
        // Must follow the change of m_extended, which pill() reads. The width may still be the old
        // one here; resizeEvent() writes the rectangle again when the layout assigns the new
        // width.
        setProperty("focusRect", pill().toAlignedRect());
        update();
    }

    // The 16 is the rail layout's left and right margin of 8 each, which leaves 72 for a compact
    // button.
    QSize sizeHint() const override { return { NavigationRail::compactWidth - 16, itemHeight }; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        // The keyboard focus ring surrounds the pill, not the whole row.
        setProperty("focusRect", pill().toAlignedRect());
    }

    void enterEvent(QEnterEvent* event) override
    {
        m_hover = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        m_hover = false;
        update();
        QAbstractButton::leaveEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& s = ThemeController::instance().scheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);

        const QRectF pill = this->pill();
        QColor fill = Qt::transparent;
        if (isChecked())
            fill = QColor::fromRgb(s.secondaryContainer);
        else if (m_hover)
            fill = QColor::fromRgba(qRgba(qRed(s.onSurface), qGreen(s.onSurface), qBlue(s.onSurface), 20));
        if (fill.alpha() > 0) {
            QPainterPath path;
            path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
            p.fillPath(path, fill);
        }

        const QColor fg = QColor::fromRgb(isChecked() ? s.onSecondaryContainer : s.onSurfaceVariant);
        const IconName icon = isChecked() ? m_destination.selectedIcon : m_destination.icon;
        // A compact button 72 wide puts the icon at x = (72 - 24) / 2 = 24; extended fixes it at
        // 20.
        const int iconX = m_extended ? 20 : (width() - railIconSize) / 2;
        const QRect iconRect(iconX, (height() - railIconSize) / 2, railIconSize, railIconSize);
        p.drawPixmap(iconRect, icons::pixmap(icon, fg, railIconSize, devicePixelRatioF()));

        if (m_extended) {
            QFont f = font();
            f.setPixelSize(14);
            f.setWeight(isChecked() ? QFont::DemiBold : QFont::Medium);
            p.setFont(f);
            p.setPen(fg);
            // QRect::right() is left + width - 1. In a button 216 wide the icon's right is 43, so
            // the text starts at 59 and is 216 - 43 - 28 = 145 wide, ending 12 short of the edge.
            const QRect textRect(iconRect.right() + 16, 0, width() - iconRect.right() - 28, height());
            p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
        }
    }

private:
    // Compact: a 56 x 32 pill around the icon. Extended: a full-width pill.
    QRectF pill() const
    {
        // With the row 56 high, a compact button 72 wide gives x 8 and y 12; an extended one 216
        // wide gives a pill of 216 x 48, drawn with a corner radius of 24.
        return m_extended ? QRectF(0, 4, width(), height() - 8)
                          : QRectF((width() - 56) / 2.0, (height() - 32) / 2.0, 56, 32);
    }

    NavigationRail::Destination m_destination;
    bool m_extended = false;
    bool m_hover = false;
};

} // namespace

NavigationRail::NavigationRail(const QList<Destination>& destinations, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navigationRail"));
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 20, 8, 20);
    layout->setSpacing(4);

    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("railBadge"));
    m_badge->setFixedSize(48, 48);
    m_badge->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_badge, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    for (int i = 0; i < destinations.size(); ++i) {
        auto* button = new RailDestination(destinations.at(i), this);
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            if (i != m_selected)
                emit destinationSelected(i);
            else
                setSelectedIndex(i);
        });
        m_buttons << button;
        layout->addWidget(button);
    }
    layout->addStretch(1);

    m_exit = new QToolButton(this);
    m_exit->setObjectName(QStringLiteral("exitButton"));
    m_exit->setToolTip(QStringLiteral("Exit"));
    m_exit->setAccessibleName(QStringLiteral("Exit"));
    m_exit->setAutoRaise(true);
    m_exit->setCursor(Qt::PointingHandCursor);
    // A standard icon button: a round state layer on hover, no grey square.
    m_exit->setProperty("variant", QStringLiteral("icon"));
    m_exit->setFixedSize(40, 40);
    m_exit->setIconSize(QSize(railIconSize, railIconSize));
    connect(m_exit, &QToolButton::clicked, this, &NavigationRail::exitRequested);
    layout->addWidget(m_exit, 0, Qt::AlignHCenter);

    connect(
        &ThemeController::instance(), &ThemeController::themeChanged, this, &NavigationRail::refreshColors);
    // Needs m_badge and m_exit, so it runs after both are created.
    refreshColors();
    setSelectedIndex(0);
    setExtended(false);
}

void NavigationRail::setSelectedIndex(int index)
{
    m_selected = index;
    // The checked button of an auto-exclusive group ignores setChecked(false). Going from 0 to 2,
    // the call on 0 does nothing and checking 2 clears it; an index outside the list leaves the
    // old button checked.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(i == index);
}

void NavigationRail::setExtended(bool extended)
{
    m_extended = extended;
    setFixedWidth(extended ? extendedWidth : compactWidth);
    // The cast holds because the constructor is the only place that fills m_buttons, and it adds
    // RailDestination objects.
    for (QAbstractButton* button : std::as_const(m_buttons))
        static_cast<RailDestination*>(button)->setExtended(extended);
}

void NavigationRail::refreshColors()
{
    const ColorScheme& s = ThemeController::instance().scheme();
    // 96 x 96 device pixels at ratio 2 are 48 x 48 in painter coordinates, the label's fixed size.
    QPixmap badge(48 * 2, 48 * 2);
    badge.setDevicePixelRatio(2.0);
    badge.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap goes to the label.
        QPainter p(&badge);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(s.primary));
        p.drawEllipse(QRectF(0, 0, 48, 48));
        p.drawPixmap(
            QRect(12, 12, 24, 24), icons::pixmap(IconName::School, QColor::fromRgb(s.onPrimary), 24, 2.0));
    }
    m_badge->setPixmap(badge);
    m_exit->setIcon(icons::icon(IconName::Power, QColor::fromRgb(s.onSurfaceVariant), railIconSize));
    for (QAbstractButton* button : std::as_const(m_buttons))
        button->update();
}

} // namespace quizmoor
