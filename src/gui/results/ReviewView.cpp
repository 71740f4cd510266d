/*
 * Shows a stored attempt for reading, one question at a time, under a filter for all, wrong or
 * flagged entries. The constructor parses the record into entries and pairs each with a copy of
 * its exam question where one is found; without a match, the entry is shown from what the result
 * stored. One canvas holds the two bars and a host for the entry on show. Filter and navigation
 * change the positions or the current index and then call showCurrent, which replaces just the
 * entry. A change of theme, scale or compactness discards the whole canvas and builds it again, so
 * whatever must outlast that lives in members and not in widgets.
 */
#include "gui/results/ReviewView.h"

#include "core/model/ImageData.h"
#include "core/session/QuestionContent.h"
#include "core/text/Text.h"
#include "core/theme/CssColor.h"
#include "gui/exam/ChoiceTile.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/PictureLoader.h"
#include "gui/widgets/PictureView.h"
#include "gui/widgets/PlainScrollArea.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

// The exam view's colours, so a review reads like the attempt it shows.

QSize screenSize(const QWidget* widget)
{
    // With no screen at all the design size stands in, so the layout is still computed from a real
    // size.
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(ExamLayout::designWidth, ExamLayout::designHeight);
}

// Plain text keeps question and answer texts literal: a "<b>" in them is shown as typed, not read
// as markup. The name is what the style sheet selects by. Wrapping is on by default, and the
// one-line labels of the bars turn it off again.
QLabel* plainLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// False for a blank path, a missing file and a directory. Trimming serves the blank test alone;
// the file is looked up under the path as given.
bool isFile(const QString& path)
{
    return !text::trimmed(path).isEmpty() && QFileInfo(path).isFile();
}

// What the result stored, when the exam no longer holds the question.
QString storedAnswerText(const ResultDetail& detail)
{
    // Labels A and C with the explanation "See note" give "Correct: A, C  •  See note".
    QString text = detail.form == ResultDetail::Form::Mapping
        ? QStringLiteral("Correct mapping: ") + detail.correctMap
        : QStringLiteral("Correct: ") + detail.correctLabels.join(QStringLiteral(", "));
    // An explanation of nothing but blanks is left out together with its bullet, so the text never
    // ends in a bare separator.
    if (!text::trimmed(detail.explanation).isEmpty())
        text += QStringLiteral("  •  ") + detail.explanation;
    return text;
}

} // namespace

// The questions are copied, so the exam need not outlive the view. After the loop m_questions runs
// parallel to m_details: the same index means the same entry in both, and showCurrent relies on
// that.
ReviewView::ReviewView(const ResultRecord& record, const Exam& exam, QWidget* parent)
    : QWidget(parent)
    , m_title(record.examTitle)
    , m_details(parseResultDetails(record.details))
{
    setObjectName(QStringLiteral("reviewView"));
    setAccessibleName(QStringLiteral("Review"));
    setFocusPolicy(Qt::StrongFocus);
    // The exam indexes already paired, handed to every later match, so that entries which look
    // alike can be told apart by what is still free.
    QSet<qsizetype> taken;
    for (const ResultDetail& detail : std::as_const(m_details)) {
        const std::optional<qsizetype> found = matchQuestion(exam, detail, taken);
        if (found)
            taken.insert(*found);
        // An entry without a match still adds an empty optional; skipping it would shift every
        // later question onto the wrong entry.
        m_questions << (found ? std::optional<Question>(exam.questions.at(*found)) : std::nullopt);
    }
    // Positions are indexes into m_details, not into the exam. They have to be ready before
    // buildCanvas, which ends by showing the current one.
    m_positions = reviewPositions(m_details, m_filter);

    // Shortcuts rather than key handling: a focused button or the filter
    // would otherwise take the arrows.
    const auto shortcut = [this](const QKeySequence& keys, void (ReviewView::*slot)()) {
        auto* s = new QShortcut(keys, this);
        // The keys work while the focus is on the view or one of its children, and leave the rest
        // of the window alone.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_Right), &ReviewView::next);
    shortcut(QKeySequence(Qt::Key_Left), &ReviewView::previous);
    // Escape and the Close button both end in closeRequested; nothing here hides or deletes the
    // view itself.
    shortcut(QKeySequence(Qt::Key_Escape), &ReviewView::closeRequested);

    // The view may not have its final size yet, so the parent's size serves as a first estimate,
    // and resizeEvent corrects it. Every build step below measures with m_layout, so it comes
    // first.
    m_layout = ExamLayout::forSpace(parent ? parent->size() : size(), screenSize(this));
    buildCanvas();
    // The colours are written into the style sheet text, so a new theme needs a new canvas. The
    // update repaints the background, which paintEvent draws outside the style sheet.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        buildCanvas();
        update();
    });
}

