/*
 * Edits a copy of one question and hands back a new one only when it passes the checks. The
 * constructor copies the question into members, the form's widgets write their changes there or
 * are read at the end, and save() builds the result from both. The type decides which sections
 * show; hidden sections keep their values. Choice questions and True / False share one set of
 * correct labels, which syncCorrectMarks() shows in the check boxes and the two segments.
 * Cancelling leaves the result empty, and the question passed in is never changed.
 */
#include "gui/builder/QuestionEditorDialog.h"

#include "core/dragdrop/DragDropBoxes.h"
#include "core/model/ImageData.h"
#include "core/text/Text.h"
#include "gui/dragdrop/DragDropEditorBox.h"
#include "gui/dragdrop/DragDropMappingEditor.h"
#include "gui/shell/KeyboardAutoScroll.h"
#include "gui/shell/SnackBar.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/DialogChrome.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/WheelGuard.h"
#include "platform/ImagePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

// Shown next to a loaded picture.
// A loaded picture's mark; the dark look takes its verdict green.
QRgb pictureGreen()
{
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    return surfaces.dark ? surfaces.success : 0xFF2E7D32;
}

// The role is a dynamic property that style sheet selectors can match. It is set before the label
// is first shown, so the style is right without polishing it again.
QLabel* roleLabel(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QString::fromLatin1(role));
    return label;
}

// A null variant leaves the property unset, so no style sheet rule for a variant applies. The save
// button and the True / False segments are made that way.
QPushButton* pushButton(const QString& objectName, const QString& text, const char* variant, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    if (variant)
        button->setProperty("variant", QString::fromLatin1(variant));
    button->setCursor(Qt::PointingHandCursor);
    // Enter in a text field must not press a button of the dialog.
    button->setAutoDefault(false);
    // The style's 20-pixel corner radius needs at least twice that in height.
    button->setMinimumHeight(40);
    return button;
}

QToolButton* iconButton(const QString& objectName, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("icon"));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Takes what follows the last slash: "/home/pics/map.png" gives "map.png". A path without a slash
// comes back whole, and an empty one stays empty.
QString fileName(const QString& path)
{
    return path.section(QLatin1Char('/'), -1);
}

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

} // namespace

