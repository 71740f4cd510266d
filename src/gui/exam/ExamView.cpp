/*
 * Builds one child canvas of widgets from the layout and theme, then fills it from the session.
 * Buttons, keys and the navigator change the session first; the view then either updates texts in
 * place through refresh() or replaces the question panel through showPosition(), and those two
 * call each other. A change of scale, compact mode or theme throws the whole canvas away and
 * builds it again, so state that must outlast a rebuild lives in the session or in the view's own
 * members. Submitting, leaving and resetting are only signalled.
 */
#include "gui/exam/ExamView.h"

#include "core/session/ExamSession.h"
#include "core/session/Navigator.h"
#include "core/theme/CssColor.h"
#include "gui/exam/NavigatorPanel.h"
#include "gui/exam/QuestionPanel.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/CrossFade.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/Icons.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

// The layout needs a screen size even when the widget has no screen yet. The primary screen stands
// in first; with no screen at all the design size does, so callers get a usable size in every
// case.
QSize screenSize(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(ExamLayout::designWidth, ExamLayout::designHeight);
}

} // namespace

// Keeps a reference to the session, which must therefore outlive the view. The layout has to be
// computed before buildCanvas(), because every size and font in the canvas is taken from it.
ExamView::ExamView(ExamSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("examView"));
    setAccessibleName(QStringLiteral("Exam"));
    // The shortcuts are handled in keyPressEvent() of the view itself, so the view must be able to
    // hold the keyboard focus.
    setFocusPolicy(Qt::StrongFocus);
    // The page gives the view its whole size: lay out for that at once
    // rather than for a default size first.
    m_layout = ExamLayout::forSpace(parent ? parent->size() : size(), screenSize(this));
    buildCanvas();
    // The desktop may turn dark during an attempt: the canvas is rebuilt in
    // the new colours, as for a change of scale.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        buildCanvas();
        // The background is painted by the view and not by the canvas, so a rebuild alone would
        // not promise a repaint of the area around the canvas.
        update();
    });
}

