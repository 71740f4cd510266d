/*
 * Builds the widgets for one session position and carries the candidate's input into the session.
 * The constructor stacks the question text, a choice or drag and drop body and the answer box,
 * then calls refresh(). A tap on a choice changes the session first; refresh() then copies the
 * session's state back to the tiles, and answered() is emitted last. Drag and drop stores its
 * mapping and emits answered() without a refresh.
 */
#include "gui/exam/QuestionPanel.h"

#include "core/model/ImageData.h"
#include "core/model/Question.h"
#include "core/session/ChoiceMark.h"
#include "core/session/ExamSession.h"
#include "core/session/QuestionContent.h"
#include "core/text/Text.h"
#include "gui/dragdrop/DragDropExamQuestion.h"
#include "gui/exam/ChoiceTile.h"
#include "gui/exam/PictureDialog.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/PictureLoader.h"
#include "gui/widgets/PictureView.h"
#include "gui/widgets/PlainScrollArea.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

constexpr int pictureAnimationMs = 220;

// A blank path is turned away before the file system is asked; a folder or a missing file does not
// count either.
bool isFile(const QString& path)
{
    return !text::trimmed(path).isEmpty() && QFileInfo(path).isFile();
}

// Whether a picture may be there; the worker finds out whether it can be shown.
bool hasQuestionImage(const Question& question)
{
    // Embedded data is checked first, so the disk is touched only when there is none.
    return !images::isBlank(question.imageData) || isFile(question.imagePath);
}

bool hasAnswerImage(const Question& question)
{
    return !images::isBlank(question.answerImageData) || isFile(question.answerImagePath);
}

} // namespace

// Position and correct answers are copied here and do not follow the session when it moves on. The
// session itself is held by reference and must outlive the panel.
QuestionPanel::QuestionPanel(ExamSession& session, const ExamLayout& layout, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_layout(layout)
    , m_position(session.position())
    , m_correct(session.currentQuestion().correct)
{
    setObjectName(QStringLiteral("questionPanel"));
    setProperty("position", qlonglong(m_position));
    const Question& question = session.currentQuestion();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(layout.px(12));

    // Plain text keeps the question as written: code keeps its indentation and
    // runs of spaces, and markup shows as the characters typed.
    auto* text = new QLabel(question.text);
    text->setObjectName(QStringLiteral("examQuestionText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    // A long question scrolls inside a box of fixed height, so the part below starts at the same
    // place for long and short texts.
    auto* textBox = plainScrollArea(text, this);
    textBox->setObjectName(QStringLiteral("examQuestionTextBox"));
    textBox->setFixedHeight(layout.px(layout.compact ? 86 : 96));
    column->addWidget(textBox);
    if (const std::optional<QString> hint = chooseHint(question)) {
        auto* choose = new QLabel(*hint, this);
        choose->setObjectName(QStringLiteral("examChooseHint"));
        choose->setProperty("role", QStringLiteral("helper"));
        choose->setTextFormat(Qt::PlainText);
        column->addWidget(choose);
    }

    const bool dragDrop = question.isDragDrop();
    // The body has the stretch and takes the height that the other parts leave.
    column->addWidget(dragDrop ? buildDragDropBody(question) : buildChoiceBody(question), 1);

    // refresh() uses m_answerBox without a null check, so it has to be set before that call.
    // m_picture and m_dragDrop may stay null.
    m_answerBox = buildAnswerBox(question);
    column->addWidget(m_answerBox);
    refresh();
}

// Leaves m_picture null when the question has no picture. The tiles follow the order in which the
// session gives the choices.
QWidget* QuestionPanel::buildChoiceBody(const Question& question)
{
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, m_layout.px(12), m_layout.px(4));
    list->setSpacing(m_layout.px(10));

    if (hasQuestionImage(question)) {
        m_picture = new PictureView(PictureView::Mode::Sized, content);
        m_picture->setObjectName(QStringLiteral("questionPicture"));
        m_picture->setPictureScale(m_layout.scale);
        m_picture->setClickable(true);
        m_picture->setCornerRadius(m_layout.px(8));
        // Must be set before pictureBounds(), which reads it. The picture then opens at the
        // session's current size, and the refresh() at the end of the constructor finds no
        // difference to animate.
        m_pictureEnlarged = m_session.imageEnlarged();
        m_picture->setBounds(pictureBounds());
        // Read and decoded on a worker thread, no larger than the enlarged
        // view ever shows it.
        Question pictureFields;
        // The source function holds its own copy of these two fields, so it does not depend on the
        // question or the panel still being there when it runs.
        pictureFields.imageData = question.imageData;
        pictureFields.imagePath = question.imagePath;
        // The embedded data is asked for its size first and the file only if that gives none.
        QSize declared = pictures::declaredSizeOfBase64(question.imageData);
        if (!declared.isValid())
            declared = pictures::declaredSizeOfFile(question.imagePath);
        // The limit is in device pixels: at layout scale 1 and a pixel ratio of 2, 900 by 420
        // becomes 1800 by 840. A ratio below 1 counts as 1.
        const qreal dpr = qMax<qreal>(1.0, devicePixelRatioF());
        m_picture->setPictureSource([pictureFields] { return questionImageBytes(pictureFields); }, declared,
            (QSizeF(m_layout.px(900), m_layout.px(420)) * dpr).toSize());
        // The size is not changed here directly: refresh() sees that the session's state differs
        // from m_pictureEnlarged and starts the animation.
        connect(m_picture, &PictureView::clicked, this, [this] {
            m_session.toggleImageEnlarged();
            refresh();
        });
        list->addWidget(m_picture, 0, Qt::AlignHCenter);
    }

    for (const Choice& choice : m_session.currentChoices()) {
        auto* tile = new ChoiceTile(choice, m_layout, content);
        tile->setExclusive(!m_session.currentQuestion().isMultiple());
        // The order matters: whoever receives answered() finds both session and tiles already up
        // to date. The tile does not set its own selection here; refresh() reads it back from the
        // session for each tile.
        connect(tile, &ChoiceTile::tapped, this, [this, tile] {
            m_session.toggleChoice(tile->label());
            refresh();
            emit answered();
        });
        // The handler runs long after this loop, so it keeps its own handle on the data rather
        // than a reference to the choice.
        const QByteArray imageData = choice.imageData;
        connect(tile, &ChoiceTile::pictureTapped, this, [this, imageData] { openChoicePicture(imageData); });
        m_tiles << tile;
        list->addWidget(tile);
    }
    // Takes up the spare height below, so that the tiles stay together at the top.
    list->addStretch(1);

    auto* scroll = plainScrollArea(content, this);
    scroll->setObjectName(QStringLiteral("questionBody"));
    return scroll;
}

QWidget* QuestionPanel::buildDragDropBody(const Question& question)
{
    // A null pointer means no mapping is stored yet, and the question then starts from an empty
    // one.
    const BoxMapping* stored = m_session.mapping();
    m_dragDrop = new DragDropExamQuestion(
        question, stored ? *stored : BoxMapping(),
        [this](const BoxMapping& mapping) {
            // An empty mapping, every source taken back, is no answer.
            m_session.setMapping(mapping);
            emit answered();
        },
        m_layout.scale, this);
    return m_dragDrop;
}

// The box is built whether or not the answer is shown, and refresh() switches its visibility.
// While hidden it takes no room in the layout, so revealing the answer makes the body above it
// shorter.
QWidget* QuestionPanel::buildAnswerBox(const Question& question)
{
    const bool compact = m_layout.compact;
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("answerBox"));
    box->setFixedHeight(m_layout.px(120));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);

    auto* panel = new QFrame(box);
    panel->setObjectName(QStringLiteral("answerPanel"));
    panel->setMaximumHeight(m_layout.px(compact ? 96 : 150));
    auto* inner = new QVBoxLayout(panel);
    const int margin = m_layout.px(compact ? 10 : 14);
    inner->setContentsMargins(margin, margin, margin, margin);
    inner->setSpacing(m_layout.px(6));
    if (hasAnswerImage(question)) {
        auto* picture = new PictureView(PictureView::Mode::Filling, panel);
        picture->setObjectName(QStringLiteral("answerPicture"));
        picture->setPictureScale(m_layout.scale);
        Question pictureFields;
        pictureFields.answerImageData = question.answerImageData;
        pictureFields.answerImagePath = question.answerImagePath;
        // Here the file is asked first and the embedded data second, the reverse of the question
        // picture.
        QSize declared = pictures::declaredSizeOfFile(question.answerImagePath);
        if (!declared.isValid())
            declared = pictures::declaredSizeOfBase64(question.answerImageData);
        picture->setPictureSource([pictureFields] { return answerImageBytes(pictureFields); }, declared,
            QSize(m_layout.px(1600), m_layout.px(300)));
        inner->addWidget(picture, 1);
    }
    auto* text = new ElidedLabel(answerText(question), compact ? 4 : 6, panel);
    text->setObjectName(QStringLiteral("answerText"));
    inner->addWidget(text);
    boxLayout->addWidget(panel);
    return box;
}

