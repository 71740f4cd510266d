/*
 * Checks the text helpers through tables of input and expected output: trimming, splitting into
 * lines, reading whole numbers, and widening the white-space class of a regular expression. QtTest
 * pairs each slot with the one of the same name ending in _data, runs that first to fill the
 * table, then calls the slot once per row. QFETCH finds a column by its name and type, so both
 * must agree between the two slots. The rows share no state and can be added to or reordered
 * freely.
 */
#include "core/text/Text.h"

#include <QRegularExpression>
#include <QTest>

using namespace quizmoor;

class TstText : public QObject {
    Q_OBJECT

private slots:
    void trimmed_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("  a b \t") << QStringLiteral("a b");
        QTest::newRow("byte order mark") << QStringLiteral("\uFEFFQ: x\uFEFF") << QStringLiteral("Q: x");
        QTest::newRow("no-break and ideographic space")
            << QStringLiteral("\u00A0\u3000x\u2009\u202F") << QStringLiteral("x");
        QTest::newRow("line terminators") << QStringLiteral("\r\n\u2028x\u0085") << QStringLiteral("x");
        // Comparing QStrings with == treats a null and an empty string as equal, so this row
        // accepts either form from trimmed().
        QTest::newRow("only space") << QStringLiteral(" \uFEFF\u00A0") << QString();
        QTest::newRow("inner space kept") << QStringLiteral("a\u00A0b") << QStringLiteral("a\u00A0b");
        // U+200B is a format character in Unicode and not a space, whatever its name suggests, so
        // it has to survive at the edge.
        QTest::newRow("zero width space is not space")
            << QStringLiteral("\u200Bx") << QStringLiteral("\u200Bx");
    }
    void trimmed()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(text::trimmed(input), expected);
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("no terminator") << QStringLiteral("a") << QStringList { QStringLiteral("a") };
        // A terminator ends a line and does not start another: a plain split at "\n" would give
        // "a", "b" and an empty third piece here.
        QTest::newRow("final terminator gives no extra line")
            << QStringLiteral("a\nb\n") << QStringList { QStringLiteral("a"), QStringLiteral("b") };
        // CR followed by LF counts as one terminator. Taken as two, it would put an empty line
        // between "a" and "b" and give five entries instead of four.
        QTest::newRow("mixed terminators") << QStringLiteral("a\r\nb\rc\nd")
                                           << QStringList { QStringLiteral("a"), QStringLiteral("b"),
                                                  QStringLiteral("c"), QStringLiteral("d") };
        // The first "\n" ends "a", the second ends an empty line, and "\r\n" ends one more empty
        // line, which makes three entries.
        QTest::newRow("blank lines kept")
            << QStringLiteral("a\n\n\r\n") << QStringList { QStringLiteral("a"), QString(), QString() };
        QTest::newRow("lone terminator") << QStringLiteral("\n") << QStringList { QString() };
        QTest::newRow("cr then lf at the end")
            << QStringLiteral("x\r\n") << QStringList { QStringLiteral("x") };
    }
    void splitLines()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, expected);
        QCOMPARE(text::splitLines(input), expected);
    }

    void parseInteger_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << QStringLiteral("42") << true << qint64(42);
        QTest::newRow("white space around") << QStringLiteral(" \t42\u00A0\n") << true << qint64(42);
        QTest::newRow("plus sign") << QStringLiteral("+7") << true << qint64(7);
        QTest::newRow("minus sign") << QStringLiteral("-5") << true << qint64(-5);
        QTest::newRow("leading zeros") << QStringLiteral("007") << true << qint64(7);
        QTest::newRow("hexadecimal") << QStringLiteral("0x1F") << true << qint64(31);
        QTest::newRow("negative hexadecimal") << QStringLiteral("-0X10") << true << qint64(-16);
        QTest::newRow("largest") << QStringLiteral("9223372036854775807") << true
                                 << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << QStringLiteral("-9223372036854775808") << true
                                  << std::numeric_limits<qint64>::min();
        // Sixteen hex digits fill all 64 bits and are taken as a bit pattern, so all ones reads as
        // -1. Decimal input has no such wrap: 9223372036854775808, one past the largest value, is
        // refused further down.
        QTest::newRow("64-bit hexadecimal pattern")
            << QStringLiteral("0xFFFFFFFFFFFFFFFF") << true << qint64(-1);
        // From here on the rows must not parse. Their value column is a filler that parseInteger()
        // does not compare.
        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("letters") << QStringLiteral("abc") << false << qint64(0);
        QTest::newRow("sign alone") << QStringLiteral("-") << false << qint64(0);
        QTest::newRow("inner space") << QStringLiteral("1 2") << false << qint64(0);
        QTest::newRow("fraction") << QStringLiteral("7.0") << false << qint64(0);
        QTest::newRow("double sign") << QStringLiteral("--1") << false << qint64(0);
        QTest::newRow("space after sign") << QStringLiteral("- 1") << false << qint64(0);
        QTest::newRow("too large") << QStringLiteral("9223372036854775808") << false << qint64(0);
        // A one and sixteen zeros make seventeen hex digits, which need 65 bits, so the pattern
        // rule for sixteen digits no longer applies.
        QTest::newRow("too many hex digits") << QStringLiteral("0x10000000000000000") << false << qint64(0);
        QTest::newRow("hex prefix alone") << QStringLiteral("0x") << false << qint64(0);
        // These are Arabic-Indic digits. Unicode classes them as decimal digits, so a parser that
        // relied on QChar::isDigit() would let them through.
        QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661\u0662") << false << qint64(0);
    }
    void parseInteger()
    {
        QFETCH(QString, input);
        QFETCH(bool, parses);
        QFETCH(qint64, value);
        const std::optional<qint64> result = text::parseInteger(input);
        // A failing QCOMPARE returns from the slot, so the dereference below is reached with a
        // value present whenever parses is true.
        QCOMPARE(result.has_value(), parses);
        if (parses)
            QCOMPARE(*result, value);
    }

    void widenedPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("matches");
        QTest::newRow("no-break space is \\s")
            << QStringLiteral("^A\\.\\sHub$") << QStringLiteral("A.\u00A0Hub") << true;
        QTest::newRow("byte order mark is \\s")
            << QStringLiteral("^\\s*Q:") << QStringLiteral("\uFEFFQ:") << true;
        QTest::newRow("\\S rejects no-break space")
            << QStringLiteral("^\\S$") << QStringLiteral("\u00A0") << false;
        QTest::newRow("\\s inside a class")
            << QStringLiteral("^[\\s,]+$") << QStringLiteral(",\u2003,") << true;
        // Widening must stop at white space: U+0663 is a digit in Unicode, and it still may not
        // match.
        QTest::newRow("\\d stays ASCII") << QStringLiteral("^\\d$") << QStringLiteral("\u0663") << false;
        QTest::newRow("\\w stays ASCII") << QStringLiteral("^\\w$") << QStringLiteral("\u00E9") << false;
        // The regular expression is ^\\s$, a literal backslash and then the letter s. A rewrite
        // that looked for backslash-s without first stepping over the escaped backslash would
        // damage it.
        QTest::newRow("escaped backslash then s")
            << QStringLiteral("^\\\\s$") << QStringLiteral("\\s") << true;
        // A closing bracket right after the opening one is an ordinary member of the class, so the
        // class is still open when \s comes. Ending it too early would make the rewrite treat \s
        // as if it stood outside.
        QTest::newRow("bracket literal first in class")
            << QStringLiteral("^[]\\s]+$") << QStringLiteral("]\u00A0]") << true;
    }
    void widenedPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(bool, matches);
        const QRegularExpression re(text::widenSpaceClass(pattern));
        // An invalid expression matches nothing, so without this check the rows that expect no
        // match would pass on a broken rewrite.
        QVERIFY2(re.isValid(), qPrintable(re.errorString()));
        QCOMPARE(re.match(subject).hasMatch(), matches);
    }
};

QTEST_APPLESS_MAIN(TstText)
#include "tst_text.moc"