// Colours and pixel sizes are written into the text as fixed values, so the result is right only
// for the current theme and m_layout. When either changes, the sheet has to be made again, which
// buildCanvas() does. The more specific selector wins over a general one, and among equals the
// later rule wins, so the order of the rules matters.
QString ExamView::scaledStyleSheet() const
{
    const ColorScheme& s = ThemeController::instance().scheme();
    const Surfaces& f = ThemeController::instance().surfaces();
    const QString ink = css::color(f.examInk);
    const ExamLayout& l = m_layout;
    auto px = [&l](qreal v) -> QString { return QString::number(l.px(v)) + QStringLiteral("px"); };
    QString sheet;
    // The canvas, scroll areas and their viewports stay see-through so that the colour filled in
    // by paintEvent() shows behind the question. Qt itself names a scroll area's viewport
    // qt_scrollarea_viewport.
    sheet += QStringLiteral(
        "QWidget#examCanvas, QScrollArea, QWidget#qt_scrollarea_viewport, QWidget#scrollContent"
        " { background: transparent; }\n");
    sheet += QStringLiteral("QLabel[examRole=\"bar\"], ElidedLabel#examCandidate, #examCandidate"
                            " { color: %1; font-size: %2; font-weight: 900; }\n")
                 .arg(ink, px(22));
    sheet += QStringLiteral("QLabel#examQuestionText { color: %1; font-size: %2; font-weight: 900; }\n")
                 .arg(ink, px(l.compact ? 24 : 26));
    sheet += QStringLiteral("QLabel#examProgress { color: %1; font-size: %2; font-weight: 700; }\n")
                 .arg(ink, px(16));
    // A radius past half the side draws square corners, so radii come from
    // the rounded side itself.
    sheet += QStringLiteral(
        "QPushButton { font-size: %1; font-weight: 700; border-radius: %2px; padding: 0 %3; }\n")
                 .arg(px(16))
                 .arg(l.px(40) / 2)
                 .arg(px(20));
    // Overrides the radius alone; font and padding still come from the general QPushButton rule.
    // Buttons of the kind "top" have no rule of their own and use the general one unchanged.
    sheet += QStringLiteral("QPushButton[examKind=\"bottom\"] { border-radius: %1px; }\n").arg(l.px(44) / 2);
    // The first arg() call takes three strings and fills %1 to %3 in one pass; the second takes a
    // number and fills the lowest marker left, %4. With the calls swapped, the radius would land
    // in the text colour.
    sheet += QStringLiteral("QPushButton[examKind=\"outlined\"] { background: transparent; color: %1;"
                            " border: %2 solid %3; border-radius: %4px; }\n")
                 .arg(css::color(s.primary), px(1.5), css::color(s.outline))
                 .arg(l.px(44) / 2);
    // The second argument is an alpha from 0 to 255, as the qAlpha() value passed for the hairline
    // below shows: 20 is about 8 % opacity, and the 97 and 30 of the disabled state are about 38 %
    // and 12 %.
    sheet += QStringLiteral("QPushButton[examKind=\"outlined\"]:hover { background: %1; }\n")
                 .arg(css::rgba(s.primary, 20));
    sheet
        += QStringLiteral("QPushButton[examKind=\"outlined\"]:disabled { background: transparent; color: %1;"
                          " border-color: %2; }\n")
               .arg(css::rgba(s.onSurface, 97), css::rgba(s.onSurface, 30));
    sheet += QStringLiteral("QCheckBox { color: %1; font-size: %2; font-weight: 600; spacing: %3; }\n")
                 .arg(ink, px(16), px(10));
    sheet += QStringLiteral("QCheckBox::indicator { width: %1; height: %1; }\n").arg(px(20));
    sheet += QStringLiteral("QLabel#choiceBadge { background: %1; color: %2; border-radius: %3px;"
                            " font-size: %4; font-weight: 700; }\n")
                 .arg(css::color(s.secondaryContainer), css::color(s.onSecondaryContainer))
                 .arg(l.px(36) / 2)
                 .arg(px(16));
    sheet += QStringLiteral("QLabel#choiceBadge[selected=\"true\"] { background: %1; color: %2; }\n")
                 .arg(css::color(s.primary), css::color(s.onPrimary));
    sheet += QStringLiteral("QLabel#choiceText { color: %1; font-size: %2; }\n").arg(ink, px(16));
    // The application's helper text, at the exam's scale.
    sheet += QStringLiteral("QLabel[role=\"helper\"] { color: %1; font-size: %2; }\n")
                 .arg(css::color(s.onSurfaceVariant), px(16));
    sheet += QStringLiteral("QLabel#choicePictureMissing { color: %1; font-size: %2; font-style: italic; }\n")
                 .arg(css::color(s.onSurfaceVariant), px(13));
    sheet
        += QStringLiteral("QFrame#answerPanel { background: %1; border: %2 solid %3; border-radius: %4; }\n")
               .arg(css::color(f.answerFill), px(1.5), css::color(f.answerBorder), px(8));
    sheet += QStringLiteral("#answerText { color: %1; font-size: %2; font-weight: 700; }\n")
                 .arg(css::color(f.answerInk), px(15));
    sheet += QStringLiteral("QScrollBar:vertical { width: %1; margin: %2 0; }\n").arg(px(10), px(2));
    // A standard icon button that stays tinted while its panel is open.
    sheet += QStringLiteral("QPushButton[examKind=\"icon\"] { background: transparent; border: none;"
                            " border-radius: %1px; padding: 0; }\n")
                 .arg(l.px(40) / 2);
    sheet += QStringLiteral("QPushButton[examKind=\"icon\"]:hover { background: %1; }\n")
                 .arg(css::rgba(s.onSurfaceVariant, 20));
    // Must follow the hover rule: both are equally specific, so the later one wins and an open
    // navigator's button keeps its tint while the pointer is over it.
    sheet += QStringLiteral("QPushButton[examKind=\"icon\"]:checked { background: %1; }\n")
                 .arg(css::color(s.secondaryContainer));
    sheet += QStringLiteral("QFrame#examNavigatorPanel { background: %1; border: 1px solid %2;"
                            " border-radius: %3; }\n")
                 .arg(css::color(f.examPanel), css::rgba(f.hairline, qAlpha(f.hairline)), px(18));
    sheet += QStringLiteral("QListView#examNavigator { background: transparent; border: none; }\n");
    sheet += QStringLiteral("QLabel#navigatorTitle { color: %1; font-size: %2; font-weight: 800; }\n")
                 .arg(ink, px(18));
    sheet += QStringLiteral("QLabel#navigatorLegendText { color: %1; font-size: %2; }\n")
                 .arg(css::color(s.onSurfaceVariant), px(13));
    return sheet;
}

