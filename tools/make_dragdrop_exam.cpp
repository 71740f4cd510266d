// Writes a small drag-and-drop exam whose picture is drawn here, for trying
// the exam canvas by hand and for screenshots.
//
//   make_dragdrop_exam OUT.exam [--two-panel]

#include "core/model/ExamFile.h"
#include "support/DragDropFixture.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts for the drawn picture
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_dragdrop_exam OUT.exam [--two-panel]\n");
        return 2;
    }
    const bool twoPanel = argc > 2 && qstrcmp(argv[2], "--two-panel") == 0;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)
        || out.write(quizmoor::ExamFile::serialize(quizmoor::test::dragDropExam(!twoPanel))) < 0)
        return 1;
    return 0;
}
