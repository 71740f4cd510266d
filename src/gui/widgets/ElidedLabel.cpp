/*
 * Paints plain text wrapped to the widget's width and shortened to a limited number of lines.
 * wrappedLines() does the breaking for both heightForWidth() and paintEvent(), so the height asked
 * for matches what is drawn. Painting may use fewer lines than the height request, since only then
 * is the real height known.
 */
#include "gui/widgets/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace quizmoor {

// A limit below 1 counts as 1, so that wrappedLines() has a last line to shorten when text is cut.
ElidedLabel::ElidedLabel(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(qMax(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedLabel::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

QStringList ElidedLabel::wrappedLines(int width, int maxLines, bool* cut) const
{
    QStringList lines;
    *cut = false;
    if (width <= 0)
        return lines;
    QString text = m_text;
    // QTextLayout breaks at line separators, not at newlines. Both are one character, so positions
    // in the text stay the same.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // One line beyond the limit proves that text is left over. With a limit of 2, the third
        // line sets cut, and lastStart still points to the start of the second.
        if (lines.size() == maxLines) {
            *cut = true;
            break;
        }
        lastStart = line.textStart();
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (*cut) {
        // The last line takes the rest of the text, cut to fit with an ellipsis.
        QString rest = text.mid(lastStart);
        // Breaks in the remaining text become spaces, as it all has to fit on one line.
        rest.replace(QChar::LineSeparator, u' ');
        lines.last() = QFontMetrics(font()).elidedText(rest, Qt::ElideRight, width);
    }
    for (QString& line : lines)
        line.remove(QChar::LineSeparator);
    return lines;
}

int ElidedLabel::heightForWidth(int width) const
{
    bool cut = false;
    const qsizetype count = wrappedLines(width, m_maxLines, &cut).size();
    // Without any lines, as at width 0, one line of height is still reserved.
    return int(qMax<qsizetype>(1, count)) * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The preferred width grows with the text only up to its first 80 characters.
    return QSize(metrics.horizontalAdvance(m_text.left(80)), heightForWidth(400));
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(font()).lineSpacing());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    const QFontMetrics metrics(font());
    // A height of 50 with a line spacing of 20 holds 2 lines; a height of 10 still draws one.
    const int fitting = qMax(1, height() / metrics.lineSpacing());
    bool cut = false;
    const QStringList lines = wrappedLines(width(), qMin(m_maxLines, fitting), &cut);
    if (m_elided != cut) {
        m_elided = cut;
        setToolTip(cut ? m_text : QString());
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // drawText() takes the baseline, so the first line starts one ascent below the top.
    int y = metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

void ElidedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace quizmoor
