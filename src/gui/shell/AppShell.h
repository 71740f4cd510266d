#pragma once

#include "core/import/Importer.h"
#include "core/import/TxtParser.h"
#include "core/model/Exam.h"
#include "core/model/ResultRecord.h"
#include "core/results/ResultIndex.h"
#include "core/session/ResultReview.h"
#include "gui/AppExport.h"
#include "platform/FileOpenDialog.h"
#include "platform/FileSaver.h"
#include "platform/PreferencesStore.h"

#include <QFuture>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QVBoxLayout;

namespace quizmoor {

class FileSaver;
class HeaderBar;
class NavigationRail;
class PlatformRegistry;
class AttemptJournal;
class ResultHistory;
class ResultSender;
class SharedResults;
class SnackBar;
class TaskPanel;
class TaskProgress;
class ProgressSpan;
enum class CsvExport;

// The one long-lived screen. It owns the current exam, the results and the
// page index for the whole run; pages get what they show and report changes
// through callbacks, and only the selected page exists. A change of the exam
// that does not come from the page on screen (an import) rebuilds that page,
// except under a running attempt, which works on its own copy and is never
// disturbed: what the import has to say waits until the attempt ends.
class QUIZMOOR_APP_EXPORT AppShell : public QWidget {
    Q_OBJECT

public:
    enum Page { BuilderPage = 0, ImportPage = 1, TakeExamPage = 2, ResultsPage = 3, SettingsPage = 4 };
    static constexpr int extendedRailMinWidth = 1101;

    explicit AppShell(PlatformRegistry& registry, QWidget* parent = nullptr);
    ~AppShell() override;

    Exam& exam() { return m_exam; }
    const QList<ResultRecord>& results() const;
    int pageIndex() const { return m_pageIndex; }
    QWidget* currentPage() const { return m_page; }

    void setPageIndex(int index);
    // Shows a message at the bottom of the window, after any already queued.
    void snack(const QString& text);
    // Redraws what depends on the exam and results: the header and the rail.
    void redraw();
    bool isImporting() const { return m_importing; }
    // Imports the file at path as if it had been chosen on the import page.
    // A file that comes while an import or an attempt runs waits its turn.
    void openFile(const QString& path);
    bool isAttemptRunning() const;
    // Changed since the last save or the last exam-file import.
    bool hasUnsavedChanges() const { return m_changes != m_savedChanges; }
    // Finished attempts not stored yet; the first of results().
    int unsavedResultCount() const;
    // The results store, or the running attempt's saved state, is being read or written.
    bool isStoringResults() const;

    static constexpr const char* resultsKey = "results";

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString titleForPage(int index);
    QString subtitle() const;
    QWidget* buildPage(int index);
    void rebuildPage();
    void exitApplication();
    void saveExam();
    void writeExam(FileSaver* saver, const QString& path);
    // Asks the file saver where to, then hands over the place; nothing while
    // an attempt runs or another save is under way.
    void saveAs(const QString& proposedName, const QString& mimeType,
        std::function<void(FileSaver*, const QString&)> write);
    // Writes what make gives to path on a worker thread, then calls saved
    // or says why it failed. make follows its progress span and gives up
    // once it is cancelled: nothing is written then.
    void writeFile(FileSaver* saver, const QString& path, std::function<QByteArray(const ProgressSpan&)> make,
        std::function<void()> saved);
    void exportResults(CsvExport kind);
    void saveReport(const ResultRecord& record);
    void importExamText();
    void importOpenedFile(OpenedFile file);
    // What the worker gives: the result, and for questions to append, the
    // whole list already appended and numbered, made from the exam's list as
    // it was when the import started (changes gives the edit count then).
    struct PendingImport {
        ImportResult result;
        std::optional<QList<Question>> combined;
        quint64 changes = 0;
        qsizetype baseCount = 0;
    };
    // The import is shared by the steps that may wait for an answer, and
    // moved into the exam at the end: a large import is never copied.
    void finishImport(std::shared_ptr<PendingImport> pending, const QString& name);
    void confirmReplace(std::shared_ptr<PendingImport> pending, const QString& name);
    void mergeImport(PendingImport&& pending, const QString& name);
    void cancelImport(const QString& name);
    void endImport();
    void examEdited();
    // Shows the message now, or once the running attempt has ended.
    void tell(const QString& text);
    void tellImport(const ImportResult& result, const QString& name);
    // Runs step now, or once the running attempt has ended.
    void afterAttempt(std::function<void()> step);
    void attemptEnded();
    void showImportReport(const QString& fileName, const QList<TxtBlockReport>& skipped);
    void setImportBusy(bool busy);
    void startSending();
    bool databaseIsOn();
    void chooseResultSource(bool allMachines);
    QWidget* buildResultsPage(QWidget* parent);
    void onSubmitted(const ResultRecord& record);
    void resultsChanged();
    // Shows the attempt read only, in the whole window, until it is closed.
    void openReview(const ResultRecord& record);
    void closeReview();
    // Opens the take-exam page on a copy of the exam holding the record's
    // wrong or flagged questions.
    void retake(const ResultRecord& record, ReviewFilter filter);
    void startRetake(const QList<ResultDetail>& details, ReviewFilter filter, const QString& candidate);

    PlatformRegistry& m_registry;
    Exam m_exam;
    ResultHistory* m_results = nullptr;
    // Sends finished attempts to the shared results database, when one is set.
    ResultSender* m_sender = nullptr;
    // Every machine's results, read when the results page first asks.
    SharedResults* m_shared = nullptr;
    std::shared_ptr<stats::ResultIndex> m_sharedIndex = std::make_shared<stats::ResultIndex>();
    bool m_allMachines = false; // the results page shows every machine's results
    AttemptJournal* m_journal = nullptr;
    // Quitting waits for the results store.
    bool m_exitWhenStored = false;
    int m_pageIndex = BuilderPage;
    bool m_importing = false;
    std::shared_ptr<TaskProgress> m_importProgress; // of the import under way
    QStringList m_queuedFiles; // opened while an import was under way
    // Counts changes of the exam; equal to m_savedChanges when nothing is
    // unsaved.
    quint64 m_changes = 0;
    quint64 m_savedChanges = 0;
    QList<std::function<void()>> m_afterAttempt;
    QFuture<SaveResult> m_saving;
    // What the results and take-exam pages show besides their usual face;
    // each lasts until the page changes.
    std::optional<ResultRecord> m_reviewing;
    bool m_offerReview = false; // the newest result opens with its actions
    std::shared_ptr<stats::ResultIndex> m_insightsIndex = std::make_shared<stats::ResultIndex>();
    bool m_showInsights = false; // the results page shows its insights, not the list
    bool m_retaking = false;
    Exam m_retakeExam;
    QString m_retakeName;

    NavigationRail* m_rail = nullptr;
    QFrame* m_divider = nullptr;
    HeaderBar* m_header = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    QWidget* m_page = nullptr;
    SnackBar* m_snackBar = nullptr;
    TaskPanel* m_taskPanel = nullptr;
};

} // namespace quizmoor
