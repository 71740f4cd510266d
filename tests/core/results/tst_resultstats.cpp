/*
 * Checks the statistics drawn from stored exam results: attempts per exam, pass rate, scores and
 * times, accuracy per tag and the questions missed most. Small builders make the JSON detail lines
 * and the records around them, and the tables feed these to examInsights. Lists of records run
 * from newest to oldest, and several expectations rest on that order alone, since the records
 * share one timestamp. Further tests hold two pairs of implementations against each other: an
 * index updated from list to list against a fresh calculation, and a quick line reader against one
 * based on a JSON parser.
 */
#include "core/results/DetailFacts.h"
#include "core/results/ResultIndex.h"
#include "core/results/ResultStats.h"

#include <nlohmann/json.hpp>

#include <QRandomGenerator>
#include <QTest>

#include <string>
#include <vector>

using namespace quizmoor;
using namespace quizmoor::stats;

namespace {

// One details line as scoring writes it; tags only when given.
using Texts = std::vector<std::string>;

// An absent tags argument leaves the key out, while an empty list writes "tags":[]. The two are
// different inputs for the code under test, hence the optional.
QString line(const char* question, bool correct, const Texts& selected = {}, std::optional<Texts> tags = {})
{
    // ordered_json keeps the keys in the order they are added. dump() without an indent gives a
    // single line and escapes line breaks inside texts, so a question with a newline still makes
    // one details line.
    nlohmann::ordered_json entry;
    entry["number"] = 1;
    entry["question"] = question;
    entry["status"] = correct ? "correct" : "wrong";
    entry["selected"] = nlohmann::ordered_json::array();
    for (const std::string& label : selected)
        entry["selected"].push_back(label);
    if (tags) {
        entry["tags"] = nlohmann::ordered_json::array();
        for (const std::string& tag : *tags)
            entry["tags"].push_back(tag);
    }
    return QString::fromStdString(entry.dump());
}

// The percent doubles as the score out of 100. The timestamp is fixed, so a test expresses age
// through the place in the list, with the newest first. A duration of -1 means that none is known.
ResultRecord record(const QString& title, qint64 percent, bool passed, const QStringList& lines = {},
    qint64 duration = -1, const QString& candidate = {})
{
    // Fills ResultRecord by position, so a field added or moved there has to be followed here.
    ResultRecord r { QStringLiteral("user"), title, percent, 100, percent, passed,
        QStringLiteral("2026-01-01 10:00:00"), lines.join(u'\n'), candidate, duration };
    return r;
}

// Both readers of a line agree on everything they report.
void compareReaders(const QString& text)
{
    // Two separate targets, compared after a failed read as well: both readers must return the
    // same verdict and leave the same facts behind.
    DetailFacts fast;
    DetailFacts parsed;
    const bool fastRead = readFacts(text, fast);
    // A failing QCOMPARE returns from this helper only, not from the test that called it. A caller
    // that loops has to ask QTest::currentTestFailed() itself.
    QCOMPARE(fastRead, readFactsParsed(text, parsed));
    QCOMPARE(fast.question, parsed.question);
    QCOMPARE(fast.correct, parsed.correct);
    // Copying both tag sequences into lists of views gives QCOMPARE two operands of the same type,
    // whatever containers the facts use.
    QCOMPARE(QList<QStringView>(fast.tags.begin(), fast.tags.end()),
        QList<QStringView>(parsed.tags.begin(), parsed.tags.end()));
}

const QString exam = QStringLiteral("Networks");

} // namespace

class TestResultStats : public QObject {
    Q_OBJECT

private slots:
    void examsMostTakenFirst()
    {
        // Newest first: B was taken in the first and last entries, A in the second and third. Both
        // have two attempts, so the tie is settled by the latest one.
        const QList<ResultRecord> records { record(QStringLiteral("B"), 1, false),
            record(QStringLiteral("A"), 1, false), record(QStringLiteral("A"), 1, false),
            record(QStringLiteral("C"), 1, false), record(QStringLiteral("B"), 1, false) };
        // B was taken last among the ties, so it leads them.
        const QList<ExamCount> expected { { QStringLiteral("B"), 2 }, { QStringLiteral("A"), 2 },
            { QStringLiteral("C"), 1 } };
        QCOMPARE(examsByAttempts(records), expected);
        QVERIFY(examsByAttempts({}).isEmpty());
    }

