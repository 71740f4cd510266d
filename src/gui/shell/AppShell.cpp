#include "gui/shell/AppShell.h"

#include "core/import/Importer.h"
#include "core/model/ExamFile.h"
#include "core/model/ImageData.h"
#include "core/session/ResultExport.h"
#include "core/session/ResultReport.h"
#include "core/task/TaskProgress.h"
#include "db/ResultSender.h"
#include "gui/Logging.h"
#include "gui/builder/BuilderView.h"
#include "gui/exam/AttemptJournal.h"
#include "gui/exam/TakeExamStartView.h"
#include "gui/exam/TakeExamView.h"
#include "gui/import/ImportReportDialog.h"
#include "gui/import/ImportView.h"
#include "gui/results/ResultHistory.h"
#include "gui/results/ResultsView.h"
#include "gui/results/ReviewView.h"
#include "gui/results/SharedResults.h"
#include "gui/settings/SettingsView.h"
#include "gui/shell/AppDarkMode.h"
#include "gui/shell/HeaderBar.h"
#include "gui/shell/NavigationRail.h"
#include "gui/shell/SnackBar.h"
#include "gui/shell/SystemUser.h"
#include "gui/shell/TaskPanel.h"
#include "gui/shell/ThemeController.h"
#include "platform/Clock.h"
#include "platform/ConfirmDialog.h"
#include "platform/FileSaver.h"
#include "platform/ImagePicker.h"
#include "platform/PlatformRegistry.h"
#include "platform/PreferencesStore.h"
#include "platform/ProcessControl.h"

#include <QFileInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace quizmoor {

AppShell::AppShell(PlatformRegistry& registry, QWidget* parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("appShell"));
    setAttribute(Qt::WA_StyledBackground);

    // The same save and import from every page of the shell, except inside
    // a running attempt.
    auto* save = new QShortcut(QKeySequence::Save, this);
    save->setObjectName(QStringLiteral("saveShortcut"));
    connect(save, &QShortcut::activated, this, &AppShell::saveExam);
    auto* open = new QShortcut(QKeySequence::Open, this);
    open->setObjectName(QStringLiteral("openShortcut"));
    connect(open, &QShortcut::activated, this, &AppShell::importExamText);

    m_rail = new NavigationRail(
        {
            { QStringLiteral("Builder"), IconName::Dashboard, IconName::Dashboard,
                QStringLiteral("railBuilder") },
            { QStringLiteral("Import"), IconName::UploadFile, IconName::UploadFile,
                QStringLiteral("railImport") },
            { QStringLiteral("Take Exam"), IconName::PlayCircleOutline, IconName::PlayCircle,
                QStringLiteral("railTakeExam") },
            { QStringLiteral("Results"), IconName::AssessmentOutline, IconName::Assessment,
                QStringLiteral("railResults") },
            { QStringLiteral("Settings"), IconName::Settings, IconName::Settings,
                QStringLiteral("railSettings") },
        },
        this);
    connect(m_rail, &NavigationRail::destinationSelected, this, &AppShell::setPageIndex);
    connect(m_rail, &NavigationRail::exitRequested, this, &AppShell::exitApplication);

    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("railDivider"));
    m_divider->setFixedWidth(1);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("pageArea"));
    column->setAttribute(Qt::WA_StyledBackground);
    m_pageLayout = new QVBoxLayout(column);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(0);
    m_header = new HeaderBar(titleForPage(m_pageIndex), subtitle(), column);
    m_pageLayout->addWidget(m_header);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_rail);
    layout->addWidget(m_divider);
    layout->addWidget(column, 1);

    m_snackBar = new SnackBar(this);
    m_taskPanel = new TaskPanel(this);
    // Pages that style themselves when built are built again in the new
    // colours. An attempt, its start page and a review restyle in place, and
    // the settings page follows the application's style sheet.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        const bool restyles = m_pageIndex == TakeExamPage || m_pageIndex == SettingsPage
            || (m_pageIndex == ResultsPage && m_reviewing);
        if (m_page && !restyles)
            rebuildPage();
    });
    if (AppDarkMode* darkMode = AppDarkMode::current()) {
        connect(darkMode, &AppDarkMode::storeFailed, this, [this](const QString& reason) {
            snack(QStringLiteral("Dark mode could not be kept: ") + reason);
        });
    }
    connect(m_taskPanel, &TaskPanel::visibilityChanged, this, [this] {
        // Messages stack above a task under way rather than hide it.
        m_snackBar->setBottomInset(m_taskPanel->isVisible() ? m_taskPanel->height() + 8 : 0);
    });

    const auto now = [this] {
        const auto* clock = m_registry.get<Clock>();
        return clock ? clock->now() : QDateTime::currentDateTime();
    };
    m_journal = new AttemptJournal(m_registry.get<PreferencesStore>(), now, this);
    connect(m_journal, &AttemptJournal::failed, this, &AppShell::snack);
    connect(m_journal, &AttemptJournal::offerChanged, this, [this] {
        // An attempt cut short by a crash is offered where it is taken.
        if (m_journal->offer() && m_pageIndex != TakeExamPage && !isAttemptRunning())
            setPageIndex(TakeExamPage);
    });

    rebuildPage();

    m_results = new ResultHistory(m_registry.get<PreferencesStore>(), now, this);
    connect(m_results, &ResultHistory::changed, this, &AppShell::resultsChanged);
    connect(m_results, &ResultHistory::failed, this, &AppShell::snack);
    startSending();
    connect(m_results, &ResultHistory::idle, this, [this] {
        if (m_exitWhenStored)
            exitApplication();
    });
    // The shell draws first; the stored results and any attempt cut short
    // arrive when read.
    m_results->load();
    m_journal->load();
}

