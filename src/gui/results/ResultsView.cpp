/*
 * Builds the results page: a header with its buttons, an optional source bar, and a stack that
 * holds the list and, once asked for, the insights. The list is painted by a delegate, and only
 * open rows own widgets, kept in m_openRows by row number; opening or closing a row changes
 * openHeight() and needs a new layout. Mouse and key input for rows arrives through eventFilter(),
 * which also walks the buttons of an open row. setActions() and setSources() complete the page
 * after construction. With all machines as the source, signals of the shared results drive the
 * model and the status text.
 */
#include "gui/results/ResultsView.h"

#include "core/theme/CssColor.h"
#include "gui/results/ResultCards.h"
#include "gui/results/ResultListModel.h"
#include "gui/results/ResultRowDelegate.h"
#include "gui/results/SharedResults.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/AppCard.h"
#include "gui/widgets/Icons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace quizmoor {

namespace {

// Matches a scroll area's wheel step, so the page scrolls as the other pages do.
constexpr int scrollStep = 20;

QString pageStyleSheet()
{
    // The colours are read when the sheet is built, so a page keeps the scheme it was made with.
    const ColorScheme& s = ThemeController::instance().scheme();
    QString sheet;
    sheet += QStringLiteral("QFrame#resultDivider { background: %1; border: none; }\n")
                 .arg(css::color(s.outlineVariant));
    sheet += QStringLiteral(
        "QListView#resultsList { background: transparent; border: none; outline: none; }\n");
    // The application's outlined buttons have no disabled look of their own.
    sheet += QStringLiteral("QWidget#resultActions QPushButton:disabled { background: transparent; color: %1;"
                            " border-color: %2; }\n")
                 .arg(css::rgba(s.onSurface, 97), css::rgba(s.onSurface, 30));
    // A segmented button: two outlined halves, the chosen one filled.
    sheet += QStringLiteral("QWidget[segmented=\"true\"] QPushButton { background: transparent; color: %1;"
                            " border: 1px solid %2; min-height: 30px; padding: 0 16px; font-weight: 500; }\n"
                            "QWidget[segmented=\"true\"] QPushButton:hover { background: %3; }\n"
                            "QWidget[segmented=\"true\"] QPushButton:checked { background: %4; color: %5; }\n"
                            "QWidget[segmented=\"true\"] QPushButton:focus { border: 2px solid %6; }\n"
                            "QWidget[segmented=\"true\"] QPushButton:disabled { color: %7; }\n")
                 .arg(css::color(s.onSurface), css::color(s.outline), css::rgba(s.onSurface, 20),
                     css::color(s.secondaryContainer), css::color(s.onSecondaryContainer),
                     css::color(s.primary), css::rgba(s.onSurface, 97));
    // The right half drops its left border so that the shared edge is not drawn twice. This id
    // rule outranks the general focus rule, so the focused right half needs its own rule to get
    // that edge back.
    sheet += QStringLiteral(
        "QPushButton#resultsListTab, QPushButton#sourceLocalTab { border-top-left-radius: 16px;"
        " border-bottom-left-radius: 16px; }\n"
        "QPushButton#resultsInsightsTab, QPushButton#sourceAllTab { border-top-right-radius: 16px;"
        " border-bottom-right-radius: 16px; border-left: none; }\n"
        "QPushButton#resultsInsightsTab:focus, QPushButton#sourceAllTab:focus"
        " { border-left: 2px solid %1; }\n")
                 .arg(css::color(s.primary));
    sheet += resultCardsStyleSheet();
    return sheet;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("resultDivider"));
    line->setFixedHeight(1);
    return line;
}

bool isToggleKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// For a page with default status and no way to save again.
ResultsView::ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent)
    : ResultsView(results, ResultsStatus(), std::move(onClear), {}, parent)
{ }

