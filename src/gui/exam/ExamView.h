#pragma once

#include "core/session/ExamLayout.h"
#include "gui/AppExport.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quizmoor {

class ElidedLabel;
class ExamSession;
class NavigatorPanel;
class QuestionPanel;

// The full-screen view of a running attempt: clock and actions on top, the
// position, the current question, and the bar for moving between questions.
// Laid out on the 1600 × 900 design canvas, scaled to the space it gets.
// It owns no attempt state; the session does, and the page acts on the
// requests that end or restart the attempt.
class QUIZMOOR_APP_EXPORT ExamView : public QWidget {
    Q_OBJECT

public:
    static constexpr int crossFadeMs = 220;

    explicit ExamView(ExamSession& session, QWidget* parent = nullptr);

    const ExamLayout& examLayout() const { return m_layout; }
    QuestionPanel* questionPanel() const { return m_panel; }
    NavigatorPanel* navigator() const { return m_navigator; }
    // Open from the start only where the whole design canvas fits unscaled;
    // once the candidate toggles it, that choice holds for the attempt.
    bool isNavigatorOpen() const;
    // Shows what the session says: the clock, counts, buttons and, when the
    // position changed, the question of the new position.
    void refresh();
    // The question area built anew for the current position.
    void showPosition(bool animated);

signals:
    void submitRequested();
    void exitRequested();
    void resetRequested();
    // A question of another position, or the same one anew, is on screen.
    void positionShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildCanvas();
    QWidget* buildTopBar();
    QWidget* buildStatusBar();
    QWidget* buildBottomBar();
    QPushButton* button(
        const QString& name, const QString& text, const char* kind, QSize designSize = QSize());
    QString scaledStyleSheet() const;
    void next();
    void previous();
    void toggleAnswer();
    void toggleNavigator();
    void showNavigator();
    void goTo(qsizetype position);
    void reviewFlagged();

    ExamSession& m_session;
    ExamLayout m_layout;
    QWidget* m_canvas = nullptr;
    QWidget* m_questionHost = nullptr;
    QuestionPanel* m_panel = nullptr;
    QLabel* m_time = nullptr;
    ElidedLabel* m_candidate = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_answered = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_topAnswer = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_bottomAnswer = nullptr;
    QCheckBox* m_flag = nullptr;
    QPushButton* m_navigatorButton = nullptr;
    NavigatorPanel* m_navigator = nullptr;
    std::optional<bool> m_navigatorWanted;
};

} // namespace quizmoor