// Gives a snapshot of the current theme's colours and the current layout's sizes, and does not
// follow either later. The selectors depend on the object names and on the examRole, examKind,
// correct and selected properties, so renaming one of those in the building code silently drops
// its style here.
QString ReviewView::styleSheetText() const
{
    const ColorScheme& s = ThemeController::instance().scheme();
    const Surfaces& f = ThemeController::instance().surfaces();
    const QString ink = css::color(f.examInk);
    const ExamLayout& l = m_layout;
    // For lengths that need their unit. The corner radii below are halved first and so carry "px"
    // in the template instead.
    auto px = [&l](qreal v) -> QString { return QString::number(l.px(v)) + QStringLiteral("px"); };
    QString sheet;
    // Everything between the view and the text is transparent, so the colour filled by paintEvent
    // shows through. The viewport's name is the one Qt gives it.
    sheet += QStringLiteral("QWidget#reviewCanvas, QScrollArea, QWidget#qt_scrollarea_viewport,"
                            " QWidget#scrollContent { background: transparent; }\n");
    sheet += QStringLiteral("QLabel[examRole=\"bar\"], #reviewTitle { color: %1; font-size: %2;"
                            " font-weight: 900; }\n")
                 .arg(ink, px(22));
    sheet += QStringLiteral("QLabel#reviewStatus[correct=\"true\"] { color: %1; }\n")
                 .arg(css::color(f.success));
    sheet += QStringLiteral("QLabel#reviewStatus[correct=\"false\"] { color: %1; }\n")
                 .arg(css::color(f.failure));
    sheet += QStringLiteral("QLabel#reviewFlagged { color: %1; font-size: %2; font-weight: 700; }\n")
                 .arg(css::color(s.primary), px(18));
    sheet += QStringLiteral("QLabel#reviewQuestionText { color: %1; font-size: %2; font-weight: 900; }\n")
                 .arg(ink, px(l.compact ? 24 : 26));
    sheet += QStringLiteral("QLabel#reviewMappingLabel { color: %1; font-size: %2; font-weight: 700; }\n")
                 .arg(ink, px(16));
    sheet += QStringLiteral("QLabel#reviewMapping, QLabel#reviewEmpty { color: %1; font-size: %2; }\n")
                 .arg(ink, px(16));
    sheet += QStringLiteral("QLabel#reviewProgress { color: %1; font-size: %2; font-weight: 700; }\n")
                 .arg(ink, px(16));
    sheet += QStringLiteral(
        "QPushButton { font-size: %1; font-weight: 700; border-radius: %2px; padding: 0 %3; }\n")
                 .arg(px(16))
                 .arg(l.px(40) / 2)
                 .arg(px(20));
    // Half the design height of 44 that the bar buttons get, which rounds their ends fully. The
    // plain QPushButton rule above uses 40, and this more specific selector overrides it.
    sheet += QStringLiteral("QPushButton[examKind=\"bottom\"] { border-radius: %1px; }\n").arg(l.px(44) / 2);
    // The three texts fill %1 to %3 in one call; the next arg then takes the lowest marker left,
    // %4. Reordering the calls would put the radius in the wrong place.
    sheet += QStringLiteral("QPushButton[examKind=\"outlined\"] { background: transparent; color: %1;"
                            " border: %2 solid %3; border-radius: %4px; }\n")
                 .arg(css::color(s.primary), px(1.5), css::color(s.outline))
                 .arg(l.px(44) / 2);
    sheet
        += QStringLiteral("QPushButton[examKind=\"outlined\"]:disabled { background: transparent; color: %1;"
                          " border-color: %2; }\n")
               .arg(css::rgba(s.onSurface, 97), css::rgba(s.onSurface, 30));
    sheet += QStringLiteral("QComboBox { font-size: %1; }\n").arg(px(16));
    sheet += QStringLiteral("QLabel#choiceBadge { background: %1; color: %2; border-radius: %3px;"
                            " font-size: %4; font-weight: 700; }\n")
                 .arg(css::color(s.secondaryContainer), css::color(s.onSecondaryContainer))
                 .arg(l.px(36) / 2)
                 .arg(px(16));
    sheet += QStringLiteral("QLabel#choiceBadge[selected=\"true\"] { background: %1; color: %2; }\n")
                 .arg(css::color(s.primary), css::color(s.onPrimary));
    sheet += QStringLiteral("QLabel#choiceText { color: %1; font-size: %2; }\n").arg(ink, px(16));
    sheet
        += QStringLiteral("QFrame#answerPanel { background: %1; border: %2 solid %3; border-radius: %4; }\n")
               .arg(css::color(f.answerFill), px(1.5), css::color(f.answerBorder), px(8));
    sheet += QStringLiteral("#answerText { color: %1; font-size: %2; font-weight: 700; }\n")
                 .arg(css::color(f.answerInk), px(15));
    return sheet;
}

