/*
 * Table-driven Qt Test cases check the drag-and-drop question logic without a window: reading
 * boxes from JSON, converting between picture and display coordinates, laying out panels, finding
 * a picture, and editing or scoring mappings. A slot whose name ends in _data fills a table, and
 * Qt Test then runs the slot of the same name without the suffix once per row, where QFETCH pulls
 * the row's values out. The helpers in the anonymous namespace turn short table values such as
 * JSON text, number lists and "S1>T1" into the tested types and back into plain lists, so a
 * failure prints something readable. The tests share no mutable state and can run alone or in any
 * order.
 */
#include "core/dragdrop/DragDropBoxes.h"
#include "core/dragdrop/DragDropGeometry.h"
#include "core/dragdrop/DragDropPlacement.h"

#include "core/model/ImageData.h"

#include <QDir>
#include <QTemporaryFile>
#include <QTest>

#include <cmath>
#include <limits>

using namespace quizmoor;
using namespace quizmoor::dragdrop;

namespace {

// Malformed JSON makes parse throw, so a typing mistake in a literal stops the test instead of
// passing as a box without keys.
Box box(const char* json)
{
    return Box::parse(json);
}

// Builds a box from values instead of JSON text, for tables that hold labels and coordinates in
// separate columns. The number of coordinates is not checked here, so a caller that wants a
// positioned box must pass four.
Box boxWith(const QString& label, const QList<int>& coords)
{
    Box b = Box::object();
    b["label"] = label.toStdString();
    b["coords"] = std::vector<int>(coords.cbegin(), coords.cend());
    return b;
}

// Folds "no position" into an empty list. A real position gives four numbers, so the two cases
// cannot be confused, and table columns can use a plain QList<int> for both.
QList<int> asList(const std::optional<BoxCoords>& c)
{
    return c ? QList<int> { c->x1, c->y1, c->x2, c->y2 } : QList<int> {};
}

// Mappings written as "S1>T1" so table rows read like the answers they are.
BoxMapping mappingFrom(const QStringList& entries)
{
    BoxMapping mapping;
    for (const QString& entry : entries) {
        // Nothing is trimmed: "S2 > T2 " gives the source "S2 " and the target " T2 ", which the
        // tests of loose label matching rely on. An entry without '>' has no second side, and
        // at(1) would then assert.
        const QStringList sides = entry.split(u'>');
        mapping.append({ sides.at(0), sides.at(1) });
    }
    return mapping;
}

// The reverse of mappingFrom. Entry order is kept, so comparing the resulting lists also checks
// the order in which a mapping stores its entries.
QStringList entries(const BoxMapping& mapping)
{
    QStringList list;
    for (const auto& [source, target] : mapping)
        list.append(source + u'>' + target);
    return list;
}

// Bytes that images::looksLikePicture takes for a PNG, and their base64.
const QByteArray pngBytes("\x89PNG\r\n\x1a\nfirst");
// Shares its opening bytes with pngBytes and differs only in the trailing word, so both pass as
// pictures while a byte comparison still tells which one was chosen.
const QByteArray otherPngBytes("\x89PNG\r\n\x1a\nsecond");
QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Qt Test finds the tests through the meta-object, so a private slot added here runs as a test
// unless its name ends in _data. A table slot has to repeat its test's name exactly, or the test
// runs without rows and its QFETCH calls fail.
class TstDragDropCore : public QObject {
    Q_OBJECT

private slots:
    void roundsCoords_data()
    {
        // Column names and types must match the QFETCH lines in the test slot. The compiler cannot
        // check this; a mismatch stops the run.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QList<int>>("expected"); // empty: no position

        // 10.5 must become 11 and 100.5 must become 101. Rounding halves to the nearest even
        // number would give 10 and 100, so this row tells the two rules apart.
        QTest::newRow("halves away from zero")
            << QStringLiteral(R"({"coords": [10.5, 20.4, 100.5, 60]})") << QList<int> { 11, 20, 101, 60 };
        // Negative halves separate rounding away from zero from adding 0.5 and taking the floor:
        // the latter would turn -0.5 into 0 and -1.5 into -1, not -1 and -2.
        QTest::newRow("negative halves away from zero")
            << QStringLiteral(R"({"coords": [-0.5, -1.5, 2.5, 3.49]})") << QList<int> { -1, -2, 3, 3 };
        // The fifth entry is text, which would spoil the position if it stood among the first
        // four. Entries after those do not count.
        QTest::newRow("only the first four count")
            << QStringLiteral(R"({"coords": [1, 2, 3, 4, "x"]})") << QList<int> { 1, 2, 3, 4 };
        QTest::newRow("three numbers") << QStringLiteral(R"({"coords": [10, 20, 110]})") << QList<int> {};
        QTest::newRow("text value") << QStringLiteral(R"({"coords": "10, 20, 110, 60"})") << QList<int> {};
        QTest::newRow("text among the four")
            << QStringLiteral(R"({"coords": [10, "20", 110, 60]})") << QList<int> {};
        // JSON types are not coerced: neither the text "20" nor true passes for a number, and one
        // such value costs the box its whole position.
        QTest::newRow("boolean among the four")
            << QStringLiteral(R"({"coords": [10, true, 110, 60]})") << QList<int> {};
        QTest::newRow("missing") << QStringLiteral(R"({"label": "S1"})") << QList<int> {};
        // 1e300 is a valid JSON number but does not fit an int, and converting it would be
        // undefined in C++. The box has to count as having no position.
        QTest::newRow("beyond any picture")
            << QStringLiteral(R"({"coords": [0, 0, 1e300, 60]})") << QList<int> {};
    }
    void roundsCoords()
    {
        QFETCH(QString, json);
        QFETCH(QList<int>, expected);
        const Box b = Box::parse(json.toStdString());
        QCOMPARE(asList(coords(b)), expected);
        // The first box has a valid position, so the result hangs on b alone: one box without a
        // position is enough to make the whole list fail.
        QCOMPARE(allHavePosition({ box(R"({"coords": [0, 0, 9, 9]})"), b }), !expected.isEmpty());
    }

