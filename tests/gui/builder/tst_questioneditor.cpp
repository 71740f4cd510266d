/*
 * Plays user actions against the question editor dialog and checks the question it saves, or the
 * message it shows when it refuses. A test opens the dialog on a prepared question, reaches its
 * widgets by object name, types and clicks, then presses a button and reads the dialog's
 * visibility, result and saved question. The data-driven save test spells its actions as short
 * text steps, which one helper turns into key and mouse events. Pictures come from a fake picker
 * that the dialog holds by pointer: answers have to be queued before the click that asks for them,
 * and an empty queue acts as a cancelled pick.
 */
#include "core/model/ImageData.h"
#include "gui/builder/QuestionEditorDialog.h"
#include "gui/shell/SnackBar.h"
#include "gui/widgets/Icons.h"
#include "support/FakeServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using namespace quizmoor;
using namespace quizmoor::test;
using namespace Qt::StringLiterals;

namespace {

// Both picture fields start empty, so picture data found in a choice later on must have come from
// the dialog.
Choice choice(const QString& label, const QString& text)
{
    return Choice { label, text, QString(), QByteArray() };
}

// What the builder hands over for "Add Question".
Question fresh()
{
    // The two choices have labels but no text, and A is already marked correct. Filling in only B
    // therefore leaves the mark on a choice that is dropped at saving.
    Question q(QStringLiteral("single"), QString());
    q.choices = { choice(QStringLiteral("A"), {}), choice(QStringLiteral("B"), {}) };
    q.correct = { QStringLiteral("A") };
    return q;
}

// A single-choice question whose labels leave a gap at C.
Question withGap()
{
    // Positions and letters differ here: index 2 is D, so the step "check:2" marks D and not C.
    Question q(QStringLiteral("single"), QStringLiteral("Which layer?"));
    q.choices = { choice(QStringLiteral("A"), QStringLiteral("a")),
        choice(QStringLiteral("B"), QStringLiteral("b")), choice(QStringLiteral("D"), QStringLiteral("d")) };
    q.correct = { QStringLiteral("A") };
    return q;
}

// Flattens a choice list to one line such as "A=a,B=b,D=d", so a table row can hold the expected
// choices as a single string. The order of the choices counts, and an empty list gives an empty
// string.
QString choicesText(const QList<Choice>& choices)
{
    QStringList parts;
    for (const Choice& c : choices)
        parts << c.label + QLatin1Char('=') + c.text;
    return parts.join(QLatin1Char(','));
}

// A missing key yields an empty string instead of throwing, so a box without the key fails the
// comparison in the test with a readable message.
QString text(const Box& box, const char* key)
{
    return QString::fromStdString(box.value(key, std::string()));
}

} // namespace

// Holds one dialog at a time together with the picker it uses. The private helpers work on the
// current dialog, so a test has to call open() before find(), click() or perform().
class TstQuestionEditor : public QObject {
    Q_OBJECT

private:
    // The dialog is given the address of this object. Being declared before m_dialog, it is
    // destroyed after it, and init() assigns a new value in place so that the address stays the
    // same.
    FakeImagePicker m_picker;
    std::unique_ptr<QuestionEditorDialog> m_dialog;