ResultsView::ResultsView(const QList<ResultRecord>& results, const ResultsStatus& status,
    std::function<void()> onClear, std::function<void()> onSaveAgain, QWidget* parent)
    : QWidget(parent)
    , m_onClear(std::move(onClear))
    , m_onSaveAgain(std::move(onSaveAgain))
    , m_records(results)
{
    setObjectName(QStringLiteral("resultsView"));
    setStyleSheet(pageStyleSheet());

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    m_bodyLayout = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // buildHeader() reads m_records, which the initialiser list has already set. The header
    // becomes item 0 and the divider item 1 of this layout, and setSources() relies on those
    // places.
    layout->addWidget(buildHeader(status));
    layout->addWidget(divider(body));
    m_views = new QStackedWidget(body);
    auto* listPage = new QWidget(m_views);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // The list exists either way, so the page keeps one shape.
    QListView* list = buildList(results, status, listPage);
    listLayout->addWidget(list, 1);
    // The list is hidden, not left out, so the rest of the page can use m_list and m_model while
    // loading. showSharedState() swaps the two when shared results arrive.
    if (status.loading) {
        list->hide();
        m_loading = buildLoading(listPage);
        listLayout->addWidget(m_loading, 1);
    }
    // The list is page 0 of the stack; showInsights() counts on that and adds the insights as page
    // 1.
    m_views->addWidget(listPage);
    layout->addWidget(m_views, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 8, 24, 24); // as every other page
    outer->addWidget(new AppCard(body, 24, this));
}

QWidget* ResultsView::buildLoading(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("resultsLoading"));
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    column->addStretch(1);
    auto* bar = new QProgressBar(box);
    bar->setObjectName(QStringLiteral("resultsLoadingBar"));
    // An empty range makes the bar show activity without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(160, 4);
    bar->setAccessibleName(QStringLiteral("Loading results"));
    column->addWidget(bar, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("Loading results…"), box);
    text->setProperty("role", QStringLiteral("helper"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    // The stretches of 1 and 2 put the content above the middle: of 300 spare pixels, 100 go above
    // and 200 below.
    column->addStretch(2);
    return box;
}

QWidget* ResultsView::buildHeader(const ResultsStatus& status)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Saved Results"), header);
    title->setObjectName(QStringLiteral("resultsHeading"));
    title->setProperty("role", QStringLiteral("heading"));
    row->addWidget(title);
    row->addSpacing(16);
    row->addWidget(buildSwitch(status.loading));
    row->addStretch(1);

    // While a write is under way the rows say so themselves, and a second request would add
    // nothing. The button appears only when records are left over and no write is pending.
    if (status.unsavedCount > 0 && !status.saving) {
        auto* saveAgain = new QPushButton(QStringLiteral("Save again"), header);
        saveAgain->setObjectName(QStringLiteral("saveResultsAgainButton"));
        saveAgain->setProperty("variant", QStringLiteral("text"));
        connect(saveAgain, &QPushButton::clicked, this, [this] {
            if (m_onSaveAgain)
                m_onSaveAgain();
        });
        row->addWidget(saveAgain);
    }

    // Everything listed, the unsaved results too; hidden until offered.
    const auto exportButton = [&](const QString& name, const QString& text, CsvExport kind) {
        auto* button = new QPushButton(text, header);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("text"));
        button->setEnabled(!status.loading && !m_records.isEmpty());
        // Hidden until setActions() brings an exportCsv function. Whether the button is enabled is
        // decided here, from the records present when the page is built.
        button->hide();
        // The kind is captured by value because the click comes long after buildHeader() has
        // returned.
        connect(button, &QPushButton::clicked, this, [this, kind] {
            if (m_actions.exportCsv)
                m_actions.exportCsv(kind);
        });
        row->addWidget(button);
        m_exportButtons << button;
    };
    exportButton(QStringLiteral("exportCsvButton"), QStringLiteral("Export CSV…"), CsvExport::Attempts);
    exportButton(
        QStringLiteral("exportAnswersCsvButton"), QStringLiteral("Export answers CSV…"), CsvExport::Answers);

    auto* clear = new QPushButton(QStringLiteral("Clear"), header);
    clear->setObjectName(QStringLiteral("clearResultsButton"));
    clear->setProperty("variant", QStringLiteral("text"));
    icons::setLeadingIcon(
        clear, IconName::Delete, QColor::fromRgb(ThemeController::instance().scheme().primary));
    // Nothing is shown to clear until the stored list has arrived.
    clear->setEnabled(!status.loading);
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    row->addWidget(clear);
    return header;
}