const QList<ResultRecord>& AppShell::results() const
{
    return m_results->records();
}

int AppShell::unsavedResultCount() const
{
    return m_results->unsavedCount();
}

bool AppShell::isStoringResults() const
{
    return !m_results->isIdle() || !m_journal->isIdle();
}

QString AppShell::titleForPage(int index)
{
    switch (index) {
    case BuilderPage:
        return QStringLiteral("Exam Builder");
    case ImportPage:
        return QStringLiteral("Import Questions");
    case TakeExamPage:
        return QStringLiteral("Take Exam");
    case ResultsPage:
        return QStringLiteral("Results");
    case SettingsPage:
        return QStringLiteral("Settings");
    default:
        return QStringLiteral("Quizmoor");
    }
}

QString AppShell::subtitle() const
{
    return m_exam.title + QStringLiteral(" • ") + QString::number(m_exam.questions.size())
        + QStringLiteral(" questions");
}

void AppShell::setPageIndex(int index)
{
    if (index < BuilderPage || index > SettingsPage)
        return;
    m_reviewing.reset();
    m_offerReview = false;
    m_retaking = false;
    m_pageIndex = index;
    rebuildPage();
}

bool AppShell::isAttemptRunning() const
{
    const auto* view = qobject_cast<TakeExamView*>(m_page);
    return view && view->session().isRunning();
}

void AppShell::redraw()
{
    m_header->setTitle(titleForPage(m_pageIndex));
    m_header->setSubtitle(subtitle());
    m_rail->setSelectedIndex(m_pageIndex);
}

void AppShell::rebuildPage()
{
    // Only the selected page exists: leaving a page discards its state.
    if (m_page) {
        // A page may ask for the switch from inside one of its own handlers,
        // so it leaves the window now and is destroyed once control is back
        // in the event loop.
        m_pageLayout->removeWidget(m_page);
        m_page->hide();
        m_page->setParent(nullptr);
        m_page->deleteLater();
        m_page = nullptr;
    }
    const bool fullWindow = m_pageIndex == TakeExamPage || (m_pageIndex == ResultsPage && m_reviewing);
    m_rail->setVisible(!fullWindow);
    m_divider->setVisible(!fullWindow);
    m_header->setVisible(!fullWindow);

    m_page = buildPage(m_pageIndex);
    m_pageLayout->addWidget(m_page, 1);
    redraw();
}