// The question's picture is copied twice, as bytes for the plain picture row and as text for the
// area editor. Each side changes its own copy, and save() takes the one that fits the final type.
QuestionEditorDialog::QuestionEditorDialog(
    const Question& question, ImagePicker* imagePicker, QWidget* parent)
    : QDialog(parent)
    , m_original(question)
    , m_imagePicker(imagePicker)
    , m_qtype(question.qtype)
    , m_qImagePath(question.imagePath)
    , m_qImageData(question.imageData)
    , m_choices(question.choices)
    , m_dragImagePath(question.imagePath)
    , m_dragAnswerImagePath(question.answerImagePath)
    , m_dragImageData(QString::fromUtf8(question.imageData))
    , m_dragAnswerImageData(question.answerImageData)
    , m_dragSources(question.sources)
    , m_dragTargets(question.targets)
    , m_dragMapping(question.mapping)
{
    // Labels are compared in upper case everywhere in the dialog, so they are folded and freed of
    // repeats once here: "a", "A", "b" becomes "A", "B".
    for (const QString& label : question.correct) {
        if (!m_correct.contains(label.toUpper()))
            m_correct << label.toUpper();
    }

    setObjectName(QStringLiteral("questionEditorDialog"));
    setWindowTitle(QStringLiteral("Question Editor"));
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    dialogchrome::apply(this);
    const ColorScheme& s = ThemeController::instance().scheme();
    // The two segments look like one control: only the outer corners are round, and the last one
    // drops its left border so the shared edge is not drawn twice. All five colours go into a
    // single arg call, which fills the places in one pass.
    setStyleSheet(
        QStringLiteral("QDialog#questionEditorDialog { background: %1; }"
                       " QPushButton[segment=\"first\"], QPushButton[segment=\"last\"] {"
                       " background: transparent; color: %2; border: 1px solid %3; padding: 10px 28px; }"
                       " QPushButton[segment=\"first\"] { border-top-left-radius: 20px;"
                       " border-bottom-left-radius: 20px; border-top-right-radius: 0;"
                       " border-bottom-right-radius: 0; }"
                       " QPushButton[segment=\"last\"] { border-left: none; border-top-left-radius: 0;"
                       " border-bottom-left-radius: 0; border-top-right-radius: 20px;"
                       " border-bottom-right-radius: 20px; }"
                       " QPushButton[segment=\"first\"]:checked, QPushButton[segment=\"last\"]:checked"
                       " { background: %4; color: %5; }")
            .arg(rgb(ThemeController::instance().surfaces().card).name(), rgb(s.onSurface).name(),
                rgb(s.outline).name(), rgb(s.secondaryContainer).name(), rgb(s.onSecondaryContainer).name()));

    auto* title = roleLabel(QStringLiteral("Question Editor"), "heading", this);
    auto* close = iconButton(QStringLiteral("closeEditorButton"), QStringLiteral("Close"), this);
    close->setIcon(icons::icon(IconName::Close, rgb(s.onSurfaceVariant), 22));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title, 1);
    titleRow->addWidget(close);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("editorScroll"));
    scroll->setAccessibleName(QStringLiteral("Question Editor"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // buildForm() creates the sections, fields and labels that updateSections() and the focus call
    // below use, so it has to run first.
    scroll->setWidget(buildForm());

    auto* cancel = pushButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"), "text", this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* saveButton
        = pushButton(QStringLiteral("saveQuestionButton"), QStringLiteral("Save Question"), nullptr, this);
    connect(saveButton, &QPushButton::clicked, this, &QuestionEditorDialog::save);
    // Kept as a widget of its own rather than a bare layout, because placeSnackBar() needs its
    // position.
    m_buttonBar = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttonBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addLayout(titleRow);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_buttonBar);

    // resizeEvent() uses the snack bar and the button bar without a check, so both must exist
    // before the dialog gets its first resize event.
    m_snackBar = new SnackBar(this);
    connect(m_snackBar, &SnackBar::messageShown, this, &QuestionEditorDialog::placeSnackBar);

    updateSections();
    // A starting size only; the caller may make it smaller before opening, and the scroll area
    // takes up the difference.
    resize(760, 820);
    // The cursor goes behind the existing text, so typing continues it instead of going in front.
    m_textEdit->moveCursor(QTextCursor::End);
    m_textEdit->setFocus();
}