QWidget* ResultsView::buildSwitch(bool loading)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("resultsSwitch"));
    box->setProperty("segmented", true);
    box->setAccessibleName(QStringLiteral("Results view"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A button group is exclusive by default, so exactly one half stays checked and clicking the
    // checked half does not clear it.
    auto* group = new QButtonGroup(box);
    const auto add = [&](const QString& name, const QString& text) {
        auto* button = new QPushButton(text, box);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        row->addWidget(button);
        return button;
    };
    m_listTab = add(QStringLiteral("resultsListTab"), QStringLiteral("List"));
    m_insightsTab = add(QStringLiteral("resultsInsightsTab"), QStringLiteral("Insights"));
    // Checked before the handlers are connected: the stack does not exist yet while the header is
    // being built, and toggled() would lead showInsights() into it.
    m_listTab->setChecked(true);
    // The figures need the stored list.
    m_insightsTab->setEnabled(!loading);
    connect(m_listTab, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            showInsights(false);
    });
    connect(m_insightsTab, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            showInsights(true);
    });
    return box;
}

void ResultsView::setInsightsExam(InsightsExam exam)
{
    // Used when the insights page is built, so it has to be set before the first
    // showInsights(true); a page already built does not pick it up.
    m_insightsExam = std::move(exam);
}

void ResultsView::setInsightsIndex(std::shared_ptr<stats::ResultIndex> index)
{
    // Like the exam, read only when an insights page is created.
    m_insightsIndex = std::move(index);
}

void ResultsView::showInsights(bool shown)
{
    // A disabled tab means the list has not arrived, so calls from code are refused just as clicks
    // are. Going back to the list is possible at any time.
    if (shown && !m_insightsTab->isEnabled())
        return;
    // Built on first use and then kept, so switching back and forth does not compute it again.
    // sharedReplaced() drops it when the records change.
    if (shown && !m_insights) {
        m_insights = new InsightsView(m_records, m_insightsExam, m_insightsIndex, m_views);
        m_views->addWidget(m_insights);
    }
    // Without the blockers setChecked() would raise toggled() and call this method again.
    const QSignalBlocker quietList(m_listTab);
    const QSignalBlocker quietInsights(m_insightsTab);
    m_listTab->setChecked(!shown);
    m_insightsTab->setChecked(shown);
    // Compared before the switch, so insightsShown() is sent only for a real change and not when
    // the current view is asked for again.
    const bool changed = m_views->currentIndex() != (shown ? 1 : 0);
    m_views->setCurrentIndex(shown ? 1 : 0);
    if (changed)
        emit insightsShown(shown);
}

QListView* ResultsView::buildList(
    const QList<ResultRecord>& results, const ResultsStatus& status, QWidget* parent)
{
    // The model reads the caller's list live, so that list must outlive this page.
    m_model = new ResultListModel(results, status.unsavedCount, status.saving, this);
    // The delegate asks for heights through this page, which is how an open row gets room for its
    // cards.
    m_delegate = new ResultRowDelegate([this](int row) { return openHeight(row); }, this);
    m_list = new QListView(parent);
    m_list->setObjectName(QStringLiteral("resultsList"));
    m_list->setAccessibleName(QStringLiteral("Saved results"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalScrollBar()->setSingleStep(scrollStep);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are not selected, but the current index still moves, and the keyboard handling works
    // with that.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->viewport()->setAutoFillBackground(false);
    // Tab reaches the rows and moves between them; a click leaves no focus
    // highlight behind.
    m_list->setFocusPolicy(Qt::TabFocus);
    m_list->setTabKeyNavigation(true);
    // The list follows the keys only: a clicked row does not jump into view.
    m_list->setAutoScroll(false);
    // Connected after setModel(), which creates the selection model. With automatic scrolling off,
    // this is what keeps the row reached by keys in view.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            if (m_list->hasFocus() && current.isValid())
                m_list->scrollTo(current);
        });
    // Move events then arrive with no button held, which the hand cursor over headers needs.
    m_list->viewport()->setMouseTracking(true);
    // Mouse events go to the viewport and key events to the list itself, so both are watched.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    return m_list;
}

