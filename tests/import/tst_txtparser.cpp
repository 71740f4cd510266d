/*
 * Builds a Qt Test program that runs without an application object.
 */
#include <QTest>

class Tsttxtparser : public QObject {
    Q_OBJECT
};

QTEST_APPLESS_MAIN(Tsttxtparser)
#include "tst_txtparser.moc"