// Builds every section whatever the question's type, so that changing the type later only shows
// and hides widgets and loses no input to a rebuilt form.
QWidget* QuestionEditorDialog::buildForm()
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("scrollContent"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 4, 12, 8);
    layout->setSpacing(16);

    m_typeCombo = new QComboBox(form);
    m_typeCombo->setObjectName(QStringLiteral("typeCombo"));
    m_typeCombo->setAccessibleName(QStringLiteral("Question Type"));
    m_typeCombo->setMinimumHeight(48);
    wheelOnlyWhenFocused(m_typeCombo);
    // Each entry shows a readable name and carries the type's stored text as data; that data is
    // what setType() receives and what is saved.
    m_typeCombo->addItem(QStringLiteral("Single choice"), QString(Question::singleKind));
    m_typeCombo->addItem(QStringLiteral("Multiple choice"), QString(Question::multipleKind));
    m_typeCombo->addItem(QStringLiteral("True / False"), QString(Question::trueFalseKind));
    m_typeCombo->addItem(QStringLiteral("Drag & Drop"), QString(Question::dragDropKind));
    if (m_typeCombo->findData(m_qtype) < 0) {
        // A type this program does not know is shown as it is and kept.
        m_typeCombo->addItem(m_qtype, m_qtype);
    }
    m_typeCombo->setCurrentIndex(m_typeCombo->findData(m_qtype));
    // activated comes only from the user's choice. The setCurrentIndex above therefore cannot
    // reach setType(), which would replace the answers of a question being opened.
    connect(m_typeCombo, &QComboBox::activated, this,
        [this](int index) { setType(m_typeCombo->itemData(index).toString()); });
    auto* typeLabel = roleLabel(QStringLiteral("Question Type"), "fieldLabel", form);
    typeLabel->setBuddy(m_typeCombo);
    auto* typeBox = new QVBoxLayout;
    typeBox->setSpacing(6);
    typeBox->addWidget(typeLabel);
    typeBox->addWidget(m_typeCombo);
    layout->addLayout(typeBox);

    m_textEdit = multiLineField(QStringLiteral("questionTextEdit"), m_original.text, 3, form);
    auto* textLabel = roleLabel(QStringLiteral("Question Text"), "fieldLabel", form);
    textLabel->setBuddy(m_textEdit);
    m_textEdit->setAccessibleName(QStringLiteral("Question Text"));
    auto* textBox = new QVBoxLayout;
    textBox->setSpacing(6);
    textBox->addWidget(textLabel);
    textBox->addWidget(m_textEdit);
    layout->addLayout(textBox);

    const ColorScheme& s = ThemeController::instance().scheme();
    auto* loadImage = pushButton(QStringLiteral("loadQuestionImageButton"),
        QStringLiteral("Load question .jpg/.png"), "outlined", form);
    icons::setLeadingIcon(loadImage, IconName::Image, rgb(s.primary));
    connect(loadImage, &QPushButton::clicked, this, &QuestionEditorDialog::pickQuestionImage);
    m_questionImageName = new QLabel(form);
    m_questionImageName->setObjectName(QStringLiteral("questionImageName"));
    m_questionImageName->setTextFormat(Qt::PlainText);
    m_questionImageCheck = new QLabel(form);
    m_questionImageCheck->setObjectName(QStringLiteral("questionImageCheck"));
    m_questionImageRow = imageRow(loadImage, m_questionImageName, m_questionImageCheck, form);
    m_questionImageRow->setObjectName(QStringLiteral("questionImageRow"));
    // Needs both labels, so it comes after they have been made and put in the row.
    updateQuestionImageRow();
    layout->addWidget(m_questionImageRow);

    // This builder sets its section member itself, unlike the next two, because the choice rows it
    // creates already need that member as their parent.
    layout->addWidget(buildChoicesSection(form));
    m_trueFalseSection = buildTrueFalseSection(form);
    layout->addWidget(m_trueFalseSection);
    m_dragSection = buildDragDropSection(form);
    layout->addWidget(m_dragSection);

    m_explanationEdit = multiLineField(QStringLiteral("explanationEdit"), m_original.explanation, 2, form);
    m_explanationEdit->setAccessibleName(QStringLiteral("Explanation"));
    auto* explanationLabel = roleLabel(QStringLiteral("Explanation"), "fieldLabel", form);
    explanationLabel->setBuddy(m_explanationEdit);
    auto* explanationBox = new QVBoxLayout;
    explanationBox->setSpacing(6);
    explanationBox->addWidget(explanationLabel);
    explanationBox->addWidget(m_explanationEdit);
    layout->addLayout(explanationBox);

    // Tags are edited as one line: "net" and "http" show as "net|http", and save() splits the line
    // at the same character.
    m_tagsField = new TextField(
        QStringLiteral("Tags, separated with |"), m_original.tags.join(QLatin1Char('|')), form);
    m_tagsField->edit()->setObjectName(QStringLiteral("tagsField"));
    m_tagsField->setScrollMargin(fieldScrollMargin);
    layout->addWidget(m_tagsField);
    layout->addStretch(1);
    return form;
}

// Makes a field exactly the given number of text lines high; longer text scrolls inside it.
QPlainTextEdit* QuestionEditorDialog::multiLineField(
    const QString& objectName, const QString& text, int lines, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setObjectName(objectName);
    // Tab moves on to the next field instead of being typed into the text.
    edit->setTabChangesFocus(true);
    // This copy of the font serves only to measure a line at 15 pixels; it is not set on the
    // field.
    QFont font = edit->font();
    font.setPixelSize(15);
    const int margins = int(edit->document()->documentMargin() * 2);
    // The style sheet pads the field by 12 pixels above and below.
    edit->setFixedHeight(QFontMetrics(font).lineSpacing() * lines + margins + 24 + 2);
    KeyboardAutoScroll::setScrollMargin(edit, fieldScrollMargin);
    return edit;
}