// Replaces the canvas and everything in it, for the first build as for each change of theme or
// scale. The order at the end matters: showNavigator() needs the navigator and its button, and
// showPosition() leads to refresh(), which writes to widgets of all three bars and to the
// navigator.
void ExamView::buildCanvas()
{
    // The navigator's grid may hold the keys; they come back to the view
    // rather than go wherever Qt sends them when the grid goes.
    const bool keysInside = m_canvas && m_canvas->isAncestorOf(QApplication::focusWidget());
    // Deletes every child widget with it, the question panel included. On the first build the
    // pointer is null and this does nothing.
    delete m_canvas;
    // The panel died with the canvas. A stale pointer here would make showPosition() grab and
    // delete it a second time. The other widget pointers are simply assigned anew below.
    m_panel = nullptr;
    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("examCanvas"));
    m_canvas->setStyleSheet(scaledStyleSheet());
    // The view has no layout of its own, so the canvas stays where it is put; resizeEvent() has to
    // move it when the frame changes.
    m_canvas->setGeometry(m_layout.frame);

    auto* column = new QVBoxLayout(m_canvas);
    column->setContentsMargins(m_layout.px(28), m_layout.px(12), m_layout.px(28), m_layout.px(16));
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    column->addWidget(buildStatusBar());
    auto* middle = new QHBoxLayout;
    middle->setSpacing(m_layout.px(20));
    m_questionHost = new QWidget(m_canvas);
    m_questionHost->setObjectName(QStringLiteral("questionArea"));
    auto* hostLayout = new QVBoxLayout(m_questionHost);
    hostLayout->setContentsMargins(0, m_layout.px(4), 0, 0);
    middle->addWidget(m_questionHost, 1);
    m_navigator = new NavigatorPanel(m_session, m_layout, m_canvas);
    connect(m_navigator, &NavigatorPanel::positionChosen, this, &ExamView::goTo);
    connect(m_navigator, &NavigatorPanel::reviewFlaggedRequested, this, &ExamView::reviewFlagged);
    // The grid gives the keys back to the view, where the arrow keys, Space, A and N work again.
    connect(m_navigator, &NavigatorPanel::leaveRequested, this, [this] { setFocus(Qt::OtherFocusReason); });
    middle->addWidget(m_navigator);
    column->addLayout(middle, 1);
    column->addSpacing(m_layout.px(28));
    column->addWidget(buildBottomBar());
    // Settled before the canvas is shown, so a closed navigator never flashes up: a child hidden
    // explicitly stays hidden when its parent is shown.
    showNavigator();
    // A child created after its parent became visible stays hidden until it is shown, which is the
    // case on every rebuild during an attempt.
    m_canvas->show();
    // No fade here: the old panel is already gone, so there is nothing to take a snapshot of.
    showPosition(false);
    if (keysInside)
        setFocus(Qt::OtherFocusReason);
}

// Makes a button in the canvas; the caller adds it to a bar's layout, which also makes the bar its
// parent. The kind picks the style sheet rule and is set before the button is first shown, so the
// rule applies without restyling. It must be Latin-1 text.
QPushButton* ExamView::button(const QString& name, const QString& text, const char* kind, QSize designSize)
{
    auto* button = new QPushButton(text, m_canvas);
    button->setObjectName(name);
    button->setProperty("examKind", QString::fromLatin1(kind));
    // Keys stay with the exam view: a focused button would take Space.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // The default QSize() is -1 × -1 and so not valid: the height is then fixed at 40 design units
    // and the width follows the text. A given size fixes both, so Next keeps its width when its
    // text turns to Submit.
    if (designSize.isValid())
        button->setFixedSize(m_layout.px(designSize.width()), m_layout.px(designSize.height()));
    else
        button->setFixedHeight(m_layout.px(40));
    return button;
}

