// Times the builder page with a large exam on the offscreen platform: opening
// the page with 10,000 questions to its first painted frame, and scrolling
// the question list by a page and repainting it.
//
//   bench_builder [questions]      (default 10000)

#include "core/model/Exam.h"
#include "gui/builder/BuilderView.h"

#include "BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>

#include <cstdio>
#include <memory>

using namespace quizmoor;

int main(int argc, char** argv)
{
    // A platform already set in the environment wins. The variable has to be in place before
    // QApplication is constructed, because the platform plugin is chosen there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number parses as 0 and so becomes one question, not the default 10000.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    Exam exam;
    exam.title = QStringLiteral("Bench");
    for (int i = 0; i < count; ++i) {
        Question q(QStringLiteral("single"),
            QStringLiteral(
                "Question %1: which of the following protocols provides secure remote administration of "
                "a network device over an untrusted network, and why?")
                .arg(i + 1));
        for (const char* label : { "A", "B", "C", "D" })
            q.choices << Choice { QString::fromLatin1(label), QStringLiteral("Answer"), {}, {} };
        q.correct = { QStringLiteral("B") };
        exam.questions << q;
    }

    // Declared after app and exam, so the view is destroyed before either of them.
    std::unique_ptr<BuilderView> view;
    const double open = bench::bestSeconds(
        5,
        [&] {
            view = std::make_unique<BuilderView>(
                exam, [] {}, [] {});
            view->resize(1600, 900);
            view->show();
            (void)view->grab();
        },
        [&] { view.reset(); });

    // The release step runs before each timed run and not after it, so the view of the fifth run
    // is still alive here and is the one scrolled.
    auto* list = view->findChild<QListView*>(QStringLiteral("questionList"));
    QScrollBar* bar = list->verticalScrollBar();
    QElapsedTimer timer;
    double worst = 0;
    double total = 0;
    const int steps = 200;
    for (int i = 0; i < steps; ++i) {
        timer.start();
        // The scroll bar clamps the value to its maximum. With a short exam the later steps
        // therefore repaint the end of the list instead of moving on, and still count towards the
        // average.
        bar->setValue(bar->value() + bar->pageStep());
        (void)list->viewport()->grab(); // renders what the next frame shows
        const double ms = timer.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        total += ms;
    }
    std::printf("builder page with %d questions:\n"
                "  construction to the first painted frame: %.2f ms (best of 5)\n"
                "  scroll by a page and repaint the list: %.2f ms on average, %.2f ms at worst (%d steps)\n",
        count, open * 1e3, total / steps, worst, steps);
    // Both figures come from one process, so the scrolling is timed on a view that has already
    // been painted once.
    return 0;
}