QWidget* AppShell::buildPage(int index)
{
    QWidget* parent = m_header->parentWidget();
    switch (index) {
    case ImportPage: {
        auto* view = new ImportView([this] { importExamText(); }, parent);
        view->setBusy(m_importing);
        return view;
    }
    case TakeExamPage: {
        auto* view = new TakeExamView(
            m_retaking ? m_retakeExam : m_exam, systemUserName(),
            TakeExamView::Services { m_registry.get<Clock>(), [this](const QString& text) { snack(text); },
                m_registry.get<ConfirmDialog>(), m_journal },
            [this] {
                setPageIndex(BuilderPage);
                attemptEnded();
            },
            [this](const ResultRecord& record) {
                onSubmitted(record);
                attemptEnded();
            },
            parent);
        if (m_retaking)
            view->startView()->prefillCandidateName(m_retakeName);
        return view;
    }
    case ResultsPage: {
        if (m_reviewing) {
            auto* review = new ReviewView(*m_reviewing, m_exam, parent);
            connect(review, &ReviewView::closeRequested, this, &AppShell::closeReview);
            return review;
        }
        return buildResultsPage(parent);
    }
    case SettingsPage:
        return new SettingsView(
            m_exam, [this] { examEdited(); }, parent, m_registry.get<PreferencesStore>());
    case BuilderPage:
    default:
        return new BuilderView(
            m_exam, [this] { examEdited(); }, [this] { saveExam(); }, m_registry.get<ImagePicker>(), parent);
    }
}

void AppShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_rail->setExtended(event->size().width() >= extendedRailMinWidth);
    m_taskPanel->reposition();
    m_snackBar->reposition();
}

void AppShell::snack(const QString& text)
{
    m_snackBar->enqueue(text);
}

void AppShell::tell(const QString& text)
{
    afterAttempt([this, text] { snack(text); });
}

void AppShell::tellImport(const ImportResult& result, const QString& name)
{
    // Skipped blocks are offered from the message; the report lists them.
    const auto show = [this, message = result.message, skipped = result.skipped, name] {
        if (skipped.isEmpty()) {
            snack(message);
            return;
        }
        m_snackBar->enqueue(
            message, QStringLiteral("Details"), [this, name, skipped] { showImportReport(name, skipped); });
    };
    afterAttempt(show);
}

void AppShell::afterAttempt(std::function<void()> step)
{
    if (isAttemptRunning())
        m_afterAttempt << std::move(step);
    else
        step();
}

void AppShell::attemptEnded()
{
    const QList<std::function<void()>> steps = std::exchange(m_afterAttempt, {});
    for (const auto& step : steps)
        step();
}

void AppShell::examEdited()
{
    ++m_changes;
    redraw();
}

void AppShell::exitApplication()
{
    if (!m_results->isIdle()) {
        // A result being written is not lost by quitting: the end waits for it.
        if (!m_exitWhenStored)
            snack(QStringLiteral("Saving results…"));
        m_exitWhenStored = true;
        return;
    }
    m_exitWhenStored = false;
    auto* process = m_registry.get<ProcessControl>();
    auto* confirm = m_registry.get<ConfirmDialog>();
    const int unsaved = m_results->unsavedCount();
    if (unsaved == 0 || !confirm) {
        if (process)
            process->exitProcess(0);
        return;
    }
    // Unsaved results exist only in this window: ending loses them.
    const QString detail = QString::number(unsaved)
        + (unsaved == 1 ? QStringLiteral(" finished attempt is") : QStringLiteral(" finished attempts are"))
        + QStringLiteral(" not saved and will be lost.");
    confirm->ask({ QStringLiteral("Quit without saving the results?"), detail, QStringLiteral("Quit"),
                     QStringLiteral("Cancel") },
        [process](bool confirmed) {
            if (confirmed && process)
                process->exitProcess(0);
        });
}

void AppShell::saveExam()
{
    saveAs(ExamFile::fileNameForTitle(m_exam.title), QString::fromLatin1(ExamFile::mimeType),
        [this](FileSaver* saver, const QString& path) { writeExam(saver, path); });
}

void AppShell::writeExam(FileSaver* saver, const QString& path)
{
    // What is saved is the exam as it is now; later edits stay unsaved.
    const quint64 changes = m_changes;
    // Embedding the pictures of a large exam takes seconds: it is done on
    // the worker too.
    writeFile(
        saver, path,
        [exam = m_exam](const ProgressSpan& progress) mutable {
            // Pictures are rarely missing: embedding is mostly a quick look.
            images::embedImagesIntoExam(exam, progress.part(0, 1, 10));
            return ExamFile::serialize(exam, progress.part(1, 9, 10));
        },
        [this, changes] {
            m_savedChanges = changes;
            snack(QStringLiteral("Saved .exam with embedded images"));
        });
}