    void summary_data()
    {
        QTest::addColumn<QList<ResultRecord>>("records");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<double>("passRate");
        QTest::addColumn<qint64>("best");
        QTest::addColumn<qint64>("latest");
        QTest::addColumn<double>("average"); // -1: no duration known

        // With no attempt to divide by, the pass rate and the scores are 0 and the average stays
        // unset.
        QTest::newRow("no attempt of this exam")
            << QList<ResultRecord> { record(QStringLiteral("Other"), 90, true) } << 0 << 0.0 << qint64(0)
            << qint64(0) << -1.0;
        // Two of the three attempts passed, which gives 200/3 percent. The latest score is 40
        // because that record comes first, and the average is (60 + 120 + 30) / 3 = 70 seconds.
        // The other exam's 100 percent and 1 second must not leak in.
        QTest::newRow("other exams left out, newest is latest") << QList<ResultRecord> {
            record(exam, 40, false, {}, 60), record(QStringLiteral("Other"), 100, true, {}, 1),
            record(exam, 90, true, {}, 120), record(exam, 70, true, {}, 30)
        } << 3 << 200.0 / 3 << qint64(90) << qint64(40) << 70.0;
        // Only the middle record has a known duration, so the average is 100 / 1. Counting each -1
        // as a time would give 98 / 3.
        QTest::newRow("unknown durations not averaged") << QList<ResultRecord> {
            record(exam, 10, false, {}, -1), record(exam, 20, false, {}, 100), record(exam, 30, false, {}, -1)
        } << 3 << 0.0 << qint64(30) << qint64(10) << 100.0;
        QTest::newRow("no duration at all")
            << QList<ResultRecord> { record(exam, 0, false) } << 1 << 0.0 << qint64(0) << qint64(0) << -1.0;
        // Zero is a real duration: (0 + 10) / 2 = 5. Treating it as unknown would give 10.
        QTest::newRow("a zero duration counts")
            << QList<ResultRecord> { record(exam, 50, true, {}, 0), record(exam, 50, true, {}, 10) } << 2
            << 100.0 << qint64(50) << qint64(50) << 5.0;
    }

    void summary()
    {
        QFETCH(QList<ResultRecord>, records);
        QFETCH(int, attempts);
        QFETCH(double, passRate);
        QFETCH(qint64, best);
        QFETCH(qint64, latest);
        QFETCH(double, average);
        const ExamInsights insights = examInsights(records, exam);
        QCOMPARE(insights.attempts.size(), attempts);
        // QCOMPARE compares doubles with a tolerance, so a rate such as 200.0 / 3 need not match
        // to the last bit.
        QCOMPARE(insights.passRate, passRate);
        QCOMPARE(insights.best, best);
        QCOMPARE(insights.latest, latest);
        // The average is an optional. -1 can stand for "unset" in the table because a real average
        // is not negative.
        QCOMPARE(insights.averageSeconds.value_or(-1.0), average);
    }

    void attemptsOldestFirst()
    {
        const QList<ResultRecord> records { record(exam, 80, true, {}, -1, QStringLiteral("Ann")),
            record(exam, 30, false) };
        const ExamInsights insights = examInsights(records, exam);
        // The input is newest first and the attempts come out reversed: 30 is the older score and
        // leads. The candidate is carried along, empty where the record has none.
        const QList<Attempt> expected { { 30, false, QStringLiteral("2026-01-01 10:00:00"), QString() },
            { 80, true, QStringLiteral("2026-01-01 10:00:00"), QStringLiteral("Ann") } };
        QCOMPARE(insights.attempts, expected);
    }

