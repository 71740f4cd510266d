// Times the exam view and the results page on the offscreen platform:
//
//  - moving to the next question, a question with a 4000 × 3000 picture, as
//    UI-thread time from the key press to the painted view (the picture is
//    decoded on a worker thread and not counted), and the UI-thread time of
//    showing the picture once it has arrived;
//  - opening the results page with 50,000 stored results of 40 questions
//    each, from construction to the first painted frame, and the frames of
//    scrolling through the list.
//
//   bench_examview [runs]      (default 15; the best run is reported)

#include "core/model/Exam.h"
#include "core/session/ExamSession.h"
#include "core/session/Scoring.h"
#include "gui/exam/ExamView.h"
#include "gui/exam/QuestionPanel.h"
#include "gui/exam/TakeExamStartView.h"
#include "gui/exam/TakeExamView.h"
#include "gui/results/ResultsView.h"
#include "gui/widgets/PictureView.h"

#include "BenchTiming.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cstdio>
#include <memory>

using namespace quizmoor;

namespace {

QByteArray largePicture()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(0x1e, 0x88, 0xe5));
    gradient.setColorAt(1, QColor(0xff, 0xb3, 0x00));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 12));
    for (int x = 0; x < 4000; x += 250)
        painter.drawLine(x, 0, 4000 - x, 3000);
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return buffer.data().toBase64();
}

Exam benchExam(int questions, const QByteArray& picture)
{
    Exam exam;
    exam.title = QStringLiteral("Bench");
    for (int i = 0; i < questions; ++i) {
        Question q(QStringLiteral("single"),
            QStringLiteral(
                "Question %1: which of the following protocols provides secure remote administration "
                "of a network device over an untrusted network?")
                .arg(i + 1));
        for (const char* label : { "A", "B", "C", "D" }) {
            q.choices << Choice { QString::fromLatin1(label),
                QStringLiteral("An answer text that is long enough to wrap on a narrow window, choice ")
                    + QString::fromLatin1(label),
                {}, {} };
        }
        q.correct = { QStringLiteral("B") };
        q.imageData = picture;
        exam.questions << q;
    }
    return exam;
}

template <typename Done> void waitFor(Done done)
{
    QElapsedTimer timeout;
    timeout.start();
    while (!done() && timeout.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void pressRight(QWidget* view)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
}

void benchNextQuestion(int runs)
{
    const Exam exam = benchExam(runs + 1, largePicture());
    TakeExamView page(
        exam, QStringLiteral("bench"), {}, [] {}, [](const ResultRecord&) {});
    page.resize(1920, 1080);
    page.show();
    page.startView()->nameEdit()->setText(QStringLiteral("Bench"));
    page.start();
    ExamView* view = page.examView();
    auto picture = [view] { return view->questionPanel()->questionPicture(); };
    waitFor([&] { return picture()->hasPicture(); });

    double bestBuild = 1e300;
    double bestFrame = 1e300;
    double bestArrival = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        pressRight(view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bestBuild = std::min(bestBuild, timer.nsecsElapsed() / 1e6);
        timer.restart();
        (void)view->grab(); // one full frame of the whole view
        bestFrame = std::min(bestFrame, timer.nsecsElapsed() / 1e6);
        waitFor([&] { return picture()->hasPicture(); });
        timer.restart();
        (void)picture()->grab(); // the picture's first paint, its scaling included
        bestArrival = std::min(bestArrival, timer.nsecsElapsed() / 1e6);
    }
    std::printf("next question with a 4000 x 3000 picture, UI thread, best of %d:\n"
                "  key press to laid-out view: %.2f ms\n"
                "  one full frame of the view: %.2f ms\n"
                "  first paint of the decoded picture: %.2f ms\n",
        runs, bestBuild, bestFrame, bestArrival);
}

void benchResultsPage(int runs)
{
    const Exam exam = benchExam(40, QByteArray());
    QList<qsizetype> order;
    for (qsizetype i = 0; i < 40; ++i)
        order << i;
    SessionAnswers answers;
    for (qsizetype i = 0; i < 40; i += 2)
        answers.toggleChoice(i, exam.questions.at(i), QStringLiteral("B"));
    const QDateTime at(QDate(2026, 1, 1), QTime(9, 0));
    const ResultRecord first = buildResult(exam, order, answers, QStringLiteral("bench"), at);
    // The records share one details text: 50,000 copies would take gigabytes
    // and the page reads the details of an opened row only.
    QList<ResultRecord> records;
    records.reserve(50000);
    for (int i = 0; i < 50000; ++i) {
        ResultRecord record = first;
        record.timestamp = at.addSecs(i * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        records << record;
    }

    std::unique_ptr<ResultsView> view;
    const double best = bench::bestSeconds(
        runs,
        [&] {
            view = std::make_unique<ResultsView>(records, [] {});
            view->resize(1600, 900);
            view->show();
            (void)view->grab();
        },
        [&] { view.reset(); });

    view = std::make_unique<ResultsView>(records, [] {});
    view->resize(1600, 900);
    view->show();
    (void)view->grab();
    auto* list = view->findChild<QListView*>(QStringLiteral("resultsList"));
    QScrollBar* bar = list->verticalScrollBar();
    // Frames at places spread over the whole list, each drawn in full.
    const int frames = 300;
    double slowest = 0;
    QElapsedTimer all;
    all.start();
    for (int i = 1; i <= frames; ++i) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(int(qint64(bar->maximum()) * i / frames));
        (void)list->viewport()->grab();
        slowest = std::max(slowest, frame.nsecsElapsed() / 1e6);
    }
    std::printf("results page with 50,000 results, best of %d:\n"
                "  construction to the first painted frame: %.2f ms\n"
                "  one scrolled and painted frame of the list: %.2f ms on average, %.2f ms at most\n",
        runs, best * 1e3, all.nsecsElapsed() / 1e6 / frames, slowest);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    benchNextQuestion(runs);
    benchResultsPage(runs);
    return 0;
}
