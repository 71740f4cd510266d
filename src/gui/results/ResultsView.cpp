#include "gui/results/ResultsView.h"

#include "core/session/ResultDetail.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/AppCard.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ScrollPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

constexpr QRgb darkGreen = 0xFF1B5E20;
constexpr QRgb lightGreen = 0xFFE8F5E9;
constexpr QRgb darkRed = 0xFFB71C1C;
constexpr QRgb lightRed = 0xFFFFEBEE;
constexpr QRgb blueGrey = 0xFF607D8B;
constexpr QRgb nearBlack = 0xFF1F1F1F;

QString css(QRgb rgb)
{
    return QColor::fromRgb(rgb).name();
}

// One sheet on the page styles every row and card through properties, which
// is far cheaper than a sheet per widget when thousands of rows exist.
QString pageStyleSheet()
{
    const ColorScheme& s = ThemeController::instance().scheme();
    QString sheet;
    sheet += QStringLiteral("QFrame#resultDivider { background: %1; border: none; }\n")
                 .arg(css(s.outlineVariant));
    sheet += QStringLiteral("QFrame[resultRow=\"true\"][separated=\"true\"] { border: none; border-top: 1px "
                            "solid %1; }\n")
                 .arg(css(s.outlineVariant));
    sheet += QStringLiteral("QFrame#resultQuestionCard { border-radius: 14px; }\n");
    sheet += QStringLiteral("QFrame#resultQuestionCard[form=\"plain\"] { background: transparent; }\n");
    sheet += QStringLiteral("QFrame#resultQuestionCard[correct=\"true\"] { background: %1; }\n")
                 .arg(css(lightGreen));
    sheet += QStringLiteral("QFrame#resultQuestionCard[correct=\"false\"] { background: %1; }\n")
                 .arg(css(lightRed));
    sheet += QStringLiteral("QLabel[tone=\"correct\"] { color: %1; }\n").arg(css(darkGreen));
    sheet += QStringLiteral("QLabel[tone=\"wrong\"] { color: %1; }\n").arg(css(darkRed));
    sheet += QStringLiteral("QLabel[tone=\"plain\"] { color: %1; }\n").arg(css(nearBlack));
    sheet += QStringLiteral("QLabel[weight=\"normal\"] { font-weight: 400; }\n");
    sheet += QStringLiteral("QLabel[weight=\"bold\"] { font-weight: 700; }\n");
    sheet += QStringLiteral("QLabel[weight=\"heavy\"] { font-weight: 900; }\n");
    sheet += QStringLiteral("QLabel#questionText { color: %1; font-size: 16px; font-weight: 700; }\n")
                 .arg(css(nearBlack));
    return sheet;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("resultDivider"));
    line->setFixedHeight(1);
    return line;
}

QLabel* cardText(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* iconLabel(IconName name, QRgb color, const QString& iconTag, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("resultIcon"));
    label->setProperty("icon", iconTag);
    label->setPixmap(icons::pixmap(name, QColor::fromRgb(color), 22, parent->devicePixelRatioF()));
    label->setFixedSize(24, 24);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame* plainLineCard(const ResultDetail& detail, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("resultQuestionCard"));
    card->setProperty("form", detail.form);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(10);
    if (detail.icon == QStringLiteral("correct"))
        row->addWidget(iconLabel(IconName::CheckCircle, darkGreen, detail.icon, card));
    else if (detail.icon == QStringLiteral("wrong"))
        row->addWidget(iconLabel(IconName::Cancel, darkRed, detail.icon, card));
    else
        row->addWidget(iconLabel(IconName::Info, blueGrey, detail.icon, card));
    row->addWidget(cardText(detail.status, QStringLiteral("plainLine"), card), 1);
    return card;
}

QLabel* toned(QLabel* label, const QString& tone, const QString& weight)
{
    label->setProperty("tone", tone);
    label->setProperty("weight", weight);
    return label;
}

void addChoiceForm(const ResultDetail& detail, QVBoxLayout* layout, QWidget* card)
{
    for (const ResultDetail::ChoiceLine& choice : detail.choices)
        layout->addWidget(
            toned(cardText(choice.text, QStringLiteral("choiceLine"), card), choice.tone, choice.weight));
    layout->addWidget(toned(cardText(detail.answer, QStringLiteral("answerLine"), card),
        QStringLiteral("correct"), QStringLiteral("heavy")));
}

void addMappingForm(const ResultDetail& detail, QVBoxLayout* layout, QWidget* card)
{
    layout->addWidget(
        toned(cardText(QStringLiteral("Your mapping:"), QStringLiteral("yourMappingLabel"), card),
            detail.tone, QStringLiteral("bold")));
    layout->addWidget(toned(cardText(detail.selectedMap, QStringLiteral("selectedMapLine"), card),
        detail.tone, QStringLiteral("normal")));
    layout->addWidget(toned(cardText(QStringLiteral("Answer:"), QStringLiteral("answerLabel"), card),
        QStringLiteral("correct"), QStringLiteral("bold")));
    layout->addWidget(toned(cardText(detail.correctMap, QStringLiteral("correctMapLine"), card),
        QStringLiteral("correct"), QStringLiteral("bold")));
}

