/*
 * Lays out the exam's title and question list and turns adding, editing, deleting and retitling
 * into commands on one undo stack. A handler captures the old and new values and pushes a command;
 * the push runs its redo at once, so the first change and a later redo take the same path.
 * Questions change through the list model and the title through applyTitle, and both end in
 * changed(), which tells the owner. Each question step checks its row against the exam's current
 * size before it touches the model.
 */
#include "gui/builder/BuilderView.h"

#include "core/model/Exam.h"
#include "gui/builder/BuilderCommand.h"
#include "gui/builder/QuestionEditorDialog.h"
#include "gui/builder/QuestionListModel.h"
#include "gui/builder/QuestionRowDelegate.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/AppCard.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/TextField.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

QPushButton* button(
    const QString& objectName, const QString& text, IconName icon, bool outlined, QWidget* parent)
{
    const ColorScheme& s = ThemeController::instance().scheme();
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    if (outlined)
        b->setProperty("variant", QStringLiteral("outlined"));
    // The icon is drawn in a fixed colour, so it has to match the button's fill: primary on an
    // outlined button, onPrimary on a filled one.
    icons::setLeadingIcon(b, icon, QColor::fromRgb(outlined ? s.primary : s.onPrimary));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(48);
    return b;
}

// Takes the platform's own redo keys and also Ctrl+Shift+Z and Ctrl+Y, the two that the page's
// redo action uses, so the title field answers to the same keys as the rest of the page.
bool isRedo(const QKeyEvent* key)
{
    const QKeyCombination combination = key->keyCombination();
    return key->matches(QKeySequence::Redo)
        || combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)
        || combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

} // namespace