int ResultsView::openHeight(int row) const
{
    // A closed row has no entry and value() gives null, so the viewport is not touched for it.
    const QWidget* content = m_openRows.value(row);
    if (!content)
        return 0;
    // Wrapped text makes the cards' height depend on the width, so the height is asked for at the
    // width they will get. A content without such a rule gives its size hint.
    const int width = m_list->viewport()->width();
    return content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
}

std::optional<int> ResultsView::headerRowAt(const QPoint& pos) const
{
    const QModelIndex index = m_list->indexAt(pos);
    // indexAt() also answers for the cards' part of an open row. The header test keeps a click or
    // a hand cursor there from counting as one on the row.
    if (!index.isValid() || !ResultRowDelegate::headerRect(m_list->visualRect(index)).contains(pos))
        return std::nullopt;
    return index.row();
}

void ResultsView::toggleRow(int row)
{
    const QModelIndex index = m_model->index(row);
    if (m_openRows.contains(row)) {
        // Taken out before the layout below, so openHeight() already gives 0 and the row shrinks.
        // The guarded pointer becomes null if the view deletes the widget first.
        const QPointer<QWidget> content = m_openRows.take(row);
        m_list->setIndexWidget(index, nullptr);
        if (content) {
            content->hide();
            // Deleted later, because the call may come from an event that is still being handled.
            content->deleteLater();
        }
    } else {
        QWidget* content = buildRowContent(row);
        // Entered before the widget is placed, so that openHeight() already knows the height when
        // the view asks for it.
        m_openRows.insert(row, content);
        m_list->setIndexWidget(index, content);
    }
    // Now, not on the next turn: rows below move at once and the cards are
    // placed before they are first drawn.
    m_list->doItemsLayout();
}

