#pragma once

#include "core/session/ExamLayout.h"
#include "gui/AppExport.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QScrollArea;

namespace quizmoor {

class ChoiceTile;
class DragDropExamQuestion;
class ElidedLabel;
class ExamSession;
class PictureView;
struct Question;

// The question area of one session position: the question text, the body
// where the candidate answers, and the answer panel while it is revealed.
// Built anew for every position; answering updates it in place.
class QUIZMOOR_APP_EXPORT QuestionPanel : public QWidget {
    Q_OBJECT

public:
    QuestionPanel(ExamSession& session, const ExamLayout& layout, QWidget* parent = nullptr);

    qsizetype position() const { return m_position; }
    // Brings selection, answer panel and picture size in line with the session.
    void refresh();
    PictureView* questionPicture() const { return m_picture; }
    const QList<ChoiceTile*>& tiles() const { return m_tiles; }
    DragDropExamQuestion* dragDrop() const { return m_dragDrop; }

signals:
    // The candidate changed an answer.
    void answered();

private:
    QWidget* buildChoiceBody(const Question& question);
    QWidget* buildDragDropBody(const Question& question);
    QWidget* buildAnswerBox(const Question& question);
    QSize pictureBounds() const;
    void openChoicePicture(const QByteArray& imageData);

    ExamSession& m_session;
    ExamLayout m_layout;
    qsizetype m_position;
    PictureView* m_picture = nullptr;
    bool m_pictureEnlarged = false;
    QList<ChoiceTile*> m_tiles;
    QStringList m_correct;
    QWidget* m_answerBox = nullptr;
    DragDropExamQuestion* m_dragDrop = nullptr;
};

} // namespace quizmoor
