/*
 * Checks how results::fromJsonText and results::toJsonText turn a list of ResultRecord into JSON
 * text and back. Reading is lenient about single fields, which fall back to a default or are
 * converted, but strict about the list itself, which gives no value when it is malformed. Writing
 * is compact with a fixed key order, and optional fields are left out when unknown, so older texts
 * come back unchanged. Several tests therefore compare whole strings or prefixes, and a new key or
 * a changed order shows up here at once.
 */
#include "core/model/ResultRecord.h"

#include <QTest>

using namespace quizmoor;

class TstResultRecord : public QObject {
    Q_OBJECT

private slots:
    void readsLeniently_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("score");
        QTest::addColumn<bool>("passed");
        QTest::newRow("written keys")
            << QStringLiteral(R"({"exam_title": "Net", "score": 7, "passed": true})") << QStringLiteral("Net")
            << qint64(7) << true;
        QTest::newRow("camelCase title")
            << QStringLiteral(R"({"examTitle": "Old"})") << QStringLiteral("Old") << qint64(0) << false;
        // A null counts as a missing key, so the camelCase key is still consulted.
        QTest::newRow("null title falls through")
            << QStringLiteral(R"({"exam_title": null, "examTitle": "Old"})") << QStringLiteral("Old")
            << qint64(0) << false;
        // A number in quotes is converted for the score, while the duration further down refuses
        // the same form.
        QTest::newRow("score as text")
            << QStringLiteral(R"({"score": "7"})") << QString() << qint64(7) << false;
        // The written form matters, not the value: 7 and "7" both give 7, but 7.0 falls back to 0.
        QTest::newRow("score 7.0 gives 0")
            << QStringLiteral(R"({"score": 7.0})") << QString() << qint64(0) << false;
        // Only a JSON true sets the flag; neither the text "true" nor the number 1 in the next row
        // does.
        QTest::newRow("passed as text")
            << QStringLiteral(R"({"passed": "true"})") << QString() << qint64(0) << false;
        QTest::newRow("passed as 1") << QStringLiteral(R"({"passed": 1})") << QString() << qint64(0) << false;
        QTest::newRow("title as number")
            << QStringLiteral(R"({"exam_title": 12})") << QStringLiteral("12") << qint64(0) << false;
    }
    void readsLeniently()
    {
        QFETCH(QString, json);
        QFETCH(QString, title);
        QFETCH(qint64, score);
        QFETCH(bool, passed);
        // Puts the row's object in an array ahead of one with only an unknown key, for example
        // [{"score": "7"}, {"unknown": 1}]. The second must equal a default record, so unknown
        // keys are ignored and nothing carries over from the first.
        const std::optional<QList<ResultRecord>> records
            = results::fromJsonText(u'[' + json + QStringLiteral(R"(, {"unknown": 1}])"));
        QVERIFY(records.has_value());
        QCOMPARE(records->size(), 2);
        const ResultRecord& r = records->first();
        QCOMPARE(r.examTitle, title);
        QCOMPARE(r.score, score);
        QCOMPARE(r.passed, passed);
        QCOMPARE(records->at(1), ResultRecord());
    }

    void writesCompactJsonInKeyOrder()
    {
        // The values are given by position, so this depends on the order of the first members of
        // ResultRecord. Later members keep their defaults.
        ResultRecord r { QStringLiteral("ann"), QStringLiteral("Net"), 3, 4, 75, true,
            QStringLiteral("2026-01-02 09:30:00"), QStringLiteral("{\"q\":1}\n{\"q\":2}") };
        const QString text = results::toJsonText({ r, ResultRecord() });
        // The closing brace straight after details shows that no optional key is written for this
        // record. A default duration must therefore count as unknown, because a 0 would be
        // written.
        const QString expected = QStringLiteral("[{\"username\":\"ann\",\"exam_title\":\"Net\",\"score\":3,"
                                                "\"total\":4,\"percent\":75,\"passed\":true,"
                                                "\"timestamp\":\"2026-01-02 09:30:00\","
                                                "\"details\":\"{\\\"q\\\":1}\\n{\\\"q\\\":2}\"},");
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        // The line break inside details has to appear as the two characters \n, which keeps the
        // whole text on one line.
        QVERIFY(!text.contains(u'\n'));
        // The extra parentheses keep the comma between the two records from splitting the macro's
        // arguments.
        QCOMPARE(results::fromJsonText(text).value(), (QList<ResultRecord> { r, ResultRecord() }));
        QCOMPARE(results::toJsonText({}), QStringLiteral("[]"));
    }

    // The typed name rides along under its own key; results stored before it
    // existed read with none and are written back unchanged.
    void keepsTheCandidateName()
    {
        const QString old = QStringLiteral(R"([{"username":"ann","exam_title":"Net","score":1,"total":2,)"
                                           R"("percent":50,"passed":false,"timestamp":"2025-01-02 09:30:00",)"
                                           R"("details":""}])");
        const QList<ResultRecord> read = results::fromJsonText(old).value();
        QCOMPARE(read.first().username, QStringLiteral("ann"));
        QVERIFY(read.first().candidate.isEmpty());
        // Equality of the whole text means that no candidate key, not even an empty one, is added
        // to an old record.
        QCOMPARE(results::toJsonText(read), old);

        ResultRecord r = read.first();
        r.candidate = QStringLiteral("Ann Lee \"Jr\" ✓");
        const QString text = results::toJsonText({ r });
        QVERIFY2(
            text.startsWith(QStringLiteral("[{\"username\":\"ann\",\"candidate\":\"Ann Lee \\\"Jr\\\" ✓\",")),
            qPrintable(text));
        QCOMPARE(results::fromJsonText(text).value(), QList<ResultRecord> { r });
        // Read as leniently as the other texts.
        QCOMPARE(results::fromJsonText(QStringLiteral(R"([{"candidate": 7}])"))->first().candidate,
            QStringLiteral("7"));
    }

    // The id leads the record; the machine follows the rest. Both only when
    // known, which keepsTheCandidateName shows for a record without them.
    void keepsTheIdAndTheMachine()
    {
        // Details is left empty on purpose: id and machine must find their places at the two ends
        // of the record regardless.
        ResultRecord r { QStringLiteral("ann"), QStringLiteral("Net"), 1, 2, 50, false,
            QStringLiteral("2025-01-02 09:30:00"), QString() };
        r.id = QStringLiteral("0b6e7c2a-5d0e-4c83-9d0a-3f1f3e0b8a11");
        r.machine = QStringLiteral("lab-07");
        const QString text = results::toJsonText({ r });
        QVERIFY2(text.startsWith(QStringLiteral("[{\"id\":\"0b6e7c2a-5d0e-4c83-9d0a-3f1f3e0b8a11\","
                                                "\"username\":\"ann\",")),
            qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(",\"machine\":\"lab-07\"}]")), qPrintable(text));
        QCOMPARE(results::fromJsonText(text).value(), QList<ResultRecord> { r });
    }

    // Covers which stored forms count as a known duration. Every unusable form is read as -1, the
    // mark for unknown, and does not make the list unreadable.
    void keepsTheDuration_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("seconds") << QStringLiteral("95") << qint64(95);
        // Zero is a known duration and must be written back, so a test for "greater than zero" in
        // the writer would lose it.
        QTest::newRow("zero") << QStringLiteral("0") << qint64(0);
        // The original -4 is not kept; it becomes the same -1 as a fraction or a text.
        QTest::newRow("negative") << QStringLiteral("-4") << qint64(-1);
        QTest::newRow("fraction") << QStringLiteral("1.5") << qint64(-1);
        QTest::newRow("text") << QStringLiteral("\"95\"") << qint64(-1);
    }
    void keepsTheDuration()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, seconds);
        // The stored form is spliced in raw, so the text row brings its own quotes and gives
        // "duration_seconds":"95", while the others give bare numbers.
        const QString text
            = QStringLiteral(R"([{"username":"ann","exam_title":"Net","score":1,"total":2,)"
                             R"("percent":50,"passed":false,"timestamp":"2025-01-02 09:30:00",)"
                             R"("details":"","duration_seconds":)")
            + stored + QStringLiteral("}]");
        const QList<ResultRecord> read = results::fromJsonText(text).value();
        QCOMPARE(read.first().durationSeconds, seconds);
        // Known durations go back as they came; unknown ones are left out.
        QCOMPARE(results::toJsonText(read) == text, seconds >= 0);
        // The comparison above only says that an unknown duration changes the text. This one says
        // how: for -4 the key is gone, and no -1 is written in its place.
        QCOMPARE(results::toJsonText(read).contains(QStringLiteral("duration_seconds")), seconds >= 0);
    }

    void refusesUnreadableLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << QStringLiteral("results!");
        QTest::newRow("object") << QStringLiteral("{}");
        // One element that is not an object refuses the whole list, although the {} before it
        // would be readable by itself.
        QTest::newRow("element not an object") << QStringLiteral("[{}, 3]");
        // Empty text is a failure and not an empty list, which is written as [].
        QTest::newRow("empty text") << QString();
    }
    void refusesUnreadableLists()
    {
        QFETCH(QString, text);
        // Failure is reported through the missing value, so callers must test for it before using
        // the list.
        QVERIFY(!results::fromJsonText(text).has_value());
    }
};

QTEST_APPLESS_MAIN(TstResultRecord)
#include "tst_resultrecord.moc"