QFrame* resultQuestionCard(const QString& line, QWidget* parent)
{
    const ResultDetail detail = parseResultDetail(line);
    if (detail.form == QStringLiteral("plain"))
        return plainLineCard(detail, parent);

    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("resultQuestionCard"));
    card->setProperty("correct", detail.correct);
    card->setProperty("form", detail.form);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);

    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    status->addWidget(detail.correct ? iconLabel(IconName::CheckCircle, darkGreen, detail.icon, card)
                                     : iconLabel(IconName::Cancel, darkRed, detail.icon, card));
    status->addWidget(toned(cardText(detail.status, QStringLiteral("questionStatus"), card), detail.tone,
                          QStringLiteral("heavy")),
        1);
    layout->addLayout(status);
    layout->addWidget(cardText(detail.question, QStringLiteral("questionText"), card));
    if (detail.form == QStringLiteral("mapping"))
        addMappingForm(detail, layout, card);
    else
        addChoiceForm(detail, layout, card);
    return card;
}

// The clickable top of a result row; toggles the row's question cards. It
// paints its badge and texts itself: one widget instead of five keeps a page
// of thousands of rows quick to open. The texts are readable as properties
// ("title", "subtitle", "verdict") and the title is the accessible name.
class RowHeader : public QWidget {
public:
    RowHeader(const ResultRecord& record, const QPixmap& badgeIcon, std::function<void()> onActivate,
        QWidget* parent)
        : QWidget(parent)
        , m_onActivate(std::move(onActivate))
        , m_badgeIcon(badgeIcon)
        , m_passed(record.passed)
        , m_title(QStringLiteral("%1 • %2/%3 (%4%)")
                      .arg(record.examTitle)
                      .arg(record.score)
                      .arg(record.total)
                      .arg(record.percent))
        , m_subtitle(QStringLiteral("%1 • %2").arg(record.username, record.timestamp))
        , m_verdict(record.passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus); // a click leaves no focus highlight behind
        setAccessibleName(m_title);
        setProperty("title", m_title);
        setProperty("subtitle", m_subtitle);
        setProperty("verdict", m_verdict);
        setProperty("passed", m_passed);
        setFixedHeight(rowHeight);
    }

    QSize sizeHint() const override { return QSize(320, rowHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& scheme = ThemeController::instance().scheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hasFocus()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(
                qRgba(qRed(scheme.onSurface), qGreen(scheme.onSurface), qBlue(scheme.onSurface), 20)));
            painter.drawRoundedRect(rect(), 12, 12);
        }
        const QRect badge(padding, (height() - badgeSize) / 2, badgeSize, badgeSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(m_passed ? lightGreen : lightRed));
        painter.drawEllipse(badge);
        const QSizeF iconSize = m_badgeIcon.deviceIndependentSize();
        painter.drawPixmap(QPointF(badge.center().x() + 1 - iconSize.width() / 2,
                               badge.center().y() + 1 - iconSize.height() / 2),
            m_badgeIcon);

        QFont verdictFont = font();
        verdictFont.setPixelSize(14);
        verdictFont.setWeight(QFont::Bold);
        const int verdictWidth = QFontMetrics(verdictFont).horizontalAdvance(m_verdict);
        const int right = width() - padding;
        painter.setFont(verdictFont);
        painter.setPen(QColor::fromRgb(m_passed ? darkGreen : darkRed));
        painter.drawText(QRect(right - verdictWidth, 0, verdictWidth, height()), Qt::AlignVCenter, m_verdict);

        const int left = badge.right() + 1 + 14;
        const int textWidth = qMax(0, right - verdictWidth - 14 - left);
        QFont titleFont = font();
        titleFont.setPixelSize(16);
        titleFont.setWeight(QFont::DemiBold);
        QFont subtitleFont = font();
        subtitleFont.setPixelSize(14);
        const QFontMetrics titleMetrics(titleFont);
        const QFontMetrics subtitleMetrics(subtitleFont);
        const int top = (height() - titleMetrics.height() - 2 - subtitleMetrics.height()) / 2;
        painter.setFont(titleFont);
        painter.setPen(QColor::fromRgb(scheme.onSurface));
        painter.drawText(QRect(left, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
        painter.setFont(subtitleFont);
        painter.setPen(QColor::fromRgb(scheme.onSurfaceVariant));
        painter.drawText(QRect(left, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onActivate();
        else
            QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_onActivate();
        else
            QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    static constexpr int rowHeight = 68;
    static constexpr int badgeSize = 40;
    static constexpr int padding = 8;

    std::function<void()> m_onActivate;
    QPixmap m_badgeIcon;
    bool m_passed;
    QString m_title;
    QString m_subtitle;
    QString m_verdict;
};

class ResultRow : public QFrame {
public:
    ResultRow(const ResultRecord& record, int index, const QPixmap& badgeIcon, QWidget* parent)
        : QFrame(parent)
        , m_details(record.details)
    {
        setObjectName(QStringLiteral("resultRow%1").arg(index));
        setProperty("resultRow", true);
        setProperty("separated", index > 0);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);

        m_header = new RowHeader(
            record, badgeIcon, [this] { toggle(); }, this);
        m_header->setObjectName(QStringLiteral("resultRowHeader%1").arg(index));
        m_header->setProperty("expanded", false);
        m_layout->addWidget(m_header);
    }

private:
    void toggle()
    {
        if (!m_content) {
            m_content = buildContent();
            m_layout->addWidget(m_content);
        }
        m_expanded = !m_expanded;
        m_content->setVisible(m_expanded);
        m_header->setProperty("expanded", m_expanded);
    }

    QWidget* buildContent()
    {
        auto* content = new QWidget(this);
        content->setObjectName(QStringLiteral("resultRowContent"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(8, 4, 8, 16);
        layout->setSpacing(12);
        const QStringList lines = m_details.split(u'\n');
        int cards = 0;
        for (const QString& line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            layout->addWidget(resultQuestionCard(trimmed, content));
            ++cards;
        }
        if (cards == 0) {
            auto* none = new QLabel(QStringLiteral("No question detail saved for this result."), content);
            none->setObjectName(QStringLiteral("noResultDetail"));
            none->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            layout->addWidget(none);
        }
        return content;
    }

    QString m_details;
    QVBoxLayout* m_layout = nullptr;
    RowHeader* m_header = nullptr;
    QWidget* m_content = nullptr;
    bool m_expanded = false;
};

} // namespace

ResultsView::ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent)
    : QWidget(parent)
    , m_onClear(std::move(onClear))
    , m_results(results)
{
    setObjectName(QStringLiteral("resultsView"));
    setStyleSheet(pageStyleSheet());

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(buildHeader());
    layout->addWidget(divider(body));
    layout->addWidget(buildList(), 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addWidget(new AppCard(body, 24, this));
}

QWidget* ResultsView::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Saved Results"), header);
    title->setObjectName(QStringLiteral("resultsHeading"));
    title->setProperty("role", QStringLiteral("heading"));
    row->addWidget(title);
    row->addStretch(1);

    auto* clear = new QPushButton(QStringLiteral("Clear"), header);
    clear->setObjectName(QStringLiteral("clearResultsButton"));
    clear->setProperty("variant", QStringLiteral("text"));
    clear->setIcon(
        icons::icon(IconName::Delete, QColor::fromRgb(ThemeController::instance().scheme().primary), 20));
    clear->setIconSize(QSize(20, 20));
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    row->addWidget(clear);
    return header;
}

QWidget* ResultsView::buildList()
{
    m_list = new ScrollPage;
    m_list->setObjectName(QStringLiteral("resultsList"));
    m_list->contentLayout()->setContentsMargins(0, 0, 0, 0);
    m_list->contentLayout()->setSpacing(0);
    // Two badge pictures shared by every row instead of one rendering per row.
    const qreal ratio = devicePixelRatioF();
    m_passIcon = icons::pixmap(IconName::CheckCircle, QColor::fromRgb(darkGreen), 24, ratio);
    m_failIcon = icons::pixmap(IconName::Cancel, QColor::fromRgb(darkRed), 24, ratio);
    m_list->finish();
    addRows(firstRows);
    return m_list;
}

void ResultsView::addRows(qsizetype count)
{
    // Each batch is filled while it has no parent and then joins the list as
    // one item: adding rows one by one to a shown list lays the whole list
    // out again for every row.
    auto* batch = new QWidget;
    batch->setObjectName(QStringLiteral("resultBatch"));
    auto* rows = new QVBoxLayout(batch);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const qsizetype end = std::min(m_results.size(), m_builtRows + count);
    for (; m_builtRows < end; ++m_builtRows) {
        const ResultRecord& record = m_results.at(m_builtRows);
        rows->addWidget(
            new ResultRow(record, int(m_builtRows), record.passed ? m_passIcon : m_failIcon, batch));
    }
    QVBoxLayout* list = m_list->contentLayout();
    list->insertWidget(list->count() - 1, batch); // before the closing stretch
    if (!allRowsBuilt())
        QTimer::singleShot(0, this, [this] { addRows(rowsPerBatch); });
}

} // namespace quizmoor
