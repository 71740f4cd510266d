// Replaces a file the way the program does and dies on the way, so a test
// can check what a crash leaves behind.
//
//   fault_writer PATH CONTENT_FILE kill-before-rename|kill-mid-write

#include "store/AtomicFile.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QFile content(QString::fromLocal8Bit(argv[2]));
    if (!content.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = content.readAll();
    const QByteArray mode = argv[3];
    quizmoor::atomicfile::Hooks hooks;
    qint64 written = 0;
    if (mode == "kill-mid-write") {
        hooks.write = [&written, total = bytes.size()](const char*, qint64 size) -> qint64 {
            if (written + size >= total / 2)
                std::raise(SIGKILL);
            written += size;
            return size;
        };
    } else {
        hooks.rename = [](const QString&, const QString&) -> bool {
            std::raise(SIGKILL);
            return false;
        };
    }
    quizmoor::atomicfile::replace(QString::fromLocal8Bit(argv[1]), bytes, hooks);
    return 0;
}