// Moves widgets that were made elsewhere into one row, so hiding the row hides them together. The
// mark is optional: the answer picture's row passes none.
QWidget* QuestionEditorDialog::imageRow(QPushButton* button, QLabel* name, QLabel* check, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    button->setParent(row);
    layout->addWidget(button);
    name->setParent(row);
    name->setProperty("role", QStringLiteral("muted"));
    // A file name may hold characters that look like markup; as plain text they are shown
    // literally.
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name, 1);
    if (check) {
        check->setParent(row);
        // Drawn for this screen's pixel ratio, so the 22-pixel mark stays sharp on scaled
        // displays.
        check->setPixmap(icons::pixmap(IconName::CheckCircle, rgb(pictureGreen()), 22, devicePixelRatioF()));
        check->setToolTip(QStringLiteral("Image loaded"));
        layout->addWidget(check);
    }
    return row;
}

QWidget* QuestionEditorDialog::buildChoicesSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("choicesSection"));
    // Set before the rows are built, since rebuildChoiceRows() gives each row this parent.
    m_choicesSection = section;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* add
        = pushButton(QStringLiteral("addChoiceButton"), QStringLiteral("Add choice"), "outlined", section);
    icons::setLeadingIcon(add, IconName::Add, rgb(ThemeController::instance().scheme().primary));
    connect(add, &QPushButton::clicked, this, &QuestionEditorDialog::addChoice);
    auto* heading = new QHBoxLayout;
    heading->addWidget(roleLabel(QStringLiteral("Choices"), "section", section), 1);
    heading->addWidget(add);
    layout->addLayout(heading);

    m_choiceRowsLayout = new QVBoxLayout;
    m_choiceRowsLayout->setSpacing(10);
    layout->addLayout(m_choiceRowsLayout);
    rebuildChoiceRows();
    return section;
}

// True and False are answers A and B, the labels setType() gives them, so the segments write the
// same correct list as the choice rows do.
QWidget* QuestionEditorDialog::buildTrueFalseSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("trueFalseSection"));
    auto* layout = new QHBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto segment
        = [&](const QString& objectName, const QString& text, const char* position, const QString& value) {
              auto* button = pushButton(objectName, text, nullptr, section);
              button->setProperty("segment", QString::fromLatin1(position));
              button->setCheckable(true);
              button->setMinimumWidth(120);
              // Clicking a checkable button flips it, even one that is already checked. Setting
              // the answer and syncing checks it again, so a second click on "True" leaves True
              // selected.
              connect(button, &QPushButton::clicked, this, [this, value] {
                  m_correct = QStringList { value };
                  syncCorrectMarks();
              });
              layout->addWidget(button);
              return button;
          };
    m_trueSegment
        = segment(QStringLiteral("trueSegment"), QStringLiteral("True"), "first", QStringLiteral("A"));
    m_falseSegment
        = segment(QStringLiteral("falseSegment"), QStringLiteral("False"), "last", QStringLiteral("B"));
    layout->addStretch(1);
    return section;
}

