/*
 * Exercises the two widgets behind drag and drop questions with simulated mouse and key events:
 * one in which boxes are drawn over a picture, and one that maps source labels to target labels.
 * Both get a callback at construction, and the tests append whatever it reports to lists in the
 * test class. They then compare the widget's own state with the last report and count the reports,
 * so a missing or surplus one shows up. The lists are emptied before a test and the widgets
 * destroyed after it. The pictures are made in memory and mostly passed as Base64 text.
 */
#include "core/dragdrop/DragDropBoxes.h"
#include "core/model/ImageData.h"
#include "gui/dragdrop/DragDropEditorBox.h"
#include "gui/dragdrop/DragDropEditorPainter.h"
#include "gui/dragdrop/DragDropMappingEditor.h"
#include "gui/dragdrop/MappingSourceEntry.h"
#include "gui/dragdrop/MappingTargetEntry.h"
#include "support/FakeServices.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace quizmoor;

namespace {

using Pair = QPair<QString, QString>;

// Encodes a plain one-coloured picture in memory. Only its size matters to the tests, and the
// buffer must be open for writing before the image can be saved into it.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xDB, 0xEA, 0xFE));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

QString base64Png(QSize size)
{
    // Base64 consists of ASCII characters only, so the conversion from Latin-1 loses nothing.
    return QString::fromLatin1(png(size).toBase64());
}

// Has a label but no coordinates, which is enough for the mapping editor. Coordinates have to be
// added before coordsOf() or a list row can use them.
Box labelled(const QString& label)
{
    return Box { { "label", label.toStdString() } };
}

QList<Box> boxes(const QStringList& labels)
{
    QList<Box> list;
    for (const QString& label : labels)
        list << labelled(label);
    return list;
}

// Gives compact text such as "[20,20,121,80]". It also shows the number type: a coordinate stored
// as a fraction would print as "20.0" and fail the comparison. A box without coordinates throws.
QString coordsOf(const Box& box)
{
    return QString::fromStdString(box.at("coords").dump());
}

// Takes fractional positions, which the QTest mouse functions do not, as they work with whole
// pixels. The last argument is the set of buttons held down after the event, so a release passes
// none.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A drag on the drawing area with positions that need not be whole pixels.
void drawOn(QWidget* area, QPointF from, QPointF to)
{
    sendMouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A stop halfway makes the gesture a drag with several moves, so the tests can tell one report
    // per box from one per move.
    sendMouse(area, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(area, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(area, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Drags an entry onto another widget and lets go at a point given in that widget's coordinates, or
// at its centre by default.
void dragEntry(QWidget* entry, QWidget* onto, std::optional<QPoint> at = std::nullopt)
{
    const QPoint start = entry->rect().center();
    QTest::mousePress(entry, Qt::LeftButton, {}, start);
    // A short first move lets the drag begin near the entry before the pointer goes to the target.
    QTest::mouseMove(entry, start + QPoint(12, 4));
    // The end point is converted to the entry's coordinates because the events go on being sent to
    // the entry: the widget that was pressed receives the moves and the release, wherever the
    // pointer is.
    const QPoint end = entry->mapFromGlobal(onto->mapToGlobal(at.value_or(onto->rect().center())));
    QTest::mouseMove(entry, end);
    QTest::mouseRelease(entry, Qt::LeftButton, {}, end);
}

// One call of the area editor's callback. QString copies share their buffer, so the text kept here
// still has the address of the one reported, which the sharing test relies on.
struct Report {
    QString path;
    QString data;
    QList<Box> sources;
    QList<Box> targets;
};

} // namespace

// Each editor is created by its helper and kept here until cleanup. The callbacks write into this
// object, so the lists are declared ahead of the editors and outlive them.
class TstDragDropEditors : public QObject {
    Q_OBJECT

private:
    // The area editor keeps using this through a pointer, so it is declared before m_editor.
    test::FakeImagePicker m_picker;
    QList<Report> m_reports;
    std::unique_ptr<DragDropEditorBox> m_editor;
    QList<BoxMapping> m_mappings;
    std::unique_ptr<DragDropMappingEditor> m_mapping;

    // Starts with no targets and records every report. Returns null when the window does not
    // appear; otherwise the pointer stays valid until cleanup() or the next call.
    DragDropEditorBox* editor(const QString& path, const QString& data, const QList<Box>& sources = {})
    {
        m_editor = std::make_unique<DragDropEditorBox>(path, data, sources, QList<Box>(), &m_picker,
            [this](const QString& p, const QString& d, const QList<Box>& s, const QList<Box>& t) {
                m_reports << Report { p, d, s, t };
            });
        m_editor->resize(900, 700);
        m_editor->show();
        if (!QTest::qWaitForWindowExposed(m_editor.get()))
            return nullptr;
        return m_editor.get();
    }
    // Takes plain labels, since the mapping works with labels and not with coordinates.
    DragDropMappingEditor* mappingEditor(
        const QStringList& sources, const QStringList& targets, const BoxMapping& given)
    {
        m_mapping = std::make_unique<DragDropMappingEditor>(
            boxes(sources), boxes(targets), given, [this](const BoxMapping& m) { m_mappings << m; });
        m_mapping->resize(700, 500);
        m_mapping->show();
        if (!QTest::qWaitForWindowExposed(m_mapping.get()))
            return nullptr;
        return m_mapping.get();
    }

private slots:
    void init()
    {
        // Tests count reports from zero, and a picture left in the queue would turn a cancelled
        // pick into a real one.
        m_reports.clear();
        m_mappings.clear();
        m_picker.answers.clear();
    }
    void cleanup()
    {
        m_editor.reset();
        m_mapping.reset();
    }

    void drawingAreaScalesThePicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("area");
        // Both pictures are fitted to a width of 820: 820 / 1640 = 0.5 shrinks the first to a
        // height of 420, and 820 / 200 = 4.1 enlarges the second to 410.
        QTest::newRow("1640 x 840") << QSize(1640, 840) << 0.5 << QSize(820, 420);
        QTest::newRow("200 x 100, enlarged") << QSize(200, 100) << 4.1 << QSize(820, 410);
    }
    void drawingAreaScalesThePicture()
    {
        QFETCH(QSize, picture);
        QFETCH(double, scale);
        QFETCH(QSize, area);
        // The path leads nowhere, so the picture can only come from the Base64 text. It may not be
        // there at once, hence the wait on the next line.
        DragDropEditorBox* box = editor(QStringLiteral("/nonexistent/picture.png"), base64Png(picture));
        QTRY_VERIFY(box->hasPicture());
        // QCOMPARE allows doubles a tiny rounding difference, so 4.1 need not match to the last
        // bit.
        QCOMPARE(box->displayScale(), scale);
        QCOMPARE(box->drawingArea()->size(), area);
    }

    void drawnBoxesFollowTheSizeRules_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("coords"); // empty: nothing added
        // Screen positions are divided by the scale and rounded: 10 / 0.5 = 20, 60.3 / 0.5 = 120.6
        // becomes 121, and 40.2 / 0.5 = 80.4 becomes 80.
        QTest::newRow("0.5: (10,10) to (60.3,40.2)")
            << QSize(1640, 840) << QPointF(10, 10) << QPointF(60.3, 40.2) << QStringLiteral("[20,20,121,80]");
        // The drag ends at 950, beyond the area's width of 820. That would be 1900 in the picture,
        // so it is held at the picture's right edge, 1640.
        QTest::newRow("0.5: past the right edge")
            << QSize(1640, 840) << QPointF(700, 100) << QPointF(950, 200)
            << QStringLiteral("[1400,200,1640,400]");
        // A width of 9 on the screen is too narrow, although the box is 60 high.
        QTest::newRow("4.1: 9 pixels wide")
            << QSize(200, 100) << QPointF(100, 100) << QPointF(109, 160) << QString();
        // 12 / 4.1 is about 2.9 picture pixels, too narrow even though the height of 30 / 4.1,
        // about 7.3, would do.
        QTest::newRow("4.1: 12 x 30, under 5 picture pixels")
            << QSize(200, 100) << QPointF(100, 100) << QPointF(112, 130) << QString();
    }
    void drawnBoxesFollowTheSizeRules()
    {
        QFETCH(QSize, picture);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, coords);
        DragDropEditorBox* box = editor(QStringLiteral("/nonexistent/picture.png"), base64Png(picture));
        QTRY_VERIFY(box->hasPicture());
        drawOn(box->drawingArea(), from, to);
        // A refused box must not cause a report either, as the receiver would take it for a
        // change.
        if (coords.isEmpty()) {
            QVERIFY(box->sources().isEmpty());
            QVERIFY(m_reports.isEmpty());
            return;
        }
        QCOMPARE(box->sources().size(), 1);
        QCOMPARE(coordsOf(box->sources().first()), coords);
        // The whole drag gives one report, made once the box exists, not one for each mouse move.
        QCOMPARE(m_reports.size(), 1);
        // Keys in the order written: label, coords, the picture data.
        const Box& reported = m_reports.last().sources.first();
        QCOMPARE(QString::fromStdString(reported.begin().key()), QStringLiteral("label"));
        // The third key in order. This only works because a box keeps its keys in the order they
        // were inserted instead of sorting them.
        QCOMPARE(std::next(reported.begin(), 2).key(), std::string("parent_image_data"));
        // A box need not hold the picture text itself. This call resolves it with the help of the
        // text that came with the same report.
        QCOMPARE(dragdrop::parentImageText(reported, m_reports.last().data), m_reports.last().data);
    }

    // A picture of megabytes in every box made each drawn box slow and the
    // editor huge: the boxes share the one picture text, decoded once.
    void boxesShareThePictureText_data()
    {
        QTest::addColumn<int>("given"); // sources given, each with its own copy
        QTest::addColumn<int>("drawn");
        QTest::newRow("drawn boxes") << 0 << 4;
        QTest::newRow("given boxes with copies, then drawn ones") << 3 << 5;
    }
    void boxesShareThePictureText()
    {
        QFETCH(int, given);
        QFETCH(int, drawn);
        const QString data = base64Png(QSize(1640, 840));
        QList<Box> sources;
        // Given boxes are numbered from S1 and hold the full text, as in a question file. With
        // none given the loop does not run.
        for (int i = 1; i <= given; ++i)
            sources << Box { { "label", "S" + std::to_string(i) }, { "coords", { 0, 0, 20, 20 } },
                { "parent_image_data", data.toStdString() } };
        // The counter runs on through the whole process, so only the difference across this test
        // is meaningful.
        const qint64 decodedBefore = images::decodePictureCalls();
        DragDropEditorBox* box = editor(QStringLiteral("/nonexistent/picture.png"), data, sources);
        QTRY_VERIFY(box->hasPicture());
        for (int i = 0; i < drawn; ++i) {
            // Switches to targets halfway: of 4 boxes two become sources and two targets, of 5 two
            // sources and three targets. Sharing is thus tested in both lists.
            if (i == drawn / 2)
                QTest::mouseClick(
                    box->findChild<QPushButton*>(QStringLiteral("markTargetButton")), Qt::LeftButton);
            // The boxes are 30 wide and begin 40 apart, so they do not overlap. At scale 0.5 each
            // covers 60 x 100 picture pixels, well above the minimum size.
            drawOn(box->drawingArea(), QPointF(10 + 40 * i, 10), QPointF(40 + 40 * i, 60));
        }
        // Only the drawn boxes are reported; opening the editor with given ones is no change.
        QCOMPARE(m_reports.size(), drawn);
        const Report& last = m_reports.last();
        QCOMPARE(last.sources.size() + last.targets.size(), given + drawn);
        // Compares addresses, not characters: the reported text must be the very buffer passed in.
        QCOMPARE(last.data.constData(), data.constData());
        for (const QList<Box>* list : { &last.sources, &last.targets }) {
            for (const Box& b : *list) {
                // The same text, not a copy of it; the box itself stays small.
                QCOMPARE(dragdrop::parentImageText(b, last.data).constData(), data.constData());
                // The Base64 text is far longer than 200 characters, so a box that still contained
                // it would fail here.
                QVERIFY(b.dump().size() < 200);
            }
        }
        // One decoding for the editor as a whole, however many boxes were given or drawn.
        QCOMPARE(images::decodePictureCalls() - decodedBefore, 1);
        // Written out, every box carries the text itself, as the file has it.
        for (const Box& b : dragdrop::withParentImage(last.targets, last.data))
            QCOMPARE(QString::fromStdString(b.at("parent_image_data").get<std::string>()), data);
    }

    void labelsDeletesAndModes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        {
            // The inner block closes the file, which writes out its buffered content, before the
            // editor opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png(QSize(820, 420)));
        }
        // The picture from its file, no data: boxes carry no picture data.
        DragDropEditorBox* box = editor(path, QString());
        QTRY_VERIFY(box->hasPicture());
        QWidget* area = box->drawingArea();
        drawOn(area, QPointF(10, 10), QPointF(60, 60));
        drawOn(area, QPointF(100, 10), QPointF(160, 60));
        // Frees S1 while S2 stays. The next box drawn takes the lowest free number and goes to the
        // end of the list, hence the order S2, S1.
        QTest::mouseClick(box->findChild<QToolButton*>(QStringLiteral("deleteBox_S1")), Qt::LeftButton);
        drawOn(area, QPointF(200, 10), QPointF(260, 60));
        QStringList labels;
        for (const Box& b : box->sources())
            labels << QString::fromStdString(b.at("label").get<std::string>());
        QCOMPARE(labels, (QStringList { QStringLiteral("S2"), QStringLiteral("S1") }));
        QVERIFY(!m_reports.last().sources.first().contains("parent_image_data"));

        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("markTargetButton")), Qt::LeftButton);
        QVERIFY(!box->isMarkingSources());
        // Targets are numbered on their own, so the first is T1 no matter how many sources there
        // are.
        drawOn(area, QPointF(300, 200), QPointF(400, 300));
        QCOMPARE(box->targets().size(), 1);
        QCOMPARE(QString::fromStdString(box->targets().first().at("label").get<std::string>()),
            QStringLiteral("T1"));
        // Switching from sources to targets is not among the reports, as it changes no box.
        QCOMPARE(m_reports.size(), 5); // three added, one deleted, one target
    }

    void boxRowsShowLabelsAsWritten()
    {
        // QLabel would by default recognise this as rich text and show a bold S1. The label must
        // appear letter by letter, tags included.
        Box box = labelled(QStringLiteral("<b>S1</b>"));
        box["coords"] = { 1, 2, 30, 40 };
        DragDropEditorBox* editorBox
            = editor(QStringLiteral("/nonexistent/picture.png"), base64Png(QSize(200, 100)), { box });
        QTRY_VERIFY(editorBox->hasPicture());
        editorBox->resize(1200, 700); // room for the whole row
        auto* row = editorBox->findChild<QLabel*>(QStringLiteral("boxRow"));
        QVERIFY(row);
        // The row's text depends on its width, which is settled only after the resize has been
        // laid out, so the test waits.
        QTRY_COMPARE(row->text(), QStringLiteral("<b>S1</b>  [1, 2, 30, 40]"));
        QCOMPARE(row->textFormat(), Qt::PlainText);
    }

    // A list row takes the width its column has, cut only where it ends.
    void listRowsUseTheAvailableWidth_data()
    {
        QTest::addColumn<int>("editorWidth");
        QTest::addColumn<bool>("cut");
        QTest::newRow("wide dialog") << 1600 << false;
        QTest::newRow("narrow dialog") << 420 << true;
    }
    void listRowsUseTheAvailableWidth()
    {
        QFETCH(int, editorWidth);
        QFETCH(bool, cut);
        const QString label = QStringLiteral("S1 protocol chip for the secure shell on the left side");
        QList<Box> given { Box { { "label", label.toStdString() }, { "coords", { 12, 40, 220, 96 } } } };
        // Neither picture nor data is needed to show the rows of given boxes.
        DragDropEditorBox* box = editor(QString(), QString(), given);
        box->resize(editorWidth, 700);
        auto* row = box->findChild<QWidget*>(QStringLiteral("sourceList"))
                        ->findChild<QLabel*>(QStringLiteral("boxRow"));
        QVERIFY(row);
        const QString full = label + QStringLiteral("  [12, 40, 220, 96]");
        // The tooltip holds the full text in both cases, so nothing is lost when the row is cut.
        QCOMPARE(row->toolTip(), full);
        // The row has to fill nearly half of the editor: more than 740 at a width of 1600, and
        // more than 150 at 420. The 60 leaves room for the margins and the delete button.
        QTRY_VERIFY(row->width() > editorWidth / 2 - 60);
        QCOMPARE(row->text() != full, cut);
        // A shortened row ends in the ellipsis character U+2026.
        if (cut)
            QVERIFY(row->text().endsWith(QChar(0x2026)));
        else
            QVERIFY(row->width() > 260);
    }

    void pickingAPictureEmptiesTheLists()
    {
        // "x-keep" is a key the editor has no use for, and it has to survive being passed in.
        QList<Box> given { Box { { "label", "S1" }, { "coords", { 1, 2, 30, 40 } }, { "x-keep", true } } };
        DragDropEditorBox* box = editor(QString(), QString(), given);
        QVERIFY(box->sources().first().at("x-keep").get<bool>());
        m_picker.answers.enqueue(PickedImage { QStringLiteral("/pictures/net.png"), png(QSize(300, 200)) });
        QTest::mouseClick(
            box->findChild<QPushButton*>(QStringLiteral("loadDragDropImageButton")), Qt::LeftButton);
        // The new picture and the emptied lists arrive in one report, so the receiver does not see
        // the new picture together with boxes drawn for the old one.
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().path, QStringLiteral("/pictures/net.png"));
        QVERIFY(!m_reports.first().data.isEmpty());
        QVERIFY(m_reports.first().sources.isEmpty());
        QVERIFY(box->sources().isEmpty());
        // The answer was taken from the queue by the first pick, so the next click finds none and
        // counts as cancelled.
        QTRY_VERIFY(box->hasPicture());
        // A cancelled pick changes nothing.
        QTest::mouseClick(
            box->findChild<QPushButton*>(QStringLiteral("loadDragDropImageButton")), Qt::LeftButton);
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(box->hasPicture());
    }

    void mappingEditorDropsAndChipDeletes()
    {
        DragDropMappingEditor* editor = mappingEditor({ QStringLiteral("S1"), QStringLiteral("S2") },
            { QStringLiteral("T1"), QStringLiteral("T2") }, {});
        QCOMPARE(editor->sourceEntry(QStringLiteral("S1"))->text(), QStringLiteral("S1"));
        // A target without sources shows a hint in their place.
        QVERIFY(editor->targetEntry(QStringLiteral("T1"))
                    ->findChild<QLabel*>(QStringLiteral("dropSourceHere"))
                    ->isVisible());

        dragEntry(editor->sourceEntry(QStringLiteral("S1")), editor->targetEntry(QStringLiteral("T2")));
        QCOMPARE(m_mappings.last(), (BoxMapping { Pair(QStringLiteral("S1"), QStringLiteral("T2")) }));
        // The source entry itself names its target once it is mapped.
        QCOMPARE(editor->sourceEntry(QStringLiteral("S1"))->text(), QStringLiteral("S1 → T2"));
        QCOMPARE(editor->targetEntry(QStringLiteral("T2"))->sources(), QStringList { QStringLiteral("S1") });

        // A target takes several sources, but a source has one target: dropping S1 on T1 removes
        // its pair with T2 and adds the new pair at the end, after S2.
        dragEntry(editor->sourceEntry(QStringLiteral("S2")), editor->targetEntry(QStringLiteral("T2")));
        dragEntry(editor->sourceEntry(QStringLiteral("S1")), editor->targetEntry(QStringLiteral("T1")));
        QCOMPARE(m_mappings.last(),
            (BoxMapping { Pair(QStringLiteral("S2"), QStringLiteral("T2")),
                Pair(QStringLiteral("S1"), QStringLiteral("T1")) }));

        QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("deleteChip_S2")), Qt::LeftButton);
        QCOMPARE(m_mappings.last(), (BoxMapping { Pair(QStringLiteral("S1"), QStringLiteral("T1")) }));
        // Three drops and one deleted chip, one report for each.
        QCOMPARE(m_mappings.size(), 4);
    }

    void mappingEditorShowsStrayEntriesAndComparesExactly()
    {
        // S9 is not among the sources, yet its entry is shown in T1 and not silently dropped. T1
        // and t1 differ only in case and have to stay separate targets.
        DragDropMappingEditor* editor
            = mappingEditor({ QStringLiteral("S1") }, { QStringLiteral("T1"), QStringLiteral("t1") },
                { Pair(QStringLiteral("S9"), QStringLiteral("T1")),
                    Pair(QStringLiteral("S1"), QStringLiteral("T1")) });
        QCOMPARE(editor->targetEntry(QStringLiteral("T1"))->sources(),
            (QStringList { QStringLiteral("S9"), QStringLiteral("S1") }));
        QVERIFY(editor->targetEntry(QStringLiteral("t1"))->sources().isEmpty());
        // Boxes follow the dialog; the mapping stays.
        editor->setBoxes({}, boxes({ QStringLiteral("T1") }));
        // With no sources left there is nothing to drag, so the help text appears. The mapping
        // keeps both entries and nothing is reported, since the user changed nothing.
        QVERIFY(editor->findChild<QLabel*>(QStringLiteral("mappingEditorHelp"))->isVisible());
        QCOMPARE(editor->mapping().size(), 2);
        QVERIFY(m_mappings.isEmpty());
    }

    // In the dialog the editor scrolls under a bar of buttons: a target
    // outside the viewport is out of sight and takes no drop where it lies.
    void onlyTheVisiblePartOfATargetTakesADrop_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<double>("at"); // height fraction of the target
        QTest::addColumn<bool>("taken");
        QTest::newRow("in view") << QStringLiteral("T1") << 0.5 << true;
        QTest::newRow("partly in view, its visible top") << QStringLiteral("T2") << 0.1 << true;
        QTest::newRow("partly in view, its hidden bottom") << QStringLiteral("T2") << 0.9 << false;
        QTest::newRow("below the viewport, under the buttons") << QStringLiteral("T3") << 0.5 << false;
    }
    void onlyTheVisiblePartOfATargetTakesADrop()
    {
        QFETCH(QString, target);
        QFETCH(double, at);
        QFETCH(bool, taken);
        QWidget dialog;
        auto* column = new QVBoxLayout(&dialog);
        // No margins and no spacing, so the button begins right where the scroll area ends and the
        // hidden part of the targets lies beneath it.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* scroll = new QScrollArea(&dialog);
        scroll->setWidgetResizable(true);
        // Built here and not by the helper, because it has to sit inside a scroll area. The scroll
        // area takes ownership of it, and all goes with the dialog at the end of the test.
        auto* editor = new DragDropMappingEditor(boxes({ QStringLiteral("S1") }),
            boxes({ QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3") }), {},
            [this](const BoxMapping& m) { m_mappings << m; });
        scroll->setWidget(editor);
        column->addWidget(scroll);
        auto* buttons = new QPushButton(QStringLiteral("Save"), &dialog);
        buttons->setFixedHeight(120);
        column->addWidget(buttons);
        dialog.resize(600, 400);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The viewport ends in the middle of T2.
        MappingTargetEntry* t2 = editor->targetEntry(QStringLiteral("T2"));
        // The height is the position of T2's middle within the viewport plus the frame above and
        // below, which makes the viewport end exactly at that middle.
        scroll->setFixedHeight(
            t2->mapTo(scroll->viewport(), QPoint(0, t2->height() / 2)).y() + scroll->frameWidth() * 2);
        // The new height takes effect with the next layout, so the test waits until it has. The
        // fractions 0.1 and 0.9 then surely fall on the visible and the hidden half.
        QTRY_COMPARE(
            t2->mapTo(scroll->viewport(), QPoint(0, t2->height() / 2)).y(), scroll->viewport()->height());
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);

        MappingTargetEntry* onto = editor->targetEntry(target);
        // The drop point may lie outside the viewport. The position is then still inside the
        // target's own rectangle, so testing that rectangle alone would wrongly accept it.
        dragEntry(editor->sourceEntry(QStringLiteral("S1")), onto,
            QPoint(onto->width() / 2, int(onto->height() * at)));
        // A drop on a hidden part is no change and gives no report.
        QCOMPARE(m_mappings.size(), taken ? 1 : 0);
        if (taken)
            QCOMPARE(m_mappings.last(), (BoxMapping { Pair(QStringLiteral("S1"), target) }));
    }

    // Maps a source without the mouse: Space picks up S2, Tab moves on, Return drops it.
    void mappingEditorKeyboardPath()
    {
        DragDropMappingEditor* editor = mappingEditor({ QStringLiteral("S1"), QStringLiteral("S2") },
            { QStringLiteral("T1"), QStringLiteral("T2") }, {});
        MappingSourceEntry* s2 = editor->sourceEntry(QStringLiteral("S2"));
        s2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s2, Qt::Key_Space);
        QCOMPARE(editor->heldSource(), std::optional<QString>(QStringLiteral("S2")));
        // S2 is the last source, so the next stop in the tab order is the first target. The held
        // source must survive the change of focus.
        QTest::keyClick(s2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editor->targetEntry(QStringLiteral("T1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_mappings.last(), (BoxMapping { Pair(QStringLiteral("S2"), QStringLiteral("T1")) }));
    }
};

// Supplies main(), with the .moc file included after it because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TstDragDropEditors)
#include "tst_dragdropeditors.moc"