    void tags_data()
    {
        QTest::addColumn<QList<ResultRecord>>("records");
        QTest::addColumn<QStringList>("expected"); // "tag correct/answered", weakest first

        QTest::newRow("no tags key is untagged")
            << QList<ResultRecord> { record(exam, 0, false, { line("q1", true), line("q2", false) }) }
            << QStringList { QStringLiteral("Untagged 1/2") };
        // net has q1 right in the newer record and wrong in the older one, 1/2, and the repeated
        // "net" there counts once. dns has q1 right and q2 wrong, also 1/2. q3 has an empty list
        // and goes to Untagged, whereas the blank tag " " is dropped without adding to it, since
        // that answer has a real tag.
        QTest::newRow("weakest first, an answer counts under each of its tags")
            << QList<ResultRecord> { record(exam, 0, false,
                                         { line("q1", true, {}, Texts { "net", "dns" }),
                                             line("q2", false, {}, Texts { "dns" }),
                                             line("q3", true, {}, Texts {}) }),
                   record(exam, 0, false, { line("q1", false, {}, Texts { "net", "net", " " }) }) }
            << QStringList { QStringLiteral("net 1/2"), QStringLiteral("dns 1/2"),
                   QStringLiteral("Untagged 1/1") };
        // Plain text, a JSON array and broken JSON are skipped without hiding the valid line after
        // them. They do not count as untagged answers either.
        QTest::newRow("lines that are not JSON objects count for nothing")
            << QList<ResultRecord> { record(exam, 0, false,
                   { QStringLiteral("Question 1 - Correct"), QStringLiteral("[1,2]"),
                       QStringLiteral("{broken"), line("q1", false, {}, Texts { "net" }) }) }
            << QStringList { QStringLiteral("net 0/1") };
        // A text in place of the list, and a list without any text in it, both leave the answer
        // without tags. It is still counted, under Untagged: q1 right, q2 wrong.
        QTest::newRow("tags that are not a list of texts") << QList<ResultRecord> { record(exam, 0, false,
            { QStringLiteral(R"({"question":"q1","status":"correct","tags":"net"})"),
                QStringLiteral(R"({"question":"q2","status":"wrong","tags":[3,null]})") }) }
                                                           << QStringList { QStringLiteral("Untagged 1/2") };
        QTest::newRow("other exams left out")
            << QList<ResultRecord> { record(QStringLiteral("Other"), 0, false, { line("q1", true) }) }
            << QStringList {};
    }

    void tags()
    {
        QFETCH(QList<ResultRecord>, records);
        QFETCH(QStringList, expected);
        QStringList got;
        // tags is a data member of the returned value, so the loop keeps the whole temporary
        // alive. A getter returning a reference would not do that.
        for (const TagAccuracy& tag : examInsights(records, exam).tags)
            got << QStringLiteral("%1 %2/%3").arg(tag.tag).arg(tag.correct).arg(tag.answered);
        QCOMPARE(got, expected);
    }

    void tagListsItsQuestions()
    {
        const QList<ResultRecord> records {
            record(exam, 0, false,
                { line("q2", true, {}, Texts { "net" }), line("q1", false, {}, Texts { "net" }) }),
            record(exam, 0, false, { line("q1", false, {}, Texts { "net" }) })
        };
        // q1 was asked twice but is listed once, and the order is that of first appearance, not
        // alphabetical. value(0) yields an empty entry when there are no tags, so the comparison
        // fails instead of the test crashing.
        QCOMPARE(examInsights(records, exam).tags.value(0).questions,
            (QStringList { QStringLiteral("q2"), QStringLiteral("q1") }));
    }

