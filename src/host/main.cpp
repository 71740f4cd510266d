#include "host/AppDelegate.h"
#include "host/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quizmoor"));
    QApplication::setOrganizationName(QStringLiteral("Quizmoor"));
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
    quizmoor::AppDelegate delegate(application);
    quizmoor::MainWindow window;
    window.awakeFromNib();
    return QApplication::exec();
}