QWidget* QuestionEditorDialog::buildDragDropSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("dragDropSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_dragDropHost = new QWidget(section);
    m_dragDropHost->setObjectName(QStringLiteral("dragDropEditorHost"));
    auto* hostLayout = new QVBoxLayout(m_dragDropHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(12);
    layout->addWidget(m_dragDropHost);

    auto* loadAnswer = pushButton(QStringLiteral("loadAnswerImageButton"),
        QStringLiteral("Load answer .jpg/.png"), "outlined", section);
    icons::setLeadingIcon(
        loadAnswer, IconName::ImageSearch, rgb(ThemeController::instance().scheme().primary));
    connect(loadAnswer, &QPushButton::clicked, this, &QuestionEditorDialog::pickDragAnswerImage);
    m_answerImageName = new QLabel(section);
    m_answerImageName->setObjectName(QStringLiteral("answerImageName"));
    m_answerImageName->setTextFormat(Qt::PlainText);
    layout->addWidget(imageRow(loadAnswer, m_answerImageName, nullptr, section));
    updateAnswerImageRow();

    // The area editor reports the picture and both box lists; the mapping
    // editor below follows the lists at once and keeps its own mapping.
    m_mappingEditor = new DragDropMappingEditor(
        m_dragSources, m_dragTargets, m_dragMapping,
        [this](const BoxMapping& mapping) { m_dragMapping = mapping; }, section);
    // The callback copies all four values on each report, so save() can read the members without
    // asking the editor.
    auto* areaEditor = new DragDropEditorBox(
        m_dragImagePath, m_dragImageData, m_dragSources, m_dragTargets, m_imagePicker,
        [this](
            const QString& path, const QString& data, const QList<Box>& sources, const QList<Box>& targets) {
            m_dragImagePath = path;
            m_dragImageData = data;
            m_dragSources = sources;
            m_dragTargets = targets;
            m_mappingEditor->setBoxes(m_dragSources, m_dragTargets);
        },
        m_dragDropHost);
    hostLayout->addWidget(areaEditor);
    layout->addWidget(m_mappingEditor);
    return section;
}

void QuestionEditorDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeSnackBar();
}

// Runs for each message as well as each resize, since the message's height and the position of the
// buttons both count.
void QuestionEditorDialog::placeSnackBar()
{
    // Above the buttons, so "Cancel" stays reachable while a message shows.
    m_snackBar->reposition();
    // reposition() comes first and its x is kept; only the height on screen is replaced. With the
    // buttons at 760 and a bar 48 high, its top lands at 760 - 48 - 12 = 700.
    m_snackBar->move(m_snackBar->x(), m_buttonBar->y() - m_snackBar->height() - 12);
}

// Only a change to True / False replaces the answers. Changes between the other types keep the
// rows and marks, so going on from True / False shows its two answers as ordinary choices.
void QuestionEditorDialog::setType(const QString& qtype)
{
    // Picking the current type again must do nothing, or a True / False question set to False
    // would jump back to True.
    if (qtype == m_qtype)
        return;
    m_qtype = qtype;
    if (qtype == Question::trueFalseKind) {
        m_choices = { Choice { QStringLiteral("A"), QStringLiteral("True"), {}, {} },
            Choice { QStringLiteral("B"), QStringLiteral("False"), {}, {} } };
        m_correct = QStringList { QStringLiteral("A") };
        // Must come before the marks are synced. syncCorrectMarks() looks up one choice per check
        // box, and five old boxes against the two new choices would read past the end.
        rebuildChoiceRows();
    }
    updateSections();
}

// A throwaway question of the current type answers which sections apply, so the rules about types
// stay in Question. It needs all the sections to exist.
void QuestionEditorDialog::updateSections()
{
    const Question kind(m_qtype, QString());
    m_questionImageRow->setVisible(!kind.isDragDrop());
    m_choicesSection->setVisible(kind.isChoice());
    m_trueFalseSection->setVisible(kind.isTrueFalse());
    m_dragSection->setVisible(kind.isDragDrop());
    // The section that has just appeared may show the correct labels in other widgets than the one
    // before, so the marks are set anew.
    syncCorrectMarks();
}