    void editorUsesUnroundedCoords()
    {
        const Box b = box(R"({"coords": [10.5, 20.4, 100.5, 60]})");
        // Scaling comes straight from the stored values here: 10.5 × 2 = 21 and 20.4 × 2 = 40.8.
        // Rounding first would give 22 and 40, as the exam's rectangle below does.
        QCOMPARE(displayRect(b, 2), QRectF(QPointF(21, 40.8), QPointF(201, 120)));
        // The exam rounds first, then scales.
        QCOMPARE(scaledRect(b, 2), QRectF(QPointF(22, 40), QPointF(202, 120)));
        // The two functions report a missing position differently: displayRect gives a default
        // rectangle, scaledRect gives nullopt. Callers have to test for the one that belongs to
        // the function they use.
        QCOMPARE(displayRect(box(R"({"coords": [10, 20, 110]})"), 2), QRectF());
        QCOMPARE(scaledRect(box(R"({"coords": [10, 20, 110]})"), 2), std::nullopt);
    }

    void readsLabelsAndDisplayText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("display");

        QTest::newRow("no keys") << QStringLiteral("{}") << QString() << QString();
        // The label keeps its spaces because box lookups compare it exactly. The display text
        // falls back to the label and takes the spaces along.
        QTest::newRow("label kept untrimmed")
            << QStringLiteral(R"({"label": " S1 "})") << QStringLiteral(" S1 ") << QStringLiteral(" S1 ");
        QTest::newRow("number label")
            << QStringLiteral(R"({"label": 3})") << QStringLiteral("3") << QStringLiteral("3");
        // A JSON null reads as an empty label, not as the word "null".
        QTest::newRow("null label") << QStringLiteral(R"({"label": null})") << QString() << QString();
        // "text" holds only spaces, so the search moves on to "title", which is trimmed to
        // "Router". "name" is not reached, although it is not blank.
        QTest::newRow("blank text skipped, title trimmed")
            << QStringLiteral(R"({"label": "S1", "text": "  ", "title": " Router ", "name": "x"})")
            << QStringLiteral("S1") << QStringLiteral("Router");
        // "answer" is written first in the object, yet "value" wins: the ranking of the keys is
        // fixed and does not follow the order in the JSON.
        QTest::newRow("order of preference, not of the object")
            << QStringLiteral(R"({"answer": "a", "value": "v", "label": "S1"})") << QStringLiteral("S1")
            << QStringLiteral("v");
        QTest::newRow("null text skipped, number answer")
            << QStringLiteral(R"({"text": null, "answer": 42, "label": "S1"})") << QStringLiteral("S1")
            << QStringLiteral("42");
    }
    void readsLabelsAndDisplayText()
    {
        QFETCH(QString, json);
        QFETCH(QString, label);
        QFETCH(QString, display);
        const Box b = Box::parse(json.toStdString());
        // The qualifier is needed because the fetched variable label hides the function of that
        // name.
        QCOMPARE(dragdrop::label(b), label);
        QCOMPARE(fallbackText(b), display);
    }

    void filtersBoxesByLabel()
    {
        const QList<Box> boxes { box(R"({"label": "S1"})"), box(R"({"label": "  "})"),
            box(R"({"label": ""})"), box(R"({"coords": [0, 0, 9, 9]})"), box(R"({"label": "S2"})") };
        const auto labels = [](const QList<Box>& list) {
            QStringList result;
            for (const Box& b : list)
                result.append(label(b));
            return result;
        };
        // The two filters differ on the label of two spaces: the exam drops it as blank, while the
        // mapping editor keeps it and drops only the empty and missing labels.
        QCOMPARE(labels(examBoxes(boxes)), (QStringList { QStringLiteral("S1"), QStringLiteral("S2") }));
        QCOMPARE(labels(mappingEditorBoxes(boxes)),
            (QStringList { QStringLiteral("S1"), QStringLiteral("  "), QStringLiteral("S2") }));
    }

    void looksUpBoxesByExactLabel()
    {
        // "t1" stands first to catch a lookup that ignores case, and the two "T1" boxes differ in
        // "n" so the test can tell which of them was returned: the first, with n = 1.
        const QList<Box> targets { box(R"({"label": "t1", "n": 0})"), box(R"({"label": "T1", "n": 1})"),
            box(R"({"label": "T1", "n": 2})") };
        const Box* found = boxByLabel(targets, QStringLiteral("T1"));
        QVERIFY(found);
        QCOMPARE(found->at("n").get<int>(), 1);
        QCOMPARE(boxByLabel(targets, QStringLiteral("T1 ")), nullptr);

        // A mapping may name a source that was deleted: it still gets a box.
        // JSON values convert to too many types for QCOMPARE; compare their text.
        QCOMPARE(sourceBoxForLabel({}, QStringLiteral("S9")).dump(), std::string(R"({"label":"S9"})"));
        // A known label gives back the stored box with its other keys, here "n", instead of a new
        // box holding just a label.
        QCOMPARE(sourceBoxForLabel(targets, QStringLiteral("T1")).dump(), targets.at(1).dump());
    }