QWidget* ExamView::buildTopBar()
{
    auto* bar = new QWidget(m_canvas);
    bar->setObjectName(QStringLiteral("examTopBar"));
    bar->setFixedHeight(m_layout.px(50));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_layout.px(12));

    m_time = new QLabel(bar);
    m_time->setObjectName(QStringLiteral("examTimeLeft"));
    m_time->setProperty("examRole", QStringLiteral("bar"));
    // Reserves room so that the widgets after the clock don't shift each time the text gets a
    // little wider or narrower.
    m_time->setMinimumWidth(m_layout.px(250));
    row->addWidget(m_time);

    // The name is read once per canvas build; refresh() doesn't update it. The width limits let a
    // long name be cut short instead of pushing the buttons out of the row.
    m_candidate = new ElidedLabel(QStringLiteral("Candidate: ") + m_session.candidateName(), 1, bar);
    m_candidate->setObjectName(QStringLiteral("examCandidate"));
    m_candidate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_candidate->setMinimumWidth(m_layout.px(120));
    m_candidate->setMaximumWidth(m_layout.px(520));
    row->addWidget(m_candidate, 1, Qt::AlignVCenter);

    auto* submit = button(QStringLiteral("examTopSubmit"), QStringLiteral("Submit"), "top");
    connect(submit, &QPushButton::clicked, this, &ExamView::submitRequested);
    m_topAnswer = button(QStringLiteral("examTopAnswer"), QString(), "top");
    connect(m_topAnswer, &QPushButton::clicked, this, &ExamView::toggleAnswer);
    auto* reset = button(QStringLiteral("examTopReset"), QStringLiteral("Reset Exam"), "top");
    connect(reset, &QPushButton::clicked, this, &ExamView::resetRequested);
    auto* exit = button(QStringLiteral("examTopExit"), QStringLiteral("Exit"), "top");
    connect(exit, &QPushButton::clicked, this, &ExamView::exitRequested);
    row->addWidget(submit);
    row->addWidget(m_topAnswer);
    row->addWidget(reset);
    row->addStretch(1);

    m_navigatorButton = button(QStringLiteral("examNavigatorButton"), QString(), "icon", QSize(40, 40));
    m_navigatorButton->setCheckable(true);
    m_navigatorButton->setToolTip(QStringLiteral("Navigator (N)"));
    m_navigatorButton->setAccessibleName(QStringLiteral("Navigator"));
    const ColorScheme& scheme = ThemeController::instance().scheme();
    const int iconSide = m_layout.px(24);
    QIcon icon;
    // One pixmap for normal and one for double pixel density, each for both check states, so the
    // icon stays sharp on dense screens. The checked icon's colour is the one paired with the
    // tinted background of the checked rule.
    for (const qreal ratio : { 1.0, 2.0 }) {
        icon.addPixmap(
            icons::pixmap(IconName::GridView, QColor::fromRgba(scheme.onSurfaceVariant), iconSide, ratio),
            QIcon::Normal, QIcon::Off);
        icon.addPixmap(
            icons::pixmap(IconName::GridView, QColor::fromRgba(scheme.onSecondaryContainer), iconSide, ratio),
            QIcon::Normal, QIcon::On);
    }
    m_navigatorButton->setIcon(icon);
    m_navigatorButton->setIconSize(QSize(iconSide, iconSide));
    // A click has already flipped the button's check state when this runs; showNavigator() then
    // sets it from the real state, so the two can't drift apart.
    connect(m_navigatorButton, &QPushButton::clicked, this, &ExamView::toggleNavigator);
    row->addWidget(m_navigatorButton);
    row->addWidget(exit);
    return bar;
}

QWidget* ExamView::buildStatusBar()
{
    auto* bar = new QWidget(m_canvas);
    bar->setObjectName(QStringLiteral("examStatusBar"));
    bar->setFixedHeight(m_layout.px(40));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_position = new QLabel(bar);
    m_position->setObjectName(QStringLiteral("examPosition"));
    m_position->setProperty("examRole", QStringLiteral("bar"));
    m_answered = new QLabel(bar);
    m_answered->setObjectName(QStringLiteral("examAnswered"));
    m_answered->setProperty("examRole", QStringLiteral("bar"));
    row->addWidget(m_position);
    row->addStretch(1);
    row->addWidget(m_answered);
    return bar;
}