// Makes all rows again from m_choices. The handlers of a row hold its index, so whenever choices
// are added or removed the rows must be rebuilt for those indexes to be right.
void QuestionEditorDialog::rebuildChoiceRows()
{
    // Old rows leave the dialog at once (one of their buttons may be the
    // sender) and are destroyed once control is back in the event loop.
    for (QWidget* row : std::as_const(m_choiceRows)) {
        m_choiceRowsLayout->removeWidget(row);
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    // These three lists run parallel to m_choices: entry i belongs to choice i. They are emptied
    // and filled together.
    m_choiceRows.clear();
    m_correctBoxes.clear();
    m_choiceImageButtons.clear();

    const ColorScheme& s = ThemeController::instance().scheme();
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        const QString n = QString::number(i);
        auto* row = new QWidget(m_choicesSection);
        row->setObjectName(QStringLiteral("choiceRow") + n);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);

        // Captions above every row would crowd the list; the fields name
        // themselves by placeholder and accessible name.
        auto* labelEdit = new QLineEdit(m_choices[i].label, row);
        labelEdit->setObjectName(QStringLiteral("choiceLabel") + n);
        labelEdit->setPlaceholderText(QStringLiteral("Label"));
        labelEdit->setAccessibleName(QStringLiteral("Label"));
        labelEdit->setToolTip(QStringLiteral("Label"));
        labelEdit->setFixedWidth(76);
        labelEdit->setMinimumHeight(48);
        // textEdited reports typing only, so the setText below does not call this handler again.
        connect(labelEdit, &QLineEdit::textEdited, this, [this, i, labelEdit](const QString& typed) {
            const QString upper = typed.toUpper();
            m_choices[i].label = upper;
            if (upper != typed) {
                // Shown upper-case as typed; the cursor stays where it was.
                const int cursor = labelEdit->cursorPosition();
                labelEdit->setText(upper);
                // Upper case can change the length, as when one letter becomes two; the limit
                // keeps the cursor within the text.
                labelEdit->setCursorPosition(qMin(cursor, int(upper.size())));
            }
            // The correct list holds labels, not rows, so a changed label can change which boxes
            // are ticked.
            syncCorrectMarks();
        });

        auto* answer = new QLineEdit(m_choices[i].text, row);
        answer->setObjectName(QStringLiteral("choiceText") + n);
        answer->setPlaceholderText(QStringLiteral("Answer text"));
        answer->setAccessibleName(QStringLiteral("Answer text"));
        answer->setMinimumHeight(48);
        KeyboardAutoScroll::setScrollMargin(answer, fieldScrollMargin);
        // Stored just as typed, spaces included; save() trims it only to decide whether the answer
        // is blank.
        connect(answer, &QLineEdit::textEdited, this,
            [this, i](const QString& typed) { m_choices[i].text = typed; });

        auto* correct = new QCheckBox(QStringLiteral("Correct"), row);
        correct->setObjectName(QStringLiteral("choiceCorrect") + n);
        correct->setCursor(Qt::PointingHandCursor);
        // clicked comes from the user alone, so the setChecked calls of a sync never count as a
        // choice.
        connect(correct, &QCheckBox::clicked, this, [this, i](bool checked) { toggleCorrect(i, checked); });

        auto* image = iconButton(QStringLiteral("choiceImage") + n, QStringLiteral("Add answer image"), row);
        connect(image, &QToolButton::clicked, this, [this, i] { pickChoiceImage(i); });

        auto* remove = iconButton(QStringLiteral("choiceDelete") + n, QStringLiteral("Delete choice"), row);
        remove->setIcon(icons::icon(IconName::Delete, rgb(s.error), 22));
        // Rebuilding from inside this handler works because the old row, with this button in it,
        // is only scheduled for deletion and outlives the call.
        connect(remove, &QToolButton::clicked, this, [this, i] {
            m_choices.removeAt(i);
            rebuildChoiceRows();
        });

        layout->addWidget(labelEdit);
        layout->addWidget(answer, 1);
        layout->addWidget(correct);
        layout->addWidget(image);
        layout->addWidget(remove);
        m_choiceRowsLayout->addWidget(row);
        m_choiceRows << row;
        m_correctBoxes << correct;
        m_choiceImageButtons << image;
        // Looks the button up by row, so the button must be in the list already.
        updateChoiceImageButton(i);
    }
    syncCorrectMarks();
}