void AppShell::saveAs(const QString& proposedName, const QString& mimeType,
    std::function<void(FileSaver*, const QString&)> write)
{
    if (isAttemptRunning())
        return;
    auto* saver = m_registry.get<FileSaver>();
    if (!saver) {
        qCWarning(lcGui) << proposedName << "not saved: no file saver is registered";
        return;
    }
    if (m_saving.isRunning())
        return; // one save at a time
    const QPointer<AppShell> self(this);
    saver->choosePath(
        proposedName, mimeType, [self, saver, write = std::move(write)](std::optional<QString> path) {
            // A cancelled save says nothing.
            if (self && path)
                write(saver, *path);
        });
}

void AppShell::writeFile(FileSaver* saver, const QString& path,
    std::function<QByteArray(const ProgressSpan&)> make, std::function<void()> saved)
{
    // Written on a worker thread, so the window stays responsive.
    setCursor(Qt::BusyCursor);
    const QString fileName = QFileInfo(path).fileName();
    auto progress = std::make_shared<TaskProgress>();
    m_taskPanel->start(QStringLiteral("Saving ") + fileName, progress, [progress] { progress->cancel(); });
    auto* watcher = new QFutureWatcher<SaveResult>(this);
    connect(watcher, &QFutureWatcher<SaveResult>::finished, this,
        [this, watcher, path, fileName, progress, saved = std::move(saved)] {
            const SaveResult result = watcher->result();
            watcher->deleteLater();
            unsetCursor();
            m_taskPanel->finish();
            if (result.saved()) {
                saved();
                return;
            }
            // A save the saver itself called off says nothing; one cancelled
            // in the window is confirmed.
            if (result.outcome == SaveResult::Outcome::Cancelled) {
                if (progress->isCancelled())
                    snack(QStringLiteral("Save of ") + fileName + QStringLiteral(" cancelled"));
                return;
            }
            qCWarning(lcGui) << "not saved to" << path << ":" << result.error;
            const QString reason
                = result.error.isEmpty() ? QStringLiteral("the file could not be written") : result.error;
            snack(QStringLiteral("Could not save ") + QFileInfo(path).fileName() + QStringLiteral(": ")
                + reason);
        });
    m_saving = QtConcurrent::run([saver, path, make = std::move(make), progress] {
        const ProgressSpan span(progress.get());
        const QByteArray bytes = make(span.part(0, 9, 10));
        // A cancel that comes once the file is written is too late: the
        // file is there, and the window says so.
        if (progress->isCancelled())
            return SaveResult { SaveResult::Outcome::Cancelled, {}, {} };
        SaveResult result = saver->write(path, bytes);
        span.finish();
        return result;
    });
    watcher->setFuture(m_saving);
}

void AppShell::exportResults(CsvExport kind)
{
    const bool answers = kind == CsvExport::Answers;
    saveAs(answers ? QStringLiteral("answers.csv") : QStringLiteral("results.csv"),
        QStringLiteral("text/csv"), [this, answers](FileSaver* saver, const QString& path) {
            // The list as it is once the place is chosen, unsaved results too.
            writeFile(
                saver, path,
                [answers, records = m_results->records()](const ProgressSpan&) {
                    return answers ? resultexport::answersCsv(records) : resultexport::attemptsCsv(records);
                },
                [this, path] { snack(QStringLiteral("Saved ") + QFileInfo(path).fileName()); });
        });
}

void AppShell::saveReport(const ResultRecord& record)
{
    saveAs(resultReportFileName(record), QStringLiteral("application/pdf"),
        [this, record](FileSaver* saver, const QString& path) {
            // Drawn here: the fonts belong to this thread.
            const QByteArray pdf = resultReportPdf(record);
            writeFile(
                saver, path, [pdf](const ProgressSpan&) { return pdf; },
                [this, path] { snack(QStringLiteral("Saved ") + QFileInfo(path).fileName()); });
        });
}

AppShell::~AppShell()
{
    // The worker uses the file saver, which the registry may destroy once the shell is gone.
    m_saving.waitForFinished();
}

void AppShell::importExamText()
{
    auto* dialog = m_registry.get<FileOpenDialog>();
    if (!dialog) {
        qCWarning(lcGui) << "import not started: no file-open dialog is registered";
        return;
    }
    if (m_importing || isAttemptRunning())
        return; // one import at a time, never into a running attempt
    const QPointer<AppShell> self(this);
    dialog->openFile(QStringLiteral("Exam files"), { QStringLiteral("exam"), QStringLiteral("txt") },
        [self](std::optional<OpenedFile> file) {
            if (self && file)
                self->importOpenedFile(std::move(*file));
        });
}