// Needs m_canvas to exist, as the button starts as its child until a layout moves it into a bar.
// The kind is set before the button is first styled, so the examKind rules apply without polishing
// it again. The size is in design units and scaled here.
QPushButton* ReviewView::button(const QString& name, const QString& text, const char* kind, QSize designSize)
{
    auto* button = new QPushButton(text, m_canvas);
    button->setObjectName(name);
    button->setProperty("examKind", QString::fromLatin1(kind));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(m_layout.px(designSize.width()), m_layout.px(designSize.height()));
    return button;
}

// Starts over from the members alone: m_filter, m_positions and m_current are untouched, so the
// same entry is back afterwards. Both bars must be built before showCurrent, which writes to
// labels and buttons in each of them.
void ReviewView::buildCanvas()
{
    // Takes the bars, the host and the entry along with it. m_entry has to be cleared as well, or
    // showCurrent would delete the same widget a second time.
    delete m_canvas;
    m_entry = nullptr;
    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("reviewCanvas"));
    m_canvas->setStyleSheet(styleSheetText());
    // No layout manages the canvas inside the view, so its geometry is set by hand here and again
    // in resizeEvent.
    m_canvas->setGeometry(m_layout.frame);

    auto* column = new QVBoxLayout(m_canvas);
    column->setContentsMargins(m_layout.px(28), m_layout.px(12), m_layout.px(28), m_layout.px(16));
    column->setSpacing(m_layout.px(4));
    column->addWidget(buildTopBar());
    // The entry is replaced inside this host, so the bars stay in place while paging. Its stretch
    // gives it all the height the bars leave.
    m_entryHost = new QWidget(m_canvas);
    m_entryHost->setObjectName(QStringLiteral("reviewArea"));
    auto* hostLayout = new QVBoxLayout(m_entryHost);
    hostLayout->setContentsMargins(0, m_layout.px(4), 0, 0);
    column->addWidget(m_entryHost, 1);
    column->addSpacing(m_layout.px(20));
    column->addWidget(buildBottomBar());
    // A child created after its parent is already on screen stays hidden until it is shown, which
    // is the case on every rebuild of a visible view.
    m_canvas->show();
    showCurrent();
}

QWidget* ReviewView::buildTopBar()
{
    auto* bar = new QWidget(m_canvas);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_layout.px(4));

    auto* top = new QHBoxLayout;
    top->setSpacing(m_layout.px(12));
    auto* title = new ElidedLabel(QStringLiteral("Review: ") + m_title, 1, bar);
    title->setObjectName(QStringLiteral("reviewTitle"));
    title->setProperty("examRole", QStringLiteral("bar"));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    top->addWidget(title, 1, Qt::AlignVCenter);
    m_filterBox = new QComboBox(bar);
    m_filterBox->setObjectName(QStringLiteral("reviewFilter"));
    m_filterBox->setAccessibleName(QStringLiteral("Show"));
    // Each item carries its filter value as data, and lookups go by that value, so the texts and
    // their order are free to change.
    m_filterBox->addItem(QStringLiteral("All"), int(ReviewFilter::All));
    m_filterBox->addItem(QStringLiteral("Wrong only"), int(ReviewFilter::Wrong));
    m_filterBox->addItem(QStringLiteral("Flagged only"), int(ReviewFilter::Flagged));
    // The box is new on each rebuild and has to be put back on the filter in force.
    m_filterBox->setCurrentIndex(m_filterBox->findData(int(m_filter)));
    m_filterBox->setMinimumHeight(m_layout.px(44));
    // activated comes from the user's choice alone, unlike currentIndexChanged, so setting the
    // index in code does not call setFilter again.
    connect(m_filterBox, &QComboBox::activated, this,
        [this](int index) { setFilter(ReviewFilter(m_filterBox->itemData(index).toInt())); });
    top->addWidget(m_filterBox);
    auto* close = button(QStringLiteral("reviewClose"), QStringLiteral("Close"), "bottom", QSize(110, 44));
    connect(close, &QPushButton::clicked, this, &ReviewView::closeRequested);
    top->addWidget(close);
    column->addLayout(top);

    auto* status = new QHBoxLayout;
    status->setSpacing(m_layout.px(16));
    // Position and status start empty and are filled by showCurrent. The flagged label keeps its
    // text and is just shown or hidden.
    m_position = plainLabel(QString(), QStringLiteral("reviewPosition"), bar);
    m_position->setProperty("examRole", QStringLiteral("bar"));
    m_position->setWordWrap(false);
    m_status = plainLabel(QString(), QStringLiteral("reviewStatus"), bar);
    m_status->setProperty("examRole", QStringLiteral("bar"));
    m_status->setWordWrap(false);
    m_flagged = plainLabel(QStringLiteral("Flagged"), QStringLiteral("reviewFlagged"), bar);
    status->addWidget(m_position);
    status->addWidget(m_status);
    status->addStretch(1);
    status->addWidget(m_flagged);
    column->addLayout(status);
    return bar;
}