    // Shows the dialog without running its own event loop, so the test keeps control and can send
    // events. A second call replaces the dialog of the first, and widget pointers taken from that
    // one must not be used afterwards.
    void open(const Question& question)
    {
        m_dialog = std::make_unique<QuestionEditorDialog>(question, &m_picker);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    // Looks for both the name and the widget class. If either does not match, the whole run is
    // aborted, which is why callers use the result without a null check.
    template <class T> T* find(const QString& name) const
    {
        T* w = m_dialog->findChild<T*>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    void click(const QString& name) { QTest::mouseClick(find<QWidget>(name), Qt::LeftButton); }
    // Replaces the content by select-all, backspace and typing, as a user would. Setting the text
    // directly would not emit QLineEdit's textEdited signal. An empty text just leaves the field
    // cleared.
    void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Runs one scripted user action, e.g. "answer:1:Beta" or "check:0".
    void perform(const QString& step)
    {
        // Splits at colons: "answer:1:Beta" gives the verb "answer", the argument "1" and the rest
        // "Beta". Parts that are absent come out empty, as for "add", and the rest keeps any
        // further colons it contains.
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1, 1);
        const QString rest = step.section(QLatin1Char(':'), 2);
        // Question text and tags take no index, so everything after the first colon is typed,
        // including later colons. The question text is typed into what is already there, while the
        // tags field is cleared first.
        if (verb == QStringLiteral("text")) {
            QTest::keyClicks(
                find<QPlainTextEdit>(QStringLiteral("questionTextEdit")), step.section(QLatin1Char(':'), 1));
        } else if (verb == QStringLiteral("type")) {
            // Keyboard search on the closed drop-down picks the entry at once.
            QTest::keyClicks(find<QComboBox>(QStringLiteral("typeCombo")), arg);
        } else if (verb == QStringLiteral("label")) {
            // The number is the row's position counted from 0, not its letter. After a delete step
            // the remaining rows are addressed by their new positions.
            retype(find<QLineEdit>(QStringLiteral("choiceLabel") + arg), rest);
        } else if (verb == QStringLiteral("answer")) {
            retype(find<QLineEdit>(QStringLiteral("choiceText") + arg), rest);
        } else if (verb == QStringLiteral("check")) {
            click(QStringLiteral("choiceCorrect") + arg);
        } else if (verb == QStringLiteral("delete")) {
            click(QStringLiteral("choiceDelete") + arg);
        } else if (verb == QStringLiteral("add")) {
            click(QStringLiteral("addChoiceButton"));
        } else if (verb == QStringLiteral("true") || verb == QStringLiteral("false")) {
            // The verb is also the start of the object name: "true" clicks trueSegment and "false"
            // clicks falseSegment.
            click(verb + QStringLiteral("Segment"));
        } else if (verb == QStringLiteral("tags")) {
            retype(find<QLineEdit>(QStringLiteral("tagsField")), step.section(QLatin1Char(':'), 1));
        } else {
            // A misspelt verb fails the test; ignoring it could let a row pass without its action.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

private slots:
    // Drops queued answers and the call count of the previous test or table row.
    void init() { m_picker = FakeImagePicker(); }
    // Runs after a failed check too, so a dialog left open by a refused save does not stay around
    // for the next row.
    void cleanup() { m_dialog.reset(); }

    // A row with an error expects the save to be refused, and its last three columns are not
    // looked at. A row without one expects an accepted save with exactly these choices, correct
    // labels and tags.
    void saveRules_data()
    {
        QTest::addColumn<bool>("startFresh");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("tags");

        const QString none;
        QTest::newRow("new, only text: empty choices dropped")
            << true << QStringList { u"text:What is TCP?"_s } << u"No choices"_s << none << none << none;
        // A has no text and is dropped, leaving only B, while the mark still names A. The mark is
        // not moved to the remaining choice, so the save is refused.
        QTest::newRow("new, only B filled while A is checked")
            << true << QStringList { u"text:Q"_s, u"answer:1:Beta"_s } << u"Correct answer not in choices"_s
            << none << none << none;
        QTest::newRow("new, both filled, B checked")
            << true << QStringList { u"text:Q"_s, u"answer:0:Alpha"_s, u"answer:1:Beta"_s, u"check:1"_s }
            << none << u"A=Alpha,B=Beta"_s << u"B"_s << none;
        // Three spaces count as no text, and this is reported although a choice has been filled
        // in.
        QTest::newRow("blank text") << true << QStringList { u"text:   "_s, u"answer:0:x"_s }
                                    << u"Question text empty"_s << none << none << none;
        // Marking B clears A, and marking D clears B, so only D is left.
        QTest::newRow("single: one box at a time") << false << QStringList { u"check:1"_s, u"check:2"_s }
                                                   << none << u"A=a,B=b,D=d"_s << u"D"_s << none;
        QTest::newRow("single: unchecking leaves none")
            << false << QStringList { u"check:0"_s } << u"Single must have one correct answer"_s << none
            << none << none;
        // The correct labels keep the order in which they were marked: A was given, then index 2
        // adds D and index 1 adds B, which gives "A,D,B" and not the order of the choices.
        QTest::newRow("multiple: boxes independent")
            << false << QStringList { u"type:M"_s, u"check:2"_s, u"check:1"_s } << none << u"A=a,B=b,D=d"_s
            << u"A,D,B"_s << none;
        QTest::newRow("multiple: none checked")
            << false << QStringList { u"type:M"_s, u"check:0"_s }
            << u"Multiple must have at least one correct answer"_s << none << none << none;
        // Deleting the choice does not take its mark away, so the label A stays marked with no
        // choice behind it.
        QTest::newRow("deleted checked choice") << false << QStringList { u"delete:0"_s }
                                                << u"Correct answer not in choices"_s << none << none << none;
        // Marks belong to labels, not to rows. Row 1 is relabelled from B to A (typed in lower
        // case), then the first A is deleted; the mark on A now fits the row with the text "b".
        QTest::newRow("deleted checked choice, label still present")
            << false << QStringList { u"label:1:a"_s, u"delete:0"_s } << none << u"A=b,D=d"_s << u"A"_s
            << none;
        // Switching to true/false fills in both choices, so no answer text has to be typed. The
        // True segment stands for label A.
        QTest::newRow("switch to true/false")
            << true << QStringList { u"text:Sky is blue"_s, u"type:T"_s, u"true"_s } << none
            << u"A=True,B=False"_s << u"A"_s << none;
        // The False segment marks B. Going back to single choice keeps the generated True and
        // False choices and that mark instead of restoring the earlier empty rows.
        QTest::newRow("true/false answer False, back to single keeps choices")
            << true << QStringList { u"text:Q"_s, u"type:T"_s, u"false"_s, u"type:S"_s } << none
            << u"A=True,B=False"_s << u"B"_s << none;
        // The first added row takes the gap at C, the second the next letter, E. New rows go to
        // the end, so they are filled in at positions 3 and 4 and saved after D.
        QTest::newRow("next free letters after A, B, D")
            << false << QStringList { u"add"_s, u"add"_s, u"answer:3:c"_s, u"answer:4:e"_s } << none
            << u"A=a,B=b,D=d,C=c,E=e"_s << u"A"_s << none;
        // Empty parts between bars are dropped and the spaces around a tag are trimmed.
        QTest::newRow("tags split at bars") << false << QStringList { u"tags:| net || security"_s } << none
                                            << u"A=a,B=b,D=d"_s << u"A"_s << u"net,security"_s;
        // With no boxes there is nothing to map, so no mapping is demanded. The choices and the
        // correct mark of the former single-choice question are left out of the saved one.
        QTest::newRow("drag and drop needs only text")
            << false << QStringList { u"type:D"_s } << none << QString() << QString() << none;
    }
    void saveRules()
    {
        QFETCH(bool, startFresh);
        QFETCH(QStringList, steps);
        QFETCH(QString, error);
        QFETCH(QString, choices);
        QFETCH(QString, correct);
        QFETCH(QString, tags);

        open(startFresh ? fresh() : withGap());
        for (const QString& step : std::as_const(steps))
            perform(step);
        click(QStringLiteral("saveQuestionButton"));

        // A refusal has three signs: the message, a dialog that stays open for correction, and no
        // saved question.
        if (!error.isEmpty()) {
            QCOMPARE(m_dialog->snackBar()->currentText(), error);
            QVERIFY(m_dialog->isVisible());
            QVERIFY(!m_dialog->savedQuestion());
            return;
        }
        // The message is passed along so that an unexpected refusal shows its reason in the test
        // output.
        QVERIFY2(
            m_dialog->snackBar()->currentText().isEmpty(), qPrintable(m_dialog->snackBar()->currentText()));
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        const Question& saved = *m_dialog->savedQuestion();
        QCOMPARE(choicesText(saved.choices), choices);
        QCOMPARE(saved.correct.join(QLatin1Char(',')), correct);
        QCOMPARE(saved.tags.join(QLatin1Char(',')), tags);
        // Saving hands back a question without a number.
        QVERIFY(!saved.qnum);
    }

    void fieldsKeepTheCursorWhereTheUserTypes()
    {
        open(withGap());
        // The pointer is kept to compare with a later lookup: if the dialog rebuilt its rows on a
        // mark change, the field would be another object and the cursor would be lost.
        QLineEdit* answer = find<QLineEdit>(QStringLiteral("choiceText1"));
        answer->setFocus();
        QTest::keyClick(answer, Qt::Key_Home);
        QTest::keyClicks(answer, QStringLiteral("x"));
        click(QStringLiteral("choiceCorrect1")); // changes the marks, not the fields
        QCOMPARE(find<QLineEdit>(QStringLiteral("choiceText1")), answer);
        QCOMPARE(answer->text(), QStringLiteral("xb"));
        // The "x" went in at the start, so the cursor stands after it, at 1. A field filled again
        // through setText() would have it at the end, at 2.
        QCOMPARE(answer->cursorPosition(), 1);

        // Upper-casing rewrites the text during typing, which could throw the cursor to the end.
        // "D" becomes "DX", then "q" typed at the start gives "QDX" with the cursor at 1, not 3.
        QLineEdit* label = find<QLineEdit>(QStringLiteral("choiceLabel2"));
        label->setFocus();
        QTest::keyClick(label, Qt::Key_End);
        QTest::keyClicks(label, QStringLiteral("x"));
        QTest::keyClick(label, Qt::Key_Home);
        QTest::keyClicks(label, QStringLiteral("q"));
        QCOMPARE(label->text(), QStringLiteral("QDX")); // upper-cased as typed
        QCOMPARE(label->cursorPosition(), 1);
    }

    void leavesDataOfOtherTypesAsGiven()
    {
        // A single-choice question that also carries an answer picture, boxes and a mapping. The
        // editor has no use for these under this type but must hand them back unchanged.
        Question given = withGap();
        given.qnum = 7;
        given.answerImagePath = QStringLiteral("/pics/answer.png");
        given.answerImageData = QByteArray("QUJD");
        given.sources = { Box { { "label", "S1" }, { "coords", { 1, 2, 3, 4 } } } };
        given.targets = { Box { { "label", "T1" }, { "coords", { 5, 6, 7, 8 } } } };
        given.mapping = { { QStringLiteral("S1"), QStringLiteral("T1") } };
        open(given);
        // The typed words land at the end of the given text, so the editor opens with its cursor
        // there.
        QTest::keyClicks(find<QPlainTextEdit>(QStringLiteral("questionTextEdit")), QStringLiteral(" now"));
        click(QStringLiteral("saveQuestionButton"));

        QVERIFY(m_dialog->savedQuestion());
        const Question& saved = *m_dialog->savedQuestion();
        QCOMPARE(saved.text, QStringLiteral("Which layer? now"));
        // The given number 7 is not carried over to the saved question.
        QVERIFY(!saved.qnum);
        QCOMPARE(saved.answerImagePath, given.answerImagePath);
        QCOMPARE(saved.answerImageData, given.answerImageData);
        // The boxes compare equal as a whole, so no key was added to them; without a change in the
        // area editor they do not gain the picture text either.
        QCOMPARE(saved.sources, given.sources);
        QCOMPARE(saved.targets, given.targets);
        QCOMPARE(saved.mapping, given.mapping);
    }

    void dragAndDropBoxesCarryTheirPicture()
    {
        Question given(QStringLiteral("dragdrop"), QStringLiteral("Match the ports"));
        given.imagePath = QStringLiteral("/pics/ports.png");
        given.imageData = QByteArray("iVBORw0K");
        // A choice and its mark under a drag and drop question, to show that saving clears both.
        given.choices = { choice(QStringLiteral("A"), QStringLiteral("left over")) };
        given.correct = { QStringLiteral("A") };
        // S2 is not part of the mapping, so it can be deleted below without changing the mapping
        // that the test compares.
        given.sources = { Box { { "label", "S1" }, { "coords", { 1, 2, 3, 4 } } },
            Box { { "label", "S2" }, { "coords", { 1, 2, 3, 4 } } } };
        given.targets = { Box { { "label", "T1" }, { "coords", { 5, 6, 7, 8 } } } };
        given.mapping = { { QStringLiteral("S1"), QStringLiteral("T1") } };
        open(given);
        QVERIFY(m_dialog->dragDropEditorHost()->isVisible());
        QVERIFY(!find<QWidget>(QStringLiteral("choicesSection"))->isVisible());
        // A change in the area editor: the boxes come back sharing the
        // picture text, and are saved carrying it.
        QTest::mouseClick(find<QWidget>(QStringLiteral("sourceList"))->findChild<QWidget*>(u"deleteBox_S2"_s),
            Qt::LeftButton);
        click(QStringLiteral("saveQuestionButton"));

        QVERIFY(m_dialog->savedQuestion());
        const Question& saved = *m_dialog->savedQuestion();
        QVERIFY(saved.choices.isEmpty());
        QVERIFY(saved.correct.isEmpty());
        QCOMPARE(saved.imagePath, given.imagePath);
        QCOMPARE(saved.mapping, given.mapping);
        QCOMPARE(saved.sources.size(), 1);
        // Neither box had this key when given. The remaining source and the untouched target both
        // gain it, since deleting one box reports both lists anew.
        QCOMPARE(text(saved.sources[0], "parent_image_data"), QStringLiteral("iVBORw0K"));
        QCOMPARE(text(saved.targets[0], "parent_image_data"), QStringLiteral("iVBORw0K"));
        QCOMPARE(text(saved.targets[0], "label"), QStringLiteral("T1"));
    }

    // Deleting a box in the area editor takes its mapping entries with it on
    // save; a question left with boxes to map and no mapping is refused.
    void dragAndDropMappingFollowsTheBoxes_data()
    {
        QTest::addColumn<QString>("mapping"); // "S1>T1,S2>T2"
        QTest::addColumn<QString>("deleteBox"); // "sourceList/S1", or nothing
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("saved");
        QTest::newRow("untouched") << u"S1>T1,S2>T2"_s << QString() << QString() << u"S1>T1,S2>T2"_s;
        QTest::newRow("deleted source") << u"S1>T1,S2>T2"_s << u"sourceList/S1"_s << QString() << u"S2>T2"_s;
        // One target can hold several sources: deleting T1 removes the entries of S1 and S2
        // together and leaves S3.
        QTest::newRow("deleted target")
            << u"S1>T1,S2>T1,S3>T2"_s << u"targetList/T1"_s << QString() << u"S3>T2"_s;
        // S9 is not among the boxes, so its entry is dropped at saving even though nothing was
        // edited.
        QTest::newRow("stale entry from the file")
            << u"S9>T1,S1>T1"_s << QString() << QString() << u"S1>T1"_s;
        // Boxes remain on both sides, but the only entry went with S2, so the save is refused just
        // as when no mapping was given.
        QTest::newRow("last mapped source deleted")
            << u"S2>T2"_s << u"sourceList/S2"_s << u"Map at least one source to a target"_s << QString();
        QTest::newRow("no mapping") << QString() << QString() << u"Map at least one source to a target"_s
                                    << QString();
    }
    void dragAndDropMappingFollowsTheBoxes()
    {
        QFETCH(QString, mapping);
        QFETCH(QString, deleteBox);
        QFETCH(QString, error);
        QFETCH(QString, saved);
        Question given(QStringLiteral("dragdrop"), QStringLiteral("Match the ports"));
        // The same three sources and two targets in every row; only the mapping and the deleted
        // box vary.
        for (const char* label : { "S1", "S2", "S3" })
            given.sources << Box { { "label", label }, { "coords", { 1, 2, 30, 40 } } };
        for (const char* label : { "T1", "T2" })
            given.targets << Box { { "label", label }, { "coords", { 50, 60, 70, 80 } } };
        // Skipping empty parts matters for the row without a mapping: an empty string would
        // otherwise split into one part and give a pair of empty labels.
        for (const QString& entry : mapping.split(u',', Qt::SkipEmptyParts))
            given.mapping << qMakePair(entry.section(u'>', 0, 0), entry.section(u'>', 1));
        open(given);
        if (!deleteBox.isEmpty()) {
            // "targetList/T1" names the list widget before the slash and the box label after it.
            // The delete button is looked up inside that list only.
            auto* list = find<QWidget>(deleteBox.section(u'/', 0, 0));
            auto* button = list->findChild<QWidget*>(u"deleteBox_"_s + deleteBox.section(u'/', 1));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        click(QStringLiteral("saveQuestionButton"));

        if (!error.isEmpty()) {
            QCOMPARE(m_dialog->snackBar()->currentText(), error);
            QVERIFY(m_dialog->isVisible());
            QVERIFY(!m_dialog->savedQuestion());
            return;
        }
        QVERIFY(m_dialog->savedQuestion());
        QStringList entries;
        // Entries are joined in saved order, so the test also requires that the remaining ones are
        // not reordered.
        for (const auto& [source, target] : m_dialog->savedQuestion()->mapping)
            entries << source + u'>' + target;
        QCOMPARE(entries.join(u','), saved);
    }

    void wheelChangesTheTypeOnlyWithFocus_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("choices");
        // With the type left at multiple, the given choices survive. In the next row one wheel
        // step moves on to true/false, and the choices are replaced with it.
        QTest::newRow("unfocused: the editor scrolls") << false << u"multiple"_s << u"A=a,B=b,D=d"_s;
        QTest::newRow("focused: the next type") << true << u"truefalse"_s << u"A=True,B=False"_s;
    }
    void wheelChangesTheTypeOnlyWithFocus()
    {
        QFETCH(bool, focused);
        QFETCH(QString, type);
        QFETCH(QString, choices);
        Question question = withGap();
        question.qtype = QStringLiteral("multiple");
        open(question);
        // Small enough that the content overflows. The scroll bar gets its range only once the
        // layout has run, hence the waiting check below; without a range the editor could not
        // scroll at all.
        m_dialog->resize(760, 420);
        auto* scroll = find<QScrollArea>(QStringLiteral("editorScroll"));
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        auto* combo = find<QComboBox>(QStringLiteral("typeCombo"));
        if (focused)
            combo->setFocus(Qt::TabFocusReason);
        // Makes sure the starting condition holds, as the drop-down could otherwise have received
        // focus when the dialog opened.
        QCOMPARE(combo->hasFocus(), focused);

        const QPointF at = combo->rect().center();
        // An angle delta of -120 is one notch of a common mouse wheel, turned downwards: one entry
        // further in the drop-down, or a scroll down.
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        // Sent through the application so that a wheel event the drop-down ignores travels on to
        // its parents and reaches the scroll area.
        QApplication::sendEvent(combo, &wheel);
        // Only one of the two may react: the editor moves when the drop-down has no focus and
        // stays at the top when it has.
        QCOMPARE(scroll->verticalScrollBar()->value() > 0, !focused);

        click(QStringLiteral("saveQuestionButton"));
        QVERIFY(m_dialog->savedQuestion());
        QCOMPARE(m_dialog->savedQuestion()->qtype, type);
        QCOMPARE(choicesText(m_dialog->savedQuestion()->choices), choices);
    }

    void pictureButtonsShowWhatTheyDo()
    {
        // Without the font there are no glyph shapes to compare, so the test is skipped, not
        // failed.
        if (!icons::loadIconFont())
            QSKIP("the icon font is not installed");
        // The glyph's shape, whatever its colour.
        const auto shape = [](QAbstractButton* button) {
            // Keeping only the alpha channel removes the colour. The fixed size and a pixel ratio
            // of 1.0 make the images comparable on any screen.
            return button->icon().pixmap(QSize(22, 22), 1.0).toImage().convertToFormat(QImage::Format_Alpha8);
        };
        Question question = withGap();
        open(question);
        auto* choicePicture = find<QToolButton>(QStringLiteral("choiceImage1"));
        const QImage addPicture = shape(choicePicture);
        QVERIFY(!choicePicture->property("hasImage").toBool());
        const QImage questionPicture = shape(find<QPushButton>(QStringLiteral("loadQuestionImageButton")));
        m_picker.answers << PickedImage { QStringLiteral("/pics/a.png"), QByteArrayLiteral("PNGDATA") };
        click(QStringLiteral("choiceImage1"));
        // Taken after the pick, when the choice has a picture and its button should show another
        // glyph.
        const QImage hasPicture = shape(find<QToolButton>(QStringLiteral("choiceImage1")));

        question.qtype = QStringLiteral("dragdrop");
        // This destroys the first dialog and its buttons. The shapes taken from it are images of
        // their own and remain valid.
        open(question);
        const QImage answerPicture = shape(find<QPushButton>(QStringLiteral("loadAnswerImageButton")));

        // A fully transparent image of the same size and format. A glyph that was not drawn would
        // equal it, and two missing glyphs would pass for the same icon.
        const QImage blank = [&] {
            QImage image = addPicture;
            image.fill(0);
            return image;
        }();
        for (const QImage* image : { &addPicture, &hasPicture, &answerPicture })
            QVERIFY(*image != blank);
        QVERIFY(addPicture != hasPicture);
        // Images of different size are unequal anyway, so equal sizes are required first for the
        // next check to speak of the shape.
        QCOMPARE(answerPicture.size(), questionPicture.size());
        QVERIFY(answerPicture != questionPicture);
    }

    void dismissingReturnsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << QStringLiteral("cancelButton");
        QTest::newRow("close icon") << QStringLiteral("closeEditorButton");
        // An empty name stands for the Escape key, which has no button to click.
        QTest::newRow("escape") << QString();
    }
    void dismissingReturnsNothing()
    {
        QFETCH(QString, how);
        open(withGap());
        // A real edit, so there is something to throw away; the dialog closes without asking about
        // it.
        QTest::keyClicks(find<QPlainTextEdit>(QStringLiteral("questionTextEdit")), QStringLiteral("changed"));
        if (how.isEmpty())
            QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        else
            click(how);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QVERIFY(!m_dialog->savedQuestion());
    }

    void questionImageComesFromThePickedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("router.png"));
        // A real picture file is needed because the question picture is read from disk. The
        // temporary directory removes it when the test ends.
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));

        open(withGap());
        auto* name = find<QLabel>(QStringLiteral("questionImageName"));
        QCOMPARE(name->text(), QStringLiteral("No question image selected"));
        click(QStringLiteral("loadQuestionImageButton")); // cancelled: nothing changes
        // The picker was asked once, so the unchanged name comes from the cancelled pick and not
        // from a dead button.
        QCOMPARE(m_picker.calls, 1);
        QCOMPARE(name->text(), QStringLiteral("No question image selected"));
        QVERIFY(!find<QLabel>(QStringLiteral("questionImageCheck"))->isVisible());

        // The picked bytes are not what is stored: the file at the path is read.
        m_picker.answers << PickedImage { path, QByteArrayLiteral("ignored") };
        click(QStringLiteral("loadQuestionImageButton"));
        QCOMPARE(name->text(), QStringLiteral("router.png"));
        QVERIFY(find<QLabel>(QStringLiteral("questionImageCheck"))->isVisible());

        // A choice picture works the other way round: the picked bytes themselves are stored as
        // Base64, and the path need not exist.
        m_picker.answers << PickedImage { QStringLiteral("/pics/a.png"), QByteArrayLiteral("PNGDATA") };
        click(QStringLiteral("choiceImage1"));
        QCOMPARE(find<QToolButton>(QStringLiteral("choiceImage1"))->property("hasImage").toBool(), true);

        click(QStringLiteral("saveQuestionButton"));
        QVERIFY(m_dialog->savedQuestion());
        const Question& saved = *m_dialog->savedQuestion();
        QCOMPARE(saved.imagePath, path);
        QCOMPARE(saved.imageData, images::imagePathToBase64(path));
        QVERIFY(!saved.imageData.isEmpty());
        QCOMPARE(saved.choices[1].imagePath, QStringLiteral("/pics/a.png"));
        QCOMPARE(saved.choices[1].imageData, QByteArrayLiteral("PNGDATA").toBase64());
        // The pick for the second choice leaves the first one without a picture.
        QVERIFY(saved.choices[0].imageData.isEmpty());
    }

    // When the file cannot be read, the name is shown without the check mark, and saving is still
    // allowed: the path is kept and the data stays empty. The picked bytes are not used as a
    // substitute.
    void unreadablePictureKeepsPathWithoutData()
    {
        open(withGap());
        m_picker.answers << PickedImage { QStringLiteral("/nowhere/gone.png"), QByteArrayLiteral("x") };
        click(QStringLiteral("loadQuestionImageButton"));
        QCOMPARE(find<QLabel>(QStringLiteral("questionImageName"))->text(), QStringLiteral("gone.png"));
        QVERIFY(!find<QLabel>(QStringLiteral("questionImageCheck"))->isVisible());
        click(QStringLiteral("saveQuestionButton"));
        QCOMPARE(m_dialog->savedQuestion()->imagePath, QStringLiteral("/nowhere/gone.png"));
        QVERIFY(m_dialog->savedQuestion()->imageData.isEmpty());
    }
};

// Supplies main() with a GUI application. The .moc file has to be included because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(TstQuestionEditor)
#include "tst_questioneditor.moc"