QWidget* ResultsView::buildRowContent(int row)
{
    const QString details = m_model->index(row).data(ResultListModel::DetailsRole).toString();
    // Without any of these three actions a row shows its cards alone; exportCsv does not count, as
    // it belongs to the header.
    if (!m_actions.review && !m_actions.retake && !m_actions.savePdf)
        return resultRowContent(details);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("resultRowBox"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(content);
    bar->setObjectName(QStringLiteral("resultActions"));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->setSpacing(8);

    const QList<ResultDetail> parsed = parseResultDetails(details);
    // A copy, which the button handlers below capture by value: they run later, when the list or
    // its rows may have changed.
    const ResultRecord record = m_records.at(row);
    const auto add = [&](const QString& name, const QString& text, bool enabled, std::function<void()> run) {
        auto* button = new QPushButton(text, bar);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setEnabled(enabled);
        // Lets eventFilter() pass the keys pressed on this button to handleActionKey().
        button->installEventFilter(this);
        // Queued: the action may replace this page, button and all.
        connect(button, &QPushButton::clicked, this, std::move(run), Qt::QueuedConnection);
        buttons->addWidget(button);
    };
    // A disabled button sends no clicks, so the handlers below call their action without testing
    // it; each button is enabled only if its action is set and there is something to work on.
    const bool hasEntries = !parsed.isEmpty();
    add(QStringLiteral("resultReview"), QStringLiteral("Review"), hasEntries && m_actions.review,
        [this, record] { m_actions.review(record); });
    // A result with only right answers and no flags keeps Review enabled while both Retake buttons
    // are disabled.
    const bool anyWrong = !reviewPositions(parsed, ReviewFilter::Wrong).isEmpty();
    const bool anyFlagged = !reviewPositions(parsed, ReviewFilter::Flagged).isEmpty();
    add(QStringLiteral("resultRetakeWrong"), QStringLiteral("Retake wrong"), anyWrong && m_actions.retake,
        [this, record] { m_actions.retake(record, ReviewFilter::Wrong); });
    add(QStringLiteral("resultRetakeFlagged"), QStringLiteral("Retake flagged"),
        anyFlagged && m_actions.retake, [this, record] { m_actions.retake(record, ReviewFilter::Flagged); });
    // This button is left out, not disabled, when the action is missing, and it does not depend on
    // there being readable details.
    if (m_actions.savePdf) {
        add(QStringLiteral("resultSavePdf"), QStringLiteral("Save as PDF…"), true,
            [this, record] { m_actions.savePdf(record); });
    }
    buttons->addStretch(1);
    column->addWidget(bar);
    column->addWidget(resultRowContent(details, content));
    return content;
}

void ResultsView::setActions(ResultActions actions)
{
    // Read when a row is opened, so rows already open keep the buttons they were built with.
    m_actions = std::move(actions);
    for (QPushButton* button : std::as_const(m_exportButtons))
        button->setVisible(bool(m_actions.exportCsv));
    // The one way in from the keys that the rows do not show.
    m_list->setAccessibleDescription(m_actions.savePdf
            ? QStringLiteral(
                "Return opens a result; Right arrow reaches its Review, Retake and Save as PDF buttons.")
            : QStringLiteral("Return opens a result; Right arrow reaches its Review and Retake buttons."));
}

QList<QPushButton*> ResultsView::rowActions(int row) const
{
    const QWidget* content = m_openRows.value(row);
    const QWidget* bar = content ? content->findChild<QWidget*>(QStringLiteral("resultActions")) : nullptr;
    // The buttons were created as direct children of the bar, so they come back in creation order,
    // which is also their order on screen. A closed row, or one without actions, gives an empty
    // list.
    return bar ? bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly) : QList<QPushButton*>();
}

void ResultsView::openRow(int row)
{
    // A row outside the list is ignored, and one already open stays open, since toggleRow() would
    // close it.
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (!m_openRows.contains(row))
        toggleRow(row);
    m_list->setCurrentIndex(m_model->index(row));
}

bool ResultsView::handleActionKey(QPushButton* button, QKeyEvent* key)
{
    // The keys belong to the current row. If there is none the row is -1, no buttons are found,
    // and the key is left to the button.
    const int row = m_list->currentIndex().row();
    QList<QPushButton*> order = rowActions(row);
    // Disabled buttons cannot take the focus, so they are left out before the neighbours are
    // looked up. With Review and Save as PDF enabled, Right goes straight from the first to the
    // second.
    order.removeIf([](QPushButton* b) { return !b->isEnabled(); });
    const qsizetype at = order.indexOf(button);
    if (at < 0)
        return false;
    const auto backToRow = [this] { m_list->setFocus(Qt::OtherFocusReason); };
    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_Tab:
        // Past the last button the focus returns to the list. Right stays on this row, while Tab
        // also moves to the next one if there is one.
        if (at + 1 < order.size()) {
            order.at(at + 1)->setFocus(Qt::TabFocusReason);
        } else {
            backToRow();
            // Tab goes on to the next row as it does from a row.
            if (key->key() == Qt::Key_Tab && row + 1 < m_model->rowCount())
                m_list->setCurrentIndex(m_model->index(row + 1));
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        if (at > 0)
            order.at(at - 1)->setFocus(Qt::BacktabFocusReason);
        else
            backToRow();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Up:
        backToRow();
        return true;
    default:
        return false;
    }
}