BuilderView::BuilderView(Exam& exam, std::function<void()> onChanged, std::function<void()> onSave,
    ImagePicker* imagePicker, QWidget* parent)
    : QWidget(parent)
    , m_exam(exam)
    , m_onChanged(std::move(onChanged))
    , m_onSave(std::move(onSave))
    , m_imagePicker(imagePicker)
    , m_undoStack(new QUndoStack(this))
{
    setObjectName(QStringLiteral("builderView"));

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    m_titleField = new TextField(QStringLiteral("Exam Title"), m_exam.title, body);
    m_titleField->edit()->setObjectName(QStringLiteral("examTitleField"));
    m_titleField->setScrollMargin(titleScrollMargin);
    // The filter sees the field's keys before the field does, which is how undo and redo typed in
    // the title reach the page's history.
    m_titleField->edit()->installEventFilter(this);
    connect(m_titleField, &TextField::textEdited, this, &BuilderView::retitle);

    auto* add = button(
        QStringLiteral("addQuestionButton"), QStringLiteral("Add Question"), IconName::Add, false, body);
    connect(add, &QPushButton::clicked, this, [this] { editQuestion(); });
    auto* save
        = button(QStringLiteral("saveExamButton"), QStringLiteral("Save .exam"), IconName::Save, true, body);
    // Both save buttons share this handler. An empty std::function throws when called, so a page
    // built without a save callback has to skip the call.
    auto runSave = [this] {
        if (m_onSave)
            m_onSave();
    };
    connect(save, &QPushButton::clicked, this, runSave);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(12);
    bar->addWidget(m_titleField, 1);
    bar->addWidget(add, 0, Qt::AlignBottom);
    bar->addWidget(save, 0, Qt::AlignBottom);
    layout->addLayout(bar);

    m_model = new QuestionListModel(m_exam, this);
    m_delegate = new QuestionRowDelegate(this);
    m_list = new QListView(body);
    m_list->setObjectName(QStringLiteral("questionList"));
    m_list->setAccessibleName(QStringLiteral("Questions"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Equal rows let the view place any row by arithmetic: smooth with
    // thousands of questions.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing happens in the dialog, so the view must not open an in-place editor on a double
    // click or key press.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setStyleSheet(
        QStringLiteral("QListView { background: transparent; border: none; outline: none; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->installEventFilter(this);
    m_list->setMinimumHeight(240);
    connect(m_delegate, &QuestionRowDelegate::editRequested, this, [this](int row) { editQuestion(row); });
    connect(m_delegate, &QuestionRowDelegate::deleteRequested, this, &BuilderView::deleteQuestion);
    connect(
        m_list, &QListView::activated, this, [this](const QModelIndex& index) { editQuestion(index.row()); });
    layout->addWidget(m_list, 1);

    auto* saveEmbedded = button(QStringLiteral("saveEmbeddedButton"),
        QStringLiteral("Save .exam with embedded images"), IconName::Save, false, body);
    connect(saveEmbedded, &QPushButton::clicked, this, runSave);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(saveEmbedded);
    layout->addLayout(bottom);

    // The stack's own actions follow its state: they are disabled when there is nothing to undo or
    // redo and carry the text of the next command.
    QAction* undo = m_undoStack->createUndoAction(this);
    undo->setObjectName(QStringLiteral("builderUndoAction"));
    undo->setShortcuts(QKeySequence::Undo);
    // The shortcut works only while the focus is in this page or one of its children, so the same
    // keys stay free for other parts of the window.
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(undo);
    QAction* redo = m_undoStack->createRedoAction(this);
    redo->setObjectName(QStringLiteral("builderRedoAction"));
    redo->setShortcuts({ QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z),
        QKeySequence(Qt::ControlModifier | Qt::Key_Y) });
    redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(redo);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 8, 24, 24);
    outer->addWidget(new AppCard(body, 24, this));
}

// A new question starts as single choice with two blank answers, A marked as correct. The editor
// drops answers that are still blank when it saves.
Question BuilderView::newQuestion()
{
    Question question(Question::singleKind, QString());
    question.choices = { Choice { QStringLiteral("A"), QString(), QString(), QByteArray() },
        Choice { QStringLiteral("B"), QString(), QString(), QByteArray() } };
    question.correct = QStringList { QStringLiteral("A") };
    return question;
}

void BuilderView::editQuestion(std::optional<qsizetype> index)
{
    // An invalid model index has row -1, so an activation without a real row ends here too.
    if (index && (*index < 0 || *index >= m_exam.questions.size()))
        return;
    const Question question = index ? m_exam.questions.at(*index) : newQuestion();
    auto* dialog = new QuestionEditorDialog(question, m_imagePicker, this);
    // The dialog keeps 48 pixels less than the window in each direction. At its starting size of
    // 760 by 820 in a window of 1024 by 700 it becomes 760 by 652.
    const QSize room = window()->size() - QSize(48, 48);
    dialog->resize(qMin(dialog->width(), room.width()), qMin(dialog->height(), room.height()));
    QPointer<QuestionEditorDialog> guard(dialog);
    // finished comes after accept as well as reject; savedQuestion() tells them apart, being empty
    // unless the editor's save went through.
    connect(dialog, &QDialog::finished, this, [this, guard, index] {
        if (!guard)
            return;
        const std::optional<Question> saved = guard->savedQuestion();
        // The dialog is still emitting the signal that brought us here, so it may only be
        // destroyed later, from the event loop. The result has been copied out by then.
        guard->deleteLater();
        if (!saved)
            return;
        if (index) {
            const qsizetype row = *index;
            // The old question is copied before the push, because the push already runs the redo
            // step that replaces it.
            const Question before = m_exam.questions.at(row);
            const Question after = *saved;
            m_undoStack->push(new BuilderCommand(
                QStringLiteral("Edit question"),
                [this, row, after] {
                    if (!holdsRow(row))
                        return false;
                    m_model->replaceQuestion(row, after);
                    changed();
                    return true;
                },
                [this, row, before] {
                    if (!holdsRow(row))
                        return false;
                    m_model->replaceQuestion(row, before);
                    changed();
                    return true;
                }));
        } else {
            // The row is taken when the dialog closes, not when it opens. With three questions it
            // is 3: canInsertAt allows that for the redo, and the undo then finds row 3 among four
            // questions.
            const qsizetype row = m_exam.questions.size();
            const Question added = *saved;
            m_undoStack->push(new BuilderCommand(
                QStringLiteral("Add question"),
                [this, row, added] {
                    if (!canInsertAt(row))
                        return false;
                    m_model->insertQuestion(row, added);
                    m_list->scrollTo(m_model->index(int(row)));
                    changed();
                    return true;
                },
                [this, row] {
                    if (!holdsRow(row))
                        return false;
                    m_model->takeQuestion(row);
                    changed();
                    return true;
                }));
        }
    });
    dialog->open();
}

// Reached from the row's delete button and from the Delete key. The command keeps a full copy of
// the question, pictures included, so undo can put it back at the same row.
void BuilderView::deleteQuestion(qsizetype index)
{
    if (index < 0 || index >= m_exam.questions.size())
        return;
    const Question removed = m_exam.questions.at(index);
    m_undoStack->push(new BuilderCommand(
        QStringLiteral("Delete question"),
        [this, index] {
            if (!holdsRow(index))
                return false;
            m_model->takeQuestion(index);
            changed();
            return true;
        },
        [this, index, removed] {
            if (!canInsertAt(index))
                return false;
            m_model->insertQuestion(index, removed);
            // Brings the restored question into view, since the list may have been scrolled
            // elsewhere in the meantime.
            m_list->scrollTo(m_model->index(int(index)));
            changed();
            return true;
        }));
}

// Pushes one command for each edit of the field; the shared merge id folds neighbours together.
// Typing "Ne" after an old title "N" and then "New" leaves one command that goes back to "N" and
// forward to "New".
void BuilderView::retitle(const QString& title)
{
    const QString before = m_exam.title;
    // An unchanged title must not add a step. This also stops a title that applyTitle has just
    // written from coming back as a new command.
    if (title == before)
        return;
    m_undoStack->push(new BuilderCommand(
        QStringLiteral("Rename exam"),
        [this, title] {
            applyTitle(title);
            return true;
        },
        [this, before] {
            applyTitle(before);
            return true;
        },
        BuilderCommand::retitleMerge));
}

// For steps that replace or take a question: with three questions, rows 0 to 2 pass, and an empty
// exam has no such row.
bool BuilderView::holdsRow(qsizetype row) const
{
    return row >= 0 && row < m_exam.questions.size();
}

// For steps that insert: the row just past the end is allowed, so with three questions rows 0 to 3
// pass, and an empty exam takes row 0.
bool BuilderView::canInsertAt(qsizetype row) const
{
    return row >= 0 && row <= m_exam.questions.size();
}

void BuilderView::applyTitle(const QString& title)
{
    // The exam is set before the field, so anything that compares the field's new text with the
    // exam finds them equal.
    m_exam.title = title;
    // While typing the field already holds the text; leave it (and its
    // cursor) alone then.
    if (m_titleField->text() != title)
        m_titleField->edit()->setText(title);
    changed();
}

// Called at the end of each applied step, undo and redo included, so the owner hears of a reverted
// change just as of a new one. The callback may be empty.
void BuilderView::changed()
{
    if (m_onChanged)
        m_onChanged();
}

bool BuilderView::eventFilter(QObject* watched, QEvent* event)
{
    // Only these two event types are certain to be key events here, so everything else leaves
    // before the cast.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_titleField->edit()) {
        // The title's own undo would bypass the page's history; the page's
        // undo covers the title as well.
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = !undo && isRedo(key);
        if (!undo && !redo)
            return false;
        // Qt asks with ShortcutOverride before it looks for a shortcut. Accepting it makes the key
        // arrive as an ordinary KeyPress, and the history moves only then, so one press is one
        // step.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (undo)
            m_undoStack->undo();
        else
            m_undoStack->redo();
        return true;
    }
    // Delete counts only without modifiers and with a current row; other keys go on to the list's
    // own handling.
    if (watched == m_list && event->type() == QEvent::KeyPress && key->key() == Qt::Key_Delete
        && key->modifiers() == Qt::NoModifier && m_list->currentIndex().isValid()) {
        deleteQuestion(m_list->currentIndex().row());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quizmoor
