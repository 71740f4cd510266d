#pragma once

#include "gui/AppExport.h"

#include <QWidget>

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
    QPushButton* startButton() const { return m_start; }
    // Fills in the name and makes Start the first focus, so Return starts.
    void prefillCandidateName(const QString& name);

signals:
    void startRequested();
    void exitRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppCard* m_card = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_start = nullptr;
    bool m_focusStart = false;
};

} // namespace quizmoor
