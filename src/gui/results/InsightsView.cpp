/*
 * Shows the figures of one exam at a time: a summary row, a score chart, a topic chart with its
 * question list, and the most missed questions. The constructor builds the widgets, request()
 * works out a Figures value on a worker thread, and the watcher's finished signal brings it back
 * to apply(), which stores it in m_insights and refills the sections. m_title names the exam on
 * show and m_pendingTitle the one last asked for; when they part during a run, the finished result
 * is dropped and another run starts. Clicks and keys on the topic chart meet in showTopic().
 */
#include "gui/results/InsightsView.h"

#include "core/theme/CssColor.h"
#include "gui/shell/ThemeController.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <utility>

namespace quizmoor {

namespace {

// The values are stack indices, so they must follow the order in which the constructor adds the
// pages.
enum Page { WorkingPage, EmptyPage, ContentPage };
// Indices into m_summary, and with that the order of the figures from left to right.
enum Summary { Attempts, PassRate, Best, Latest, Duration };

// QColor::fromRgb() ignores the alpha bits of a QRgb, so the opacity is set separately and is full
// by default.
QColor rgb(QRgb value, int alpha = 255)
{
    QColor color = QColor::fromRgb(value);
    color.setAlpha(alpha);
    return color;
}

QFont chartFont(int pixelSize, int weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The theme's colours in place of a Qt Charts theme: the chart sits on the
// card as a tonal tile, and text and rules take the scheme's roles.
void styleChart(QChart* chart)
{
    const ColorScheme& s = ThemeController::instance().scheme();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(rgb(s.surfaceContainerLow));
    chart->setBackgroundPen(Qt::NoPen);
    chart->setBackgroundRoundness(12);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setTitleBrush(rgb(s.onSurface));
    chart->setTitleFont(chartFont(14, QFont::DemiBold));
    chart->setMargins(QMargins(8, 8, 8, 8));
    chart->legend()->setLabelColor(rgb(s.onSurfaceVariant));
    chart->legend()->setFont(chartFont(12));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Passed and failed are told apart by shape in the legend too.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
}

// Used by both charts. Minor grid lines get the outline colour at alpha 90, which sets them back
// behind the major ones.
void styleAxis(QAbstractAxis* axis)
{
    const ColorScheme& s = ThemeController::instance().scheme();
    axis->setLabelsBrush(rgb(s.onSurfaceVariant));
    axis->setLabelsFont(chartFont(12));
    axis->setTitleBrush(rgb(s.onSurfaceVariant));
    axis->setTitleFont(chartFont(12, QFont::Medium));
    axis->setLinePen(QPen(rgb(s.outline), 1));
    axis->setGridLinePen(QPen(rgb(s.outlineVariant), 1));
    axis->setMinorGridLinePen(QPen(rgb(s.outlineVariant, 90), 1, Qt::DotLine));
    axis->setShadesVisible(false);
}

QChartView* chartView(const QString& name, const QString& accessibleName, QWidget* parent)
{
    auto* chart = new QChart;
    styleChart(chart);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    // The view paints no background of its own, so the card shows through around the chart's
    // rounded corners.
    view->setBackgroundBrush(Qt::NoBrush);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    return view;
}

QLabel* plainLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Some of these labels later take text from the records, such as a topic's name, which must
    // not be read as markup.
    label->setTextFormat(Qt::PlainText);
    // Without a role the property stays unset; the summary figures use this and get their look
    // through their object name.
    if (!role.isEmpty())
        label->setProperty("role", role);
    return label;
}

// Expects a duration of zero or more and rounds it to whole seconds. 65.5 becomes 66 and gives
// 1:06, while 3725.4 becomes 3725 and gives 1:02:05. Minutes are padded to two digits once there
// are hours; below an hour they are not, so 45 gives 0:45.
QString durationText(double seconds)
{
    const qint64 whole = qint64(seconds + 0.5);
    const qint64 hours = whole / 3600;
    const QString minutes = QString::number(whole / 60 % 60).rightJustified(hours > 0 ? 2 : 1, u'0');
    const QString rest = QString::number(whole % 60).rightJustified(2, u'0');
    const QString tail = minutes + u':' + rest;
    return hours > 0 ? QString::number(hours) + u':' + tail : tail;
}

// Rounds to the nearest whole percent: 66.67 gives 67%.
QString percentText(double value)
{
    return QString::number(qRound(value)) + u'%';
}

// Axis labels of Qt Charts are drawn as rich text: a tag is shown as typed.
QString chartText(const QString& text)
{
    return text.toHtmlEscaped();
}

// The rules pick widgets by object name, so a name changed in buildContent() must be changed here
// too. The colours are those of the scheme in force when the page is built.
QString pageStyleSheet()
{
    const ColorScheme& s = ThemeController::instance().scheme();
    QString sheet;
    sheet += QStringLiteral("QListWidget#insightsTopicQuestions, QTableWidget#insightsMissed"
                            " { background: transparent; border: 1px solid %1; border-radius: 8px; color: %2;"
                            " selection-background-color: %3; selection-color: %4; }\n")
                 .arg(css::color(s.outlineVariant), css::color(s.onSurface), css::color(s.secondaryContainer),
                     css::color(s.onSecondaryContainer));
    sheet += QStringLiteral(
        "QTableWidget#insightsMissed QHeaderView { background: transparent; border: none; }\n"
        "QTableWidget#insightsMissed QHeaderView::section { background: %1; border: none;"
        " border-bottom: 1px solid %2; color: %3; font-weight: 600; padding: 6px 8px; }\n")
                 .arg(css::color(s.surfaceContainerLow), css::color(s.outlineVariant),
                     css::color(s.onSurfaceVariant));
    sheet += QStringLiteral("QLabel#insightsFigure { font-size: 14px; color: %1; background: %2;"
                            " border-radius: 8px; padding: 6px 12px; }\n")
                 .arg(css::color(s.onSecondaryContainer), css::color(s.secondaryContainer));
    sheet += QStringLiteral("QWidget#insightsContent { background: transparent; }\n");
    return sheet;
}

} // namespace

InsightsView::InsightsView(const QList<ResultRecord>& records, InsightsExam exam,
    std::shared_ptr<stats::ResultIndex> index, QWidget* parent)
    : QWidget(parent)
    , m_records(records)
    , m_exam(std::move(exam))
    , m_index(index ? std::move(index) : std::make_shared<stats::ResultIndex>())
{
    setObjectName(QStringLiteral("resultsInsights"));
    setStyleSheet(pageStyleSheet());

    m_pages = new QStackedWidget(this);
    auto* working
        = plainLabel(QStringLiteral("Working out your insights…"), QStringLiteral("muted"), m_pages);
    working->setObjectName(QStringLiteral("insightsWorking"));
    working->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(working);
    auto* empty = plainLabel(
        QStringLiteral("Take an exam to see your progress here"), QStringLiteral("muted"), m_pages);
    empty->setObjectName(QStringLiteral("insightsEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(empty);
    // The content is built even when there are no records, so the chart accessors have charts to
    // return from the start.
    m_pages->addWidget(buildContent());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // Runs on the page's own thread, where widgets may be touched. It is connected before the
    // first request below, so that run's end is not missed.
    connect(&m_watcher, &QFutureWatcher<Figures>::finished, this, [this] {
        const Figures figures = m_watcher.result();
        // A newer choice was made while these were worked out.
        if (!m_pendingTitle.isNull() && figures.title != m_pendingTitle && m_examsListed) {
            // These figures are dropped and the newer choice is worked out instead. The first run
            // is exempt from this, because apply() still has to fill the exam box from it.
            request(m_pendingTitle);
            return;
        }
        apply(figures);
    });

    // Without records no run is started. The page counts as ready at once, but ready() is not
    // emitted on this path.
    if (m_records.isEmpty()) {
        m_pages->setCurrentIndex(EmptyPage);
        m_ready = true;
        return;
    }
    m_pages->setCurrentIndex(WorkingPage);
    // A null title leaves the choice to the worker, which takes the first exam of the list it
    // builds.
    request(QString());
}

InsightsView::~InsightsView()
{
    // Waits for a run still under way, so the work does not outlive the page.
    m_watcher.waitForFinished();
}

// Creates the widgets and leaves them empty; the fill methods put in the figures after each run.
// The scroll area is returned without a parent and gets one when the stack takes it.
QWidget* InsightsView::buildContent()
{
    auto* scroll = new QScrollArea;
    scroll->setAccessibleName(QStringLiteral("Insights"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("insightsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);

    auto* pick = new QHBoxLayout;
    auto* pickLabel = plainLabel(QStringLiteral("Exam"), QStringLiteral("fieldLabel"), content);
    m_examBox = new QComboBox(content);
    m_examBox->setObjectName(QStringLiteral("insightsExam"));
    m_examBox->setAccessibleName(QStringLiteral("Exam"));
    m_examBox->setFocusPolicy(Qt::StrongFocus);
    m_examBox->setMinimumWidth(280);
    pickLabel->setBuddy(m_examBox);
    pick->addWidget(pickLabel);
    pick->addWidget(m_examBox, 1);
    column->addLayout(pick);
    // activated is sent for the user's own choices, not for setCurrentIndex(), so apply() can set
    // the box without asking for another run.
    connect(m_examBox, &QComboBox::activated, this, [this](int index) {
        // The bare title is kept as item data, since the visible text also carries the number of
        // attempts.
        const QString title = m_examBox->itemData(index).toString();
        if (title != m_title)
            request(title);
    });

    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    // Taken by reference to the pointer, so that the loop fills the m_summary array itself.
    for (QLabel*& label : m_summary) {
        label = plainLabel(QString(), QString(), content);
        label->setObjectName(QStringLiteral("insightsFigure"));
        figures->addWidget(label);
    }
    figures->addStretch(1);
    column->addLayout(figures);

    column->addWidget(plainLabel(QStringLiteral("Progress"), QStringLiteral("section"), content));
    m_progress = chartView(QStringLiteral("insightsProgress"), QStringLiteral("Score per attempt"), content);
    m_progress->setMinimumHeight(280);
    column->addWidget(m_progress);
    m_progressNote = plainLabel(QString(), QStringLiteral("helper"), content);
    m_progressNote->setObjectName(QStringLiteral("insightsProgressNote"));
    m_progressNote->setWordWrap(true);
    column->addWidget(m_progressNote);

    column->addWidget(plainLabel(QStringLiteral("Topics"), QStringLiteral("section"), content));
    auto* topics = new QHBoxLayout;
    topics->setSpacing(12);
    m_topics = chartView(QStringLiteral("insightsTopics"), QStringLiteral("Accuracy per topic"), content);
    m_topics->setMinimumHeight(240);
    // The arrow keys walk the bars, which list their questions as they go.
    m_topics->setFocusPolicy(Qt::StrongFocus);
    m_topics->setProperty("focusRing", true);
    m_topics->setProperty("focusRadius", 12);
    // The filter sees a key before the chart view does, so eventFilter() can turn the arrows into
    // topic moves ahead of the view's own scrolling.
    m_topics->installEventFilter(this);
    topics->addWidget(m_topics, 3);
    auto* topicColumn = new QVBoxLayout;
    m_topicHeading
        = plainLabel(QStringLiteral("Click a bar to list its questions."), QStringLiteral("helper"), content);
    m_topicHeading->setObjectName(QStringLiteral("insightsTopicHeading"));
    m_topicHeading->setWordWrap(true);
    topicColumn->addWidget(m_topicHeading);
    m_topicQuestions = new QListWidget(content);
    m_topicQuestions->setObjectName(QStringLiteral("insightsTopicQuestions"));
    m_topicQuestions->setAccessibleName(QStringLiteral("Questions of the topic"));
    m_topicQuestions->setWordWrap(true);
    m_topicQuestions->setSelectionMode(QAbstractItemView::NoSelection);
    topicColumn->addWidget(m_topicQuestions, 1);
    topics->addLayout(topicColumn, 2);
    column->addLayout(topics);

    auto* missedHeader = new QHBoxLayout;
    missedHeader->addWidget(plainLabel(QStringLiteral("Most missed"), QStringLiteral("section"), content));
    missedHeader->addStretch(1);
    m_practise = new QPushButton(QStringLiteral("Practise these"), content);
    m_practise->setObjectName(QStringLiteral("insightsPractise"));
    m_practise->setProperty("variant", QStringLiteral("outlined"));
    m_practise->setCursor(Qt::PointingHandCursor);
    m_practise->setFocusPolicy(Qt::StrongFocus);
    missedHeader->addWidget(m_practise);
    column->addLayout(missedHeader);
    m_practiseNote = plainLabel(QString(), QStringLiteral("helper"), content);
    m_practiseNote->setObjectName(QStringLiteral("insightsPractiseNote"));
    m_practiseNote->setWordWrap(true);
    column->addWidget(m_practiseNote);
    // Queued: a retake replaces this page, button and all.
    connect(
        m_practise, &QPushButton::clicked, this,
        [this] {
            // Nothing is done when no practise callback was given.
            if (!m_exam.practise)
                return;
            // The missed questions are read back from their last result lines in the order of the
            // table. They are taken from m_insights at the time of the call, so they belong to the
            // exam on show.
            QList<ResultDetail> details;
            for (const stats::MissedQuestion& question : m_insights.missed)
                details << parseResultDetail(question.lastLine);
            m_exam.practise(details);
        },
        Qt::QueuedConnection);

    m_missed = new QTableWidget(0, 3, content);
    m_missed->setObjectName(QStringLiteral("insightsMissed"));
    m_missed->setAccessibleName(QStringLiteral("Most missed questions"));
    m_missed->setHorizontalHeaderLabels(
        { QStringLiteral("Question"), QStringLiteral("Missed"), QStringLiteral("Last answer") });
    m_missed->verticalHeader()->hide();
    m_missed->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_missed->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_missed->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_missed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_missed->setSelectionMode(QAbstractItemView::NoSelection);
    m_missed->setShowGrid(false);
    m_missed->setWordWrap(true);
    m_missed->setMinimumHeight(220);
    column->addWidget(m_missed);
    column->addStretch(1);

    // The layout is already in place, as QScrollArea expects before setWidget(). The call also
    // makes the scroll area the owner of the content.
    scroll->setWidget(content);
    return scroll;
}

// At most one run is under way for this page. If exams B and C are picked while A is worked out, B
// is simply overwritten in m_pendingTitle; when A ends, its figures are dropped and C alone is
// worked out.
void InsightsView::request(const QString& title)
{
    m_pendingTitle = title;
    if (m_watcher.isRunning())
        return; // picked up when the running one ends
    m_ready = false;
    // The worker gets its own list, which shares its data until one side changes it, and touches
    // no member of the page. The index travels as a shared pointer, so it stays alive for as long
    // as the run needs it.
    const QList<ResultRecord> records = m_records;
    // The list of exams is wanted once, from the first run; later runs leave figures.exams empty.
    const bool listExams = !m_examsListed;
    m_watcher.setFuture(QtConcurrent::run([records, title, listExams, index = m_index] {
        Figures figures;
        if (listExams)
            figures.exams = stats::examsByAttempts(records);
        // The title actually used goes back with the figures, because for a null request the page
        // does not know it yet.
        figures.title = title.isNull() && !figures.exams.isEmpty() ? figures.exams.first().title : title;
        figures.insights = index->examInsights(records, figures.title);
        return figures;
    }));
}

void InsightsView::apply(const Figures& figures)
{
    // The box is filled a single time. Later runs bring an empty list and must not touch its
    // entries.
    if (!m_examsListed) {
        m_examsListed = true;
        // Adding the first item to an empty box changes its current index; blocked, that goes
        // unannounced.
        const QSignalBlocker quiet(m_examBox);
        for (const stats::ExamCount& exam : figures.exams) {
            const QString attempts = exam.attempts == 1
                ? QStringLiteral("1 attempt")
                : QString::number(exam.attempts) + QStringLiteral(" attempts");
            m_examBox->addItem(exam.title + QStringLiteral(" (") + attempts + u')', exam.title);
        }
    }
    // Replaces the null title of the first run with the real one, so the finished handler compares
    // actual titles from now on.
    m_pendingTitle = figures.title;
    m_title = figures.title;
    // Must be set before the fill methods, which read everything from m_insights.
    m_insights = figures.insights;
    {
        const QSignalBlocker quiet(m_examBox);
        // Shows the exam the figures belong to. findData() gives -1 for a title that is not in the
        // box, which leaves nothing selected.
        m_examBox->setCurrentIndex(m_examBox->findData(m_title));
    }
    fillSummary();
    fillProgress();
    fillTopics();
    fillMissed();
    // Turned over after the four sections are filled, so no half-filled page appears; ready()
    // follows once the flag is set too.
    m_pages->setCurrentIndex(ContentPage);
    m_ready = true;
    emit ready();
}

// The average duration is optional: without a value the label says so in place of a time.
void InsightsView::fillSummary()
{
    const stats::ExamInsights& in = m_insights;
    m_summary[Attempts]->setText(QStringLiteral("Attempts: ") + QString::number(in.attempts.size()));
    m_summary[PassRate]->setText(QStringLiteral("Pass rate: ") + percentText(in.passRate));
    m_summary[Best]->setText(QStringLiteral("Best: ") + QString::number(in.best) + u'%');
    m_summary[Latest]->setText(QStringLiteral("Latest: ") + QString::number(in.latest) + u'%');
    m_summary[Duration]->setText(QStringLiteral("Average duration: ")
        + (in.averageSeconds ? durationText(*in.averageSeconds) : QStringLiteral("not recorded")));
}

QChart* InsightsView::progressChart() const
{
    return m_progress->chart();
}

QChart* InsightsView::topicsChart() const
{
    return m_topics->chart();
}

QString InsightsView::attemptToolTip(qsizetype attempt) const
{
    // The index counts from 0 over the full list of attempts, not just those drawn. Outside that
    // range the text is empty, and QToolTip shows nothing for it.
    if (attempt < 0 || attempt >= m_insights.attempts.size())
        return QString();
    const stats::Attempt& a = m_insights.attempts.at(attempt);
    // A tooltip is read as rich text when it looks like it; escaped and
    // marked as rich, a name is always shown as typed.
    QStringList lines { a.timestamp.toHtmlEscaped(),
        QStringLiteral("Score: ") + QString::number(a.percent) + u'%'
            + (a.passed ? QStringLiteral(" (passed)") : QStringLiteral(" (failed)")),
        QStringLiteral("Candidate: ")
            + (a.candidate.isEmpty() ? QStringLiteral("not recorded") : a.candidate.toHtmlEscaped()) };
    return QStringLiteral("<qt>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</qt>");
}

void InsightsView::fillProgress()
{
    const ColorScheme& s = ThemeController::instance().scheme();
    QChart* chart = m_progress->chart();
    chart->removeAllSeries();
    // axes() returns a list of its own, so axes can be taken off during the loop. removeAxis()
    // hands ownership back to the caller, hence the delete; without this pair the old axes would
    // pile up with each refill.
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis), delete axis;

    const qsizetype count = m_insights.attempts.size();
    // Only the last shownAttempts attempts are drawn, but they keep their numbers: with 120
    // attempts and first at 20, the points run from x 21 to x 120.
    const qsizetype first = std::max<qsizetype>(0, count - shownAttempts);
    QList<QPointF> all;
    QList<QPointF> passed;
    QList<QPointF> failed;
    for (qsizetype i = first; i < count; ++i) {
        const stats::Attempt& a = m_insights.attempts.at(i);
        // x counts attempts from 1. The hover handler below takes that 1 off again to get back to
        // the list index.
        const QPointF point(double(i + 1), double(a.percent));
        all << point;
        (a.passed ? passed : failed) << point;
    }

    // The line gets all points in order and so runs unbroken; the two scatter series split the
    // same points by outcome, to give each its own shape and colour.
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Score"));
    line->replace(all);
    auto* passedSeries = new QScatterSeries;
    passedSeries->setObjectName(QStringLiteral("insightsPassed"));
    passedSeries->setName(QStringLiteral("Passed"));
    passedSeries->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    passedSeries->replace(passed);
    auto* failedSeries = new QScatterSeries;
    failedSeries->setObjectName(QStringLiteral("insightsFailed"));
    failedSeries->setName(QStringLiteral("Failed"));
    failedSeries->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    failedSeries->replace(failed);
    chart->addSeries(line);

    // A negative pass mark means there is none. The mark belongs to the loaded exam and is left
    // out when another exam's attempts are on show.
    const bool markPass = m_exam.passMark >= 0 && m_exam.title == m_title;
    QLineSeries* passLine = nullptr;
    if (markPass) {
        passLine = new QLineSeries;
        passLine->setObjectName(QStringLiteral("insightsPassMark"));
        passLine->setName(QStringLiteral("Pass mark ") + QString::number(m_exam.passMark) + u'%');
        passLine->append(double(first + 1), double(m_exam.passMark));
        // The mark needs two different x values to be a line. With a single attempt it runs from 1
        // to 2 instead of shrinking to a point.
        passLine->append(double(std::max<qsizetype>(count, first + 2)), double(m_exam.passMark));
        chart->addSeries(passLine);
    }
    // Added after the lines, so that the points are drawn on top of them.
    chart->addSeries(passedSeries);
    chart->addSeries(failedSeries);

    // After addSeries, which hands out the default theme's colours.
    line->setPen(QPen(rgb(s.primary, 110), 2));
    line->setPointsVisible(false);
    if (passLine)
        passLine->setPen(QPen(rgb(s.tertiary), 2, Qt::DashLine));
    passedSeries->setColor(rgb(s.primary));
    passedSeries->setBorderColor(rgb(s.surfaceContainerLowest));
    passedSeries->setMarkerSize(11);
    failedSeries->setColor(rgb(s.error));
    failedSeries->setBorderColor(rgb(s.surfaceContainerLowest));
    failedSeries->setMarkerSize(10);

    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("Attempt"));
    x->setLabelFormat(QStringLiteral("%d"));
    // Half an attempt of room at each end, or more when many are drawn, so
    // the first and last points are drawn whole.
    const double room = std::max(0.5, double(count - first) * 0.012);
    // One attempt gives 0.5 to 2.5. With 100 drawn from the first on, the room is 1.2 and the
    // range -0.2 to 101.2; the share of 0.012 takes over from the fixed half at 42 drawn attempts.
    x->setRange(double(first + 1) - room, double(std::max<qsizetype>(count, first + 2)) + room);
    // Dynamic ticks are counted from the anchor instead of the range's ends, so labels fall on
    // whole attempts although the range starts at a fraction.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    const double span = double(count - first);
    // Up to 10 attempts get a tick each. Beyond that the step is a multiple of 5 that grows with
    // the span: 11 to 50 give 5, 51 gives 10 and 120 gives 15.
    x->setTickInterval(span <= 10 ? 1.0 : std::ceil(span / 50.0) * 5.0);
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("Score %"));
    // Room above 100 and below 0, so a point there is drawn whole.
    y->setRange(-6, 106);
    // Anchored at 0 with a step of 20, the labels read 0, 20 and so on to 100, in spite of the
    // wider range.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(20);
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Adding an axis to the chart does not tie a series to it. Each series is attached to both
    // axes, so that lines and points share one scale.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    styleAxis(x);
    styleAxis(y);
    // The line is drawn under the points and has no entry of its own.
    chart->legend()->markers(line).value(0)->setVisible(false);

    // The series are new on each refill and the old ones are gone with their connections, so
    // handlers do not add up.
    for (QScatterSeries* series : { passedSeries, failedSeries }) {
        connect(series, &QScatterSeries::hovered, this, [this](const QPointF& point, bool state) {
            if (state)
                QToolTip::showText(
                    QCursor::pos(), attemptToolTip(qsizetype(qRound(point.x())) - 1), m_progress);
            else
                QToolTip::hideText();
        });
    }

    QStringList notes;
    // first is above 0 just when older attempts were left out of the drawing.
    if (first > 0)
        notes << QStringLiteral("Showing the latest ") + QString::number(count - first)
                + QStringLiteral(" of ") + QString::number(count) + QStringLiteral(" attempts.");
    if (!markPass)
        notes << QStringLiteral("Load this exam to see its pass mark here.");
    m_progressNote->setText(notes.join(u' '));
    m_progressNote->setVisible(!notes.isEmpty());
}

void InsightsView::fillTopics()
{
    const ColorScheme& s = ThemeController::instance().scheme();
    QChart* chart = m_topics->chart();
    // This deletes the old series with its bar set, and so the click connection that goes with
    // them. The axes are then removed and freed as in fillProgress().
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis), delete axis;

    // The first category is drawn at the bottom: the weakest goes last so it
    // stands on top.
    auto* set = new QBarSet(QStringLiteral("Accuracy"));
    QStringList categories;
    // Walks the tags backwards, so bar and tag indices mirror each other: with 5 tags, tag 0 is
    // bar 4 at the top and tag 4 is bar 0 at the bottom.
    for (qsizetype i = m_insights.tags.size() - 1; i >= 0; --i) {
        const stats::TagAccuracy& tag = m_insights.tags.at(i);
        *set << tag.accuracy();
        // The category also carries the number of answers behind the accuracy.
        categories << chartText(tag.tag) + QStringLiteral(" (") + QString::number(tag.answered) + u')';
    }
    auto* series = new QHorizontalBarSeries;
    series->setObjectName(QStringLiteral("insightsTopicBars"));
    series->append(set);
    series->setBarWidth(0.6);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value%"));
    // The precision counts significant digits, not decimals: 66.666 is shown as 66.7 and 100 as
    // 100.
    series->setLabelsPrecision(3);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);
    // As in fillProgress(), the colours follow addSeries(), which would otherwise put the theme's
    // in their place.
    set->setColor(rgb(s.primary));
    set->setBorderColor(rgb(s.primary));
    set->setLabelColor(rgb(s.onPrimary));
    set->setLabelFont(chartFont(11, QFont::Medium));
    set->setSelectedColor(rgb(s.tertiary));
    chart->legend()->hide();

    auto* y = new QBarCategoryAxis;
    y->append(categories);
    auto* x = new QValueAxis;
    x->setRange(0, 100);
    // Six ticks over 0 to 100 put a label at every 20.
    x->setTickCount(6);
    x->setLabelFormat(QStringLiteral("%d%"));
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
    styleAxis(x);
    styleAxis(y);
    y->setGridLineVisible(false);
    // Each bar gets 36 pixels, with 80 more for the rest of the chart: 4 topics need 224 and stay
    // at the minimum of 240, 10 topics need 440.
    m_topics->setMinimumHeight(std::max<int>(240, 36 * int(categories.size()) + 80));

    const qsizetype tags = m_insights.tags.size();
    // Turns a bar index back into a tag index: of 5 tags, a click on bar 4 opens tag 0. The count
    // is captured by value and matches this bar set, which is replaced on the next refill.
    connect(set, &QBarSet::clicked, this, [this, tags](int index) { showTopic(int(tags - 1 - index)); });
    // The old index would point into another exam's tags; -1 stands for no topic chosen.
    m_topic = -1;
    m_topicQuestions->clear();
    m_topicHeading->setText(tags == 0
            ? QStringLiteral("No answers of this exam to sort by topic yet.")
            : QStringLiteral("Click a bar, or use the arrow keys on the chart, to list its questions."));
}

void InsightsView::showTopic(int index)
{
    // An index outside the current tags is ignored, and the list and the highlighted bar stay as
    // they are.
    if (index < 0 || index >= m_insights.tags.size())
        return;
    m_topic = index;
    // The cast holds because fillTopics() is what fills this chart, with a horizontal bar series.
    // Before the first fill value(0) gives null, which the next check catches.
    const auto* bars = static_cast<QHorizontalBarSeries*>(m_topics->chart()->series().value(0));
    if (QBarSet* set = bars ? bars->barSets().value(0) : nullptr) {
        // Selecting a bar does not release the others, so all are cleared first to keep a single
        // one highlighted.
        set->deselectAllBars();
        // Mirrored again, from tag index to bar index.
        set->selectBar(int(m_insights.tags.size() - 1 - index));
    }
    const stats::TagAccuracy& tag = m_insights.tags.at(index);
    m_topicHeading->setText(QStringLiteral("Questions under ") + tag.tag + QStringLiteral(": ")
        + QString::number(tag.correct) + QStringLiteral(" of ") + QString::number(tag.answered)
        + QStringLiteral(" answers right"));
    m_topicQuestions->clear();
    for (const QString& question : tag.questions)
        m_topicQuestions->addItem(question.isEmpty() ? QStringLiteral("(no question text)") : question);
}

bool InsightsView::eventFilter(QObject* watched, QEvent* event)
{
    // With no tags there is nothing to walk, and the keys keep their usual effect.
    if (watched != m_topics || event->type() != QEvent::KeyPress || m_insights.tags.isEmpty())
        return QWidget::eventFilter(watched, event);
    const int last = int(m_insights.tags.size()) - 1;
    int next = m_topic;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
        // Tag 0 is the top bar, so Up lowers the index. The first arrow press, up or down, picks
        // the top bar; after that the ends hold and do not wrap round.
        next = m_topic < 0 ? 0 : std::max(0, m_topic - 1);
        break;
    case Qt::Key_Down:
        next = m_topic < 0 ? 0 : std::min(last, m_topic + 1);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Lists the chosen topic again, or the top one when none is chosen yet.
        next = std::max(0, m_topic);
        break;
    default:
        // Other keys, Tab among them, go on to the view, so focus can still leave the chart.
        return QWidget::eventFilter(watched, event);
    }
    showTopic(next);
    // Marks the key as handled, so the chart view does not scroll on it as well.
    return true;
}