    void mostMissed_data()
    {
        QTest::addColumn<QList<ResultRecord>>("records");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected"); // "text missed/asked: last answer", most missed first

        // The blanks around " q1 " are trimmed, so all three askings belong to one question with
        // two misses. The answer shown comes from the newest asking, with its label in capitals.
        // For q2 that is A, although the newest asking was the right one and the miss is older.
        QTest::newRow("count, askings and the newest answer") << QList<ResultRecord> {
            record(exam, 0, false, { line("q1", false, { "b" }), line("q2", true, { "a" }) }),
            record(exam, 0, false, { line("q1", false, { "c", "d" }), line("q2", false, {}) }),
            record(exam, 0, false, { line(" q1 ", true, { "a" }) })
        } << 10 << QStringList { QStringLiteral("q1 2/3: B"), QStringLiteral("q2 1/2: A") };
        // q2 was missed twice and q1 once, so a limit of 1 keeps q2. q3 was never missed and would
        // be absent under a higher limit too. An empty selection reads "No answer".
        QTest::newRow("never missed left out, limit kept") << QList<ResultRecord> {
            record(exam, 0, false, { line("q1", false), line("q2", false), line("q3", true) }),
            record(exam, 0, false, { line("q2", false) })
        } << 1 << QStringList { QStringLiteral("q2 2/2: No answer") };
        // Both were missed once. q1 was asked once and q2 twice, so q1 has the higher share of
        // misses and leads.
        QTest::newRow("equal counts: fewer askings first")
            << QList<ResultRecord> { record(exam, 0, false, { line("q1", false), line("q2", true) }),
                   record(exam, 0, false, { line("q2", false) }) }
            << 10 << QStringList { QStringLiteral("q1 1/1: No answer"), QStringLiteral("q2 1/2: No answer") };
        // This line has no "selected" list. The answer is put together from the pairs of
        // selectedMap instead.
        QTest::newRow("a mapping answer") << QList<ResultRecord> { record(exam, 0, false,
            { QStringLiteral(
                R"({"type":"dragdrop","question":"map","status":"wrong","selectedMap":{"a":"1","b":"2"}})") }) }
                                          << 10 << QStringList { QStringLiteral("map 1/1: a → 1, b → 2") };
    }

