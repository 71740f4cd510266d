#include "core/model/ExamFile.h"
#include "core/model/ImageData.h"
#include "core/model/JsonReader.h"
#include "core/model/JsonValue.h"
#include "core/text/Text.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace quizmoor;

namespace {

Exam readOrFail(const QString& json)
{
    QString error;
    const std::optional<Exam> exam = ExamFile::read(json.toUtf8(), &error);
    if (!exam)
        qWarning("read failed: %s", qPrintable(error));
    return exam.value_or(Exam());
}

QString field(const Exam& exam, const QString& name)
{
    const Question q = exam.questions.value(0);
    const QHash<QString, std::function<QString()>> fields {
        { QStringLiteral("title"), [&] { return exam.title; } },
        { QStringLiteral("timeLimit"), [&] { return QString::number(exam.timeLimitMinutes); } },
        { QStringLiteral("passMark"), [&] { return QString::number(exam.passingScorePercent); } },
        { QStringLiteral("shuffle"),
            [&] { return exam.shuffleQuestions ? QStringLiteral("true") : QStringLiteral("false"); } },
        { QStringLiteral("range"), [&] { return exam.questionRange; } },
        { QStringLiteral("qtype"), [&] { return q.qtype; } },
        { QStringLiteral("qnum"),
            [&] { return q.qnum ? QString::number(*q.qnum) : QStringLiteral("none"); } },
        { QStringLiteral("correct"), [&] { return q.correct.join(u'|'); } },
        { QStringLiteral("tags"), [&] { return q.tags.join(u'|'); } },
        { QStringLiteral("imageData"), [&] { return QString::fromUtf8(q.imageData); } },
        { QStringLiteral("answerImageData"), [&] { return QString::fromUtf8(q.answerImageData); } },
        { QStringLiteral("imagePath"), [&] { return q.imagePath; } },
        { QStringLiteral("choiceLabel"), [&] { return q.choices.value(0).label; } },
        { QStringLiteral("choiceImage"), [&] { return QString::fromUtf8(q.choices.value(0).imageData); } },
        { QStringLiteral("mapping"),
            [&] {
                QStringList pairs;
                for (const auto& [s, t] : q.mapping)
                    pairs << s + u'>' + t;
                return pairs.join(u'|');
            } },
    };
    return fields.value(name)();
}

QString q(const QString& body)
{
    return QStringLiteral("{\"questions\": [{") + body + QStringLiteral("}]}");
}

QByteArray pngBytes()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The reference reader: the whole document's tree, then Exam::fromJson.
std::optional<Exam> readWhole(const QByteArray& bytes, QString* error)
{
    std::optional<ordered_json> document = json::parseFileBytes(bytes, error);
    if (!document)
        return std::nullopt;
    if (!document->is_object()) {
        *error = QStringLiteral("the exam file must hold a JSON object");
        return std::nullopt;
    }
    try {
        return Exam::fromJson(std::move(*document));
    } catch (const JsonShapeError& e) {
        *error = e.message();
    }
    return std::nullopt;
}

} // namespace