// In a single choice question a tick replaces the earlier one: with A correct, ticking B leaves
// only B, while multiple choice ends with A and B. Unticking the only answer leaves none.
void QuestionEditorDialog::toggleCorrect(qsizetype row, bool checked)
{
    if (m_qtype == Question::singleKind)
        m_correct.clear();
    const QString label = m_choices[row].label.toUpper();
    if (checked && !m_correct.contains(label))
        m_correct << label;
    if (!checked)
        m_correct.removeAll(label);
    // The click changed only its own box; this unticks the others that a single choice has just
    // cleared.
    syncCorrectMarks();
}

// Sets every mark from m_correct and never the other way round. Code that changes the correct
// labels or the choice labels calls it afterwards.
void QuestionEditorDialog::syncCorrectMarks()
{
    for (qsizetype i = 0; i < m_correctBoxes.size(); ++i) {
        const QSignalBlocker block(m_correctBoxes[i]);
        m_correctBoxes[i]->setChecked(m_correct.contains(m_choices[i].label.toUpper()));
    }
    // The choice rows are built before the segments and already sync their boxes, so the first
    // call finds no segments.
    if (!m_trueSegment)
        return; // still being built
    m_trueSegment->setChecked(m_correct.contains(QStringLiteral("A")));
    m_falseSegment->setChecked(m_correct.contains(QStringLiteral("B")));
}

// Goes by the picture's data, not its path, so an embedded picture without a path still counts as
// loaded. The same answer is kept in a property on the button.
void QuestionEditorDialog::updateChoiceImageButton(qsizetype row)
{
    const bool hasImage = !m_choices[row].imageData.isEmpty();
    const ColorScheme& s = ThemeController::instance().scheme();
    m_choiceImageButtons[row]->setIcon(hasImage
            ? icons::icon(IconName::Image, rgb(pictureGreen()), 22)
            : icons::icon(IconName::AddPhotoAlternate, rgb(s.onSurfaceVariant), 22));
    m_choiceImageButtons[row]->setProperty("hasImage", hasImage);
}

// The name follows the path and the mark follows the data, so embedded data without a path shows
// the mark beside "No question image selected".
void QuestionEditorDialog::updateQuestionImageRow()
{
    m_questionImageName->setText(
        m_qImagePath.isEmpty() ? QStringLiteral("No question image selected") : fileName(m_qImagePath));
    m_questionImageCheck->setVisible(!m_qImageData.isEmpty());
}

void QuestionEditorDialog::updateAnswerImageRow()
{
    m_answerImageName->setText(m_dragAnswerImagePath.isEmpty() ? QStringLiteral("No answer image selected")
                                                               : fileName(m_dragAnswerImagePath));
}

// Gives the new answer the first free letter: with A and C taken it becomes B. When all 26 letters
// are in use it gets A.
void QuestionEditorDialog::addChoice()
{
    QStringList taken;
    for (const Choice& choice : std::as_const(m_choices))
        taken << choice.label;
    QString label = QStringLiteral("A");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!taken.contains(QString(QLatin1Char(letter)))) {
            label = QString(QLatin1Char(letter));
            break;
        }
    }
    m_choices << Choice { label, QString(), QString(), QByteArray() };
    rebuildChoiceRows();
    // The new choice is last, so after the rebuild its row is too. Its text field is found by
    // name, "choiceText2" for the third choice, and takes the focus for typing at once.
    m_choiceRows.last()
        ->findChild<QLineEdit*>(QStringLiteral("choiceText") + QString::number(m_choices.size() - 1))
        ->setFocus();
}

// Common path of the three picture buttons. The result comes through a callback; apply gets the
// dialog as an argument, so its lambdas need not hold a pointer to it. Without a picker the
// buttons do nothing.
void QuestionEditorDialog::pickPicture(std::function<void(QuestionEditorDialog&, const PickedImage&)> apply)
{
    if (!m_imagePicker)
        return;
    QPointer<QuestionEditorDialog> self(this);
    m_imagePicker->pickImage([self, apply = std::move(apply)](std::optional<PickedImage> picked) {
        // The dialog may be gone by the time the answer comes, which the QPointer shows as null;
        // an empty result means no picture was chosen. Either way nothing changes.
        if (self && picked)
            apply(*self, *picked);
    });
}

