#include "host/AppDelegate.h"
#include "host/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quizmoor"));
    QApplication::setOrganizationName(QStringLiteral("Quizmoor"));
    quizmoor::AppDelegate delegate(application);
    quizmoor::MainWindow window;
    window.awakeFromNib();
    return QApplication::exec();
}
