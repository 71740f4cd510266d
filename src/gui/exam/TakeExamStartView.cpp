/*
 * Builds the page shown before an exam: a centred card with a name field and buttons to start or
 * exit, or, while an earlier attempt is on offer, buttons to resume or discard it. setOffer()
 * switches between these two faces. The page starts and discards nothing itself but emits a
 * request for each. Keyboard focus follows the state: showEvent() chooses it when the page
 * appears, while setOffer() and prefillCandidateName() move it only if the page is already
 * visible.
 */
#include "gui/exam/TakeExamStartView.h"

#include "core/model/Exam.h"
#include "core/text/Text.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/AppCard.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/TextField.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

constexpr int nameScrollMargin = 260;

} // namespace

TakeExamStartView::TakeExamStartView(const Exam& exam, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("takeExamStartView"));
    const ColorScheme& scheme = ThemeController::instance().scheme();

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* headingRow = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Take Exam"), body);
    heading->setObjectName(QStringLiteral("takeExamHeading"));
    heading->setStyleSheet(QStringLiteral("font-size: 30px; font-weight: 900;"));
    auto* close = new QToolButton(body);
    close->setObjectName(QStringLiteral("takeExamCloseButton"));
    close->setProperty("variant", QStringLiteral("icon"));
    close->setIcon(icons::icon(IconName::Close, QColor::fromRgba(scheme.onSurfaceVariant), 24));
    // The icon is made in a fixed colour, so it has to be made again for a new theme. Naming the
    // button as context ends the connection when the button is destroyed.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, close, [close] {
        close->setIcon(icons::icon(
            IconName::Close, QColor::fromRgba(ThemeController::instance().scheme().onSurfaceVariant), 24));
    });
    close->setIconSize(QSize(24, 24));
    close->setToolTip(QStringLiteral("Exit"));
    close->setAccessibleName(QStringLiteral("Exit"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &TakeExamStartView::exitRequested);
    headingRow->addWidget(heading, 1);
    headingRow->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(headingRow);

    // An exam titled Basics with 12 questions reads "Basics • 12 questions".
    auto* summary = new QLabel(exam.title + QStringLiteral(" • ") + QString::number(exam.questions.size())
            + QStringLiteral(" questions"),
        body);
    summary->setObjectName(QStringLiteral("takeExamSummary"));
    m_summary = summary;
    summary->setProperty("role", QStringLiteral("muted"));
    summary->setWordWrap(true);
    // A title containing markup is shown as the characters typed.
    summary->setTextFormat(Qt::PlainText);
    column->addWidget(summary);
    column->addSpacing(4);

    // Text and buttons of the offer share one container, so setOffer() can show or hide them
    // together.
    m_offer = new QWidget(body);
    m_offer->setObjectName(QStringLiteral("resumeOffer"));
    auto* offerColumn = new QVBoxLayout(m_offer);
    offerColumn->setContentsMargins(0, 0, 0, 0);
    offerColumn->setSpacing(12);
    m_offerLabel = new QLabel(m_offer);
    m_offerLabel->setObjectName(QStringLiteral("resumeOfferText"));
    m_offerLabel->setTextFormat(Qt::PlainText);
    m_offerLabel->setWordWrap(true);
    offerColumn->addWidget(m_offerLabel);
    m_resume = new QPushButton(QStringLiteral("Resume"), m_offer);
    m_resume->setObjectName(QStringLiteral("resumeAttemptButton"));
    icons::setLeadingIcon(m_resume, IconName::PlayArrow, QColor::fromRgba(scheme.onPrimary));
    m_resume->setMinimumHeight(44);
    m_resume->setCursor(Qt::PointingHandCursor);
    connect(m_resume, &QPushButton::clicked, this, &TakeExamStartView::resumeRequested);
    offerColumn->addWidget(m_resume);
    m_discard = new QPushButton(QStringLiteral("Discard"), m_offer);
    m_discard->setObjectName(QStringLiteral("discardAttemptButton"));
    m_discard->setProperty("variant", QStringLiteral("outlined"));
    icons::setLeadingIcon(m_discard, IconName::Delete, QColor::fromRgba(scheme.primary));
    m_discard->setMinimumHeight(44);
    m_discard->setCursor(Qt::PointingHandCursor);
    connect(m_discard, &QPushButton::clicked, this, &TakeExamStartView::discardRequested);
    offerColumn->addWidget(m_discard);
    // Without this the container would appear along with the page before an offer has been made.
    m_offer->hide();
    column->addWidget(m_offer);

    auto* name = new TextField(QStringLiteral("Candidate name"), QString(), body);
    // Two pointers to one input: m_nameField is the whole field, used to show and hide it, and
    // m_name the line edit inside, used for text and focus.
    m_nameField = name;
    name->setObjectName(QStringLiteral("candidateNameField"));
    name->setScrollMargin(nameScrollMargin);
    m_name = name->edit();
    m_name->setObjectName(QStringLiteral("candidateNameEdit"));
    // Return in the name field sends the same request as the start button.
    connect(m_name, &QLineEdit::returnPressed, this, &TakeExamStartView::startRequested);
    column->addWidget(name);
    column->addSpacing(4);

    auto* start = new QPushButton(QStringLiteral("Start Fullscreen Exam"), body);
    m_start = start;
    start->setObjectName(QStringLiteral("startExamButton"));
    icons::setLeadingIcon(start, IconName::PlayArrow, QColor::fromRgba(scheme.onPrimary));
    start->setMinimumHeight(44);
    start->setCursor(Qt::PointingHandCursor);
    connect(start, &QPushButton::clicked, this, &TakeExamStartView::startRequested);
    column->addWidget(start);

    auto* exit = new QPushButton(QStringLiteral("Exit"), body);
    exit->setObjectName(QStringLiteral("takeExamExitButton"));
    exit->setProperty("variant", QStringLiteral("outlined"));
    icons::setLeadingIcon(exit, IconName::Close, QColor::fromRgba(scheme.primary));
    exit->setMinimumHeight(44);
    exit->setCursor(Qt::PointingHandCursor);
    // Shares its signal with the close button in the heading.
    connect(exit, &QPushButton::clicked, this, &TakeExamStartView::exitRequested);
    column->addWidget(exit);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("scrollContent"));
    m_card = new AppCard(body, 28, content);
    auto* centre = new QGridLayout(content);
    centre->setContentsMargins(24, 24, 24, 24);
    // Being centred rather than stretched, the card keeps its own size; resizeEvent() sets its
    // width.
    centre->addWidget(m_card, 0, 0, Qt::AlignCenter);

    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Take Exam"));
    scroll->setWidget(content);
    // Lets the content grow with the window, which the centring needs; when the window is too
    // small for the card, the area scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// Gives the text as typed, surrounding spaces included.
