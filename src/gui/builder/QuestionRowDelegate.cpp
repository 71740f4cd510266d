/*
 * Draws each exam question as a row and turns clicks on its two icons into edit and delete
 * requests. The static rectangle helpers hold the row's geometry: painting, mouse handling and
 * tooltips all ask them, so what is drawn and what reacts stay the same area. The delegate keeps
 * no state of its own: texts come from the model's roles on each paint, and a request carries only
 * the row number.
 */
#include "gui/builder/QuestionRowDelegate.h"

#include "gui/builder/QuestionListModel.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/Icons.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace quizmoor {

namespace {

constexpr int padding = 16;
constexpr int verticalPadding = 14;
constexpr int badgeSize = 36;
constexpr int badgePadding = 5;
constexpr int lineGap = 4;
constexpr int iconSize = 22;

QColor color(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

} // namespace

QuestionRowDelegate::QuestionRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

QFont QuestionRowDelegate::textFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(15);
    f.setWeight(QFont::Medium);
    return f;
}

QFont QuestionRowDelegate::summaryFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(13);
    f.setWeight(QFont::Normal);
    return f;
}

QFont QuestionRowDelegate::badgeFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(14);
    f.setWeight(QFont::Bold);
    return f;
}

// The + 1 is there because QRect::right() is the last column inside the row. A row over columns 0
// to 399 puts the button at 399 - 16 - 40 + 1 = 344, so it covers 344 to 383 and leaves 16 columns
// free.
QRect QuestionRowDelegate::deleteButtonRect(const QRect& row)
{
    return QRect(
        row.right() - padding - buttonSize + 1, row.center().y() - buttonSize / 2, buttonSize, buttonSize);
}

// A text 20 pixels wide needs 30 with its padding and gets the minimum of 36; one of 40 pixels
// gets 50. paint() starts the question text after this rectangle, so a wide badge narrows the
// text.
QRect QuestionRowDelegate::badgeRect(const QRect& row, const QString& text, const QFont& font)
{
    const int width
        = qMax(badgeSize, QFontMetrics(badgeFont(font)).horizontalAdvance(text) + 2 * badgePadding);
    return QRect(row.left() + padding, row.center().y() - badgeSize / 2, width, badgeSize);
}

QRect QuestionRowDelegate::editButtonRect(const QRect& row)
{
    return deleteButtonRect(row).translated(-buttonSize - 4, 0);
}

QStringList QuestionRowDelegate::twoLines(const QString& text, const QFont& font, int width)
{
    QString flat = text;
    // Pairs go first, or "\r\n" would become two breaks with an empty line between them. The final
    // form is the Unicode line separator because QTextLayout breaks there and not at "\n".
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    flat.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // With nothing to lay out or no room, the text comes back as a single uncut entry, so callers
    // get a list that is never empty.
    if (flat.isEmpty() || width <= 0)
        return { flat };

    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    // The width must be set before the next createLine(): it decides where this line ends and so
    // where the second one starts.
    first.setLineWidth(width);
    QTextLine second = layout.createLine();
    if (second.isValid())
        second.setLineWidth(width);
    layout.endLayout();

    QStringList lines { flat.mid(first.textStart(), first.textLength()).remove(QChar::LineSeparator) };
    if (!second.isValid())
        return lines;
    // Takes all that is left, not only what fitted on the second line, so that elidedText() below
    // sees the text go on and cuts it with an ellipsis.
    QString rest = flat.mid(second.textStart());
    const qsizetype lineEnd = rest.indexOf(QChar::LineSeparator);
    if (lineEnd >= 0) {
        // A further line follows, so the second line always ends in an ellipsis.
        // Only trailing blanks go: leading ones are the line's indentation.
        rest.truncate(lineEnd);
        while (!rest.isEmpty() && rest.back().isSpace())
            rest.chop(1);
        rest += QChar(0x2026);
    }
    lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
    return lines;
}

void QuestionRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ColorScheme& s = ThemeController::instance().scheme();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        QColor tint = color(s.primary);
        tint.setAlpha(option.state & QStyle::State_Selected ? 22 : 12);
        painter->fillRect(row, tint);
    }
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->setPen(QPen(color(s.outlineVariant), 1));
        painter->drawLine(row.left() + padding, row.bottom(), row.right() - padding, row.bottom());
    }

    const QString badgeText = index.data(QuestionListModel::BadgeRole).toString();
    const QRect badge = badgeRect(row, badgeText, option.font);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color(s.primaryContainer));
    // Round ends: a circle for short numbers, a pill for long ones.
    painter->drawRoundedRect(badge, badgeSize / 2.0, badgeSize / 2.0);
    painter->setFont(badgeFont(option.font));
    painter->setPen(color(s.onPrimaryContainer));
    painter->drawText(badge, Qt::AlignCenter, badgeText);

    // In a row 400 pixels wide with the smallest badge, the badge ends at 51, the text starts at
    // 68 and the edit button at 300, which leaves 300 - 8 - 68 = 224 pixels. A row too narrow for
    // this gives 0, not a negative width.
    const int textLeft = badge.right() + 1 + padding;
    const int textWidth = qMax(0, editButtonRect(row).left() - 8 - textLeft);
    const QFont text = textFont(option.font);
    const QFont summary = summaryFont(option.font);
    const QFontMetrics textMetrics(text);
    const QStringList lines = twoLines(index.data(Qt::DisplayRole).toString(), text, textWidth);
    const QFontMetrics summaryMetrics(summary);
    // Rows share one height; a one-line text sits with its summary in the middle.
    const int blockHeight = int(lines.size()) * textMetrics.height() + lineGap + summaryMetrics.height();
    int y = row.top() + (row.height() - blockHeight) / 2;
    painter->setFont(text);
    painter->setPen(color(s.onSurface));
    for (const QString& line : lines) {
        painter->drawText(
            QRect(textLeft, y, textWidth, textMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += textMetrics.height();
    }
    y += lineGap;
    painter->setFont(summary);
    painter->setPen(color(s.onSurfaceVariant));
    painter->drawText(QRect(textLeft, y, textWidth, summaryMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        summaryMetrics.elidedText(
            index.data(QuestionListModel::SummaryRole).toString(), Qt::ElideRight, textWidth));

    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    auto drawIcon = [&](const QRect& area, IconName name, QRgb rgb) {
        const QPixmap pixmap = icons::pixmap(name, color(rgb), iconSize, dpr);
        // QRect::center() rounds down, hence the - 1: a button from 300 to 339 has its centre at
        // 319, the icon starts at 309, and 9 pixels stay free on both sides.
        painter->drawPixmap(
            QRect(area.center() - QPoint(iconSize / 2 - 1, iconSize / 2 - 1), QSize(iconSize, iconSize)),
            pixmap);
    };
    drawIcon(editButtonRect(row), IconName::Edit, s.onSurfaceVariant);
    drawIcon(deleteButtonRect(row), IconName::Delete, s.error);
    painter->restore();
}

QSize QuestionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every row has the same height, so the view can lay out any number of
    // rows without measuring each one.
    const int height = verticalPadding * 2 + QFontMetrics(textFont(option.font)).height() * 2 + lineGap
        + QFontMetrics(summaryFont(option.font)).height();
    // The floor is 36 + 2 * 14 = 64 pixels, so the badge keeps its vertical padding however low
    // the text lines are.
    return QSize(400, qMax(height, badgeSize + verticalPadding * 2));
}

// A left press or double click on an icon is consumed without a request, so the base class does
// not act on it; the request goes out on release. Events elsewhere in the row, or from other
// buttons, take the normal path.
bool QuestionRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const QPoint pos = mouse->position().toPoint();
        const bool onEdit = editButtonRect(option.rect).contains(pos);
        const bool onDelete = deleteButtonRect(option.rect).contains(pos);
        if (!onEdit && !onDelete)
            break;
        if (event->type() == QEvent::MouseButtonRelease) {
            // The two button areas are 4 pixels apart, so a hit that is not on edit must be on
            // delete. A receiver may change the model at once, so nothing after the signal reads
            // the index.
            if (onEdit)
                emit editRequested(index.row());
            else
                emit deleteRequested(index.row());
        }
        return true;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool QuestionRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip) {
        if (editButtonRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), QStringLiteral("Edit question"), view);
            return true;
        }
        if (deleteButtonRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), QStringLiteral("Delete question"), view);
            return true;
        }
        // Away from the icons an open tip is closed and the event counts as handled, so the base
        // class shows no tip of its own for the row.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace quizmoor
