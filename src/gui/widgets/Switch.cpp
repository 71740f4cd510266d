/*
 * Paints a checkable button as a switch, leaving clicks, keys and the checked state to
 * QAbstractButton; paintEvent reads the state and the theme colours afresh, and a theme change
 * triggers a repaint.
 */
#include "gui/widgets/Switch.h"

#include "gui/shell/ThemeController.h"

#include <QPainter>
#include <QPainterPath>

namespace quizmoor {

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    connect(
        &ThemeController::instance(), &ThemeController::themeChanged, this, qOverload<>(&QWidget::update));
}

void Switch::paintEvent(QPaintEvent*)
{
    const ColorScheme& s = ThemeController::instance().scheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The inset of 1 leaves room for the outline, whose 2 px pen reaches 1 px past the path: 52 by
    // 32 gives a 50 by 30 track.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    if (isChecked()) {
        p.fillPath(path, QColor::fromRgb(s.primary));
    } else {
        p.fillPath(path, QColor::fromRgb(s.surfaceContainerHighest));
        p.setPen(QPen(QColor::fromRgb(s.outline), 2));
        p.drawPath(path);
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor::fromRgb(s.primary), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), track.height() / 2, track.height() / 2);
    }

    const qreal d = isChecked() ? 24 : 16;
    // With the track from 1 to 51, the checked thumb is centred at 35 and spans 23 to 47; the
    // unchecked one is centred at 13 and spans 5 to 21, so both keep 4 px from their end.
    const qreal cx = isChecked() ? track.right() - 4 - d / 2 : track.left() + 8 + d / 2 - 4;
    const QRectF thumb(cx - d / 2, track.center().y() - d / 2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(isChecked() ? s.onPrimary : s.outline));
    p.drawEllipse(thumb);
}

} // namespace quizmoor