QWidget* ReviewView::buildBottomBar()
{
    auto* bar = new QWidget(m_canvas);
    bar->setFixedHeight(m_layout.px(64));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_layout.px(12));
    m_progress = plainLabel(QString(), QStringLiteral("reviewProgress"), bar);
    m_progress->setWordWrap(false);
    m_progress->setMinimumWidth(m_layout.px(110));
    m_previous
        = button(QStringLiteral("reviewPrevious"), QStringLiteral("Previous"), "outlined", QSize(148, 44));
    connect(m_previous, &QPushButton::clicked, this, &ReviewView::previous);
    m_next = button(QStringLiteral("reviewNext"), QStringLiteral("Next"), "bottom", QSize(148, 44));
    connect(m_next, &QPushButton::clicked, this, &ReviewView::next);
    row->addWidget(m_progress);
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addStretch(1);
    // Balances the minimum width of the progress label on the left, so the two equal stretches
    // keep the buttons near the middle. Change both widths together.
    row->addSpacing(m_layout.px(110));
    return bar;
}

// Choosing the filter already in force does nothing, so the current entry is not rebuilt.
void ReviewView::setFilter(ReviewFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_filterBox->setCurrentIndex(m_filterBox->findData(int(filter)));
    // Stays on the entry shown when the new filter keeps it.
    const qsizetype shown = m_current < m_positions.size() ? m_positions.at(m_current) : -1;
    m_positions = reviewPositions(m_details, m_filter);
    // Coming from All on entry 3, a filter that keeps entries 1 and 3 finds it at index 1 and
    // stays there. One that keeps 1 and 4 does not find it: indexOf gives -1, and the maximum
    // turns that into the first entry. An empty list also ends at 0.
    m_current = qMax<qsizetype>(0, m_positions.indexOf(shown));
    showCurrent();
}

// The check is needed although the button is disabled at the end, because the arrow key gets here
// without the button. With no entries, 0 + 1 >= 0 stops it too.
void ReviewView::next()
{
    if (m_current + 1 >= m_positions.size())
        return;
    ++m_current;
    showCurrent();
}

void ReviewView::previous()
{
    if (m_current <= 0)
        return;
    --m_current;
    showCurrent();
}