QString TakeExamStartView::candidateName() const
{
    return m_name->text();
}

void TakeExamStartView::setOffer(const QString& text)
{
    // Taken before m_offerText changes, to be compared with the state after it.
    const bool had = hasOffer();
    m_offerText = text;
    const bool offered = hasOffer();
    m_offerLabel->setText(text);
    m_offer->setVisible(offered);
    // The offer names its own exam; the one being built is not what resumes.
    m_summary->setVisible(!offered);
    m_nameField->setVisible(!offered);
    m_start->setVisible(!offered);
    // Focus moves only when an offer appears or goes away, so a mere change of its text leaves the
    // keyboard where it was. On a hidden page the choice is left to showEvent(). The cast gives
    // both branches a common type, as a button and a line edit have none the operator could pick.
    if (had != offered && isVisible())
        (offered ? static_cast<QWidget*>(m_resume) : m_name)->setFocus(Qt::OtherFocusReason);
}

void TakeExamStartView::prefillCandidateName(const QString& name)
{
    // The name goes in unchanged; trimming serves only to tell whether it is blank.
    m_name->setText(name);
    // A blank name still has to be typed first.
    m_focusStart = !text::trimmed(name).isEmpty();
    // Return on a focused push button clicks it only when it is a default.
    m_start->setAutoDefault(true);
    // If the page is not visible yet, showEvent() reads m_focusStart and does the same. With a
    // blank name the focus is not moved.
    if (m_focusStart && isVisible())
        m_start->setFocus(Qt::OtherFocusReason);
}

// An offer comes before a given name, because the start button and the name field are hidden while
// an offer stands.
void TakeExamStartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The name is the only thing to type here, unless an attempt waits or
    // the name is given already.
    if (hasOffer())
        m_resume->setFocus(Qt::OtherFocusReason);
    else if (m_focusStart)
        m_start->setFocus(Qt::OtherFocusReason);
    else
        m_name->setFocus(Qt::OtherFocusReason);
}

// Return arrives here when the focused widget has not used it. With the focus on Discard it clicks
// Discard; with the focus on Resume, or on no button, it asks to resume. Without an offer the key
// takes the usual way through the base class.
void TakeExamStartView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && hasOffer()) {
        // Resume is the default; a button that has the focus speaks for itself.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()); button && button != m_resume)
            button->click();
        else
            emit resumeRequested();
        // The key has been used, so it is not passed on to the parent as well.
        return;
    }
    QWidget::keyPressEvent(event);
}

void TakeExamStartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The 48 is the 24 pixel margin on both sides of the card. A page 300 wide leaves 252, which
    // is raised to 280, so the card then scrolls sideways; a page 1000 wide leaves 952, subject to
    // maxCardWidth.
    m_card->setFixedWidth(qMin(maxCardWidth, qMax(280, width() - 48)));
}

} // namespace quizmoor
