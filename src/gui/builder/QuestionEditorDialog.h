#pragma once

#include "core/model/Question.h"
#include "gui/AppExport.h"

#include <QDialog>

#include <functional>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace quizmoor {

class DragDropMappingEditor;
class ImagePicker;
struct PickedImage;
class SnackBar;
class TextField;

// Creates or changes one question. The dialog edits its own copies and
// hands back a fresh question only when "Save Question" passes validation;
// the question it was given is never touched.
class QUIZMOOR_APP_EXPORT QuestionEditorDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int fieldScrollMargin = 180;

    explicit QuestionEditorDialog(
        const Question& question, ImagePicker* imagePicker = nullptr, QWidget* parent = nullptr);

    // The saved question; nothing until "Save Question" succeeded.
    const std::optional<Question>& savedQuestion() const { return m_saved; }
    // Where the drag-and-drop area and mapping editors go.
    QWidget* dragDropEditorHost() const { return m_dragDropHost; }
    SnackBar* snackBar() const { return m_snackBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSnackBar();
    QWidget* buildForm();
    QWidget* buildChoicesSection(QWidget* parent);
    QWidget* buildTrueFalseSection(QWidget* parent);
    QWidget* buildDragDropSection(QWidget* parent);
    QWidget* imageRow(QPushButton* button, QLabel* name, QLabel* check, QWidget* parent);
    QPlainTextEdit* multiLineField(
        const QString& objectName, const QString& text, int lines, QWidget* parent);

    void setType(const QString& qtype);
    void updateSections();
    void rebuildChoiceRows();
    void syncCorrectMarks();
    void updateChoiceImageButton(qsizetype row);
    void updateQuestionImageRow();
    void updateAnswerImageRow();
    void toggleCorrect(qsizetype row, bool checked);

    void save();
    void addChoice();
    // Runs apply on the picked picture while the dialog still exists.
    void pickPicture(std::function<void(QuestionEditorDialog&, const PickedImage&)> apply);
    void pickQuestionImage();
    void pickChoiceImage(qsizetype index);
    void pickDragAnswerImage();

    const Question m_original;
    ImagePicker* m_imagePicker;
    std::optional<Question> m_saved;

    QString m_qtype;
    QString m_qImagePath;
    QByteArray m_qImageData;
    QList<Choice> m_choices;
    QStringList m_correct; // upper case, in the order they were chosen, no repeats
    QString m_dragImagePath;
    QString m_dragAnswerImagePath;
    QString m_dragImageData; // as the area editor holds it
    QByteArray m_dragAnswerImageData;
    QList<Box> m_dragSources;
    QList<Box> m_dragTargets;
    BoxMapping m_dragMapping;

    QComboBox* m_typeCombo = nullptr;
    QPlainTextEdit* m_textEdit = nullptr;
    QPlainTextEdit* m_explanationEdit = nullptr;
    TextField* m_tagsField = nullptr;
    QWidget* m_questionImageRow = nullptr;
    QLabel* m_questionImageName = nullptr;
    QLabel* m_questionImageCheck = nullptr;
    QWidget* m_choicesSection = nullptr;
    QVBoxLayout* m_choiceRowsLayout = nullptr;
    QList<QWidget*> m_choiceRows;
    QList<QCheckBox*> m_correctBoxes;
    QList<QToolButton*> m_choiceImageButtons;
    QWidget* m_trueFalseSection = nullptr;
    QPushButton* m_trueSegment = nullptr;
    QPushButton* m_falseSegment = nullptr;
    QWidget* m_dragSection = nullptr;
    QWidget* m_dragDropHost = nullptr;
    DragDropMappingEditor* m_mappingEditor = nullptr;
    QLabel* m_answerImageName = nullptr;
    QWidget* m_buttonBar = nullptr;
    SnackBar* m_snackBar = nullptr;
};

} // namespace quizmoor