class TstExamFile : public QObject {
    Q_OBJECT

private slots:
    void readsKeysAliasesAndTextForms_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const QString& json, const char* field, const QString& expected) {
            QTest::newRow(name) << json << QString::fromLatin1(field) << expected;
        };
        row("camelCase alias", QStringLiteral("{\"timeLimitMinutes\": 30}"), "timeLimit",
            QStringLiteral("30"));
        row("null key falls through to alias",
            QStringLiteral("{\"time_limit_minutes\": null, \"timeLimitMinutes\": 30}"), "timeLimit",
            QStringLiteral("30"));
        row("first non-null wins", QStringLiteral("{\"time_limit_minutes\": 5, \"timeLimitMinutes\": 30}"),
            "timeLimit", QStringLiteral("5"));
        row("integer from text", QStringLiteral("{\"time_limit_minutes\": \"30\"}"), "timeLimit",
            QStringLiteral("30"));
        row("integer from spaced text", QStringLiteral("{\"time_limit_minutes\": \" 45 \"}"), "timeLimit",
            QStringLiteral("45"));
        row("fraction does not parse", QStringLiteral("{\"time_limit_minutes\": 30.5}"), "timeLimit",
            QStringLiteral("0"));
        row("7.0 does not parse", QStringLiteral("{\"time_limit_minutes\": 7.0}"), "timeLimit",
            QStringLiteral("0"));
        row("percent sign does not parse", QStringLiteral("{\"time_limit_minutes\": \"45%\"}"), "timeLimit",
            QStringLiteral("0"));
        row("boolean does not parse", QStringLiteral("{\"time_limit_minutes\": true}"), "timeLimit",
            QStringLiteral("0"));
        row("beyond 64 bits", QStringLiteral("{\"time_limit_minutes\": 99999999999999999999}"), "timeLimit",
            QStringLiteral("0"));
        row("negative kept", QStringLiteral("{\"time_limit_minutes\": -5}"), "timeLimit",
            QStringLiteral("-5"));
        row("pass mark defaults to 70", QStringLiteral("{}"), "passMark", QStringLiteral("70"));
        row("unparsable pass mark gives 70", QStringLiteral("{\"passingScorePercent\": \"high\"}"),
            "passMark", QStringLiteral("70"));
        row("missing title", QStringLiteral("{}"), "title", QStringLiteral("Untitled Exam"));
        row("null title", QStringLiteral("{\"title\": null}"), "title", QStringLiteral("Untitled Exam"));
        row("empty title wins", QStringLiteral("{\"title\": \"\"}"), "title", QString());
        row("integer title", QStringLiteral("{\"title\": 5}"), "title", QStringLiteral("5"));
        row("float title", QStringLiteral("{\"title\": 5.0}"), "title", QStringLiteral("5.0"));
        row("huge float title", QStringLiteral("{\"title\": 1e21}"), "title", QStringLiteral("1e+21"));
        row("boolean title", QStringLiteral("{\"title\": true}"), "title", QStringLiteral("true"));
        row("array title", QStringLiteral("{\"title\": [1, \"a\", null]}"), "title",
            QStringLiteral("[1, a, null]"));
        row("object title", QStringLiteral("{\"title\": {\"k\": 2.5}}"), "title", QStringLiteral("{k: 2.5}"));
        row("boolean alias", QStringLiteral("{\"shuffleQuestions\": true}"), "shuffle",
            QStringLiteral("true"));
        row("range alias", QStringLiteral("{\"questionRange\": \"1-5\"}"), "range", QStringLiteral("1-5"));
        row("missing qtype is single", q(QStringLiteral("\"text\": \"x\"")), "qtype",
            QStringLiteral("single"));
        row("correct in upper case", q(QStringLiteral("\"correct\": [\"a\", \"c\"]")), "correct",
            QStringLiteral("A|C"));
        row("correct from other values", q(QStringLiteral("\"correct\": [1, true]")), "correct",
            QStringLiteral("1|TRUE"));
        row("tags keep case", q(QStringLiteral("\"tags\": [\"net\", 2]")), "tags", QStringLiteral("net|2"));
        row("qnum integer", q(QStringLiteral("\"qnum\": 7")), "qnum", QStringLiteral("7"));
        row("qnum from text", q(QStringLiteral("\"qnum\": \"12\"")), "qnum", QStringLiteral("12"));
        row("qnum text not a number", q(QStringLiteral("\"qnum\": \"x\"")), "qnum", QStringLiteral("none"));
        row("qnum fraction", q(QStringLiteral("\"qnum\": 7.0")), "qnum", QStringLiteral("none"));
        row("qnum null", q(QStringLiteral("\"qnum\": null")), "qnum", QStringLiteral("none"));
        row("embedded_image as image data", q(QStringLiteral("\"embedded_image\": \"QUJD\"")), "imageData",
            QStringLiteral("QUJD"));
        row("empty image_data stops the aliases",
            q(QStringLiteral("\"image_data\": \"\", \"embedded_image\": \"QUJD\"")), "imageData", QString());
        row("question_image_data before image_base64",
            q(QStringLiteral("\"image_base64\": \"B\", \"question_image_data\": \"A\"")), "imageData",
            QStringLiteral("A"));
        row("answer image alias", q(QStringLiteral("\"answerImageBase64\": \"QQ==\"")), "answerImageData",
            QStringLiteral("QQ=="));
        row("image path alias", q(QStringLiteral("\"imagePath\": \"/tmp/a.png\"")), "imagePath",
            QStringLiteral("/tmp/a.png"));
        row("choice label keeps case", q(QStringLiteral("\"choices\": [{\"label\": \"b\"}]")), "choiceLabel",
            QStringLiteral("b"));
        row("choice image alias", q(QStringLiteral("\"choices\": [{\"imageBase64\": \"QQ==\"}]")),
            "choiceImage", QStringLiteral("QQ=="));
        row("mapping keeps order", q(QStringLiteral("\"mapping\": {\"S2\": \"T1\", \"S1\": \"T2\"}")),
            "mapping", QStringLiteral("S2>T1|S1>T2"));
        row("repeated key: last value, first place",
            QStringLiteral("{\"title\": \"a\", \"description\": \"\", \"title\": \"b\"}"), "title",
            QStringLiteral("b"));
    }
    void readsKeysAliasesAndTextForms()
    {
        QFETCH(QString, json);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(::field(readOrFail(json), field), expected);
    }

    void rejectsWrongShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        auto row = [](const char* name, const char* json, const char* error) {
            QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(error);
        };
        row("flag given as text", "{\"shuffle_questions\": \"true\"}", "shuffle_questions must be a boolean");
        row("flag alias given as number", "{\"randomQuestions\": 1}", "randomQuestions must be a boolean");
        row("questions not an array", "{\"questions\": {}}", "questions must be an array");
        row("question not an object", "{\"questions\": [{}, 1]}", "questions[1] must be an object");
        row("choices not an array", "{\"questions\": [{},{},{},{\"choices\": {}}]}",
            "questions[3].choices must be an array");
        row("choice not an object", "{\"questions\": [{\"choices\": [\"A\"]}]}",
            "questions[0].choices[0] must be an object");
        row("correct not an array", "{\"questions\": [{\"correct\": \"A\"}]}",
            "questions[0].correct must be an array");
        row("tags not an array", "{\"questions\": [{\"tags\": \"x\"}]}",
            "questions[0].tags must be an array");
        row("box not an object", "{\"questions\": [{\"targets\": [[1]]}]}",
            "questions[0].targets[0] must be an object");
        row("mapping not an object", "{\"questions\": [{\"mapping\": []}]}",
            "questions[0].mapping must be an object");
        row("mapping value not a text", "{\"questions\": [{\"mapping\": {\"S1\": 1}}]}",
            "questions[0].mapping.S1 must be a text");
        row("top level array", "[]", "the exam file must hold a JSON object");
        row("top level text", "\"exam\"", "the exam file must hold a JSON object");
    }
    void rejectsWrongShapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QString message;
        QVERIFY(!ExamFile::read(json, &message).has_value());
        QCOMPARE(message, error);
    }

    // The streamed reader makes each question's record as it reads it; it
    // must give what the whole tree gives, and refuse where it refuses, with
    // the tree's reason.
    void streamedReaderAgreesWithTheWholeTree_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const auto row = [](const char* name, const QByteArray& bytes) { QTest::newRow(name) << bytes; };
        row("questions twice, an array last",
            R"({"questions": [{"text": "a"}], "title": "t", "questions": [{"text": "b"}, {}]})");
        row("questions as an array, then null", R"({"questions": [{"text": "a"}], "questions": null})");
        row("questions as null, then an array", R"({"questions": null, "questions": [{"text": "b"}]})");
        row("questions as an array, then an object", R"({"questions": [{}], "questions": {}})");
        row("questions as a number, then an array", R"({"questions": 1, "questions": [{}]})");
        row("a wrong setting after the questions", R"({"questions": [{}], "shuffle_questions": "x"})");
        row("a wrong question and a wrong setting", R"({"questions": [1], "shuffleChoices": 1})");
        row("a wrong question after good ones", R"({"questions": [{}, {"choices": [{}, {}, 3]}]})");
        row("aliases and nulls",
            R"({"time_limit_minutes": null, "timeLimitMinutes": "30", "questions": [{"imageData": null,)"
            R"( "image_base64": "B", "image_data": null, "qnum": "7", "qtype": null, "choices": [{"label": 1,)"
            R"( "imagePath": "p", "image_path": null}], "answerImageBase64": "QQ=="}]})");
        row("keys repeated in a question and a choice",
            R"({"questions": [{"text": "a", "choices": [{"label": "A", "label": "B"}], "text": "b",)"
            R"( "correct": ["a"], "correct": null, "mapping": {"S1": "T1", "S2": "T2", "S1": "T3"}}]})");
        row("numbers in every form",
            R"({"passing_score_percent": 1e2, "questions": [{"qnum": 18446744073709551615, "text": -0.0,)"
            R"( "tags": [1, -1, 1.5, 1e21, 1E-7, -0, 0.1e1, 12345678901234567890, -9223372036854775809],)"
            R"( "explanation": [true, null, {"a": [2.50]}]}, {"qnum": -3}, {"qnum": 2.0}]})");
        row("a number beyond a double", R"({"questions": [{"text": 1e400}]})");
        row("lone surrogates",
            R"({"title": "\ud800x", "questions": [{"text": "\udc00", "tags": ["\ud83d\ude00"]}]})");
        row("malformed UTF-8",
            "{\"questions\": [{\"text\": \"a\xff\", \"\xc3\": \"x\"}], \"title\": \"\xed\xa0\x80\"}");
        const auto nested = [](int arrays) -> QByteArray {
            return QByteArray(R"({"questions": [{"x": )") + QByteArray(arrays, '[') + QByteArray(arrays, ']')
                + "}]}";
        };
        // The question is three levels deep: 509 arrays more reach the limit.
        row("nesting at the document's limit", nested(int(json::maxDepth) - 3));
        row("nesting past the document's limit", nested(int(json::maxDepth) - 2));
        row("a box nested too deeply",
            R"({"questions": [{"sources": [{"a": )" + QByteArray(Question::maxBoxDepth, '[')
                + QByteArray(Question::maxBoxDepth, ']') + "}]}]}");
        row("byte-order mark and spaces", "\xEF\xBB\xBF {\"questions\" : [ {} , {} ] } \n");
        row("text after the object", R"({"questions": [{}]} x)");
        row("cut off inside a question", R"({"questions": [{"text": "a")");
        row("no questions", "{}");
        row("an array of questions alone", R"([{"text": "a"}])");
    }
    void streamedReaderAgreesWithTheWholeTree()
    {
        QFETCH(QByteArray, bytes);
        QString expectedError;
        const std::optional<Exam> whole = readWhole(bytes, &expectedError);
        const std::optional<Exam> streamed = ExamFile::readStreamed(bytes);
        QCOMPARE(streamed.has_value(), whole.has_value());
        QString error;
        const std::optional<Exam> read = ExamFile::read(bytes, &error);
        QCOMPARE(read.has_value(), whole.has_value());
        if (whole) {
            QVERIFY(*streamed == *whole);
            QCOMPARE(ExamFile::serialize(*streamed), ExamFile::serialize(*whole));
            QVERIFY(*read == *whole);
        } else {
            QVERIFY(!expectedError.isEmpty());
            QCOMPARE(error, expectedError);
        }
    }

    // A box is one level deep; a file of deeply nested boxes would be
    // written out with indentation growing as the square of the depth.
    void boxNestingHasALimit()
    {
        const auto exam = [](int depth) {
            QByteArray json(R"({"questions": [{}, {"qtype": "dragdrop", "sources": [{"a": )");
            json.append(QByteArray(depth - 1, '[')).append(QByteArray(depth - 1, ']')).append("}]}]}");
            return json;
        };
        QString message;
        QVERIFY2(ExamFile::read(exam(Question::maxBoxDepth), &message).has_value(), qPrintable(message));
        QVERIFY(!ExamFile::read(exam(Question::maxBoxDepth + 1), &message).has_value());
        QCOMPARE(message, QStringLiteral("questions[1].sources[0] nests more than 32 levels deep"));
    }

    void survivesHostileInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("title"); // when readable
        QTest::newRow("not JSON") << QByteArray("exam: yes") << false << QString();
        QTest::newRow("truncated") << QByteArray("{\"title\": \"a") << false << QString();
        QTest::newRow("100,000 levels of arrays")
            << QByteArray("{\"t\":") + QByteArray(100000, '[') + QByteArray(100000, ']') + '}' << false
            << QString();
        QTest::newRow("100,000 levels of objects")
            << QByteArray("{\"a\":").repeated(100000) + QByteArray(100000, '}') << false << QString();
        QTest::newRow("invalid UTF-8 is replaced")
            << QByteArray("{\"title\": \"a\xff\xfe b\"}") << true << QStringLiteral("a\uFFFD\uFFFD b");
        QTest::newRow("NUL in a text") << QByteArray("{\"title\": \"a\\u0000b\"}") << true
                                       << QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"));
        // A lone surrogate escape costs one character, not the file.
        QTest::newRow("lone surrogate")
            << QByteArray("{\"title\": \"\\ud800\"}") << true << QStringLiteral("\uFFFD");
        QTest::newRow("lone high surrogate before text")
            << QByteArray("{\"title\": \"a\\ud83d b\"}") << true << QStringLiteral("a\uFFFD b");
        QTest::newRow("lone low surrogate")
            << QByteArray("{\"title\": \"\\uDE00x\"}") << true << QStringLiteral("\uFFFDx");
        QTest::newRow("pair in the wrong order")
            << QByteArray("{\"title\": \"\\ude00\\ud83d\"}") << true << QStringLiteral("\uFFFD\uFFFD");
        QTest::newRow("high surrogate before another escape")
            << QByteArray("{\"title\": \"\\ud83d\\u0041\\n\"}") << true << QStringLiteral("\uFFFDA\n");
        QTest::newRow("high surrogate before a pair") << QByteArray("{\"title\": \"\\ud83d\\ud83d\\ude00\"}")
                                                      << true << QStringLiteral("\uFFFD\U0001F600");
        QTest::newRow("lone surrogate in a name")
            << QByteArray("{\"ti\\udc00tle\": 1, \"title\": \"k\"}") << true << QStringLiteral("k");
        QTest::newRow("lone surrogate beside invalid UTF-8")
            << QByteArray("{\"title\": \"\xff\\ud800\"}") << true << QStringLiteral("\uFFFD\uFFFD");
        QTest::newRow("high surrogate before a bad escape")
            << QByteArray("{\"title\": \"\\ud83d\\uzzzz\"}") << false << QString();
        QTest::newRow("number beyond double") << QByteArray("{\"title\": 1e999}") << false << QString();
        QTest::newRow("escapes and a surrogate pair")
            << QByteArray("{\"title\": \"a\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\"}") << true
            << QStringLiteral("a\"\\/\b\f\n\r\t\u00e9\U0001F600");
        QTest::newRow("repeated key after many others") << []() -> QByteArray {
            QByteArray json("{\"title\": \"first\"");
            for (int i = 0; i < 20; ++i)
                json += ", \"k" + QByteArray::number(i) + "\": " + QByteArray::number(i);
            return json + ", \"title\": \"last\"}";
        }() << true
            << QStringLiteral("last");
        QTest::newRow("511 levels inside the exam")
            << QByteArray("{\"title\": \"deep\", \"t\":") + QByteArray(510, '[') + QByteArray(510, ']') + '}'
            << true << QStringLiteral("deep");
        QTest::newRow("512 levels inside the exam")
            << QByteArray("{\"t\":") + QByteArray(512, '[') + QByteArray(512, ']') + '}' << false
            << QString();
        QTest::newRow("raw tab in a text") << QByteArray("{\"title\": \"a\tb\"}") << false << QString();
        QTest::newRow("leading zero") << QByteArray("{\"time_limit_minutes\": 01}") << false << QString();
        QTest::newRow("trailing comma") << QByteArray("{\"title\": \"x\",}") << false << QString();
        QTest::newRow("text after the object") << QByteArray("{\"title\": \"x\"} 1") << false << QString();
        QTest::newRow("text after a NUL after the object")
            << QByteArray("{\"title\": \"x\"}\0{\"title\": \"y\"}", 30) << false << QString();
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\"title\": \"x\"}") << true << QStringLiteral("x");
    }
    void survivesHostileInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(QString, title);
        QString error;
        const std::optional<Exam> exam = ExamFile::read(bytes, &error);
        QCOMPARE(exam.has_value(), readable);
        if (readable)
            QCOMPARE(exam->title, title);
        else
            QVERIFY2(!error.isEmpty() && !error.contains(QLatin1String("json.exception")), qPrintable(error));
    }

    // The parser's own text never reaches the user: what was expected, and
    // where, counted in lines and characters.
    void describesParseErrorsInWords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        auto row = [](const char* name, const QByteArray& bytes, const char* error) {
            QTest::newRow(name) << bytes << QString::fromUtf8(error);
        };
        row("truncated after a value", "{\n  \"title\": \"x\"",
            "expected ',' or '}', found the end of the file at line 2, column 15");
        row("truncated inside a text", "{\"title\": \"a",
            "expected the closing quote of a text at line 1, column 13");
        row("missing comma", "{\"a\": 1\n \"b\": 2}",
            "expected ',' or '}', found a text at line 2, column 2");
        row("missing comma in an array", "{\"a\": [1 2]}",
            "expected ',' or ']', found a number at line 1, column 10");
        row("not JSON", "exam: yes", "expected a value at line 1, column 1");
        row("unquoted name", "{title: 1}", "expected a quoted name at line 1, column 3");
        row("missing colon", "{\"title\" 1}", "expected ':', found a number at line 1, column 10");
        row("column counts characters", "{\"t\": \"\xC3\xA9\xC3\xA9\", x}",
            "expected a quoted name at line 1, column 13");
        row("text after the object", "{\"title\": \"x\"} 1",
            "unexpected text after the end of the document at line 1, column 16");
        row("text after a NUL", QByteArray("{}\n\0{}", 6),
            "unexpected text after the end of the document at line 2, column 1");
        row("raw tab in a text", "{\"title\": \"a\tb\"}",
            "a control character in a text must be escaped at line 1, column 13");
        row("number too large", "{\"a\": 1e999}", "a number is too large at line 1, column 7");
        // A lone surrogate is no error: the report is of the fault after it.
        row("fault after a lone surrogate", "{\"title\": \"\\ud83d\", x}",
            "expected a quoted name at line 1, column 21");
        row("bad escape after a lone surrogate", "{\"title\": \"\\ud83d\\uzzzz\"}",
            "expected four hex digits of a valid \\u escape at line 1, column 20");
    }
    void describesParseErrorsInWords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QString message;
        QVERIFY(!ExamFile::read(bytes, &message).has_value());
        QCOMPARE(message, error);
    }

    void readsAnObjectOfManyKeysInLinearTime()
    {
        // 200,000 distinct keys: quadratic insertion would take minutes.
        QByteArray json("{\"questions\": [{\"mapping\": {");
        for (int i = 0; i < 200000; ++i)
            json += (i ? ",\"S" : "\"S") + QByteArray::number(i) + "\": \"T\"";
        json += "}}]}";
        QString error;
        const std::optional<Exam> exam = ExamFile::read(json, &error);
        QVERIFY2(exam.has_value(), qPrintable(error));
        QCOMPARE(exam->questions.first().mapping.size(), 200000);
        QCOMPARE(exam->questions.first().mapping.last().first, QStringLiteral("S199999"));
    }

    void writesTheGoldenLayout()
    {
        Exam exam;
        exam.title = QStringLiteral("Net+ «Practice»");
        exam.description = QStringLiteral("Line one\nTab\there \"quoted\" \\ ü");
        exam.timeLimitMinutes = 90;
        exam.shuffleChoices = true;
        exam.questionRange = QStringLiteral("1-2");
        Question single(QStringLiteral("single"), QStringLiteral("Which layer?"));
        single.qnum = 1;
        single.choices = { Choice { QStringLiteral("A"), QStringLiteral("Network"), QString(), QByteArray() },
            Choice { QStringLiteral("B"), QStringLiteral("Session"), QString(), QByteArray("QQ==") } };
        single.correct = { QStringLiteral("A") };
        single.tags = { QStringLiteral("osi") };
        Question drag(QStringLiteral("dragdrop"), QStringLiteral("Match"));
        drag.sources = { ordered_json::parse(
            R"({"label": "S1", "coords": [40, 25, 180, 70.5], "x-extra": {"k": null}})") };
        drag.mapping = { { QStringLiteral("S1"), QStringLiteral("T1") } };
        exam.questions = { single, drag };

        QFile golden(QStringLiteral(QUIZMOOR_TEST_DATA_DIR "/model/golden.exam"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QByteArray expected = golden.readAll();
        QCOMPARE(ExamFile::serialize(exam), expected);

        // And it reads back to the same records.
        QString error;
        const std::optional<Exam> back = ExamFile::read(expected, &error);
        QVERIFY2(back.has_value(), qPrintable(error));
        QCOMPARE(*back, exam);
    }

    // The file is streamed out in pieces; it must be byte for byte the
    // document's own dump, awkward texts and open boxes included.
    void streamedFileIsTheDocumentsDump_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray("{}");
        QTest::newRow("no questions") << QByteArray(R"({"title": "", "questions": []})");
        QTest::newRow("awkward texts") << QByteArray(
            R"({"title": "a\u0022b\\c\u0001\u001f\u007f é 日本 😀 \ud800 x", "description": "\n\r\t\b\f/",)"
            R"( "questions": [{"qtype": "odd kind", "text": "\ud83d", "qnum": -9223372036854775807,)"
            R"( "choices": [{"label": "A", "text": "", "image_data": "a\u0022b"}], "correct": ["a", "é"],)"
            R"( "tags": [], "explanation": "x\u0000y"}]})");
        QTest::newRow("boxes and mapping") << QByteArray(
            R"({"questions": [{"qtype": "dragdrop", "sources": [{"zeta": 1.5e300, "label": "S\u00221", "n": [[], {}, [{"d": [null, true, -0.0]}]],)"
            R"( "parent_image_data": "QQ=="}, {}], "targets": [{"label": "T1", "coords": [5, 6.25, 70, 80]}],)"
            R"( "mapping": {"S9": "T1", "S1": "T\t2"}}, {"qtype": "single", "qnum": null, "mapping": {}}]})");
        QTest::newRow("duplicate mapping sources") << QByteArray(
            R"({"questions": [{"qtype": "dragdrop", "mapping": {"S1": "T1", "S2": "T2", "S1": "T3"}}]})");
    }

    void streamedFileIsTheDocumentsDump()
    {
        QFETCH(QByteArray, json);
        QString error;
        std::optional<Exam> exam = ExamFile::read(json, &error);
        QVERIFY2(exam.has_value(), qPrintable(error));
        // A mapping read from a file has no repeated source; one made here may.
        if (qstrcmp(QTest::currentDataTag(), "duplicate mapping sources") == 0)
            exam->questions[0].mapping.append({ QStringLiteral("S2"), QStringLiteral("T9") });
        const std::string dumped = exam->toJson().dump(2, ' ', false, ordered_json::error_handler_t::replace);
        QCOMPARE(ExamFile::serialize(*exam), QByteArray::fromStdString(dumped));
    }

    void streamedWriteReportsAFailedDevice()
    {
        Exam exam;
        exam.questions = { Question(QStringLiteral("single"), QString(3 << 20, u'x')) };
        QBuffer closed;
        QVERIFY(!ExamFile::write(exam, closed));
    }

    void roundTripKeepsUnknownBoxKeysInOrder()
    {
        const QByteArray json = R"({"questions": [{"qtype": "dragdrop", "sources": [{"zeta": 1, "label": "S1",
            "alpha": [1.5, "x"], "coords": [1, 2, 30, 40], "parent_image_data": "QQ=="}],
            "targets": [{"label": "T1", "coords": [5, 6, 70, 80], "b": true, "a": false}],
            "mapping": {"S9": "T1", "S1": "T1"}, "unknown": 3}]})";
        const std::optional<Exam> exam = ExamFile::read(json);
        QVERIFY(exam.has_value());
        const ordered_json written = ordered_json::parse(ExamFile::serialize(*exam).toStdString());
        const ordered_json& question = written["questions"][0];
        QCOMPARE(QString::fromStdString(question["sources"][0].dump()),
            QStringLiteral(
                R"({"zeta":1,"label":"S1","alpha":[1.5,"x"],"coords":[1,2,30,40],"parent_image_data":"QQ=="})"));
        QCOMPARE(QString::fromStdString(question["targets"][0].dump()),
            QStringLiteral(R"({"label":"T1","coords":[5,6,70,80],"b":true,"a":false})"));
        QCOMPARE(
            QString::fromStdString(question["mapping"].dump()), QStringLiteral(R"({"S9":"T1","S1":"T1"})"));
        QVERIFY(!question.contains("unknown"));
    }

    void fileNameForTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Exam1") << QStringLiteral("Exam1.exam");
        QTest::newRow("allowed characters stay")
            << QStringLiteral("a-b_c.d") << QStringLiteral("a-b_c.d.exam");
        QTest::newRow("space and colon")
            << QStringLiteral("CCNA: Part 1") << QStringLiteral("CCNA__Part_1.exam");
        QTest::newRow("trimmed first") << QStringLiteral("  Net \u00A0") << QStringLiteral("Net.exam");
        QTest::newRow("upper-case ending") << QStringLiteral("Final.EXAM") << QStringLiteral("Final.exam");
        QTest::newRow("ending twice") << QStringLiteral("a.exam.exam") << QStringLiteral("a.exam");
        // Nothing before the extension would hide the file: named as a new exam is.
        QTest::newRow("only spaces") << QStringLiteral("   ") << QStringLiteral("Untitled_Exam.exam");
        QTest::newRow("empty") << QString() << QStringLiteral("Untitled_Exam.exam");
        QTest::newRow("only the ending") << QStringLiteral(" .Exam ") << QStringLiteral("Untitled_Exam.exam");
        QTest::newRow("only the ending twice")
            << QStringLiteral(".exam.EXAM") << QStringLiteral("Untitled_Exam.exam");
        QTest::newRow("accented letter") << QStringLiteral("Prüfung") << QStringLiteral("Pr_fung.exam");
        QTest::newRow("emoji is two code units")
            << QStringLiteral("Quiz \U0001F600") << QStringLiteral("Quiz___.exam");
        QTest::newRow("path separators")
            << QStringLiteral("../../etc/x") << QStringLiteral(".._.._etc_x.exam");
    }
    void fileNameForTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(ExamFile::fileNameForTitle(title), name);
    }

    void imageData_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("clean");
        QTest::addColumn<QByteArray>("bytes"); // empty: no image
        QTest::newRow("bare") << QStringLiteral("QUJD") << QStringLiteral("QUJD") << QByteArray("ABC");
        QTest::newRow("png data URL")
            << QStringLiteral("data:image/png;base64,QUJD") << QStringLiteral("QUJD") << QByteArray("ABC");
        QTest::newRow("upper-case jpeg data URL with line breaks")
            << QStringLiteral("DATA:IMAGE/JPEG;BASE64,QU\r\nJD\n") << QStringLiteral("QUJD")
            << QByteArray("ABC");
        QTest::newRow("spaces inside and around")
            << QStringLiteral("  QU J\tD \u00A0") << QStringLiteral("QUJD") << QByteArray("ABC");
        QTest::newRow("padding") << QStringLiteral("QQ==") << QStringLiteral("QQ==") << QByteArray("A");
        QTest::newRow("not base64") << QStringLiteral("not base64!") << QStringLiteral("notbase64!")
                                    << QByteArray();
        QTest::newRow("missing padding") << QStringLiteral("QQ") << QStringLiteral("QQ") << QByteArray();
        QTest::newRow("url-safe alphabet")
            << QStringLiteral("-_-_") << QStringLiteral("-_-_") << QByteArray();
        QTest::newRow("prefix without data")
            << QStringLiteral("data:image/png;base64,") << QString() << QByteArray();
        QTest::newRow("data URL of another kind") << QStringLiteral("data:text/plain,QUJD")
                                                  << QStringLiteral("data:text/plain,QUJD") << QByteArray();
        QTest::newRow("empty") << QStringLiteral(" \n ") << QString() << QByteArray();
    }
    void imageData()
    {
        QFETCH(QString, data);
        QFETCH(QString, clean);
        QFETCH(QByteArray, bytes);
        QCOMPARE(images::cleanBase64ImageData(data), clean);
        // Texts and the bytes of a file decode alike.
        for (const std::optional<QByteArray>& decoded :
            { images::imageBytesFromBase64(data), images::imageBytesFromBase64(data.toUtf8()) }) {
            QCOMPARE(decoded.has_value(), !bytes.isEmpty());
            if (decoded)
                QCOMPARE(*decoded, bytes);
        }
        QCOMPARE(images::isBlank(data.toUtf8()), text::trimmed(data).isEmpty());
    }

    void embedsOnlyPictures()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("pic.png"));
        const QString secret = dir.filePath(QStringLiteral("id_rsa"));
        const QString disguised = dir.filePath(QStringLiteral("notes.png"));
        writeFile(picture, pngBytes());
        writeFile(secret, "-----BEGIN OPENSSH PRIVATE KEY-----\n");
        writeFile(disguised, "plain text with a picture's name");

        Exam exam;
        Question question(QStringLiteral("single"), QStringLiteral("Q"));
        question.imagePath = picture;
        question.answerImagePath = secret;
        question.choices = { Choice { QStringLiteral("A"), QStringLiteral("a"), disguised, QByteArray() },
            Choice { QStringLiteral("B"), QStringLiteral("b"), picture, QByteArray("QQ==") },
            Choice { QStringLiteral("C"), QStringLiteral("c"), dir.filePath(QStringLiteral("gone.png")),
                QByteArray() } };
        exam.questions << question;
        images::embedImagesIntoExam(exam);

        const Question& q = exam.questions.first();
        QCOMPARE(q.imageData, pngBytes().toBase64());
        QVERIFY(q.answerImageData.isEmpty());
        QVERIFY(q.choices.at(0).imageData.isEmpty());
        QCOMPARE(q.choices.at(1).imageData, QByteArray("QQ==")); // never replaced
        QVERIFY(q.choices.at(2).imageData.isEmpty());

        // Writing fills empty data from the path at that moment; paths stay.
        Question late(QStringLiteral("single"), QStringLiteral("Q"));
        late.imagePath = picture;
        const ordered_json json = late.toJson();
        QCOMPARE(QByteArray::fromStdString(json["image_data"].get<std::string>()), q.imageData);
        QCOMPARE(QString::fromStdString(json["image_path"].get<std::string>()), picture);
    }

    void formatsDoublesShortest_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integral") << 5.0 << QStringLiteral("5.0");
        QTest::newRow("fraction") << 30.5 << QStringLiteral("30.5");
        QTest::newRow("tenth") << 0.1 << QStringLiteral("0.1");
        QTest::newRow("negative") << -2.25 << QStringLiteral("-2.25");
        QTest::newRow("1e20 in full") << 1e20 << QStringLiteral("100000000000000000000.0");
        QTest::newRow("1e21 with exponent") << 1e21 << QStringLiteral("1e+21");
        QTest::newRow("1.5e300") << 1.5e300 << QStringLiteral("1.5e+300");
        QTest::newRow("micro") << 0.000001 << QStringLiteral("0.000001");
        QTest::newRow("below micro") << 1e-7 << QStringLiteral("1e-7");
        QTest::newRow("shortest round trip") << 0.30000000000000004 << QStringLiteral("0.30000000000000004");
    }
    void formatsDoublesShortest()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(json::formatDouble(value), text);
    }
};

QTEST_GUILESS_MAIN(TstExamFile)
#include "tst_examfile.moc"