// Enlarging changes the height limit alone, from 180 to 420 before scaling; the width limit stays
// at 900.
QSize QuestionPanel::pictureBounds() const
{
    return QSize(m_layout.px(900), m_layout.px(m_pictureEnlarged ? 420 : 180));
}

// Reads from the session and changes nothing in it, so it may be called at any time after
// construction.
void QuestionPanel::refresh()
{
    for (ChoiceTile* tile : std::as_const(m_tiles)) {
        const bool selected = m_session.isSelected(tile->label());
        tile->setSelected(selected);
        // Marks are worked out only while the answer is shown; otherwise each tile gets None and
        // gives nothing away about the right choice.
        tile->setMark(
            m_session.showAnswer() ? choiceMark(tile->label(), selected, m_correct) : ChoiceMark::None);
    }
    m_answerBox->setVisible(m_session.showAnswer());
    if (m_dragDrop)
        m_dragDrop->setAnswerShown(m_session.showAnswer());
    // The comparison keeps an ordinary answer from starting the animation again; it runs only when
    // the enlarged state has changed.
    if (m_picture && m_pictureEnlarged != m_session.imageEnlarged()) {
        m_pictureEnlarged = m_session.imageEnlarged();
        m_picture->animateBounds(pictureBounds(), pictureAnimationMs);
    }
}

void QuestionPanel::openChoicePicture(const QByteArray& imageData)
{
    // Data that cannot be decoded turns into an empty byte array, so the dialog opens in that case
    // too.
    const std::optional<QByteArray> bytes = images::imageBytesFromBase64(imageData);
    auto* dialog = new PictureDialog(bytes.value_or(QByteArray()), this);
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed; each
    // tap makes a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace quizmoor