    void mostMissed()
    {
        QFETCH(QList<ResultRecord>, records);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const MissedQuestion& q : examInsights(records, exam, limit).missed)
            got << QStringLiteral("%1 %2/%3: ").arg(q.question).arg(q.missed).arg(q.asked) + q.lastAnswer;
        QCOMPARE(got, expected);
    }

    // The index is kept from one list to the next: what it answers must be
    // what a fresh reading of the list gives, whatever came and went.
    void indexFollowsTheList()
    {
        const auto attempt = [](const char* question, bool correct, const char* tag) {
            return record(
                exam, correct ? 100 : 0, correct, { line(question, correct, { "a" }, Texts { tag }) });
        };
        const ResultRecord older = attempt("q1", false, "net");
        const ResultRecord newer = attempt("q2", false, "dns");
        const ResultRecord other = record(QStringLiteral("Other"), 50, false, { line("q9", false) });
        // A cache keyed by the details text meets one key for two records here. Both must count,
        // and dropping one of them later must not disturb the other.
        ResultRecord sameText = older; // shares its details with older
        sameText.percent = 77;
        // The order of these lists matters, because each one is a change from the list before it:
        // adding, removing, sharing a text, changing an answer, emptying and filling again.
        const QList<QList<ResultRecord>> lists {
            { older, other },
            { newer, older, other }, // a new result
            { newer, other }, // one taken away
            { sameText, newer, older }, // a text shared by two records
            { attempt("q1", true, "net"), newer }, // the same question, now right
            {}, // cleared
            { newer },
        };
        // One index lives through the whole loop. Creating it inside would test a fresh index each
        // time and never the update.
        ResultIndex index;
        for (const QList<ResultRecord>& list : lists) {
            index.update(list);
            QCOMPARE(index.examInsights(list, exam), examInsights(list, exam)); // a fresh index
        }
    }

    // The quick reader of a details line must read every line as the JSON
    // parser does, odd ones included; these are the lines where a hand-made
    // reader goes wrong.
    void lineReadersAgree_data()
    {
        QTest::addColumn<QString>("line");
        const auto row = [](const char* name, const QString& text) { QTest::newRow(name) << text; };
        // dump() escapes the quotes and the newline. " net " and "net" differ only in blanks, so
        // both readers must agree on trimming and on repeats.
        row("as written", line("What is \"DNS\"?\nPick one", true, { "a" }, Texts { " net ", "dns", "net" }));
        row("escapes", QStringLiteral(R"({"question":"a\\b\/c\t\u00e9\ud83d\ude00","status":"Correct"})"));
        row("lone surrogate escape", QStringLiteral(R"({"question":"x\ud800y","status":"wrong"})"));
        row("emoji as is", QStringLiteral(u"{\"question\":\"\U0001F600 q\",\"status\":\"CORRECT\"}"));
        row("lone surrogate as is",
            QStringLiteral(u"{\"question\":\"q\",\"status\":\"correct\"}").replace(u'q', QChar(0xD800)));
        // status and tags each appear twice with different values, so a reader keeping the first
        // would part from one keeping the last.
        row("repeated keys",
            QStringLiteral(
                R"({"status":"correct","tags":["a"],"question":"q","status":"wrong","tags":"x"})"));
        row("null and odd types",
            QStringLiteral(R"({"question":null,"status":1,"tags":[1,"b",{"c":[]},null," b "]})"));
        row("number question", QStringLiteral(R"({"question":42,"status":"correct"})"));
        row("float and exponent", QStringLiteral(R"({"number":-1.5e3,"question":"q","n2":0.25})"));
        // Twenty-four digits do not fit a 64-bit integer, yet the number is valid JSON and the
        // line must not be refused by one reader alone.
        row("big number", QStringLiteral(R"({"number":123456789012345678901234,"question":"q"})"));
        row("spaces", QStringLiteral(" { \"question\" : \"q\" , \"status\" :\t\"correct\" }\r"));
        row("escaped key", QStringLiteral(R"({"quest\u0069on":"q","status":"correct"})"));
        row("deep", QStringLiteral(R"({"question":"q","x":)") + QString(40, u'[') + QString(40, u']') + u'}');
        row("not an object", QStringLiteral(R"(["question","q"])"));
        row("trailing text", QStringLiteral(R"({"question":"q"} x)"));
        row("two objects", QStringLiteral(R"({"question":"q"}{})"));
        // JSON allows no digit after a leading zero, so even a value the facts do not use has to
        // be checked for its form.
        row("leading zero", QStringLiteral(R"({"n":01,"question":"q"})"));
        // The literal is split because a hex escape takes as many hex digits as follow: \x01
        // directly before "b" would be read as \x01b.
        row("raw control",
            QStringLiteral(u"{\"question\":\"a\x01"
                           u"b\"}"));
        row("bad escape", QStringLiteral(R"({"question":"a\qb"})"));
        row("short unicode escape", QStringLiteral(R"({"question":"a\u12"})"));
        row("unclosed", QStringLiteral(R"({"question":"q","tags":["a")"));
        row("bad literal", QStringLiteral(R"({"question":"q","flagged":tru})"));
        row("empty", QStringLiteral("{}"));
    }

    void lineReadersAgree()
    {
        // This local name hides the line() helper inside the function.
        QFETCH(QString, line);
        compareReaders(line);
    }

    // Lines cut short, with a character changed, dropped or put in, anywhere.
    void lineReadersAgreeOnDamagedLines()
    {
        // One line with escaped quotes, a nested object, literals, a negative fraction and a
        // unicode escape, so that damage can hit many parts of the grammar.
        const QString base
            = QStringLiteral("{\"number\":3,\"question\":\"Is \\\"x\\\" true?\",\"choices\":"
                             "[{\"label\":\"a\",\"text\":\"Yes\"}],\"selected\":[\"a\"],\"correct\":[\"a\"],"
                             "\"status\":\"correct\",\"flagged\":true,\"n\":-0.5,\"z\":null,"
                             "\"tags\":[\"net\",\"x\\u00e9\"]}");
        // Mostly characters with a meaning in JSON, since a changed bracket, quote or backslash
        // upsets a reader more than a random letter.
        const QString noise = QStringLiteral("{}[]\",:\\ae0-.u\t1 n");
        // A fixed seed repeats the same damage on each run, so a failing line can be reproduced.
        QRandomGenerator random(7);
        for (int i = 0; i < 4000; ++i) {
            QString text = base;
            // bounded() excludes its upper limit, so the index is always inside the text and
            // truncating there always removes something.
            const qsizetype at = random.bounded(text.size());
            const QChar c = noise.at(random.bounded(noise.size()));
            // The four kinds of damage take turns, a thousand rounds each.
            switch (i % 4) {
            case 0:
                text.truncate(at);
                break;
            case 1:
                text[at] = c;
                break;
            case 2:
                text.remove(at, 1);
                break;
            default:
                text.insert(at, c);
                break;
            }
            compareReaders(text);
            // compareReaders returns here even after a failed comparison. Stopping at the first
            // one prints the line that caused it and avoids a flood of follow-up failures.
            if (QTest::currentTestFailed()) {
                qWarning() << "line:" << text;
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestResultStats)
#include "tst_resultstats.moc"