void AppShell::openFile(const QString& path)
{
    if (m_importing) {
        m_queuedFiles << path;
        return;
    }
    if (isAttemptRunning()) {
        afterAttempt([this, path] { openFile(path); });
        return;
    }
    OpenedFile file;
    file.name = QFileInfo(path).fileName();
    file.path = path;
    file.deferred = true;
    importOpenedFile(std::move(file));
}

void AppShell::importOpenedFile(OpenedFile file)
{
    if (!file.error.isEmpty()) {
        qCWarning(lcGui) << "import of" << file.path << "failed: the file cannot be read:" << file.error;
        tell(Importer::unreadableFileMessage(file.name, file.error));
        return;
    }
    // Large files are read on a worker thread so the window stays responsive;
    // the exam changes in one step on this thread when reading is done.
    m_importing = true;
    QTimer::singleShot(100, this, [this] { setImportBusy(m_importing); });
    auto progress = std::make_shared<TaskProgress>();
    m_importProgress = progress;
    const QString name = file.name;
    m_taskPanel->start(QStringLiteral("Importing ") + name, progress, [this, name] { cancelImport(name); });
    auto* watcher = new QFutureWatcher<PendingImport>(this);
    connect(watcher, &QFutureWatcher<PendingImport>::finished, this, [this, watcher, progress, name] {
        auto pending = std::make_shared<PendingImport>(watcher->future().takeResult());
        watcher->deleteLater();
        // A cancelled import is over for the window already, whatever the
        // worker managed before it saw the cancel.
        if (progress->isCancelled())
            return;
        m_importProgress.reset();
        m_taskPanel->finish();
        finishImport(std::move(pending), name);
    });
    watcher->setFuture(
        QtConcurrent::run([file = std::move(file), progress, base = m_exam.questions, changes = m_changes] {
            const ProgressSpan span(progress.get());
            PendingImport pending { file.deferred ? Importer::importPath(file.name, file.path, span)
                                                  : Importer::importFile(file.name, file.bytes, span),
                std::nullopt, changes, base.size() };
            // Appending a large bank touches every question once: done here,
            // the window only swaps the lists.
            if (pending.result.kind == ImportResult::Kind::Questions) {
                Exam combined;
                combined.questions = base;
                Importer::merge(combined, ImportResult(pending.result));
                pending.combined = std::move(combined.questions);
            }
            return pending;
        }));
}

void AppShell::cancelImport(const QString& name)
{
    if (!m_importProgress)
        return;
    m_importProgress->cancel();
    m_importProgress.reset();
    endImport();
    snack(QStringLiteral("Import of ") + name + QStringLiteral(" cancelled"));
}

void AppShell::finishImport(std::shared_ptr<PendingImport> pending, const QString& name)
{
    const ImportResult& result = pending->result;
    if (result.failed()) {
        endImport();
        tellImport(result, name);
        return;
    }
    // Appending questions loses nothing; replacing unsaved work asks first.
    if (result.kind != ImportResult::Kind::Exam || !hasUnsavedChanges()) {
        endImport();
        mergeImport(std::move(*pending), name);
        return;
    }
    // No question inside the exam view: it waits for the attempt to end.
    afterAttempt([this, pending, name] { confirmReplace(pending, name); });
}

void AppShell::confirmReplace(std::shared_ptr<PendingImport> pending, const QString& name)
{
    auto* dialog = m_registry.get<ConfirmDialog>();
    if (!dialog) {
        qCWarning(lcGui) << "exam not replaced by" << name << ": no confirm dialog is registered";
        endImport();
        return;
    }
    const ConfirmRequest request { QStringLiteral("Replace the current exam?"),
        m_exam.title + QStringLiteral(" has ") + QString::number(m_exam.questions.size())
            + QStringLiteral(" questions that are not saved."),
        QStringLiteral("Replace"), QStringLiteral("Cancel") };
    const QPointer<AppShell> self(this);
    dialog->ask(request, [self, pending, name](bool confirmed) {
        if (!self)
            return;
        self->endImport();
        if (confirmed)
            self->mergeImport(std::move(*pending), name);
    });
}

