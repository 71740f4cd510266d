// Times imports and a save in the real window on the offscreen platform, and
// how long the UI thread is ever busy in one go while they run: the longest
// stretch between the event loop waking and going back to wait, which bounds
// the frame a user would see. The window ticks a 16 ms timer like a screen.
//
//   bench_import_ui EXAM_FILE [BANK_FILE]
//
// EXAM_FILE replaces the exam (bench_examfile --write-file writes one);
// BANK_FILE, a .txt bank, is appended (bench_import --write-bank writes one).
// The import is also set against reading the same file the CLI's way: the
// file's bytes and ExamFile::read, in this process.

#include "core/import/FileReader.h"
#include "core/model/ExamFile.h"
#include "gui/shell/AppShell.h"
#include "platform/FileOpenDialog.h"
#include "platform/FileSaver.h"
#include "platform/PlatformRegistry.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace quizmoor;

namespace {

class ChosenFile : public FileOpenDialog {
public:
    QString path;
    void openFile(const QString&, const QStringList&, Callback done) override
    {
        OpenedFile file;
        file.name = QFileInfo(path).fileName();
        file.path = path;
        file.deferred = true;
        done(std::move(file));
    }
};

// Takes the bytes and drops them: the bench times making them, not the disk.
class DiscardingSaver : public FileSaver {
public:
    void choosePath(const QString& proposedName, const QString&, PathCallback done) override
    {
        done(QStringLiteral("/discarded/") + proposedName);
    }
    SaveResult write(const QString& path, const QByteArray& bytes) override
    {
        written = bytes.size();
        return { SaveResult::Outcome::Saved, path, {} };
    }
    std::atomic<qint64> written { 0 };
};

// The longest time the UI thread could not answer: a timer asks every
// tickMs, and a tick that comes late by more than that was held up by work
// on the UI thread (or by the machine, which is why a run is repeated).
class FrameWatch {
public:
    static constexpr int tickMs = 4;

    FrameWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double gap = double(m_since.nsecsElapsed()) / 1e6;
            m_since.restart();
            const double held = gap - tickMs;
            m_longest = std::max(m_longest, held);
            if (held > 50)
                ++m_over50;
        });
    }
    void begin()
    {
        m_longest = 0;
        m_over50 = 0;
        m_since.start();
        m_timer.start();
    }
    void end() { m_timer.stop(); }
    double longest() const { return m_longest; }
    int over50() const { return m_over50; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
    int m_over50 = 0;
};

struct Figures {
    double seconds = 0;
    double longestMs = 0;
    int over50 = 0;
};

Figures watch(FrameWatch& frames, const std::function<void()> startTask, const std::function<bool()> done)
{
    QElapsedTimer timer;
    frames.begin();
    timer.start();
    startTask();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    frames.end();
    return { seconds, frames.longest(), frames.over50() };
}

void print(const char* what, const QString& file, const Figures& f)
{
    std::printf("%-8s %-28s %8.0f ms   UI thread held at most %6.1f ms   times over 50 ms: %d\n", what,
        qPrintable(QFileInfo(file).fileName()), f.seconds * 1000, f.longestMs, f.over50);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_import_ui EXAM_FILE [BANK_FILE]\n");
        return 2;
    }
    const QString examPath = QString::fromLocal8Bit(argv[1]);
    const QString bankPath = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    PlatformRegistry registry;
    auto chooser = std::make_shared<ChosenFile>();
    auto saver = std::make_shared<DiscardingSaver>();
    registry.add<FileOpenDialog>(chooser);
    registry.add<FileSaver>(saver);
    AppShell shell(registry);
    shell.resize(1280, 800);
    shell.show();
    QTimer screen;
    screen.start(16);
    FrameWatch frames;

    // The CLI's read of the exam file: its bytes, then the records; the best
    // of three, the first of which also brings the file into the cache.
    double cliSeconds = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer cliTimer;
        cliTimer.start();
        const fileread::Result read = fileread::readWhole(examPath);
        if (!read.error.isEmpty() || !ExamFile::read(read.bytes)) {
            std::fprintf(stderr, "%s is not a readable exam file\n", argv[1]);
            return 1;
        }
        cliSeconds = std::min(cliSeconds, double(cliTimer.nsecsElapsed()) / 1e9);
    }

    const auto importing = [&](const QString& path) {
        return [&shell, &chooser, path] {
            chooser->path = path;
            shell.setPageIndex(AppShell::ImportPage);
            QTest::mouseClick(
                shell.findChild<QPushButton*>(QStringLiteral("importFileButton")), Qt::LeftButton);
        };
    };
    const auto imported = [&shell] { return !shell.isImporting(); };

    // Twice: the second replaces a large exam, whose freeing is timed too.
    print("import", examPath, watch(frames, importing(examPath), imported));
    const Figures exam = watch(frames, importing(examPath), imported);
    print("import", examPath, exam);
    std::printf("         the same file read as the CLI reads it: %.0f ms; second import / read = %.2f\n",
        cliSeconds * 1000, exam.seconds / cliSeconds);
    if (!bankPath.isEmpty())
        print("import", bankPath, watch(frames, importing(bankPath), imported));

    const qsizetype questions = shell.exam().questions.size();
    const Figures save = watch(
        frames,
        [&] {
            shell.setPageIndex(AppShell::BuilderPage);
            QTest::mouseClick(
                shell.findChild<QPushButton*>(QStringLiteral("saveExamButton")), Qt::LeftButton);
        },
        [&] { return saver->written > 0 && shell.cursor().shape() != Qt::BusyCursor; });
    print("save", QStringLiteral("%1 questions").arg(questions), save);
    return 0;
}
