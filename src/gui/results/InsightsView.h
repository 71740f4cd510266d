#pragma once

#include "core/model/ResultRecord.h"
#include "core/results/ResultIndex.h"
#include "core/results/ResultStats.h"
#include "core/session/ResultDetail.h"
#include "gui/AppExport.h"

#include <QFutureWatcher>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace quizmoor {

// What the insights know of the exam that is loaded.
struct InsightsExam {
    QString title; // the loaded exam's; its pass mark is drawn only for attempts of that title
    qint64 passMark = -1; // percent; below zero when unknown
    // Takes the given questions again; unset when nothing can be taken.
    std::function<void(const QList<ResultDetail>&)> practise;
};

// The second view of the results page: how one exam went over its attempts,
// which topics are weak and which questions are missed most. The figures are
// worked out on a worker thread from a shared copy of the list and shown
// when they arrive, so a long history never holds the window. The index of
// the answers is shared with the shell, which keeps it read ahead; without
// one the view reads the answers itself.
class QUIZMOOR_APP_EXPORT InsightsView : public QWidget {
    Q_OBJECT

public:
    // At most this many of the newest attempts are drawn as points.
    static constexpr int shownAttempts = 500;

    InsightsView(const QList<ResultRecord>& records, InsightsExam exam,
        std::shared_ptr<stats::ResultIndex> index = {}, QWidget* parent = nullptr);
    // Waits for the figures being worked out.
    ~InsightsView() override;

    // The figures of the selected exam are shown.
    bool isReady() const { return m_ready; }
    const stats::ExamInsights& insights() const { return m_insights; }
    QChart* progressChart() const;
    QChart* topicsChart() const;
    // The tooltip of a drawn attempt, by its place in insights().attempts.
    QString attemptToolTip(qsizetype attempt) const;
    // Lists the questions of the topic shown as bar index (weakest first)
    // and marks its bar.
    void showTopic(int index);
    // The topic listed now; -1 when none is.
    int currentTopic() const { return m_topic; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The figures of the selected exam are shown.
    void ready();

private:
    struct Figures {
        QList<stats::ExamCount> exams;
        QString title;
        stats::ExamInsights insights;
    };

    void request(const QString& title);
    void apply(const Figures& figures);
    QWidget* buildContent();
    void fillSummary();
    void fillProgress();
    void fillTopics();
    void fillMissed();

    QList<ResultRecord> m_records; // shared with the shell's list, never detached here
    InsightsExam m_exam;
    std::shared_ptr<stats::ResultIndex> m_index;
    QFutureWatcher<Figures> m_watcher;
    QString m_pendingTitle;
    bool m_examsListed = false;
    bool m_ready = false;
    QString m_title;
    stats::ExamInsights m_insights;

    QStackedWidget* m_pages = nullptr;
    QComboBox* m_examBox = nullptr;
    QLabel* m_summary[5] {};
    QChartView* m_progress = nullptr;
    QLabel* m_progressNote = nullptr;
    QChartView* m_topics = nullptr;
    int m_topic = -1;
    QLabel* m_topicHeading = nullptr;
    QListWidget* m_topicQuestions = nullptr;
    QTableWidget* m_missed = nullptr;
    QPushButton* m_practise = nullptr;
    QLabel* m_practiseNote = nullptr;
};

} // namespace quizmoor