void AppShell::mergeImport(PendingImport&& pending, const QString& name)
{
    ImportResult& result = pending.result;
    const bool replaces = result.kind == ImportResult::Kind::Exam;
    ImportResult told;
    told.kind = result.kind;
    told.message = std::move(result.message);
    told.skipped = std::move(result.skipped);
    // What goes is freed on a worker: freeing a large exam takes a while.
    Exam previous;
    QList<Question> appended;
    if (replaces) {
        previous = std::exchange(m_exam, Exam());
        Importer::merge(m_exam, std::move(result));
    } else if (pending.combined && pending.changes == m_changes) {
        previous.questions = std::exchange(m_exam.questions, std::move(*pending.combined));
        appended = std::move(result.questions);
    } else {
        // The exam was edited meanwhile: the same merge, on this thread.
        Importer::merge(m_exam, std::move(result));
    }
    if (previous.questions.size() + appended.size() > 1000)
        (void)QtConcurrent::run([previous = std::move(previous), appended = std::move(appended)] {});
    ++m_changes;
    if (replaces)
        m_savedChanges = m_changes; // a freshly opened exam file has nothing unsaved
    // The page on screen shows and edits the exam as it is now; an attempt
    // keeps its own copy and is left alone.
    if (isAttemptRunning())
        redraw();
    else
        rebuildPage();
    tellImport(told, name);
}

void AppShell::endImport()
{
    m_importing = false;
    setImportBusy(false);
    if (m_queuedFiles.isEmpty())
        return;
    // The next file starts once the finished import is merged, so it
    // appends to the exam as that import left it.
    QTimer::singleShot(0, this, [this] {
        if (!m_importing && !m_queuedFiles.isEmpty())
            openFile(m_queuedFiles.takeFirst());
    });
}