void QuestionEditorDialog::pickQuestionImage()
{
    pickPicture([](QuestionEditorDialog& dialog, const PickedImage& picked) {
        dialog.m_qImagePath = picked.path;
        // Path and data are set together, so the saved question never pairs the new name with the
        // old picture.
        dialog.m_qImageData = images::imagePathToBase64(picked.path);
        dialog.updateQuestionImageRow();
    });
}

// Covers the answer picture only; a drag and drop question's main picture comes from the area
// editor.
void QuestionEditorDialog::pickDragAnswerImage()
{
    pickPicture([](QuestionEditorDialog& dialog, const PickedImage& picked) {
        dialog.m_dragAnswerImagePath = picked.path;
        dialog.m_dragAnswerImageData = images::imagePathToBase64(picked.path);
        dialog.updateAnswerImageRow();
    });
}

void QuestionEditorDialog::pickChoiceImage(qsizetype index)
{
    pickPicture([index](QuestionEditorDialog& dialog, const PickedImage& picked) {
        // The choices may have become fewer while the picker was open; a picture for a row past
        // the end is dropped.
        if (index >= dialog.m_choices.size())
            return;
        dialog.m_choices[index].imagePath = picked.path;
        // Uses the bytes the picker delivered, whereas the other two handlers load the picture
        // from its path.
        dialog.m_choices[index].imageData = picked.bytes.toBase64();
        dialog.updateChoiceImageButton(index);
    });
}

// Builds the result as a fresh question and checks it before anything is kept. A failed check
// leaves every field as it was, so the user can correct it and save again.
void QuestionEditorDialog::save()
{
    Question question(m_qtype, text::trimmed(m_textEdit->toPlainText()));
    if (!question.isDragDrop()) {
        for (const Choice& choice : std::as_const(m_choices)) {
            // Blank answers are left out: rows reading "Rome", two spaces, "Oslo" and nothing save
            // as two choices, each with its own label and text as typed.
            if (!text::trimmed(choice.text).isEmpty())
                question.choices << choice;
        }
        question.correct = m_correct;
    }
    question.explanation = text::trimmed(m_explanationEdit->toPlainText());
    const QStringList parts = m_tagsField->text().split(QLatin1Char('|'));
    // Blank parts are skipped, so " net | |http" gives "net" and "http", and an empty field gives
    // no tags.
    for (const QString& part : parts) {
        const QString tag = text::trimmed(part);
        if (!tag.isEmpty())
            question.tags << tag;
    }
    if (question.isDragDrop()) {
        question.imagePath = m_dragImagePath;
        question.imageData = m_dragImageData.toUtf8();
        question.answerImagePath = m_dragAnswerImagePath;
        question.answerImageData = m_dragAnswerImageData;
        // The area editor's boxes stand for its picture text; the saved ones
        // carry the text itself, as the exam file has it.
        question.sources = dragdrop::withParentImage(m_dragSources, m_dragImageData);
        question.targets = dragdrop::withParentImage(m_dragTargets, m_dragImageData);
        // Checks the mapping against the boxes being saved, so both lists must be filled in first.
        question.mapping = dragdrop::withoutStaleEntries(m_dragMapping, question.sources, question.targets);
    } else {
        question.imagePath = m_qImagePath;
        question.imageData = m_qImageData;
        // The dialog offers no field for these outside drag and drop, so the original values pass
        // through and editing such a question does not erase them.
        question.answerImagePath = m_original.answerImagePath;
        question.answerImageData = m_original.answerImageData;
        question.sources = m_original.sources;
        question.targets = m_original.targets;
        question.mapping = m_original.mapping;
    }

    // The general checks come first; the mapping is looked at only when they pass, so the user
    // sees one message at a time.
    std::optional<QString> error = question.validate();
    if (!error && question.isDragDrop())
        error = dragdrop::missingMappingMessage(question);
    if (error) {
        m_snackBar->enqueue(*error);
        return;
    }
    // Must be set before accept(), which emits finished: the builder page's handler reads the
    // saved question during that call.
    m_saved = std::move(question);
    accept();
}

} // namespace quizmoor
