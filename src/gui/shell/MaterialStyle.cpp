#include "gui/shell/MaterialStyle.h"

#include "gui/shell/ThemeController.h"
#include "gui/widgets/DialogChrome.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace quizmoor {

namespace {

QColor withAlpha(QRgb rgb, double alpha)
{
    QColor color = QColor::fromRgb(rgb);
    color.setAlphaF(float(alpha));
    return color;
}

// Keeps a popup window cut to rounded corners at every size.
class RoundedPopup : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            dialogchrome::cutCorners(static_cast<QWidget*>(watched), MaterialStyle::menuRadius);
        return false;
    }
};

void drawCheckBox(const QStyleOption* option, QPainter* painter)
{
    const ColorScheme& s = ThemeController::instance().scheme();
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool checked = option->state & (QStyle::State_On | QStyle::State_NoChange);
    const int side = qMax(12, qMin(option->rect.width(), option->rect.height()) - 2);
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option->rect).center());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option->state & QStyle::State_MouseOver && enabled) {
        // The hover state layer, as far as the indicator's rectangle allows.
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(checked ? s.primary : s.onSurface, 0.08));
        painter->drawEllipse(box.adjusted(-3, -3, 3, 3));
    }
    const QColor on = enabled ? QColor::fromRgb(s.primary) : withAlpha(s.onSurface, 0.38);
    if (!checked) {
        const QColor outline = enabled ? QColor::fromRgb(s.onSurfaceVariant) : withAlpha(s.onSurface, 0.38);
        painter->setPen(QPen(outline, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(on);
        painter->drawRoundedRect(box, 2, 2);
        QPen mark(enabled ? QColor::fromRgb(s.onPrimary) : QColor::fromRgb(s.surface), side / 9.0);
        mark.setCapStyle(Qt::SquareCap);
        mark.setJoinStyle(Qt::MiterJoin);
        painter->setPen(mark);
        const double x = box.left();
        const double y = box.top();
        if (option->state & QStyle::State_NoChange) {
            painter->drawLine(
                QPointF(x + side * 0.25, y + side * 0.5), QPointF(x + side * 0.75, y + side * 0.5));
        } else {
            QPainterPath check;
            check.moveTo(x + side * 0.22, y + side * 0.52);
            check.lineTo(x + side * 0.42, y + side * 0.71);
            check.lineTo(x + side * 0.78, y + side * 0.32);
            painter->drawPath(check);
        }
    }
    painter->restore();
}

} // namespace

MaterialStyle::MaterialStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

void MaterialStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        drawCheckBox(option, painter);
        return;
    case PE_FrameFocusRect:
        return; // the focus ring is drawn around the control instead
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

int MaterialStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    // A drop-down opens as a list below its field, never over it.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int MaterialStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 20; // an 18 px box and room for its edge
    case PM_CheckBoxLabelSpacing:
        return 8;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void MaterialStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QMenu*>(widget) && !widget->property("roundedPopup").toBool()) {
        // Context menus of text fields and the like.
        widget->setProperty("roundedPopup", true);
        widget->installEventFilter(new RoundedPopup(widget));
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Items then follow the sheet's item rules (height, padding).
        if (combo->itemDelegate()->metaObject() != &QStyledItemDelegate::staticMetaObject)
            combo->setItemDelegate(new QStyledItemDelegate(combo));
        QWidget* popup = combo->view()->window();
        if (popup != combo->window() && !popup->property("roundedPopup").toBool()) {
            popup->setProperty("roundedPopup", true);
            popup->installEventFilter(new RoundedPopup(popup));
        }
    }
}

} // namespace quizmoor