// Brings both bars and the entry in line with m_positions and m_current. Whoever changes either of
// them has to call this afterwards, with m_current inside the list or 0 when the list is empty.
void ReviewView::showCurrent()
{
    // Deleting the widget also takes it out of the host's layout, so the layout holds one entry at
    // most. It goes at once, which suits callers in the bars and the shortcuts; a control inside
    // the entry that led here would be destroyed while still sending its signal.
    delete m_entry;
    m_entry = nullptr;
    const qsizetype count = m_positions.size();
    const bool any = count > 0;
    m_previous->setEnabled(any && m_current > 0);
    m_next->setEnabled(any && m_current + 1 < count);
    // An empty list reads "Q 0/0", not "Q 1/0".
    const QString shown = any ? QString::number(m_current + 1) : QStringLiteral("0");
    m_progress->setText(QStringLiteral("Q ") + shown + QStringLiteral("/") + QString::number(count));
    if (!any) {
        m_position->clear();
        m_status->clear();
        m_flagged->hide();
        QLabel* empty = plainLabel(
            QStringLiteral("No questions match this filter."), QStringLiteral("reviewEmpty"), m_entryHost);
        empty->setAlignment(Qt::AlignCenter);
        m_entry = empty;
    } else {
        // The two counters differ on purpose of scope: with 10 entries and a filter that keeps
        // indexes 1 and 4, the second one reads "Q 2/2" below and "Question 5 of 10" above.
        const qsizetype index = m_positions.at(m_current);
        const ResultDetail& detail = m_details.at(index);
        const bool plain = detail.form == ResultDetail::Form::Plain;
        m_position->setText(QStringLiteral("Question ") + QString::number(index + 1) + QStringLiteral(" of ")
            + QString::number(m_details.size()));
        // A plain entry gets neither verdict, since it has no answer to judge.
        m_status->setText(plain  ? QString()
                : detail.correct ? QStringLiteral("Correct")
                                 : QStringLiteral("Wrong"));
        m_status->setProperty("correct", detail.correct);
        // Style rules that depend on a property are not evaluated again when the property changes.
        // Without this the label would keep the colour of the entry before.
        m_status->style()->unpolish(m_status);
        m_status->style()->polish(m_status);
        m_flagged->setVisible(detail.flagged);
        m_entry = buildEntry(detail, m_questions.at(index));
    }
    m_entryHost->layout()->addWidget(m_entry);
    m_entry->show();
}

// The form decides the parts: a choice entry gets tiles and the answer panel, a mapping entry its
// text and the panel, a plain entry just its line. The middle part takes the stretch, which keeps
// the panel at the bottom.
QWidget* ReviewView::buildEntry(const ResultDetail& detail, const std::optional<Question>& question)
{
    auto* entry = new QWidget(m_entryHost);
    entry->setObjectName(QStringLiteral("reviewEntry"));
    entry->setProperty("matched", question.has_value());
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_layout.px(12));
    // A plain line is all the result kept of that question.
    const QString text = detail.form == ResultDetail::Form::Plain ? detail.status : detail.question;
    auto* questionText = plainLabel(text, QStringLiteral("reviewQuestionText"), nullptr);
    questionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* textBox = plainScrollArea(questionText, entry);
    // The fixed height makes a long question scroll in its own box instead of pushing the choices
    // and the answer down.
    textBox->setFixedHeight(m_layout.px(m_layout.compact ? 86 : 96));
    column->addWidget(textBox);
    if (detail.form == ResultDetail::Form::Mapping)
        column->addWidget(buildMapping(detail), 1);
    else if (detail.form == ResultDetail::Form::Choice)
        column->addWidget(buildChoices(detail, question), 1);
    else
        column->addStretch(1);
    if (detail.form != ResultDetail::Form::Plain)
        column->addWidget(buildAnswer(detail, question));
    return entry;
}

QWidget* ReviewView::buildChoices(const ResultDetail& detail, const std::optional<Question>& question)
{
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, m_layout.px(12), m_layout.px(4));
    list->setSpacing(m_layout.px(10));

    // Needs the matched question, and either embedded data or a file that exists; otherwise no
    // space is taken for a picture.
    if (question && (!images::isBlank(question->imageData) || isFile(question->imagePath))) {
        auto* picture = new PictureView(PictureView::Mode::Sized, content);
        picture->setObjectName(QStringLiteral("questionPicture"));
        picture->setPictureScale(m_layout.scale);
        picture->setCornerRadius(m_layout.px(8));
        picture->setBounds(QSize(m_layout.px(900), m_layout.px(180)));
        // Carries just the picture fields. The source below captures it by value, so it depends
        // neither on the reference passed in nor on a copy of the whole question.
        Question fields;
        fields.imageData = question->imageData;
        fields.imagePath = question->imagePath;
        // The embedded data is asked for its size first and the file only when that gives no valid
        // one; buildAnswer asks in the opposite order.
        QSize declared = pictures::declaredSizeOfBase64(question->imageData);
        if (!declared.isValid())
            declared = pictures::declaredSizeOfFile(question->imagePath);
        // Turns the bounds into device pixels, so the picture stays sharp on dense screens: bounds
        // of 900 by 180 at a ratio of 1.5 request 1350 by 270.
        const qreal dpr = qMax<qreal>(1.0, devicePixelRatioF());
        picture->setPictureSource([fields] { return questionImageBytes(fields); }, declared,
            (QSizeF(m_layout.px(900), m_layout.px(180)) * dpr).toSize());
        list->addWidget(picture, 0, Qt::AlignHCenter);
    }

    // The exam's choices bring their pictures; the stored ones are the texts.
    const QList<Choice> choices = question ? question->choices : detail.storedChoices;
    for (const Choice& choice : choices) {
        // " b " becomes "B". The stored selected and correct labels are compared with this form,
        // so they must be trimmed and in capitals to match.
        const QString key = text::trimmed(choice.label).toUpper();
        const bool picked = detail.selected.contains(key);
        auto* tile = new ChoiceTile(choice, m_layout, content);
        // Without the exam's question it is not known whether one answer or several were allowed,
        // and the tile is then not exclusive.
        tile->setExclusive(question && !question->isMultiple());
        tile->setSelected(picked);
        // Marked as a revealed answer marks it in the exam.
        tile->setMark(choiceMark(key, picked, detail.correctLabels));
        tile->setCursor(Qt::ArrowCursor);
        list->addWidget(tile);
    }
    list->addStretch(1);
    auto* scroll = plainScrollArea(content, nullptr);
    scroll->setObjectName(QStringLiteral("reviewBody"));
    return scroll;
}

