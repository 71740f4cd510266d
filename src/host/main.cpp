#include "host/AppDelegate.h"
#include "host/CommandLine.h"
#include "host/InstanceChannel.h"
#include "host/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <optional>

namespace {

// Prints what the arguments ask for; the exit code when the program ends
// here, nothing when it runs.
std::optional<int> answer(const quizmoor::CommandLine& line)
{
    if (line.action == quizmoor::CommandLine::Action::Run)
        return std::nullopt;
    std::fputs(line.out.toLocal8Bit().constData(), stdout);
    std::fputs(line.err.toLocal8Bit().constData(), stderr);
    return line.exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace quizmoor;
    const QString version = QStringLiteral(QUIZMOOR_VERSION);
    // --help and --version answer without a display; the arguments are read
    // again once the toolkit has taken its own options out of them.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    if (const CommandLine early = parseCommandLine(raw, version);
        early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version)
        return *answer(early);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quizmoor"));
    QApplication::setOrganizationName(QStringLiteral("Quizmoor"));
    QApplication::setApplicationVersion(version);
    const CommandLine line = parseCommandLine(QApplication::arguments(), version);
    if (const std::optional<int> code = answer(line))
        return *code;
    // Resolved here: the running instance has another current folder.
    instance::Message message;
    if (!line.file.isEmpty())
        message.open = QFileInfo(line.file).absoluteFilePath();
    const QString serverName = instance::serverName();
    if (instance::handOver(serverName, message))
        return 0;

    // Names the installed desktop entry, so Wayland compositors match the
    // window to its menu entry and icon; on X11 the window class "Quizmoor"
    // (the application name) does it through StartupWMClass.
    QApplication::setDesktopFileName(QStringLiteral("io.github.quizmoor.Quizmoor"));
    // The same icon as the menu entry's, embedded so an uninstalled build
    // shows it too; Qt picks the size each place needs.
    QIcon windowIcon;
    const QDir icons(QStringLiteral(":/quizmoor/icon"));
    for (const QString& name : icons.entryList(QDir::Files))
        windowIcon.addFile(icons.filePath(name));
    QApplication::setWindowIcon(windowIcon);
    AppDelegate delegate(application);
    MainWindow window;
    InstanceServer server;
    QObject::connect(
        &server, &InstanceServer::received, &window, [&window](const instance::Message& message) {
            window.bringToFront();
            if (message.open)
                window.openFile(*message.open);
        });
    server.listen(serverName);
    window.awakeFromNib();
    if (message.open)
        window.openFile(*message.open);
    return QApplication::exec();
}