void InsightsView::fillMissed()
{
    const QList<stats::MissedQuestion>& missed = m_insights.missed;
    // Rows beyond the new count are dropped with their items. In the rows that stay, setItem()
    // replaces the old item and the table deletes it.
    m_missed->setRowCount(int(missed.size()));
    for (int row = 0; row < missed.size(); ++row) {
        const stats::MissedQuestion& q = missed.at(row);
        m_missed->setItem(row, 0, new QTableWidgetItem(q.question));
        auto* count = new QTableWidgetItem(
            QString::number(q.missed) + QStringLiteral(" / ") + QString::number(q.asked));
        count->setTextAlignment(Qt::AlignCenter);
        m_missed->setItem(row, 1, count);
        m_missed->setItem(row, 2, new QTableWidgetItem(q.lastAnswer));
    }
    // Comes after the loop, since the heights depend on the wrapped texts of all cells.
    m_missed->resizeRowsToContents();

    // Practising needs both the callback and the exam on show being the loaded one; another exam's
    // questions can be read here but not practised.
    const bool loaded = m_exam.practise && m_exam.title == m_title;
    m_practise->setEnabled(loaded && !missed.isEmpty());
    // An empty list is checked first, so an exam with nothing missed does not ask to be loaded.
    if (missed.isEmpty())
        m_practiseNote->setText(QStringLiteral("Nothing missed yet: every answer to this exam was right."));
    else if (!loaded)
        m_practiseNote->setText(QStringLiteral("Load this exam to practise these questions."));
    else
        m_practiseNote->clear();
    // Hidden when empty, so that the note takes no room between the button and the table.
    m_practiseNote->setVisible(!m_practiseNote->text().isEmpty());
}

} // namespace quizmoor
