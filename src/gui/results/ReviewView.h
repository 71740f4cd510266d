#pragma once

#include "core/model/Exam.h"
#include "core/model/ResultRecord.h"
#include "core/session/ExamLayout.h"
#include "core/session/ResultDetail.h"
#include "core/session/ResultReview.h"
#include "gui/AppExport.h"

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quizmoor {

// A finished attempt, question by question and read only, on the exam
// view's canvas: what was picked, what was right, the answer line and the
// explanation. Questions the exam still holds (matched by text) bring their
// pictures; the others show what the result stored. It keeps its own copy
// of the record and of the matched questions, so the list and the exam may
// change meanwhile.
class QUIZMOOR_APP_EXPORT ReviewView : public QWidget {
    Q_OBJECT

public:
    ReviewView(const ResultRecord& record, const Exam& exam, QWidget* parent = nullptr);

    // The entries the filter keeps, as indices into the result's details,
    // and the one on screen among them.
    const QList<qsizetype>& positions() const { return m_positions; }
    qsizetype current() const { return m_current; }
    ReviewFilter filter() const { return m_filter; }
    void setFilter(ReviewFilter filter);
    void next();
    void previous();

signals:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildCanvas();
    QWidget* buildTopBar();
    QWidget* buildBottomBar();
    QPushButton* button(const QString& name, const QString& text, const char* kind, QSize designSize);
    QString styleSheetText() const;
    void showCurrent();
    QWidget* buildEntry(const ResultDetail& detail, const std::optional<Question>& question);
    QWidget* buildChoices(const ResultDetail& detail, const std::optional<Question>& question);
    QWidget* buildMapping(const ResultDetail& detail);
    QWidget* buildAnswer(const ResultDetail& detail, const std::optional<Question>& question);

    QString m_title;
    QList<ResultDetail> m_details;
    QList<std::optional<Question>> m_questions; // per detail: the exam's question, when still there
    ReviewFilter m_filter = ReviewFilter::All;
    QList<qsizetype> m_positions;
    qsizetype m_current = 0;
    ExamLayout m_layout;
    QWidget* m_canvas = nullptr;
    QWidget* m_entryHost = nullptr;
    QWidget* m_entry = nullptr;
    QComboBox* m_filterBox = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_flagged = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace quizmoor