void AppShell::showImportReport(const QString& fileName, const QList<TxtBlockReport>& skipped)
{
    auto* dialog = new ImportReportDialog(fileName, skipped, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void AppShell::setImportBusy(bool busy)
{
    if (auto* view = qobject_cast<ImportView*>(m_page))
        view->setBusy(busy);
}

void AppShell::startSending()
{
    PreferencesStore* store = m_registry.get<PreferencesStore>();
    if (!store)
        return;
    m_sender = new ResultSender(store, this);
    // Queued only once stored here: the local list comes first, always.
    connect(m_results, &ResultHistory::stored, m_sender, [this](const QList<ResultRecord>& records) {
        for (auto it = records.crbegin(); it != records.crend(); ++it)
            m_sender->add(*it);
    });
    const auto showOutbox = [this] {
        if (auto* view = qobject_cast<ResultsView*>(m_page))
            view->setOutbox(m_sender->waitingCount(), m_sender->lastError());
    };
    connect(m_sender, &ResultSender::waitingCountChanged, this, showOutbox);
    connect(m_sender, &ResultSender::lastErrorChanged, this, showOutbox);
    connect(m_sender, &ResultSender::sent, this, [this](int count) {
        // What was just sent belongs in every machine's list too.
        if (count > 0 && m_shared && m_allMachines)
            m_shared->load(m_shared->filter());
    });
    m_sender->start();
}

bool AppShell::databaseIsOn()
{
    PreferencesStore* store = m_registry.get<PreferencesStore>();
    if (!store || !m_sender)
        return false;
    const StoredValue value = store->read(QString::fromLatin1(results::databaseKey));
    return value.state == StoredValue::State::Read && !value.bytes.trimmed().isEmpty();
}

void AppShell::chooseResultSource(bool allMachines)
{
    m_allMachines = allMachines;
    m_showInsights = false;
    if (allMachines) {
        if (!m_shared) {
            m_shared = new SharedResults(m_registry.get<PreferencesStore>(), this);
            connect(m_shared, &SharedResults::reset, this, [this] {
                (void)QtConcurrent::run(
                    [index = m_sharedIndex, records = m_shared->records()] { index->update(records); });
            });
        }
        // Read afresh each time: other machines go on sending.
        m_shared->load(m_shared->filter());
    }
    rebuildPage();
}

QWidget* AppShell::buildResultsPage(QWidget* parent)
{
    const bool shared = databaseIsOn();
    const bool allMachines = shared && m_allMachines && m_shared;
    ResultActions actions { [this](const ResultRecord& record) { openReview(record); },
        [this](const ResultRecord& record, ReviewFilter filter) { retake(record, filter); },
        [this](CsvExport kind) { exportResults(kind); },
        [this](const ResultRecord& record) { saveReport(record); } };
    ResultsView* view = nullptr;
    if (allMachines) {
        // The CSV files are of this computer's list; the database's come from the CLI.
        actions.exportCsv = {};
        view = new ResultsView(
            m_shared->records(), ResultsStatus { !m_shared->hasLoaded(), 0, false }, {}, {}, parent);
        view->setInsightsIndex(m_sharedIndex);
    } else {
        view = new ResultsView(
            m_results->records(),
            ResultsStatus { !m_results->isLoaded(), m_results->unsavedCount(), m_results->isSaving() },
            [this] { m_results->clear(); }, [this] { m_results->saveAgain(); }, parent);
        view->setInsightsIndex(m_insightsIndex);
    }
    view->setActions(std::move(actions));
    if (shared) {
        ResultsSources sources;
        sources.allMachines = allMachines;
        sources.choose = [this](bool all) { chooseResultSource(all); };
        sources.waiting = m_sender->waitingCount();
        sources.lastError = m_sender->lastError();
        sources.sendNow = [this] { m_sender->sendNow(); };
        sources.shared = m_shared;
        view->setSources(std::move(sources));
    }
    view->setInsightsExam({ m_exam.title, m_exam.passingScorePercent,
        [this](const QList<ResultDetail>& details) { startRetake(details, ReviewFilter::All, QString()); } });
    // The page is built anew on every change of the list: the chosen view stays.
    if (m_showInsights)
        view->showInsights(true);
    connect(view, &ResultsView::insightsShown, this, [this](bool shown) { m_showInsights = shown; });
    if (m_offerReview && !allMachines)
        view->openRow(0);
    return view;
}

void AppShell::onSubmitted(const ResultRecord& record)
{
    // The results page shows the attempt at once, marked while it is being
    // stored, and marked "Not saved" if that fails.
    m_results->add(record);
    setPageIndex(ResultsPage);
    // The attempt just taken opens with its actions, Review first.
    m_offerReview = true;
    m_showInsights = false; // a new result is shown in the list
    m_allMachines = false; // with this computer's
    if (auto* view = qobject_cast<ResultsView*>(m_page))
        view->openRow(0);
}

void AppShell::openReview(const ResultRecord& record)
{
    m_reviewing = record;
    m_offerReview = false;
    rebuildPage();
}

void AppShell::closeReview()
{
    const std::optional<ResultRecord> reviewed = std::exchange(m_reviewing, std::nullopt);
    rebuildPage();
    // Back on the row the review came from.
    auto* view = qobject_cast<ResultsView*>(m_page);
    const qsizetype row = reviewed ? m_results->records().indexOf(*reviewed) : -1;
    if (view && row >= 0)
        view->openRow(int(row));
}

void AppShell::retake(const ResultRecord& record, ReviewFilter filter)
{
    startRetake(parseResultDetails(record.details), filter, record.candidate);
}

void AppShell::startRetake(const QList<ResultDetail>& details, ReviewFilter filter, const QString& candidate)
{
    const RetakeSelection selection = selectRetake(m_exam, details, filter);
    const std::optional<QString> message = retakeMessage(selection);
    if (selection.questions.isEmpty()) {
        if (message)
            snack(*message);
        return;
    }
    m_reviewing.reset();
    m_offerReview = false;
    m_retakeExam = retakeExam(m_exam, selection.questions);
    m_retakeName = candidate;
    m_retaking = true;
    m_pageIndex = TakeExamPage;
    rebuildPage();
    if (message)
        snack(*message);
}

void AppShell::resultsChanged()
{
    // The answers of the list are read ahead, so the insights come at once.
    if (m_results->isLoaded()) {
        (void)QtConcurrent::run(
            [index = m_insightsIndex, records = m_results->records()] { index->update(records); });
    }
    // A review keeps its own copy; the list is shown anew when it closes.
    if (m_pageIndex == ResultsPage && !m_reviewing)
        rebuildPage();
    else
        redraw();
}

void AppShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Closing the window ends the program like the power button does, and
    // asks the same question first.
    if (QWidget* top = window(); top != this)
        top->installEventFilter(this);
}

bool AppShell::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == window() && watched != this
        && (!m_results->isIdle() || m_results->unsavedCount() > 0)) {
        event->ignore();
        exitApplication();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quizmoor
