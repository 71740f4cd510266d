/*
 * Draws a row's fixed header and reserves room below it for the cards of an open row. sizeHint()
 * adds the height from the openHeight callback, so the view must lay out its items again when a
 * row opens or closes. updateEditorGeometry() then puts the cards into the space that
 * contentRect() leaves between header and separator. Colours come from the current theme at each
 * paint, and the badge icons are rendered again when the theme's darkness or the pixel ratio
 * changes.
 */
#include "gui/results/ResultRowDelegate.h"

#include "gui/results/ResultListModel.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/Icons.h"

#include <QPainter>

namespace quizmoor {

namespace {

constexpr int badgeSize = 40;
constexpr int padding = 8;

QColor color(QRgb rgb)
{
    // fromRgb() ignores the alpha bits, so the colour is opaque.
    return QColor::fromRgb(rgb);
}

} // namespace

ResultRowDelegate::ResultRowDelegate(std::function<int(int row)> openHeight, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_openHeight(std::move(openHeight))
{ }

QRect ResultRowDelegate::headerRect(const QRect& row)
{
    return QRect(row.left(), row.top(), row.width(), headerHeight);
}

QRect ResultRowDelegate::contentRect(const QRect& row)
{
    // An open row 269 high leaves 269 - 68 - 1 = 200 for the cards; a closed row of 69 leaves 0.
    return row.adjusted(0, headerHeight, 0, -separatorHeight);
}

const QPixmap& ResultRowDelegate::badgeIcon(bool passed, qreal devicePixelRatio) const
{
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    // The ratio starts at 0, so the first call renders both icons. A window moved to a screen with
    // another ratio renders them again.
    if (m_iconRatio != devicePixelRatio || m_iconsDark != surfaces.dark) {
        m_iconRatio = devicePixelRatio;
        m_iconsDark = surfaces.dark;
        m_passIcon = icons::pixmap(IconName::CheckCircle, color(surfaces.success), 24, devicePixelRatio);
        m_failIcon = icons::pixmap(IconName::Cancel, color(surfaces.failure), 24, devicePixelRatio);
    }
    return passed ? m_passIcon : m_failIcon;
}

void ResultRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QRect row = option.rect;
    // The last row has no row below it and gets no line.
    if (index.row() + 1 < index.model()->rowCount()) {
        const ColorScheme& scheme = ThemeController::instance().scheme();
        // bottom() of a QRect is its last pixel row, so the line lies inside the row, in the strip
        // that sizeHint() adds. It is drawn before the translation because it uses the view's
        // coordinates.
        painter->fillRect(
            QRect(row.left(), row.bottom(), row.width(), separatorHeight), color(scheme.outlineVariant));
    }
    painter->translate(row.topLeft());
    paintHeader(painter, option, index);
    painter->restore();
}

// Draws in the header's own coordinates.
void ResultRowDelegate::paintHeader(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ColorScheme& scheme = ThemeController::instance().scheme();
    const int width = option.rect.width();
    const int height = headerHeight;
    const bool passed = index.data(ResultListModel::PassedRole).toBool();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_HasFocus) {
        QColor tint = color(scheme.onSurface);
        // About 8 percent opaque, so the background shows through the highlight.
        tint.setAlpha(20);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawRoundedRect(QRect(0, 0, width, height), 12, 12);
    }
    // In a header of 68 the badge of 40 starts 14 from the top and 8 from the left.
    const QRect badge(padding, (height - badgeSize) / 2, badgeSize, badgeSize);
    painter->setPen(Qt::NoPen);
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    painter->setBrush(color(passed ? surfaces.successContainer : surfaces.failureContainer));
    painter->drawEllipse(badge);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap& icon = badgeIcon(passed, ratio);
    const QSizeF iconSize = icon.deviceIndependentSize();
    // center() rounds down on an even size: for x from 8 to 47 it gives 27, while the middle of
    // the circle is 28. The added 1 corrects this on both axes.
    painter->drawPixmap(QPointF(badge.center().x() + 1 - iconSize.width() / 2,
                            badge.center().y() + 1 - iconSize.height() / 2),
        icon);

    const QString verdict = index.data(ResultListModel::VerdictRole).toString();
    QFont verdictFont = option.font;
    verdictFont.setPixelSize(14);
    verdictFont.setWeight(QFont::Bold);
    // Measured first, because the title and subtitle get only the width the verdict leaves.
    const int verdictWidth = QFontMetrics(verdictFont).horizontalAdvance(verdict);
    const int right = width - padding;
    painter->setFont(verdictFont);
    painter->setPen(color(passed ? surfaces.success : surfaces.failure));
    painter->drawText(QRect(right - verdictWidth, 0, verdictWidth, height), Qt::AlignVCenter, verdict);

    // right() is the last pixel inside the badge, so the text starts at 47 + 1 + 14 = 62.
    const int left = badge.right() + 1 + 14;
    // At a width of 400 with a verdict of 40 the text gets 392 - 40 - 14 - 62 = 276. A very narrow
    // row would go negative and is held at 0.
    const int textWidth = qMax(0, right - verdictWidth - 14 - left);
    QFont titleFont = option.font;
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::DemiBold);
    QFont subtitleFont = option.font;
    subtitleFont.setPixelSize(14);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    // Centres both lines and the gap of 2 as one block: heights of 20 and 18 give (68 - 20 - 2 -
    // 18) / 2 = 14.
    const int top = (height - titleMetrics.height() - 2 - subtitleMetrics.height()) / 2;
    painter->setFont(titleFont);
    painter->setPen(color(scheme.onSurface));
    painter->drawText(QRect(left, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    painter->setFont(subtitleFont);
    painter->setPen(color(scheme.onSurfaceVariant));
    painter->drawText(QRect(left, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        subtitleMetrics.elidedText(
            index.data(ResultListModel::SubtitleRole).toString(), Qt::ElideRight, textWidth));
}

QSize ResultRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Closed rows share one height; the view asks every row, so this stays cheap.
    return QSize(320, headerHeight + separatorHeight + m_openHeight(index.row()));
}

void ResultRowDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The inherited version would place the cards over the whole item, header included.
    editor->setGeometry(contentRect(option.rect));
}

} // namespace quizmoor
