#pragma once

#include "core/session/ExamLayout.h"
#include "core/session/Navigator.h"
#include "gui/AppExport.h"

#include <QFrame>

class QListView;
class QPainter;
class QPushButton;

namespace quizmoor {

class ExamSession;
class NavigatorModel;
struct ColorScheme;

// The exam view's side panel: one numbered cell per session position, the
// Review flagged button and a legend. Cells tell answered, unanswered,
// flagged and current apart by shape as well as colour: a filled or an
// outlined square, a corner mark, a thick ring. The panel only reports the
// candidate's choices; the exam view moves the session.
class QUIZMOOR_APP_EXPORT NavigatorPanel : public QFrame {
    Q_OBJECT

public:
    NavigatorPanel(const ExamSession& session, const ExamLayout& layout, QWidget* parent = nullptr);

    QListView* grid() const { return m_grid; }
    // Brings the cells and the button in line with the session.
    void refresh();

    // One cell in rect; number may be empty, as in the legend.
    static void paintCell(QPainter& painter, const QRectF& rect, const NavigatorCell& cell,
        const QString& number, const ColorScheme& scheme, qreal scale);

signals:
    void positionChosen(qsizetype position);
    void reviewFlaggedRequested();
    // Escape in the grid: keys go back to the question.
    void leaveRequested();

private:
    QWidget* buildLegend();

    const ExamSession& m_session;
    ExamLayout m_layout;
    NavigatorModel* m_model = nullptr;
    QListView* m_grid = nullptr;
    QPushButton* m_reviewFlagged = nullptr;
    qsizetype m_shownPosition = -1;
};

} // namespace quizmoor
