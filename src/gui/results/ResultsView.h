#pragma once

#include "core/model/ResultRecord.h"
#include "core/session/ResultReview.h"
#include "gui/AppExport.h"
#include "gui/results/InsightsView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quizmoor {

class ResultListModel;
class ResultRowDelegate;
class SharedResults;

// Where the page's results come from, once the shared results database is
// on: this computer's list, with what still waits to be sent, or every
// machine's, as far as read.
struct ResultsSources {
    bool allMachines = false;
    std::function<void(bool allMachines)> choose;
    // This computer: results waiting to be sent (-1: not known) and why
    // the last send failed, if it did.
    int waiting = -1;
    QString lastError;
    std::function<void()> sendNow;
    // All machines: the list the page shows, its filter and its pages.
    SharedResults* shared = nullptr;
};

// Where the shell's list stands with the results store.
struct ResultsStatus {
    bool loading = false; // the stored list has not arrived yet
    int unsavedCount = 0; // the first records, not stored yet
    bool saving = false; // a write of those records is under way
};

// Which CSV file of the results is asked for.
enum class CsvExport {
    Attempts, // one row per attempt
    Answers, // one row per question of every attempt
};

// What an opened result offers, on the record of its row, and what the
// page's header offers for the whole list.
struct ResultActions {
    std::function<void(const ResultRecord&)> review;
    // filter is Wrong or Flagged.
    std::function<void(const ResultRecord&, ReviewFilter)> retake;
    // With it set, the header offers "Export CSV…" and "Export answers CSV…".
    std::function<void(CsvExport)> exportCsv {};
    // With it set, every opened row ends its actions with "Save as PDF…".
    std::function<void(const ResultRecord&)> savePdf {};
};

// The results page: every stored attempt, newest first, each opening into
// one card per question. It reads the shell's list without copying it; the
// shell builds a new page whenever the list changes. Rows are painted by a
// delegate, and a row's cards are built only while it is open, so a long
// history opens at once.
class QUIZMOOR_APP_EXPORT ResultsView : public QWidget {
    Q_OBJECT

public:
    ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent = nullptr);
    // While loading, the page says so instead of listing. Unsaved records
    // are marked "Saving…" while a write runs, otherwise "Not saved", and
    // then the header offers to save them again.
    ResultsView(const QList<ResultRecord>& results, const ResultsStatus& status,
        std::function<void()> onClear, std::function<void()> onSaveAgain, QWidget* parent = nullptr);

    // With actions set, every opened row starts with Review, Retake wrong,
    // Retake flagged and, when offered, Save as PDF. Right arrow on an open
    // row reaches them; Left, Escape or Tab past the last one go back to the
    // row.
    void setActions(ResultActions actions);
    // Offers the choice of source under the header.
    void setSources(ResultsSources sources);
    // What waits to be sent changed; for this computer's list.
    void setOutbox(int waiting, const QString& lastError);
    // Opens the row, when it is closed, and makes it the current one.
    void openRow(int row);
    // The actions of an open row, in order; empty when closed or not offered.
    QList<QPushButton*> rowActions(int row) const;

    // What the insights know of the loaded exam; set before they are shown.
    void setInsightsExam(InsightsExam exam);
    // The index of the answers the insights read, kept by whoever keeps the
    // list; set before they are shown.
    void setInsightsIndex(std::shared_ptr<stats::ResultIndex> index);
    // Shows the insights in place of the list, built on first showing.
    void showInsights(bool shown);
    // Nothing until the insights were first shown.
    InsightsView* insights() const { return m_insights; }

signals:
    // The insights or the list were chosen.
    void insightsShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader(const ResultsStatus& status);
    QListView* buildList(const QList<ResultRecord>& results, const ResultsStatus& status, QWidget* parent);
    QWidget* buildLoading(QWidget* parent);
    QWidget* buildSwitch(bool loading);

    void toggleRow(int row);
    int openHeight(int row) const;
    // The row whose header is under pos, in viewport coordinates.
    std::optional<int> headerRowAt(const QPoint& pos) const;
    bool handleViewportEvent(QEvent* event);
    QWidget* buildRowContent(int row);
    bool handleActionKey(QPushButton* button, QKeyEvent* key);

    QWidget* buildSourceBar();
    QWidget* buildOutboxRow(QWidget* parent);
    QWidget* buildFilterRow(QWidget* parent);
    void showSharedState();
    void applyFilter();
    void sharedReplaced();
    void closeAllRows();

    ResultsSources m_sources;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_outboxText = nullptr;
    QLabel* m_outboxError = nullptr;
    QPushButton* m_sendNow = nullptr;
    QLineEdit* m_examFilter = nullptr;
    QLineEdit* m_candidateFilter = nullptr;
    QLabel* m_sharedStatus = nullptr;
    std::function<void()> m_onClear;
    std::function<void()> m_onSaveAgain;
    const QList<ResultRecord>& m_records;
    ResultActions m_actions;
    QListView* m_list = nullptr;
    ResultListModel* m_model = nullptr;
    ResultRowDelegate* m_delegate = nullptr;
    QList<QPushButton*> m_exportButtons; // shown once exporting is offered
    QHash<int, QPointer<QWidget>> m_openRows; // the cards of each open row, the row's index widget
    std::optional<int> m_pressedRow;
    QStackedWidget* m_views = nullptr; // the list, then the insights
    QPushButton* m_listTab = nullptr;
    QPushButton* m_insightsTab = nullptr;
    InsightsExam m_insightsExam;
    std::shared_ptr<stats::ResultIndex> m_insightsIndex;
    InsightsView* m_insights = nullptr;
};

} // namespace quizmoor