// Shows the attempt's own mapping as text, without using the exam's question. The correct mapping
// appears in the answer panel below it.
QWidget* ReviewView::buildMapping(const ResultDetail& detail)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_layout.px(6));
    column->addWidget(plainLabel(QStringLiteral("Your mapping:"), QStringLiteral("reviewMappingLabel"), box));
    const QString placed
        = detail.selectedMap.isEmpty() ? QStringLiteral("Nothing placed") : detail.selectedMap;
    column->addWidget(plainLabel(placed, QStringLiteral("reviewMapping"), box));
    column->addStretch(1);
    return box;
}

// With a matched question the text comes from the exam as it is now, otherwise from what the
// result stored. The capped height and the line limit, both lower in a compact layout, keep a long
// explanation from crowding out the choices.
QWidget* ReviewView::buildAnswer(const ResultDetail& detail, const std::optional<Question>& question)
{
    const bool compact = m_layout.compact;
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("answerPanel"));
    panel->setMaximumHeight(m_layout.px(compact ? 120 : 170));
    auto* inner = new QVBoxLayout(panel);
    const int margin = m_layout.px(compact ? 10 : 14);
    inner->setContentsMargins(margin, margin, margin, margin);
    inner->setSpacing(m_layout.px(6));
    if (question && (!images::isBlank(question->answerImageData) || isFile(question->answerImagePath))) {
        auto* picture = new PictureView(PictureView::Mode::Filling, panel);
        picture->setObjectName(QStringLiteral("answerPicture"));
        picture->setPictureScale(m_layout.scale);
        // As in buildChoices, the source owns a small copy with nothing but the fields it reads.
        Question fields;
        fields.answerImageData = question->answerImageData;
        fields.answerImagePath = question->answerImagePath;
        QSize declared = pictures::declaredSizeOfFile(question->answerImagePath);
        if (!declared.isValid())
            declared = pictures::declaredSizeOfBase64(question->answerImageData);
        picture->setPictureSource([fields] { return answerImageBytes(fields); }, declared,
            QSize(m_layout.px(1600), m_layout.px(300)));
        inner->addWidget(picture, 1);
    }
    auto* text = new ElidedLabel(
        question ? answerText(*question) : storedAnswerText(detail), compact ? 4 : 6, panel);
    text->setObjectName(QStringLiteral("answerText"));
    inner->addWidget(text);
    return panel;
}

// Fonts, margins and fixed sizes are worked out at build time, so a new scale or compactness needs
// a rebuild, which also puts the scroll areas back at the top. When just the frame differs, moving
// the canvas is enough. m_layout has to be replaced before buildCanvas, which reads it.
void ReviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const ExamLayout layout = ExamLayout::forSpace(size(), screenSize(this));
    const bool rebuild = layout.scale != m_layout.scale || layout.compact != m_layout.compact;
    m_layout = layout;
    if (rebuild)
        buildCanvas();
    else
        m_canvas->setGeometry(m_layout.frame);
}

void ReviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The shortcuts need the focus inside this view; without this the arrows and Escape would do
    // nothing until the user clicked into it.
    setFocus(Qt::OtherFocusReason);
}

// Fills the whole view, including any margin the canvas frame leaves around itself.
void ReviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ThemeController::instance().surfaces().examCanvas));
}

} // namespace quizmoor
