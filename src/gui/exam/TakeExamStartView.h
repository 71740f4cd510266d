#pragma once

#include "gui/AppExport.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quizmoor {

class AppCard;
struct Exam;

// The face of the take-exam page while no attempt runs: the exam summary,
// the candidate name and the way into the full-screen exam or out.
class QUIZMOOR_APP_EXPORT TakeExamStartView : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxCardWidth = 520;

    explicit TakeExamStartView(const Exam& exam, QWidget* parent = nullptr);

    QString candidateName() const;
    QLineEdit* nameEdit() const { return m_name; }
    // An unfinished attempt to go on with, in place of the start form; none
    // when text is empty. Resume is the default: Return chooses it.
    void setOffer(const QString& text);
    bool hasOffer() const { return !m_offerText.isEmpty(); }
    QPushButton* startButton() const { return m_start; }
    // Fills in the name and makes Start the first focus, so Return starts.
    void prefillCandidateName(const QString& name);

signals:
    void startRequested();
    void exitRequested();
    void resumeRequested();
    void discardRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppCard* m_card = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_nameField = nullptr;
    QPushButton* m_start = nullptr;
    QWidget* m_offer = nullptr;
    QLabel* m_offerLabel = nullptr;
    QPushButton* m_resume = nullptr;
    QPushButton* m_discard = nullptr;
    QString m_offerText;
    bool m_focusStart = false;
};

} // namespace quizmoor