QWidget* ExamView::buildBottomBar()
{
    auto* bar = new QWidget(m_canvas);
    bar->setObjectName(QStringLiteral("examBottomBar"));
    bar->setFixedHeight(m_layout.px(64));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_layout.px(12));

    m_progress = new QLabel(bar);
    m_progress->setObjectName(QStringLiteral("examProgress"));
    m_progress->setMinimumWidth(m_layout.px(110));
    m_previous
        = button(QStringLiteral("examPrevious"), QStringLiteral("Previous"), "outlined", QSize(148, 44));
    connect(m_previous, &QPushButton::clicked, this, &ExamView::previous);
    m_next = button(QStringLiteral("examNext"), QString(), "bottom", QSize(148, 44));
    connect(m_next, &QPushButton::clicked, this, &ExamView::next);
    m_bottomAnswer = button(QStringLiteral("examBottomAnswer"), QString(), "outlined", QSize(176, 44));
    connect(m_bottomAnswer, &QPushButton::clicked, this, &ExamView::toggleAnswer);
    m_flag = new QCheckBox(QStringLiteral("Flag for review"), bar);
    m_flag->setObjectName(QStringLiteral("examFlag"));
    m_flag->setFocusPolicy(Qt::NoFocus);
    m_flag->setCursor(Qt::PointingHandCursor);
    // Runs for the candidate's clicks only, as refresh() blocks the signal while it sets the box
    // itself. The refresh that follows brings the flag to the navigator too.
    connect(m_flag, &QCheckBox::toggled, this, [this](bool on) {
        m_session.setFlagged(on);
        refresh();
    });
    auto* exit = button(QStringLiteral("examBottomExit"), QStringLiteral("Exit"), "bottom", QSize(110, 44));
    connect(exit, &QPushButton::clicked, this, &ExamView::exitRequested);

    row->addWidget(m_progress);
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_bottomAnswer);
    row->addStretch(1);
    row->addWidget(m_flag);
    row->addSpacing(m_layout.px(8));
    row->addWidget(exit);
    return bar;
}

// Safe to call repeatedly, for example on every tick of a clock: as long as the position is
// unchanged it only rewrites texts and states and keeps the panel. Without a running attempt it
// leaves the last texts standing.
void ExamView::refresh()
{
    if (!m_session.isRunning())
        return;
    // showPosition() builds the panel and then calls back here, where the positions now match, so
    // the texts are written in that second pass. The change fades only if a question was already
    // on screen.
    if (!m_panel || m_panel->position() != m_session.position()) {
        showPosition(m_panel != nullptr);
        return;
    }
    // The session counts positions from 0 and the candidate from 1: position 0 of 40 reads "Q:1"
    // above and "Q 1/40" below.
    const QString position = QString::number(m_session.position() + 1);
    const QString count = QString::number(m_session.count());
    const QString answerLabel
        = m_session.showAnswer() ? QStringLiteral("Hide Answer") : QStringLiteral("Show Answer");
    m_time->setText(QStringLiteral("Time Left: ") + m_session.timeText());
    m_position->setText(QStringLiteral("Q:") + position);
    m_answered->setText(QString::number(m_session.answeredCount()) + QStringLiteral("/") + count
        + QStringLiteral(" answered"));
    m_progress->setText(QStringLiteral("Q ") + position + QStringLiteral("/") + count);
    m_topAnswer->setText(answerLabel);
    m_bottomAnswer->setText(answerLabel);
    m_previous->setEnabled(!m_session.isFirst());
    m_next->setText(m_session.isLast() ? QStringLiteral("Submit") : QStringLiteral("Next"));
    // Moving from a flagged question to an unflagged one changes the box. Without the blocker its
    // toggled signal would write the flag to the session and start another refresh inside this
    // one.
    const QSignalBlocker blocker(m_flag);
    m_flag->setChecked(m_session.isFlagged());
    m_panel->refresh();
    m_navigator->refresh();
}

