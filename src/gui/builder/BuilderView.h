#pragma once

#include "gui/AppExport.h"

#include <QWidget>

#include <functional>
#include <optional>

class QListView;
class QUndoStack;

namespace quizmoor {

struct Exam;
struct Question;
class ImagePicker;
class QuestionListModel;
class QuestionRowDelegate;
class TextField;

// The builder page: the exam's title and its question list. It edits the
// shell's exam in place and reports each change; its own actions (add,
// edit, delete, retitle) can be undone while the page is shown.
class QUIZMOOR_APP_EXPORT BuilderView : public QWidget {
    Q_OBJECT

public:
    static constexpr int titleScrollMargin = 260;

    BuilderView(Exam& exam, std::function<void()> onChanged, std::function<void()> onSave,
        ImagePicker* imagePicker = nullptr, QWidget* parent = nullptr);

    QUndoStack* undoStack() const { return m_undoStack; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Question newQuestion();

    // Opens the question editor for the question at index, or for a new
    // question when there is no index.
    void editQuestion(std::optional<qsizetype> index = std::nullopt);
    void deleteQuestion(qsizetype index);
    void retitle(const QString& title);
    void applyTitle(const QString& title);
    bool holdsRow(qsizetype row) const;
    bool canInsertAt(qsizetype row) const;
    void changed();

    Exam& m_exam;
    std::function<void()> m_onChanged;
    std::function<void()> m_onSave;
    ImagePicker* m_imagePicker;

    TextField* m_titleField = nullptr;
    QListView* m_list = nullptr;
    QuestionListModel* m_model = nullptr;
    QuestionRowDelegate* m_delegate = nullptr;
    QUndoStack* m_undoStack = nullptr;
};

} // namespace quizmoor