bool ResultsView::handleViewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click. Without this case its release
    // would find no pressed row, and two fast clicks would toggle only once.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressedRow = headerRowAt(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const std::optional<int> row = headerRowAt(mouse->position().toPoint());
        // Cleared at every left release, so a press that ended elsewhere cannot join a later
        // release.
        const std::optional<int> pressed = std::exchange(m_pressedRow, std::nullopt);
        // Press and release must hit the same header, so dragging from one row to another does
        // nothing. The first test matters because two empty values would compare as equal.
        if (row && row == pressed)
            toggleRow(*row);
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (headerRowAt(mouse->position().toPoint()))
            m_list->viewport()->setCursor(Qt::PointingHandCursor);
        else
            m_list->viewport()->unsetCursor();
        break;
    }
    case QEvent::Resize: {
        // Open rows' cards wrap to the new width, so their heights change.
        auto* resize = static_cast<QResizeEvent*>(event);
        // Skipped for a change of height alone and when no row is open, because closed rows do not
        // depend on the width.
        if (!m_openRows.isEmpty() && resize->size().width() != resize->oldSize().width())
            m_list->doItemsLayout();
        break;
    }
    default:
        break;
    }
    // Nothing is consumed here; the view still handles every one of these events itself.
    return false;
}

bool ResultsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport())
        return handleViewportEvent(event);
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Consumed here, so the view does not act on the key as well. Without a current row the
        // key goes on its usual way.
        if (isToggleKey(key->key()) && m_list->currentIndex().isValid()) {
            toggleRow(m_list->currentIndex().row());
            return true;
        }
        if (key->key() == Qt::Key_Right && m_list->currentIndex().isValid()) {
            // Moves to the first enabled button. A closed row has none, so Right then falls
            // through to the list.
            for (QPushButton* button : rowActions(m_list->currentIndex().row())) {
                if (button->isEnabled()) {
                    // The row is brought into view first, since the list does not scroll by itself
                    // when the focus leaves it.
                    m_list->scrollTo(m_list->currentIndex());
                    button->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        if (auto* button = qobject_cast<QPushButton*>(watched);
            button && handleActionKey(button, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Meant for one call per page, because each call inserts another bar. The shared results must be
// set when allMachines is true, as the bar reads their filter at once.
void ResultsView::setSources(ResultsSources sources)
{
    m_sources = std::move(sources);
    // The divider stays under the header; the bar goes between them.
    m_bodyLayout->insertWidget(1, buildSourceBar());
    if (m_sources.allMachines) {
        // Clearing works on the local history, so the button goes away while results of all
        // machines are listed.
        if (auto* clear = findChild<QPushButton*>(QStringLiteral("clearResultsButton")))
            clear->hide();
        SharedResults* shared = m_sources.shared;
        connect(shared, &SharedResults::reset, this, &ResultsView::sharedReplaced);
        // The model must hear of new rows before the list grows and again afterwards, so these two
        // signals have to come as a pair around the change.
        connect(
            shared, &SharedResults::aboutToAppend, this, [this](int count) { m_model->beginAppend(count); });
        connect(shared, &SharedResults::appended, this, [this] { m_model->endAppend(); });
        connect(shared, &SharedResults::stateChanged, this, &ResultsView::showSharedState);
        // The next page is read as the end of the list comes into view.
        connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            const QScrollBar* bar = m_list->verticalScrollBar();
            // Asks for more within one viewport height of the end: with a maximum of 1000 and a
            // viewport of 400, from 600 on. Each scroll step in that stretch asks again.
            if (value >= bar->maximum() - m_list->viewport()->height())
                m_sources.shared->loadMore();
        });
        // Shows the state that was reached before the signals were connected.
        showSharedState();
    }
}

QWidget* ResultsView::buildSourceBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("resultsSourceBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto* box = new QWidget(bar);
    box->setObjectName(QStringLiteral("resultsSourceSwitch"));
    box->setProperty("segmented", true);
    box->setAccessibleName(QStringLiteral("Results source"));
    auto* buttons = new QHBoxLayout(box);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto* group = new QButtonGroup(box);
    const auto add = [&](const QString& name, const QString& text, bool allMachines) {
        auto* button = new QPushButton(text, box);
        button->setObjectName(name);
        button->setCheckable(true);
        // Set before the click handler is connected, so the starting choice does not count as one
        // made by the user.
        button->setChecked(allMachines == m_sources.allMachines);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        buttons->addWidget(button);
        // Queued: the choice builds the page anew, this button with it.
        connect(
            button, &QPushButton::clicked, this,
            [this, allMachines] {
                // A click on the source already shown does nothing and does not rebuild the page.
                if (allMachines != m_sources.allMachines && m_sources.choose)
                    m_sources.choose(allMachines);
            },
            Qt::QueuedConnection);
    };
    add(QStringLiteral("sourceLocalTab"), QStringLiteral("This computer"), false);
    add(QStringLiteral("sourceAllTab"), QStringLiteral("All machines"), true);
    row->addWidget(box, 0, Qt::AlignVCenter);
    // The filter fields belong to the shared results and the sending status to this computer's, so
    // only one of the two rows is built and the widgets of the other do not exist.
    row->addWidget(m_sources.allMachines ? buildFilterRow(bar) : buildOutboxRow(bar), 1);
    return bar;
}

QWidget* ResultsView::buildOutboxRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_outboxText = new QLabel(box);
    m_outboxText->setObjectName(QStringLiteral("outboxStatus"));
    // Plain text, so that markup characters in a message are shown as they are.
    m_outboxText->setTextFormat(Qt::PlainText);
    m_outboxText->setProperty("role", QStringLiteral("muted"));
    m_outboxError = new QLabel(box);
    m_outboxError->setObjectName(QStringLiteral("outboxError"));
    m_outboxError->setTextFormat(Qt::PlainText);
    m_outboxError->setWordWrap(true);
    m_outboxError->setProperty("role", QStringLiteral("helper"));
    texts->addWidget(m_outboxText);
    texts->addWidget(m_outboxError);
    row->addLayout(texts, 1);
    m_sendNow = new QPushButton(QStringLiteral("Send now"), box);
    m_sendNow->setObjectName(QStringLiteral("sendNowButton"));
    m_sendNow->setProperty("variant", QStringLiteral("text"));
    m_sendNow->setCursor(Qt::PointingHandCursor);
    connect(m_sendNow, &QPushButton::clicked, this, [this] {
        if (m_sources.sendNow)
            m_sources.sendNow();
    });
    row->addWidget(m_sendNow, 0, Qt::AlignVCenter);
    // Called last, because it fills the labels and the button created above.
    setOutbox(m_sources.waiting, m_sources.lastError);
    return box;
}

// Can be called at any time with new figures. The values are stored even when the page has no
// outbox row, and in that case the method ends there.
void ResultsView::setOutbox(int waiting, const QString& lastError)
{
    m_sources.waiting = waiting;
    m_sources.lastError = lastError;
    if (!m_outboxText)
        return;
    QString text;
    // A negative count matches none of these cases: the text stays empty and its label is hidden,
    // but the send button below remains enabled. Only a count of 0 disables it.
    if (waiting == 1)
        text = QStringLiteral("1 result waiting to be sent");
    else if (waiting > 1)
        text = QString::number(waiting) + QStringLiteral(" results waiting to be sent");
    else if (waiting == 0)
        text = QStringLiteral("Every result has been sent");
    m_outboxText->setText(text);
    m_outboxText->setVisible(!text.isEmpty());
    m_outboxError->setText(lastError.isEmpty() ? QString() : QStringLiteral("Last attempt: ") + lastError);
    m_outboxError->setVisible(!lastError.isEmpty());
    m_sendNow->setEnabled(waiting != 0);
}

QWidget* ResultsView::buildFilterRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const auto field = [&](const QString& name, const QString& placeholder, const QString& value) {
        auto* edit = new QLineEdit(value, box);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        edit->setAccessibleName(placeholder);
        edit->setClearButtonEnabled(true);
        edit->setMinimumWidth(180);
        connect(edit, &QLineEdit::returnPressed, this, &ResultsView::applyFilter);
        connect(edit, &QLineEdit::editingFinished, this, &ResultsView::applyFilter);
        row->addWidget(edit, 1);
        return edit;
    };
    // The fields start with the filter in force, so a page built anew shows what the list was
    // narrowed to.
    const ResultsDatabase::Filter& filter = m_sources.shared->filter();
    m_examFilter = field(QStringLiteral("examFilter"), QStringLiteral("Exam title"), filter.examTitle);
    m_candidateFilter
        = field(QStringLiteral("candidateFilter"), QStringLiteral("Candidate"), filter.candidate);
    m_sharedStatus = new QLabel(box);
    m_sharedStatus->setObjectName(QStringLiteral("sharedStatus"));
    m_sharedStatus->setTextFormat(Qt::PlainText);
    m_sharedStatus->setWordWrap(true);
    m_sharedStatus->setProperty("role", QStringLiteral("muted"));
    row->addWidget(m_sharedStatus, 1);
    return box;
}

void ResultsView::applyFilter()
{
    // Matched exactly, as stored; surrounding spaces are never meant.
    const ResultsDatabase::Filter filter { m_examFilter->text().trimmed(),
        m_candidateFilter->text().trimmed() };
    const ResultsDatabase::Filter& current = m_sources.shared->filter();
    // Return raises both connected signals, and leaving a field raises editingFinished() even if
    // nothing was typed. This test keeps an unchanged pair of values from loading the list again.
    if (filter.examTitle == current.examTitle && filter.candidate == current.candidate)
        return;
    m_sources.shared->load(filter);
}

void ResultsView::showSharedState()
{
    const SharedResults* shared = m_sources.shared;
    QString text;
    // An error comes before the loading note, and that before the count. With 1 record and no more
    // to come the text is "1 result"; with 50 and more to come it is "50 results, more as you
    // scroll".
    if (!shared->error().isEmpty())
        text = shared->error();
    else if (shared->isLoading())
        text = QStringLiteral("Loading…");
    else if (shared->hasLoaded())
        text = QString::number(shared->records().size())
            + (shared->records().size() == 1 ? QStringLiteral(" result") : QStringLiteral(" results"))
            + (shared->hasMore() ? QStringLiteral(", more as you scroll") : QString());
    m_sharedStatus->setText(text);
    // m_loading exists only if the page was built while loading. The figures can be shown from now
    // on, so the insights tab is enabled too; repeated calls change nothing further.
    if (shared->hasLoaded() && m_loading) {
        m_loading->hide();
        m_list->show();
        m_insightsTab->setEnabled(true);
    }
}

void ResultsView::sharedReplaced()
{
    // Open rows are kept by number, and after a replacement the same number means another result,
    // so they are closed before the model resets. Rows appended at the end move no numbers and
    // need no such step.
    closeAllRows();
    m_model->listReplaced();
    showSharedState();
    // Insights built for the list before are of no use now.
    if (m_insights) {
        // The list is brought to the front before the insights page leaves the stack. With the
        // pointer set to null, the next showInsights(true) builds a page from the new records.
        showInsights(false);
        m_views->removeWidget(m_insights);
        m_insights->deleteLater();
        m_insights = nullptr;
    }
}

void ResultsView::closeAllRows()
{
    // Does not lay out the list again, so the caller has to; sharedReplaced() does it through the
    // model reset.
    for (const QPointer<QWidget>& content : std::as_const(m_openRows)) {
        if (content) {
            content->hide();
            content->deleteLater();
        }
    }
    m_openRows.clear();
}

} // namespace quizmoor