// Always replaces the panel, even for the same position, so callers that only need new texts
// should use refresh(). Without a running attempt it returns early, keeps the old panel and emits
// nothing.
void ExamView::showPosition(bool animated)
{
    if (!m_session.isRunning())
        return;
    QPixmap snapshot;
    QPoint snapshotAt;
    if (m_panel) {
        if (animated && m_panel->isVisible()) {
            // The picture and its place must be taken before the panel is deleted. The place is
            // relative to the question host, the same widget the fade is drawn in.
            snapshot = m_panel->grab();
            snapshotAt = m_panel->geometry().topLeft();
        }
        delete m_panel;
        m_panel = nullptr;
    }
    m_panel = new QuestionPanel(m_session, m_layout, m_questionHost);
    connect(m_panel, &QuestionPanel::answered, this, &ExamView::refresh);
    m_questionHost->layout()->addWidget(m_panel);
    // A layout shows a widget added to a shown parent only later; the panel
    // must be there at once for the snapshot and the keys that follow.
    m_panel->show();
    // The new panel must already be in m_panel: with a null pointer there, refresh() would call
    // this method again without end.
    refresh();
    // The snapshot is null when no fade was asked for, or when there was no visible panel to fade
    // from; the new question then appears at once.
    if (!snapshot.isNull())
        crossFade(m_questionHost, snapshot, snapshotAt, m_panel, crossFadeMs);
    emit positionShown();
}

// The session decides what the step means, so the button and the right arrow key behave alike,
// including the request to submit. No panel is rebuilt unless the position really moved.
void ExamView::next()
{
    switch (m_session.next()) {
    case ExamSession::Move::Submit:
        emit submitRequested();
        break;
    case ExamSession::Move::Moved:
        showPosition(true);
        break;
    case ExamSession::Move::Unchanged:
        break;
    }
}

void ExamView::previous()
{
    if (m_session.previous() == ExamSession::Move::Moved)
        showPosition(true);
}

void ExamView::toggleAnswer()
{
    m_session.toggleAnswer();
    refresh();
}

// Until the first toggle the answer follows the layout: not compact at scale 1.0 gives open, scale
// 0.9 gives closed. After a toggle the stored choice wins, also when a later resize changes the
// scale.
bool ExamView::isNavigatorOpen() const
{
    return m_navigatorWanted.value_or(!m_layout.compact && m_layout.scale >= 1.0);
}

void ExamView::toggleNavigator()
{
    // Negates what is on screen and not the stored value, which may still be empty: at scale 0.9
    // the first toggle stores true and opens the panel.
    m_navigatorWanted = !isNavigatorOpen();
    showNavigator();
}

void ExamView::showNavigator()
{
    const bool open = isNavigatorOpen();
    // A closing panel must not take the keys with it.
    if (!open && m_navigator->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    m_navigator->setVisible(open);
    // Keeps the button in step when the navigator was toggled by key, without sending its toggled
    // signal.
    const QSignalBlocker blocker(m_navigatorButton);
    m_navigatorButton->setChecked(open);
}

void ExamView::goTo(qsizetype position)
{
    if (m_session.goTo(position) == ExamSession::Move::Moved)
        showPosition(true);
}

// Does nothing when the search finds no flagged question; otherwise it takes the same path as a
// choice in the grid.
void ExamView::reviewFlagged()
{
    const std::optional<qsizetype> next
        = navigator::nextFlagged(m_session.position(), m_session.count(), m_session.flags());
    if (next)
        goTo(*next);
}

void ExamView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool handled = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Space
        || key == Qt::Key_A || key == Qt::Key_N;
    // Other keys, and all keys when no attempt is running, go to the base class, which leaves them
    // unaccepted so that a parent can handle them.
    if (!handled || !m_session.isRunning()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted before the repeat check, so repeats of a held key end here and don't reach the
    // parent. Holding the right arrow thus moves one question, not many.
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_Left)
        previous();
    else if (key == Qt::Key_Right)
        next();
    else if (key == Qt::Key_N)
        toggleNavigator();
    else
        toggleAnswer();
}

void ExamView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const ExamLayout layout = ExamLayout::forSpace(size(), screenSize(this));
    // Sizes in the canvas depend on scale and compact mode, so while both are unchanged it is
    // enough to move the frame, and the panel with its state survives. Any difference in scale,
    // however small, leads to a full rebuild.
    if (layout.scale == m_layout.scale && layout.compact == m_layout.compact) {
        m_layout = layout;
        m_canvas->setGeometry(m_layout.frame);
        return;
    }
    m_layout = layout;
    buildCanvas();
}

void ExamView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Lets the shortcuts work as soon as the exam appears, without a click first.
    setFocus(Qt::OtherFocusReason);
}

void ExamView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole view, including any margin that the layout's frame leaves around the
    // transparent canvas.
    painter.fillRect(rect(), QColor::fromRgba(ThemeController::instance().surfaces().examCanvas));
}

} // namespace quizmoor
