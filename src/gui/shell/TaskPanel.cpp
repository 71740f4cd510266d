/*
 * Shows one running task with a title, a percentage and a Cancel button. start() stores the shared
 * progress and the callback, then waits for the delay timer; appear() places and shows the panel
 * and starts the poll timer, whose ticks call showProgress() to read the progress. A non-null
 * m_progress marks a task as running, and finish() drops it, stops both timers and hides the
 * panel. The whole title is kept in the title label's tooltip, because the label's own text may be
 * shortened.
 */
#include "gui/shell/TaskPanel.h"

#include "core/task/TaskProgress.h"
#include "gui/shell/InverseSurfaceStyle.h"
#include "gui/shell/ThemeController.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace quizmoor {

namespace {
constexpr int panelWidth = 420;
} // namespace

TaskPanel::TaskPanel(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_percent(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_delay(new QTimer(this))
    , m_poll(new QTimer(this))
{
    setObjectName(QStringLiteral("taskPanel"));
    setAttribute(Qt::WA_StyledBackground);
    m_title->setObjectName(QStringLiteral("taskTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_percent->setObjectName(QStringLiteral("taskPercent"));
    m_percent->setTextFormat(Qt::PlainText);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_bar->setObjectName(QStringLiteral("taskProgressBar"));
    m_bar->setRange(0, TaskProgress::scale);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(4);
    m_cancel->setObjectName(QStringLiteral("taskCancel"));
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 12, 12, 14);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(10);
    layout->addWidget(m_title, 0, 0);
    layout->addWidget(m_percent, 0, 1);
    layout->addWidget(m_bar, 1, 0, 1, 2);
    layout->addWidget(m_cancel, 0, 2, 2, 1, Qt::AlignVCenter);
    layout->setColumnStretch(0, 1);

    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, &TaskPanel::appear);
    m_poll->setInterval(pollMs);
    connect(m_poll, &QTimer::timeout, this, &TaskPanel::showProgress);
    // finish() clears m_cancelled, so the callback is copied first. It runs last, with the panel
    // already reset, so it can call start() again.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        const std::function<void()> cancelled = m_cancelled;
        finish();
        if (cancelled)
            cancelled();
    });

    auto restyle = [this] {
        const ColorScheme& s = ThemeController::instance().scheme();
        QColor track = QColor::fromRgb(s.inverseOnSurface);
        // The track is see-through at 24%, which is why its name is written as HexArgb: the plain
        // form drops the alpha.
        track.setAlphaF(0.24);
        // The snack bar's surface, which it sits beside, with a linear
        // progress bar in the same inverse colours.
        setStyleSheet(inverseSurfaceSheet(s, QStringLiteral("QWidget#taskPanel"),
                          QStringLiteral("QLabel#taskTitle, QLabel#taskPercent"),
                          QStringLiteral("QPushButton#taskCancel"))
            + QStringLiteral(" QProgressBar#taskProgressBar { border: none; border-radius: 2px; background: ")
            + track.name(QColor::HexArgb)
            + QStringLiteral("; } QProgressBar#taskProgressBar::chunk { border-radius: 2px; background: ")
            + QColor::fromRgb(s.inversePrimary).name() + QStringLiteral("; }"));
    };
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, restyle);
    restyle();
    hide();
}

void TaskPanel::start(
    const QString& title, std::shared_ptr<const TaskProgress> progress, std::function<void()> cancelled)
{
    m_progress = std::move(progress);
    m_cancelled = std::move(cancelled);
    m_title->setText(title);
    m_title->setToolTip(title);
    m_bar->setAccessibleName(title);
    m_cancel->setAccessibleName(QStringLiteral("Cancel ") + title);
    showProgress();
    if (m_showDelay <= 0)
        appear();
    else
        m_delay->start(m_showDelay);
}

void TaskPanel::finish()
{
    // A task that ends before the delay is up is never shown.
    m_delay->stop();
    m_poll->stop();
    m_progress.reset();
    m_cancelled = nullptr;
    // Read before hide(), so that a panel that never appeared sends no signal.
    const bool wasVisible = isVisible();
    hide();
    if (wasVisible)
        emit visibilityChanged();
}

QString TaskPanel::title() const
{
    return m_title->toolTip();
}

void TaskPanel::appear()
{
    // A null progress given to start() stops here, before the panel is shown or polling starts.
    if (!m_progress)
        return;
    showProgress();
    reposition();
    show();
    raise();
    m_poll->start();
    emit visibilityChanged();
}

void TaskPanel::showProgress()
{
    const int permille = m_progress ? m_progress->permille() : 0;
    m_bar->setValue(permille);
    // Integer division rounds down: 999 reads 99%, and 100% shows only from 1000 on.
    m_percent->setText(QString::number(permille / 10) + u'%');
}

void TaskPanel::reposition()
{
    if (!parentWidget())
        return;
    const int w = qMin(panelWidth, parentWidget()->width() - 48);
    // Room for "100%" from the start, so the title does not move as it counts.
    ensurePolished();
    // A style sheet's font arrives on polishing; measured earlier, the width could be for another
    // font.
    m_percent->ensurePolished();
    m_percent->setFixedWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    // A long file name is cut short with an ellipsis; the tooltip has it whole.
    const int titleWidth = w - 20 - 12 - m_percent->width() - 12 - m_cancel->sizeHint().width() - 12;
    // The title gets what margins, gaps, percentage and button leave: with w = 420, a percentage
    // 36 wide and a button 60 wide, 420 - 20 - 12 - 36 - 12 - 60 - 12 = 268. Cutting starts from
    // the tooltip's full title, so a wider panel brings the hidden part back.
    m_title->setText(
        m_title->fontMetrics().elidedText(m_title->toolTip(), Qt::ElideMiddle, qMax(40, titleWidth)));
    const int h = sizeHint().height();
    setGeometry((parentWidget()->width() - w) / 2, parentWidget()->height() - h - 24, w, h);
}

} // namespace quizmoor
