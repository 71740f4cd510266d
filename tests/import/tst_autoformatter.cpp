/*
 * Builds a Qt Test program that runs without an application object.
 */
#include <QTest>

class Tstautoformatter : public QObject {
    Q_OBJECT
};

QTEST_APPLESS_MAIN(Tstautoformatter)
#include "tst_autoformatter.moc"