    void labelsNewBoxesWithTheSmallestFreeNumber_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList() << QStringLiteral("S1");
        QTest::newRow("after S1, S2")
            << QStringList { QStringLiteral("S1"), QStringLiteral("S2") } << QStringLiteral("S3");
        // Numbering by list length would give S2 here, which is already taken. The gap left by the
        // deleted S1 has to be filled first.
        QTest::newRow("S1 deleted from S1, S2")
            << QStringList { QStringLiteral("S2") } << QStringLiteral("S1");
        QTest::newRow("second of two deleted")
            << QStringList { QStringLiteral("S1") } << QStringLiteral("S2");
        // Labels count as taken on an exact match only, so "s1" and "S1 " leave S1 free.
        QTest::newRow("foreign labels")
            << QStringList { QStringLiteral("s1"), QStringLiteral("S1 ") } << QStringLiteral("S1");
    }
    void labelsNewBoxesWithTheSmallestFreeNumber()
    {
        QFETCH(QStringList, labels);
        QFETCH(QString, next);
        QList<Box> boxes;
        for (const QString& l : labels)
            boxes << Box { { "label", l.toStdString() } };
        QCOMPARE(dragdrop::nextBoxLabel(boxes, QStringLiteral("S")), next);
    }

    void editorScale_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<double>("scale");

        // The 900 available is cut to 820, and 820 / 1640 = 0.5. Without the cap the scale would
        // be about 0.55.
        QTest::newRow("width capped at 820") << 900.0 << QSizeF(1640, 840) << 0.5;
        // 820 / 200 = 4.1, so the editor may enlarge a picture, unlike the exam, whose scale stops
        // at 1. The result is 410 high, which still fits the height limit seen in the last row.
        QTest::newRow("small picture enlarged") << 900.0 << QSizeF(200, 100) << 4.1;
        QTest::newRow("narrow dialog") << 410.0 << QSizeF(1640, 840) << 0.25;
        // Width alone would allow 820 / 100 = 8.2. The expected 0.5 shows the height limit at
        // work: 840 × 0.5 = 420.
        QTest::newRow("height bound") << 900.0 << QSizeF(100, 840) << 0.5;
    }
    void editorScale()
    {
        QFETCH(double, width);
        QFETCH(QSizeF, picture);
        QFETCH(double, scale);
        // Without the qualifier the name would find this test slot instead of the function under
        // test.
        QCOMPARE(dragdrop::editorScale(width, picture), scale);
    }

    void convertsDrawnBoxes_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<int>>("expected"); // empty: too small to keep

        const QSizeF large(1640, 840);
        // Display points are divided by the scale and then rounded: 60.3 / 0.5 = 120.6 becomes
        // 121, and 40.2 / 0.5 = 80.4 becomes 80. The next two rows draw the same box from other
        // corners and must give the same coordinates.
        QTest::newRow("rounded halves up")
            << QPointF(10, 10) << QPointF(60.3, 40.2) << 0.5 << QList<int> { 20, 20, 121, 80 };
        QTest::newRow("drawn from bottom-right")
            << QPointF(60.3, 40.2) << QPointF(10, 10) << 0.5 << QList<int> { 20, 20, 121, 80 };
        QTest::newRow("drawn from top-right")
            << QPointF(60.3, 10) << QPointF(10, 40.2) << 0.5 << QList<int> { 20, 20, 121, 80 };
        // Dividing by 0.5 gives -60, 800, 1800 and 1000. Clamping to the 1640 × 840 picture leaves
        // 0, 800, 1640 and 840.
        QTest::newRow("past the edges clamped")
            << QPointF(-30, 400) << QPointF(900, 500) << 0.5 << QList<int> { 0, 800, 1640, 840 };
        // Nine display pixels are 18 picture pixels at this scale, so it is the size on screen
        // that rules this box out, as it would an accidental click or a slight drag.
        QTest::newRow("9 display pixels") << QPointF(0, 0) << QPointF(9, 100) << 0.5 << QList<int> {};
        // Here the screen size is sufficient, but 12 / 4.1 is about 2.9 picture pixels. In an
        // enlarged picture the second limit, measured in picture pixels, is the one that matters.
        QTest::newRow("under 5 picture pixels") << QPointF(0, 0) << QPointF(12, 30) << 4.1 << QList<int> {};
    }
    void convertsDrawnBoxes()
    {
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(double, scale);
        QFETCH(QList<int>, expected);
        // The picture size follows from the scale because the table has no column for it. A new
        // row with a scale other than 0.5 is measured against the 200 × 100 picture.
        const QSizeF picture = scale == 0.5 ? QSizeF(1640, 840) : QSizeF(200, 100);
        QCOMPARE(asList(drawnBoxCoords(start, end, scale, picture)), expected);
    }

    void normalisesRects()
    {
        const QRectF expected(QPointF(10, 10), QPointF(60, 40));
        // Two opposite corners describe a box whichever is given first: from (60, 40) to (10, 10),
        // or along the other diagonal, the result has its top-left at (10, 10) and a positive
        // size.
        QCOMPARE(normalisedRect(QPointF(60, 40), QPointF(10, 10)), expected);
        QCOMPARE(normalisedRect(QPointF(10, 40), QPointF(60, 10)), expected);
        // A display rectangle given the wrong way round still stores ordered coords.
        QCOMPARE(toOriginalCoords(QRectF(QPointF(60, 40), QPointF(10, 10)), 0.5, QSizeF(1640, 840)),
            (BoxCoords { 20, 20, 120, 80 }));
    }

    void decidesCompact_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("compact");

        const double inf = std::numeric_limits<double>::infinity();
        // Either side alone can make the layout compact: 1049 is one short of the width limit
        // here, and 379 is one short of the height limit in the next row. The limits themselves,
        // 1050 × 380, already count as large.
        QTest::newRow("1049 wide") << 1049.0 << 380.0 << true;
        QTest::newRow("379 high") << 1050.0 << 379.0 << true;
        QTest::newRow("1050 x 380") << 1050.0 << 380.0 << false;
        QTest::newRow("unbounded counts as large") << inf << inf << false;
        // An unbounded width does not outweigh a low height; the two sides are judged separately.
        QTest::newRow("unbounded width, low height") << inf << 300.0 << true;
        // Comparisons such as NaN < 1050 are false, so a plain "too small" test would call this
        // large. The condition has to be phrased so that NaN ends up compact.
        QTest::newRow("not a number") << std::nan("") << 500.0 << true;
    }
    void decidesCompact()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, compact);
        QCOMPARE(isCompact(width, height), compact);
    }

    void laysOutPictureCanvas_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("fit");
        QTest::addColumn<QRectF>("placed");

        // The smaller ratio wins: 1000 / 2000 = 0.5 against 700 / 1000 = 0.7. The scaled picture
        // is 500 high, and the remaining 200 is split evenly, which puts the top at 100.
        QTest::newRow("halved") << QSizeF(2000, 1000) << 0.5 << 1.0 << QRectF(0, 100, 1000, 500);
        // The space would allow a scale of about 2.3, but it stops at 1. The margins are (1000 -
        // 400) / 2 = 300 and (700 - 300) / 2 = 200.
        QTest::newRow("never enlarged, centred")
            << QSizeF(400, 300) << 1.0 << 1.0 << QRectF(300, 200, 400, 300);
        // 1000 / 20000 = 0.05 is raised to the minimum of 0.1, which makes the area 2000 × 1000
        // and too large for the space. The separate fit factor of 0.5 then brings it down to 1000
        // × 500.
        QTest::newRow("clamped to 0.1, then fitted")
            << QSizeF(20000, 10000) << 0.1 << 0.5 << QRectF(0, 100, 1000, 500);
        QTest::newRow("height bound") << QSizeF(1000, 1400) << 0.5 << 1.0 << QRectF(250, 0, 500, 700);
    }
    void laysOutPictureCanvas()
    {
        QFETCH(QSizeF, picture);
        QFETCH(double, scale);
        QFETCH(double, fit);
        QFETCH(QRectF, placed);
        const QSizeF space(1000, 700);
        // One column checks both calls, so the layout and the stand-alone scale cannot drift
        // apart.
        QCOMPARE(examScale(space, picture), scale);
        const PictureCanvasLayout layout = pictureCanvasLayout(space, picture);
        QCOMPARE(layout.scale, scale);
        // The area has the size before fitting. Only the placed rectangle includes the fit factor.
        QCOMPARE(layout.areaSize, picture * scale);
        QCOMPARE(layout.fit, fit);
        QCOMPARE(layout.placed, placed);
    }

    void placesSources_data()
    {
        QTest::addColumn<QStringList>("mapping");
        QTest::addColumn<QPointF>("position");

        // At scale 0.5, S1 is 60 × 20 and T1 covers (100, 100)-(200, 160).
        QTest::newRow("centred on its target")
            << QStringList { QStringLiteral("S1>T1") } << QPointF(120, 120);
        QTest::newRow("unplaced at its own place") << QStringList {} << QPointF(20, 15);
        QTest::newRow("target missing") << QStringList { QStringLiteral("S1>T9") } << QPointF(20, 15);
        QTest::newRow("labels compare exactly") << QStringList { QStringLiteral("S1>t1") } << QPointF(20, 15);
        // The first T2 scales to (300, 0)-(400, 40), with its centre at (350, 20). Subtracting
        // half the source, (30, 10), gives (320, 10). The second T2 near the origin must be
        // ignored.
        QTest::newRow("first target of a repeated label")
            << QStringList { QStringLiteral("S1>T2") } << QPointF(320, 10);
        // A target that exists but cannot be located is treated like a missing one: the source
        // stays at its own place, (40, 30) × 0.5 = (20, 15).
        QTest::newRow("target without position")
            << QStringList { QStringLiteral("S1>T3") } << QPointF(20, 15);
    }
    void placesSources()
    {
        QFETCH(QStringList, mapping);
        QFETCH(QPointF, position);
        const Box source = boxWith(QStringLiteral("S1"), { 40, 30, 160, 70 });
        const QList<Box> targets { boxWith(QStringLiteral("T1"), { 200, 200, 400, 320 }),
            boxWith(QStringLiteral("T2"), { 600, 0, 800, 80 }),
            boxWith(QStringLiteral("T2"), { 0, 0, 10, 10 }), box(R"({"label": "T3"})") };
        // (-1, -1) stands for "no position" and matches no row, so a missing result fails the
        // comparison.
        QCOMPARE(positionForSource(source, targets, mappingFrom(mapping), 0.5).value_or(QPointF(-1, -1)),
            position);
    }

    void sourceWithoutPositionHasNoPlace()
    {
        // A source's own rectangle supplies its size and its fallback place, so without
        // coordinates there is nothing to return, and nullopt must come back instead of the
        // origin.
        QCOMPARE(positionForSource(box(R"({"label": "S1"})"), {}, {}, 1), std::nullopt);
    }

    // A 100 × 40 box in a 1000 × 500 canvas, stacked 20 apart.
    void stacksSourcesOnOneTarget_data()
    {
        QTest::addColumn<QPointF>("centred");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPointF>>("positions"); // of index 0, 1, ... and then the last

        QTest::newRow("alone: centred") << QPointF(300, 200) << 1 << QList<QPointF> { QPointF(300, 200) };
        QTest::newRow("three cascade right and down") << QPointF(
            300, 200) << 3 << QList<QPointF> { QPointF(300, 200), QPointF(320, 220), QPointF(340, 240) };
        // The last of three boxes sits 40 further right and down, so the first may start at 1000 -
        // 100 - 40 = 860 and 500 - 40 - 40 = 420 at most. Moving the whole stack keeps the steps
        // of 20; clamping box by box would pile them up at the edge.
        QTest::newRow("at the bottom-right corner the stack moves back whole") << QPointF(
            880, 450) << 3 << QList<QPointF> { QPointF(860, 420), QPointF(880, 440), QPointF(900, 460) };
        QTest::newRow("past the top-left corner, pushed inside")
            << QPointF(-30, -10) << 2 << QList<QPointF> { QPointF(0, 0), QPointF(20, 20) };
        // The last of 30 boxes is 29 × 20 = 580 away from the first. Across, 580 + 100 still fits
        // in 1000, but down it does not, so y stops at 500 - 40 = 460. Each axis is limited on its
        // own.
        QTest::newRow("taller than the canvas: pressed together at the bottom")
            << QPointF(0, 0) << 30 << QList<QPointF> { QPointF(0, 0), QPointF(20, 20), QPointF(580, 460) };
    }
    void stacksSourcesOnOneTarget()
    {
        QFETCH(QPointF, centred);
        QFETCH(int, count);
        QFETCH(QList<QPointF>, positions);
        const QRectF canvas(0, 0, 1000, 500);
        for (qsizetype i = 0; i < positions.size(); ++i) {
            // The last listed position belongs to the last box of the stack, not to the next
            // index. With 30 boxes and three positions, the indexes tried are 0, 1 and 29.
            const qsizetype index = i + 1 == positions.size() ? count - 1 : i;
            const QPointF at = stackedPosition(centred, QSizeF(100, 40), index, count, 20, canvas);
            QCOMPARE(at, positions.at(i));
            // QRectF::contains accepts a rectangle that touches the edge, so a box ending exactly
            // at 1000 or 500 counts as inside.
            QVERIFY(canvas.contains(QRectF(at, QSizeF(100, 40))));
        }
    }

    void laysOutTwoPanels_data()
    {
        QTest::addColumn<QSizeF>("space");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("sourcesWidth");
        QTest::addColumn<double>("targetsWidth");
        QTest::addColumn<double>("targetsHeight");
        QTest::addColumn<bool>("sideBySide");

        // 456 is 38 % of 1200. Together with the gap of 18 and the 710 for the targets it leaves
        // 16 of the width unused, and the height is 600 - 24 = 576.
        QTest::newRow("wide") << QSizeF(1200, 600) << false << true << 456.0 << 710.0 << 576.0 << true;
        // In compact form the sources get 43 %: 800 × 0.43 = 344. Adding the gap of 10 and the 434
        // for the targets leaves 12 over.
        QTest::newRow("wide compact") << QSizeF(800, 300) << true << true << 344.0 << 434.0 << 276.0 << true;
        // 760 is the smallest width that still puts the panels side by side. 100 - 24 would leave
        // a height of 76, so the floor of 160 applies.
        QTest::newRow("wide at 760, height floor")
            << QSizeF(760, 100) << true << true << 326.8 << 411.2 << 160.0 << true;
        // One pixel less and the panels are stacked: both take the full width minus 12, which is
        // 747, and the targets get 54 % of the height, 600 × 0.54 = 324.
        QTest::newRow("narrow at 759")
            << QSizeF(759, 600) << true << false << 747.0 << 747.0 << 324.0 << false;
        // 54 % of 300 is 162, which is below the floor of 190 used for stacked panels.
        QTest::newRow("narrow, height floor")
            << QSizeF(500, 300) << true << false << 488.0 << 488.0 << 190.0 << false;
    }
    void laysOutTwoPanels()
    {
        QFETCH(QSizeF, space);
        QFETCH(bool, compact);
        QFETCH(bool, wide);
        QFETCH(double, sourcesWidth);
        QFETCH(double, targetsWidth);
        QFETCH(double, targetsHeight);
        QFETCH(bool, sideBySide);
        const TwoPanelLayout layout = twoPanelLayout(space, compact);
        QCOMPARE(layout.wide, wide);
        QCOMPARE(layout.sourcesPanelWidth, sourcesWidth);
        QCOMPARE(layout.targetsPanelWidth, targetsWidth);
        QCOMPARE(layout.targetsPanelHeight, targetsHeight);
        QCOMPARE(layout.sideBySide, sideBySide);
        // The gap depends on the compact flag that was passed in, not on whether the panels stand
        // side by side.
        QCOMPARE(layout.panelGap, compact ? 10.0 : 18.0);
    }

    void sizesSourceBoxes_data()
    {
        QTest::addColumn<QList<int>>("coords");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QSizeF>("size");

        QTest::newRow("text box") << QList<int> {} << true << false << QSizeF(300, 44);
        QTest::newRow("text box, compact") << QList<int> {} << true << true << QSizeF(210, 36);
        // Coordinates only help when there is a picture to cut from. Without one the box gets the
        // size of a text box.
        QTest::newRow("coords without picture")
            << QList<int> { 0, 0, 600, 100 } << false << false << QSizeF(300, 44);
        // x2 lies left of x1, so there is no area to cut out. The box falls back to the text size
        // instead of getting a negative width.
        QTest::newRow("reversed coords") << QList<int> { 600, 0, 0, 100 } << true << false << QSizeF(300, 44);
        // Shrinking to the width of 330 uses a factor of 0.55, and the height follows in
        // proportion: 100 × 0.55 = 55.
        QTest::newRow("wide cut-out shrunk")
            << QList<int> { 0, 0, 600, 100 } << true << false << QSizeF(330, 55);
        // Halving 520 × 40 gives 260 × 20. The height is then raised to the compact minimum of 32,
        // so the box no longer has the proportions of the cut-out.
        QTest::newRow("wide cut-out shrunk, compact")
            << QList<int> { 0, 0, 520, 40 } << true << true << QSizeF(260, 32);
        QTest::newRow("small cut-out at least 120 x 38")
            << QList<int> { 10, 10, 60, 20 } << true << false << QSizeF(120, 38);
    }
    void sizesSourceBoxes()
    {
        QFETCH(QList<int>, coords);
        QFETCH(bool, picture);
        QFETCH(bool, compact);
        QFETCH(QSizeF, size);
        std::optional<BoxCoords> c;
        // A list without numbers leaves c unset, which is how the function is told that the box
        // has no position.
        if (!coords.isEmpty())
            c = BoxCoords { coords[0], coords[1], coords[2], coords[3] };
        QCOMPARE(sourceBoxSize(c, picture, compact), size);
        // The picture canvas fixes the size to the scaled rectangle, however small.
        QCOMPARE(sourceBoxSize(c, picture, compact, 30.0, 10.0), QSizeF(30, 10));
    }

    void clampsCropToPicture()
    {
        // Clamping moves the edges and does not shift the rectangle: the left edge goes from -10
        // to 0, the right from 150 to 100 and the bottom from 90 to 80, which leaves a height of
        // 80 - 20 = 60.
        QCOMPARE(cropRect(BoxCoords { -10, 20, 150, 90 }, QSizeF(100, 80)), QRectF(0, 20, 100, 60));
    }

    void stampsTheParentPicture_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expected"); // the boxes as JSON, in order

        const QString untouched = QStringLiteral(
            R"([{"label":"S1","coords":[1,2,3,4]},{"parent_image_data":"old","label":"S2"}])");
        QTest::newRow("empty data stamps nothing") << QString() << untouched;
        QTest::newRow("blank data stamps nothing") << QStringLiteral(" \n\t") << untouched;
        // An existing key keeps its place and a new one goes last. Keeping that order stable means
        // that saving does not reshuffle the keys of a box.
        QTest::newRow("data stamps every box, replacing in place")
            << QStringLiteral("QQ==")
            << QStringLiteral(R"([{"label":"S1","coords":[1,2,3,4],"parent_image_data":"QQ=="},)"
                              R"({"parent_image_data":"QQ==","label":"S2"}])");
        // Trimming serves only to decide whether the data is blank. The text written into the
        // boxes keeps its outer spaces.
        QTest::newRow("data is kept as given")
            << QStringLiteral(" QQ== ")
            << QStringLiteral(R"([{"label":"S1","coords":[1,2,3,4],)"
                              R"("parent_image_data":" QQ== "},)"
                              R"({"parent_image_data":" QQ== ","label":"S2"}])");
    }
    void stampsTheParentPicture()
    {
        QFETCH(QString, data);
        QFETCH(QString, expected);
        const QList<Box> boxes { box(R"({"label": "S1", "coords": [1, 2, 3, 4]})"),
            box(R"({"parent_image_data": "old", "label": "S2"})") };
        const QList<Box> stamped = withParentImage(boxes, data);
        // The ordered variant keeps the keys in insertion order, so the text comparison below
        // checks where the key stands as well as its value.
        ordered_json list = ordered_json::array();
        for (const Box& b : stamped)
            list.push_back(b);
        QCOMPARE(QString::fromStdString(list.dump()), expected);
    }

    // While edited, the boxes stand for the one picture text instead of
    // holding a copy each; written out, they read as if stamped directly.
    void sharesTheParentPictureWhileEditing_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("written");

        QTest::newRow("empty data: boxes as they were")
            << QString() << false
            << QStringLiteral(
                   R"([{"label":"S1","coords":[1,2,3,4]},{"parent_image_data":"old","label":"S2"}])");
        QTest::newRow("data: every box, the key in place or last")
            << QStringLiteral("QQ==") << true
            << QStringLiteral(R"([{"label":"S1","coords":[1,2,3,4],"parent_image_data":"QQ=="},)"
                              R"({"parent_image_data":"QQ==","label":"S2"}])");
    }
    void sharesTheParentPictureWhileEditing()
    {
        QFETCH(QString, data);
        QFETCH(bool, shared);
        QFETCH(QString, written);
        const QList<Box> boxes { box(R"({"label": "S1", "coords": [1, 2, 3, 4]})"),
            box(R"({"parent_image_data": "old", "label": "S2"})") };
        const QList<Box> editing = withSharedParentImage(boxes, data);
        QCOMPARE(editing.size(), 2);
        for (const Box& b : editing) {
            // The picture text has to be handed in again because a box that shares it does not
            // hold it. Passing a different text here would show a different picture.
            const QString text = parentImageText(b, data);
            if (shared) {
                QCOMPARE(text.constData(), data.constData()); // the same text, not a copy
                QVERIFY(!QString::fromStdString(b.dump()).contains(QStringLiteral("old")));
            }
        }
        // Without new data nothing is shared, so the second box must still answer with the text it
        // carries itself.
        if (!shared)
            QCOMPARE(parentImageText(editing.at(1), data), QStringLiteral("old"));
        ordered_json list = ordered_json::array();
        // Boxes prepared for editing have to pass through withParentImage before they are written,
        // since this is the step that puts the full text back into them.
        for (const Box& b : withParentImage(editing, data))
            list.push_back(b);
        QCOMPARE(QString::fromStdString(list.dump()), written);
    }

    void choosesWholePictureKey_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");

        QTest::newRow("none present") << QStringLiteral(R"({"label": "S1"})") << QString();
        // "image_base64" comes first in the object, but "question_image_data" ranks higher.
        QTest::newRow("order of preference")
            << QStringLiteral(R"({"image_base64": "c", "question_image_data": "b"})") << QStringLiteral("b");
        // The search ends at the first key that is present, whatever its value. An empty value of
        // higher rank therefore hides a usable picture further down; the next row shows the same
        // for null.
        QTest::newRow("present but empty stops the search")
            << QStringLiteral(R"({"parent_image_data": "", "question_image_data": "b"})") << QString();
        QTest::newRow("present but null stops the search")
            << QStringLiteral(R"({"question_image_data": null, "image_base64": "c"})") << QString();
    }
    void choosesWholePictureKey()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(wholePictureText(Box::parse(json.toStdString())), text);
    }

    void looksUpPictureCandidates()
    {
        Question q(QStringLiteral("dragdrop"), QStringLiteral("Match"));
        // No file exists at this path, so the lookup has to leave filePath empty and collect
        // candidates instead.
        q.imagePath = QStringLiteral("/no/such/dir/picture.png");
        q.sources = { box(R"({"label": "S1", "coords": [0, 0, 9, 9]})"), box(R"({"label": "S2"})") };
        q.sources[1]["parent_image_data"] = base64(pngBytes).toStdString();
        q.targets = { box(R"({"label": "T1", "image_base64": "t"})") };

        const PictureLookup lookup = examPictureLookup(q);
        QCOMPARE(lookup.filePath, QString());
        // The order is the question's own data, then the sources, then the targets. Those without
        // a picture still take a slot as an empty string, so an index into the list keeps telling
        // where a picture came from.
        QCOMPARE(
            lookup.candidates, (QStringList { QString(), QString(), base64(pngBytes), QStringLiteral("t") }));

        QList<QByteArray> offered;
        const auto accept = [&](const QByteArray& bytes) {
            offered.append(bytes);
            return images::looksLikePicture(bytes);
        };
        // Index 2 is S2. The search stops there, so the "t" of the target is not decoded.
        QCOMPARE(firstAcceptedCandidate(lookup.candidates, accept), 2);
        QCOMPARE(offered, QList<QByteArray> { pngBytes }); // empty candidates never reach the decoder

        // The question's own data comes before any box.
        q.imageData = otherPngBytes.toBase64();
        QCOMPARE(examPictureLookup(q).candidates.first(), base64(otherPngBytes));
    }

    void skipsUnusableCandidates()
    {
        // The entries fail at different stages: the first is blank, the second is not valid
        // base64, and the third decodes but is no picture. The last is usable once its data
        // prefix, the line break and the trailing space are removed; the prefix matches in any
        // letter case.
        const QStringList candidates { QStringLiteral("  "), QStringLiteral("not base64!"),
            base64("plain text"), QStringLiteral("data:IMAGE/png;base64,\n") + base64(pngBytes) + u' ' };
        int calls = 0;
        const auto accept = [&](const QByteArray& bytes) {
            ++calls;
            return images::looksLikePicture(bytes);
        };
        QCOMPARE(firstAcceptedCandidate(candidates, accept), 3);
        // Only the two entries that decode reach the callback. This has to be checked before the
        // next search, which would raise the counter again.
        QCOMPARE(calls, 2);
        QCOMPARE(firstAcceptedCandidate(candidates.mid(0, 3), accept), std::nullopt);
    }

    // Existence decides, not content: the file holds no picture and the question has good embedded
    // data, yet the file is chosen and no candidates are offered as a substitute.
    void existingFileIsFinal()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("not a picture");
        // Closing writes the text out and leaves the file on disk. QTemporaryFile deletes it when
        // the object is destroyed, so file must outlive the lookup.
        file.close();

        Question q(QStringLiteral("dragdrop"), QStringLiteral("Match"));
        q.imagePath = file.fileName();
        q.imageData = pngBytes.toBase64();
        const PictureLookup fromFile = examPictureLookup(q);
        QCOMPARE(fromFile.filePath, file.fileName());
        QVERIFY(fromFile.candidates.isEmpty());

        // A blank path is no path, and a folder is no file.
        q.imagePath = QStringLiteral("  ");
        // The question has no boxes, so its own data is the single candidate.
        QCOMPARE(examPictureLookup(q), (PictureLookup { QString(), { base64(pngBytes) } }));
        q.imagePath = QDir::tempPath();
        QCOMPARE(examPictureLookup(q).filePath, QString());
    }

    void readsReadyCutPictures_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QByteArray>("bytes"); // empty: none

        const QString png = base64(pngBytes);
        QTest::newRow("none") << QStringLiteral(R"({"label": "S1"})") << QByteArray();
        // "block_image_data" holds a valid picture, but the empty "crop_image_data" ranks above it
        // and ends the search.
        QTest::newRow("present but empty stops the search")
            << QStringLiteral(R"({"crop_image_data": "", "block_image_data": "%1"})").arg(png)
            << QByteArray();
        // The two pictures have different bytes, so the result shows that "source_image_data" won
        // although it is written second.
        QTest::newRow("order of preference")
            << QStringLiteral(R"({"target_image_data": "%1", "source_image_data": "%2"})")
                   .arg(base64(otherPngBytes), png)
            << pngBytes;
        QTest::newRow("cleaned before decoding")
            << QStringLiteral(R"({"block_image_data": "data:image/png;base64, %1"})").arg(png) << pngBytes;
        QTest::newRow("not base64") << QStringLiteral(R"({"crop_image_data": "@@@@"})") << QByteArray();
    }
    void readsReadyCutPictures()
    {
        QFETCH(QString, json);
        QFETCH(QByteArray, bytes);
        // No picture and an empty one both compare as empty bytes here, so the table needs no
        // separate column for "none".
        QCOMPARE(readyCutPictureBytes(Box::parse(json.toStdString())).value_or(QByteArray()), bytes);
    }

    void dropsAndRemoves_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("steps"); // "S1>T1" drops, "-S1" removes
        QTest::addColumn<QStringList>("expected");

        // A source sits on one target at a time, while a target can hold several sources. Dropping
        // S1 on T2 removes its old entry and appends a new one, and S2 stays on T1.
        QTest::newRow("a moved source leaves the other behind")
            << QStringList {}
            << QStringList { QStringLiteral("S1>T1"), QStringLiteral("S2>T1"), QStringLiteral("S1>T2") }
            << QStringList { QStringLiteral("S2>T1"), QStringLiteral("S1>T2") };
        QTest::newRow("dropping on the same target moves the entry last")
            << QStringList {}
            << QStringList { QStringLiteral("S1>T1"), QStringLiteral("S2>T2"), QStringLiteral("S1>T1") }
            << QStringList { QStringLiteral("S2>T2"), QStringLiteral("S1>T1") };
        // The drop of S1 on T1 replaces the given S1>T2. Removing S2 afterwards takes out just its
        // own entry.
        QTest::newRow("remove one of two on a target")
            << QStringList { QStringLiteral("S1>T2") }
            << QStringList { QStringLiteral("S2>T2"), QStringLiteral("S1>T1"), QStringLiteral("-S2") }
            << QStringList { QStringLiteral("S1>T1") };
        // Entries naming unknown boxes survive unrelated drops. S2 joins S9 on T1 without pushing
        // it out, and S9 can then be removed like any other source.
        QTest::newRow("stale entries kept, removable")
            << QStringList { QStringLiteral("S9>T1"), QStringLiteral("S1>T9") }
            << QStringList { QStringLiteral("S2>T1"), QStringLiteral("-S9") }
            << QStringList { QStringLiteral("S1>T9"), QStringLiteral("S2>T1") };
        // "S1" does not replace "s1", and removing "S1 " with its trailing space finds nothing, so
        // both entries remain.
        QTest::newRow("labels compare exactly")
            << QStringList { QStringLiteral("s1>T1") }
            << QStringList { QStringLiteral("S1>T2"), QStringLiteral("-S1 ") }
            << QStringList { QStringLiteral("s1>T1"), QStringLiteral("S1>T2") };
    }
    void dropsAndRemoves()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        const BoxMapping givenMapping = mappingFrom(given);
        Placement placement(givenMapping);
        for (const QString& step : steps) {
            // A leading '-' marks a removal, and the rest is passed on untrimmed, which the step
            // "-S1 " depends on. A source whose label starts with '-' cannot be dropped through
            // this notation.
            if (step.startsWith(u'-'))
                placement.remove(step.mid(1));
            else
                placement.drop(step.section(u'>', 0, 0), step.section(u'>', 1));
        }
        QCOMPARE(entries(placement.mapping()), expected);
        // Placement must leave the caller's mapping alone, so the original is compared again after
        // the steps have run.
        QCOMPARE(entries(givenMapping), given);
    }

    void revealsTheAnswerPerSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("placed");
        QTest::addColumn<QString>("target"); // empty: the answer leaves the source off
        QTest::addColumn<int>("verdict");

        // The answer: S1 → T1, S2 → T2 (written twice, the later wins).
        using V = Reveal::Verdict;
        QTest::newRow("on its target") << QStringLiteral("S1") << QStringList { QStringLiteral("S1>T1") }
                                       << QStringLiteral("T1") << int(V::Right);
        // The target shown is the one from the answer, T2, and not T1 where the source was put.
        QTest::newRow("on another target") << QStringLiteral("S2") << QStringList { QStringLiteral("S2>T1") }
                                           << QStringLiteral("T2") << int(V::Wrong);
        QTest::newRow("not placed") << QStringLiteral("S2") << QStringList { QStringLiteral("S1>T1") }
                                    << QStringLiteral("T2") << int(V::Unplaced);
        // The answer has no target for S3, so placing it anywhere is wrong. Left off, as in the
        // next row, it counts as unplaced and not as right.
        QTest::newRow("placed though the answer leaves it off")
            << QStringLiteral("S3") << QStringList { QStringLiteral("S3>T1") } << QString() << int(V::Wrong);
        QTest::newRow("left off and not placed")
            << QStringLiteral("S3") << QStringList {} << QString() << int(V::Unplaced);
        // Unlike Placement, this comparison ignores letter case and outer spaces on both sides,
        // and it returns the target as the answer spells it.
        QTest::newRow("labels match as scoring matches them")
            << QStringLiteral(" s1") << QStringList { QStringLiteral("S1 >t1 ") } << QStringLiteral("T1")
            << int(V::Right);
    }
    void revealsTheAnswerPerSource()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, placed);
        QFETCH(QString, target);
        QFETCH(int, verdict);
        // S2 has two entries in the answer under different spellings. The later one wins, and its
        // target comes back trimmed, as "T2".
        const Reveal reveal = revealFor(source, mappingFrom(placed),
            mappingFrom({ QStringLiteral("S1>T1"), QStringLiteral("s2>T9"), QStringLiteral("S2 > T2 ") }));
        // An empty cell in the table means nullopt. It is not the same as a target whose label is
        // empty.
        QCOMPARE(reveal.target, target.isEmpty() ? std::nullopt : std::optional<QString>(target));
        QCOMPARE(int(reveal.verdict), verdict);
    }

    // What the question editor saves: entries whose source or target is gone
    // are dropped, and a question with boxes to map but no mapping left is
    // refused.
    void tidiesTheMappingOnSave_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("mapping");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("refused");
        const QString s1 = QStringLiteral("S1"), s2 = QStringLiteral("S2"), t1 = QStringLiteral("T1"),
                      t2 = QStringLiteral("T2");
        QTest::newRow("every box still there")
            << QStringList { s1, s2 } << QStringList { t1, t2 }
            << QStringList { QStringLiteral("S2>T1"), QStringLiteral("S1>T2") }
            << QStringList { QStringLiteral("S2>T1"), QStringLiteral("S1>T2") } << false;
        QTest::newRow("deleted source") << QStringList { s2 } << QStringList { t1, t2 }
                                        << QStringList { QStringLiteral("S1>T1"), QStringLiteral("S2>T2") }
                                        << QStringList { QStringLiteral("S2>T2") } << false;
        QTest::newRow("deleted target") << QStringList { s1, s2 } << QStringList { t2 }
                                        << QStringList { QStringLiteral("S1>T1"), QStringLiteral("S2>T2") }
                                        << QStringList { QStringLiteral("S2>T2") } << false;
        // Loose matching decides whether an entry stays, but the entry itself is saved unchanged,
        // with its spaces and letter case.
        QTest::newRow("labels matched as scoring matches them, kept as written")
            << QStringList { s1 } << QStringList { QStringLiteral(" t1") }
            << QStringList { QStringLiteral(" s1 >T1 ") } << QStringList { QStringLiteral(" s1 >T1 ") }
            << false;
        // A box whose label is blank cannot be mapped, so the entry "  >T1" goes although a source
        // with that very label is in the list.
        QTest::newRow("blank labels name no box")
            << QStringList { s1, QStringLiteral("  ") } << QStringList { t1 }
            << QStringList { QStringLiteral("  >T1"), QStringLiteral("S1>T1") }
            << QStringList { QStringLiteral("S1>T1") } << false;
        // S1 is gone, so its entry does not count as a mapping. The refusal must come even though
        // the list still holds an entry.
        QTest::newRow("only stale entries left")
            << QStringList { s2 } << QStringList { t1 } << QStringList { QStringLiteral("S1>T1") }
            << QStringList {} << true;
        QTest::newRow("boxes but no mapping")
            << QStringList { s1 } << QStringList { t1 } << QStringList {} << QStringList {} << true;
        // With nothing to map onto, an empty mapping is acceptable and saving goes through. The
        // two rows below reach the same result with no usable source and with no boxes at all.
        QTest::newRow("no targets to map onto")
            << QStringList { s1 } << QStringList {} << QStringList { QStringLiteral("S1>T1") }
            << QStringList {} << false;
        QTest::newRow("only blank-labelled sources")
            << QStringList { QStringLiteral(" ") } << QStringList { t1 } << QStringList {} << QStringList {}
            << false;
        QTest::newRow("no boxes") << QStringList {} << QStringList {} << QStringList {} << QStringList {}
                                  << false;
    }
    void tidiesTheMappingOnSave()
    {
        QFETCH(QStringList, sources);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, mapping);
        QFETCH(QStringList, kept);
        QFETCH(bool, refused);
        Question q(QStringLiteral("dragdrop"), QStringLiteral("Match"));
        for (const QString& l : sources)
            q.sources << boxWith(l, { 0, 0, 10, 10 });
        for (const QString& l : targets)
            q.targets << boxWith(l, { 20, 0, 30, 10 });
        q.mapping = mappingFrom(mapping);
        QCOMPARE(entries(withoutStaleEntries(q.mapping, q.sources, q.targets)), kept);
        // The check runs on the mapping before tidying, so it has to disregard stale entries by
        // itself. Otherwise the row with only a stale entry would be let through.
        const std::optional<QString> refusal = missingMappingMessage(q);
        QCOMPARE(refusal.value_or(QString()),
            refused ? QStringLiteral("Map at least one source to a target") : QString());
        // The same verdict once the stale entries are gone.
        q.mapping = mappingFrom(kept);
        QCOMPARE(missingMappingMessage(q).has_value(), refused);
    }

    void listsPlacementsPerTarget()
    {
        Placement placement(mappingFrom({ QStringLiteral("S3>T1"), QStringLiteral("S1>T2") }));
        placement.drop(QStringLiteral("S2"), QStringLiteral("T1"));
        placement.drop(QStringLiteral("S4"), QStringLiteral("t1"));
        // Sources are listed in mapping order: S3 was there from the start and S2 was dropped
        // later. S4 is missing because it was dropped on "t1", which is a different target here.
        QCOMPARE(placement.sourcesOn(QStringLiteral("T1")),
            (QStringList { QStringLiteral("S3"), QStringLiteral("S2") }));
        QCOMPARE(placement.targetOf(QStringLiteral("S1")), QStringLiteral("T2"));
        QCOMPARE(placement.targetOf(QStringLiteral("S5")), std::nullopt);
        // The return value tells whether an entry was removed, so a second removal of the same
        // source reports false.
        QVERIFY(placement.remove(QStringLiteral("S1")));
        QVERIFY(!placement.remove(QStringLiteral("S1")));
    }
};

// The guiless variant creates a QCoreApplication, so the tests run without a display. The moc file
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstDragDropCore)
#include "tst_dragdropcore.moc"
