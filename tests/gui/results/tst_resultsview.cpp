/*
 * Puts a ResultsView on screen with made-up result records and checks what its list model reports,
 * what its rows paint and what opening a row builds. A test fills m_results, calls build() to
 * create and show the view, then works the list with synthetic clicks and keys and reads back
 * model roles, row rectangles and child widgets found by object name. Order matters: build() hands
 * over m_results and looks at m_withActions, so both must be set before it. init() and cleanup()
 * reset this shared state around each run, so one test does not see what another left.
 */
#include "gui/results/ResultListModel.h"
#include "gui/results/ResultRowDelegate.h"
#include "gui/results/ResultsView.h"
#include "gui/shell/ThemeController.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace quizmoor;

namespace {

// Passed gives 7 of 10 at 70 percent, failed 3 of 10 at 30. The percentage is written by hand, so
// keep it in step with the score. Tests compare whole strings such as "ann • 2024-03-05 14:07:09"
// and "Net • 7/10 (70%)", so changing a value here breaks them.
ResultRecord record(const QString& details, bool passed = true)
{
    ResultRecord r;
    r.username = QStringLiteral("ann");
    r.examTitle = QStringLiteral("Net");
    r.score = passed ? 7 : 3;
    r.total = 10;
    r.percent = passed ? 70 : 30;
    r.passed = passed;
    r.timestamp = QStringLiteral("2024-03-05 14:07:09");
    r.details = details;
    return r;
}

// A closed row has no content widget, so null is accepted and gives an empty list.
QList<QFrame*> cardsOf(QWidget* content)
{
    return content ? content->findChildren<QFrame*>(QStringLiteral("resultQuestionCard")) : QList<QFrame*>();
}

// The height of a row with nothing open. An open row is this plus the height of its content.
constexpr int closedRowHeight = ResultRowDelegate::headerHeight + ResultRowDelegate::separatorHeight;

} // namespace

// Qt Test runs the private slots as tests, apart from init(), cleanup() and the slots ending in
// _data, which supply table rows. The helpers stand under plain "private:" so that they are not
// run as tests.
class TstResultsView : public QObject {
    Q_OBJECT

private:
    // The records the next build() shows; a test fills them first.
    QList<ResultRecord> m_results;
    // Counts the calls of the clear callback. The callback does nothing else, so m_results keeps
    // its records.
    int m_clears = 0;
    // What the row actions asked for: the record's timestamp and the action.
    QStringList m_asked;
    std::unique_ptr<ResultsView> m_view;
    // Declared after the view, so it is also destroyed before the view if cleanup() has not done
    // so already.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // Looked at in build() alone; setting it afterwards has no effect on a view that is already
    // up.
    bool m_withActions = false;

    // QVERIFY returns only from the function it stands in. If a check fails here, build() ends
    // early and the failure is recorded, but the calling test still goes on with its next line.
    void build()
    {
        m_view = std::make_unique<ResultsView>(m_results, [this] { ++m_clears; });
        if (m_withActions) {
            // The first callback stands for a review, the second for a retake with a filter. Each
            // call leaves one string, for example "second review" or "first flagged"; a filter
            // other than Wrong is noted as flagged.
            m_view->setActions(
                { [this](const ResultRecord& r) { m_asked << r.timestamp + QStringLiteral(" review"); },
                    [this](const ResultRecord& r, ReviewFilter filter) {
                        m_asked << r.timestamp
                                + (filter == ReviewFilter::Wrong ? QStringLiteral(" wrong")
                                                                 : QStringLiteral(" flagged"));
                    } });
        }
        m_view->resize(900, 700);
        m_view->show();
        // Row rectangles, grabbed pixels and clicks need a window that is really up, so wait for
        // it before a test reads them.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(list());
        // From here on the tester follows the model's signals and checks its consistency while the
        // test runs. In QtTest mode a broken model rule counts as a failure of the running test.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            list()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // Searches below the given widget, or the whole view when it is null, and gives null when
    // nothing matches. Check a card before passing it in, since a null card would widen the search
    // to all rows.
    template <typename T> T* find(const QString& name, QWidget* in = nullptr) const
    {
        return (in ? in : m_view.get())->findChild<T*>(name);
    }
    QListView* list() const { return find<QListView>(QStringLiteral("resultsList")); }
    QModelIndex index(int row) const { return list()->model()->index(row, 0); }
    // In viewport coordinates, so the result is stale once the list scrolls or a row above opens
    // or closes. As a QRect's bottom() is top + height - 1, the next row starts at bottom() + 1.
    QRect rowRect(int row) const { return list()->visualRect(index(row)); }
    // The row's cards, while it is open.
    QWidget* contentOf(int row) const { return list()->indexWidget(index(row)); }
    // Toggles the row: the same call opens a closed row and closes an open one. It scrolls first
    // because the click has to land inside the viewport, and takes the rectangle only after that.
    // Aiming at the header matters for open rows, whose middle may lie on the cards.
    void clickRow(int row) const
    {
        list()->scrollTo(index(row));
        QTest::mouseClick(
            list()->viewport(), Qt::LeftButton, {}, ResultRowDelegate::headerRect(rowRect(row)).center());
    }
    // Shows one result with the given details, opens it by mouse and
    // returns its only card.
    QFrame* singleCard(const QString& line)
    {
        m_results = { record(line) };
        build();
        clickRow(0);
        const QList<QFrame*> cards = cardsOf(contentOf(0));
        // Null unless there is exactly one card, so callers check the result before they use it.
        return cards.size() == 1 ? cards.first() : nullptr;
    }
    // Keeps the order of findChildren, which the tests compare with the order of the choices. A
    // label without the property adds an empty string, so it shows up as a mismatch and does not
    // shorten the list.
    static QStringList tonesOf(QWidget* card, const QString& name)
    {
        QStringList tones;
        for (QLabel* label : card->findChildren<QLabel*>(name))
            tones << label->property("tone").toString();
        return tones;
    }
    // The opened row holds its header, all of its cards and its separator,
    // and the cards sit right below the header.
    void verifyOpenRowFits(int row) const
    {
        QWidget* content = contentOf(row);
        QVERIFY(content);
        const QRect rect = rowRect(row);
        const int width = list()->viewport()->width();
        // Wrapped text makes the height depend on the width, so content of that kind is asked for
        // its height at the viewport's width. Other content is held to its size hint.
        QCOMPARE(content->height(),
            content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height());
        QCOMPARE(content->geometry(), ResultRowDelegate::contentRect(rect));
        // With the two checks above this pins the row exactly: a row too short would cut off
        // cards, one too tall would leave a gap before the separator.
        QCOMPARE(rect.height(), closedRowHeight + content->height());
    }

private slots:
    // Runs before each test and before each row of a data table, so a table row starts with no
    // records and with actions off.
    void init()
    {
        m_results.clear();
        m_clears = 0;
        m_asked.clear();
        m_withActions = false;
    }
    // The tester goes first, as it watches a model that it gets from the view's list.
    void cleanup()
    {
        m_tester.reset();
        m_view.reset();
    }

    void emptyListShowsHeaderAndClear()
    {
        build();
        QCOMPARE(find<QLabel>(QStringLiteral("resultsHeading"))->text(), QStringLiteral("Saved Results"));
        auto* clear = find<QPushButton>(QStringLiteral("clearResultsButton"));
        QVERIFY(clear && clear->isVisible());
        QCOMPARE(clear->text(), QStringLiteral("Clear"));
        // init() left m_results empty, so this is the view without any result; the heading and the
        // button must be there all the same.
        QCOMPARE(list()->model()->rowCount(), 0);

        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(m_clears, 1); // at once, no confirmation
    }

    void rowShowsVerdictAndTitle_data()
    {
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("examTitle");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("title");
        QTest::newRow("passed") << true << QStringLiteral("Net") << QStringLiteral("PASS")
                                << QStringLiteral("Net • 7/10 (70%)");
        QTest::newRow("failed") << false << QStringLiteral("Net") << QStringLiteral("FAIL")
                                << QStringLiteral("Net • 3/10 (30%)");
        // An exam title may hold "%1" or "%2". Filling the title with one arg() call after another
        // would replace those markers with the score, so the text must come through as it was
        // written.
        QTest::newRow("title with markers") << true << QStringLiteral("50%2 off %1") << QStringLiteral("PASS")
                                            << QStringLiteral("50%2 off %1 • 7/10 (70%)");
    }
    void rowShowsVerdictAndTitle()
    {
        QFETCH(bool, passed);
        QFETCH(QString, examTitle);
        QFETCH(QString, verdict);
        QFETCH(QString, title);
        // The record under test sits in row 1, below one with the opposite verdict. A model that
        // reads the wrong row then gives the wrong verdict and score.
        m_results = { record(QString(), !passed), record(QString(), passed) };
        m_results[1].examTitle = examTitle;
        build();
        const QModelIndex row = index(1);
        QCOMPARE(row.data(ResultListModel::VerdictRole).toString(), verdict);
        QCOMPARE(row.data(Qt::DisplayRole).toString(), title);
        QCOMPARE(row.data(Qt::AccessibleTextRole).toString(), title);
        QCOMPARE(
            row.data(ResultListModel::SubtitleRole).toString(), QStringLiteral("ann • 2024-03-05 14:07:09"));
        QCOMPARE(row.data(ResultListModel::PassedRole).toBool(), passed);
    }

    // The rows spell out the rule: the candidate comes first, with the account in brackets if
    // there is one and it differs, then the time, then the machine if it is known. "Ann Lee" with
    // "ann" gives "Ann Lee (ann)", "ann" with "ann" gives "ann" once, and with no candidate the
    // account stands alone.
    void subtitleNamesTheCandidate_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("stored before names were kept")
            << QString() << QStringLiteral("ann") << QString() << QStringLiteral("ann • 2024-03-05 14:07:09");
        // The candidate's own "(%1)" has to survive, just like the markers in an exam title.
        QTest::newRow("candidate and account")
            << QStringLiteral("Ann Lee (%1)") << QStringLiteral("ann") << QString()
            << QStringLiteral("Ann Lee (%1) (ann) • 2024-03-05 14:07:09");
        QTest::newRow("same name once") << QStringLiteral("ann") << QStringLiteral("ann") << QString()
                                        << QStringLiteral("ann • 2024-03-05 14:07:09");
        QTest::newRow("no account") << QStringLiteral("Ann Lee") << QString() << QString()
                                    << QStringLiteral("Ann Lee • 2024-03-05 14:07:09");
        QTest::newRow("from another machine")
            << QStringLiteral("Ann Lee") << QStringLiteral("ann") << QStringLiteral("lab-3")
            << QStringLiteral("Ann Lee (ann) • 2024-03-05 14:07:09 • lab-3");
    }
    void subtitleNamesTheCandidate()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, username);
        QFETCH(QString, machine);
        QFETCH(QString, subtitle);
        m_results = { record(QString()), record(QString()) };
        m_results[0].candidate = candidate;
        m_results[0].username = username;
        m_results[0].machine = machine;
        build();
        QCOMPARE(index(0).data(ResultListModel::SubtitleRole).toString(), subtitle);
    }

    // The badge is green or red by verdict; a line parts each row from the
    // next, and none follows the last.
    void rowsArePaintedApart()
    {
        m_results = { record(QString(), true), record(QString(), false) };
        build();
        // The positions below are viewport coordinates, which match the pixels of the image at a
        // device pixel ratio of 1.
        const QImage shot = list()->viewport()->grab().toImage();
        // Full alpha is forced on the sample here and on the line colour below, so only red, green
        // and blue are compared.
        const auto pixel = [&](int x, int y) { return shot.pixelColor(x, y).rgb() | 0xFF000000; };
        const QRgb line = ThemeController::instance().scheme().outlineVariant | 0xFF000000;
        for (int row = 0; row < 2; ++row) {
            const QRect rect = rowRect(row);
            // Holds for the last row too: it keeps the height of the separator even though no line
            // is painted there.
            QCOMPARE(rect.height(), closedRowHeight);
            QCOMPARE(rect.width(), list()->viewport()->width());
            // The left rim of the badge, clear of its icon.
            QCOMPARE(pixel(8 + 4, rect.top() + ResultRowDelegate::headerHeight / 2),
                row == 0 ? QRgb(0xFFE8F5E9) : QRgb(0xFFFFEBEE));
        }
        // The separator takes the bottom of the row, so the lowest pixel of row 0 has the line
        // colour, while the same place in the last row must not.
        QCOMPARE(pixel(300, rowRect(0).bottom()), line);
        QVERIFY(pixel(300, rowRect(1).bottom()) != line);
    }

    void openingBuildsOneCardPerLine_data()
    {
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("cards");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("blank lines") << QStringLiteral("  \n\t\n") << 0;
        // Split at line breaks this gives five pieces: an entry, a single space, plain text, an
        // entry and an empty end. The two blank ones are dropped, which leaves 3 cards.
        QTest::newRow("entries and blanks")
            << QStringLiteral("{\"status\":\"correct\"}\n \nplain text\n{\"status\":\"wrong\"}\n") << 3;
    }
    void openingBuildsOneCardPerLine()
    {
        QFETCH(QString, details);
        QFETCH(int, cards);
        // The second record is there to show that opening row 0 pushes row 1 down and leaves it
        // closed.
        m_results = { record(details), record(QStringLiteral("{\"status\":\"correct\"}")) };
        build();
        QVERIFY(!find<QWidget>(QStringLiteral("resultRowContent"))); // nothing built before opening

        clickRow(0);
        // A QPointer turns null when its widget is destroyed, so the test can watch for the
        // deletion further down without holding a dangling pointer.
        const QPointer<QWidget> content = contentOf(0);
        QVERIFY(content);
        QCOMPARE(content->objectName(), QStringLiteral("resultRowContent"));
        QTRY_VERIFY(content->isVisible());
        QCOMPARE(cardsOf(content).size(), cards);
        auto* none = find<QLabel>(QStringLiteral("noResultDetail"), content);
        // The note and the cards exclude each other: it must be there with 0 cards and missing
        // with 3.
        QCOMPARE(bool(none), cards == 0);
        if (none)
            QCOMPARE(none->text(), QStringLiteral("No question detail saved for this result."));
        QVERIFY(!contentOf(1));
        verifyOpenRowFits(0);
        QCOMPARE(rowRect(1).top(), rowRect(0).bottom() + 1);
        QCOMPARE(rowRect(1).height(), closedRowHeight);

        // A click on the cards leaves the row open; one on its header closes it.
        QTest::mouseClick(
            list()->viewport(), Qt::LeftButton, {}, ResultRowDelegate::contentRect(rowRect(0)).center());
        QVERIFY(contentOf(0));
        clickRow(0);
        QVERIFY(!contentOf(0));
        QTRY_VERIFY(!content); // the cards go with the closing
        QCOMPARE(rowRect(0).height(), closedRowHeight);
        // With row 0 closed again, row 1 starts exactly one closed row from the top, so no space
        // is left over from the cards.
        QCOMPARE(rowRect(1).top(), closedRowHeight);
        // Opening again has to build the cards afresh, since the first set was deleted on closing.
        clickRow(0);
        QTRY_VERIFY(contentOf(0) && contentOf(0)->isVisible());
        QCOMPARE(cardsOf(contentOf(0)).size(), cards);
    }

    // Tab reaches the rows and moves between them; Return, Enter and Space
    // open and close the current row, and several rows stay open together.
    // A click opens a row without taking the focus.
    void keysOpenAndCloseRows()
    {
        const QString details = QStringLiteral("{\"status\":\"correct\"}");
        m_results = { record(details), record(details), record(details) };
        build();
        clickRow(2);
        QVERIFY(contentOf(2));
        QVERIFY(!list()->hasFocus());
        clickRow(2);
        QVERIFY(!contentOf(2));

        list()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list()->hasFocus());
        // Row 2 was the one clicked, so two steps up lead from there to row 0.
        QTest::keyClick(list(), Qt::Key_Up);
        QTest::keyClick(list(), Qt::Key_Up);
        QCOMPARE(list()->currentIndex().row(), 0);
        QTest::keyClick(list(), Qt::Key_Return);
        QVERIFY(contentOf(0));
        // Row 0 is open here, yet Tab goes on to row 1 and not into the content of row 0.
        QTest::keyClick(list(), Qt::Key_Tab);
        QCOMPARE(list()->currentIndex().row(), 1);
        QTest::keyClick(list(), Qt::Key_Enter);
        QVERIFY(contentOf(1));
        QVERIFY(contentOf(0));
        verifyOpenRowFits(0);
        verifyOpenRowFits(1);
        // Closes the upper of two open rows. Row 1 must stay open and its cards must move up with
        // it, which the checks of its fit and its top below make sure of.
        QTest::keyClick(list(), Qt::Key_Up);
        QTest::keyClick(list(), Qt::Key_Space);
        QVERIFY(!contentOf(0));
        QVERIFY(contentOf(1));
        verifyOpenRowFits(1);
        QCOMPARE(rowRect(1).top(), closedRowHeight);

        // Tab past the last row leaves the list.
        QTest::keyClick(list(), Qt::Key_Tab);
        QTest::keyClick(list(), Qt::Key_Tab);
        QCOMPARE(list()->currentIndex().row(), 2);
        QTest::keyClick(list(), Qt::Key_Tab);
        QVERIFY(!list()->hasFocus());
    }

    // Cards wrap to a narrower page and their row grows to hold them.
    void openRowFollowsTheWidth()
    {
        // Eighty words of four letters with single spaces between them, 399 characters: long
        // enough to need more lines when the view shrinks from 900 to 500 pixels.
        const QString words = QStringLiteral("word ").repeated(80).trimmed();
        m_results = { record(QStringLiteral("{\"status\":\"wrong\",\"question\":\"%1\"}").arg(words)),
            record(QString()) };
        build();
        clickRow(0);
        verifyOpenRowFits(0);
        // Taken before the resize, as the row's height at this width cannot be read afterwards.
        const int wide = rowRect(0).height();
        m_view->resize(500, 700);
        // The new layout may arrive with later events, so the height is polled instead of read
        // once.
        QTRY_VERIFY(rowRect(0).height() > wide);
        verifyOpenRowFits(0);
        QCOMPARE(rowRect(1).top(), rowRect(0).bottom() + 1);
    }

    void cardStatusAndHeader_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("question");
        QTest::newRow("mixed case correct")
            << QStringLiteral("{\"number\":3,\"type\":\"single\",\"status\":\"CoRReCt\",\"question\":\"Q?\"}")
            << true << QStringLiteral("Question 3 - Correct") << QStringLiteral("Q?");
        QTest::newRow("wrong") << QStringLiteral("{\"number\":12,\"status\":\"wrong\",\"question\":\"Why\"}")
                               << false << QStringLiteral("Question 12 - Wrong") << QStringLiteral("Why");
        // The doubled backslash leaves the JSON escape \n in the line, which becomes a real line
        // break when it is parsed. Tags, indentation and double spaces have to stay as they are.
        QTest::newRow("code and markup as written")
            << QStringLiteral(
                   "{\"number\":4,\"status\":\"wrong\",\"question\":\"<b>f</b>()\\n    return  0;\"}")
            << false << QStringLiteral("Question 4 - Wrong") << QStringLiteral("<b>f</b>()\n    return  0;");
        // Without a number its place stays empty, hence the two spaces in "Question  - Correct".
        QTest::newRow("only status") << QStringLiteral("{\"status\":\"correct\"}") << true
                                     << QStringLiteral("Question  - Correct") << QString();
        // The whole status word has to match, in any letter case: "CoRReCt" counts as correct,
        // while "correctish" only begins that way and counts as wrong.
        QTest::newRow("unknown status") << QStringLiteral("{\"status\":\"correctish\"}") << false
                                        << QStringLiteral("Question  - Wrong") << QString();
    }
    void cardStatusAndHeader()
    {
        QFETCH(QString, status);
        QFETCH(QString, question);
        QFETCH(QString, line);
        QFETCH(bool, correct);
        QFrame* card = singleCard(line);
        QVERIFY(card);
        QCOMPARE(card->property("correct").toBool(), correct);
        QCOMPARE(find<QLabel>(QStringLiteral("questionStatus"), card)->text(), status);
        QCOMPARE(find<QLabel>(QStringLiteral("resultIcon"), card)->property("icon").toString(),
            correct ? QStringLiteral("correct") : QStringLiteral("wrong"));
        auto* questionText = find<QLabel>(QStringLiteral("questionText"), card);
        QCOMPARE(questionText->text(), question);
        // A label left to detect the format itself could take "<b>f</b>" for markup and hide the
        // tags, so plain text is required.
        QCOMPARE(questionText->textFormat(), Qt::PlainText);
    }

    // The tones are listed for choices A to D. A choice among the correct ones is "correct"
    // whether it was picked or not, a picked one that is not among them is "wrong", and the rest
    // are "plain".
    void choiceFormColours_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QStringList>("tones");
        QTest::addColumn<QString>("answer");
        const QString c = QStringLiteral("correct"), w = QStringLiteral("wrong"), p = QStringLiteral("plain");
        QTest::newRow("picked B, A correct") << QStringLiteral("[\"B\"]") << QStringLiteral("[\"A\"]")
                                             << QStringList { c, w, p, p } << QStringLiteral("Answer: A");
        QTest::newRow("correct choice picked looks the same")
            << QStringLiteral("[\"A\"]") << QStringLiteral("[\"A\"]") << QStringList { c, p, p, p }
            << QStringLiteral("Answer: A");
        // Picked b and d, correct d and a: A is correct, B wrong, C plain and D correct. Letter
        // case does not matter for the match, and the answer line keeps the stored order, "D, A".
        QTest::newRow("lower case, correct order kept")
            << QStringLiteral("[\"b\",\"d\"]") << QStringLiteral("[\"d\",\"a\"]")
            << QStringList { c, w, p, c } << QStringLiteral("Answer: D, A");
        QTest::newRow("nothing selected") << QStringLiteral("[]") << QStringLiteral("[]")
                                          << QStringList { p, p, p, p } << QStringLiteral("Answer: ");
    }
    void choiceFormColours()
    {
        QFETCH(QStringList, tones);
        QFETCH(QString, answer);
        QFETCH(QString, selected);
        QFETCH(QString, correct);
        // The status is "wrong" for each table row, even where A was picked and is correct. The
        // tones therefore have to come from the two lists and not from the status.
        const QString line
            = QStringLiteral("{\"number\":1,\"type\":\"multiple\",\"status\":\"wrong\","
                             "\"question\":\"Pick\",\"selected\":%1,\"correct\":%2,"
                             "\"choices\":[{\"label\":\"A\",\"text\":\"one\"},"
                             "{\"label\":\"B\",\"text\":\"two\"},{\"label\":\"c\",\"text\":\"three\"},"
                             "{\"label\":\"d\",\"text\":\"four\"}],\"explanation\":\"\"}")
                  .arg(selected, correct);
        QFrame* card = singleCard(line);
        QVERIFY(card);
        QStringList texts;
        for (QLabel* label : card->findChildren<QLabel*>(QStringLiteral("choiceLine")))
            texts << label->text();
        // Labels stored in lower case are shown in upper case.
        QCOMPARE(texts,
            QStringList({ QStringLiteral("A. one"), QStringLiteral("B. two"), QStringLiteral("C. three"),
                QStringLiteral("D. four") }));
        QCOMPARE(tonesOf(card, QStringLiteral("choiceLine")), tones);
        auto* answerLine = find<QLabel>(QStringLiteral("answerLine"), card);
        QCOMPARE(answerLine->text(), answer);
        QCOMPARE(answerLine->property("tone").toString(), QStringLiteral("correct"));
        // Labels with text must let the user select it with the mouse; those without text are
        // passed over. The text is added to the message, so a failure tells which label it was.
        for (QLabel* label : card->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                QVERIFY2(
                    label->textInteractionFlags() & Qt::TextSelectableByMouse, qPrintable(label->text()));
        }
    }

    void mappingForm_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("selectedMap");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("selectedText");
        QTest::newRow("empty selection")
            << QStringLiteral("wrong") << QStringLiteral("{}") << QStringLiteral("wrong") << QString();
        // The pairs appear in the order in which they were stored. A reader that sorts the keys
        // would give "A → 1, B → 2" and fail here.
        QTest::newRow("correct, stored order")
            << QStringLiteral("correct") << QStringLiteral("{\"B\":\"2\",\"A\":\"1\"}")
            << QStringLiteral("correct") << QStringLiteral("B → 2, A → 1");
    }
    void mappingForm()
    {
        QFETCH(QString, status);
        QFETCH(QString, selectedMap);
        QFETCH(QString, selectedText);
        // Both markers are filled by one arg() call, so text put in for the first is not searched
        // for the second.
        const QString line = QStringLiteral("{\"number\":2,\"type\":\"dragdrop\",\"status\":\"%1\","
                                            "\"question\":\"Match\",\"selectedMap\":%2,"
                                            "\"correctMap\":{\"A\":\"1\",\"B\":\"2\"},\"explanation\":\"\"}")
                                 .arg(status, selectedMap);
        QFrame* card = singleCard(line);
        QVERIFY(card);
        QFETCH(QString, tone);
        auto* caption = find<QLabel>(QStringLiteral("yourMappingLabel"), card);
        QCOMPARE(caption->text(), QStringLiteral("Your mapping:"));
        QCOMPARE(caption->property("tone").toString(), tone);
        auto* selected = find<QLabel>(QStringLiteral("selectedMapLine"), card);
        QCOMPARE(selected->text(), selectedText);
        QCOMPARE(selected->property("tone").toString(), tone);
        QCOMPARE(find<QLabel>(QStringLiteral("answerLabel"), card)->text(), QStringLiteral("Answer:"));
        auto* expected = find<QLabel>(QStringLiteral("correctMapLine"), card);
        QCOMPARE(expected->text(), QStringLiteral("A → 1, B → 2"));
        // The expected mapping keeps the correct tone even when the entry was answered wrong; only
        // the user's mapping follows the status.
        QCOMPARE(expected->property("tone").toString(), QStringLiteral("correct"));
        QVERIFY(!find<QLabel>(QStringLiteral("choiceLine"), card));
    }

    // A line that is not a JSON object is shown as text, and its icon comes from a search that
    // ignores case: "correct" first, then "wrong", else "info". "Q1 was WRONG, now CorRect" holds
    // both words and gets "correct".
    void plainLineIcon_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("icon");
        QTest::newRow("correct beats wrong")
            << QStringLiteral("Q1 was WRONG, now CorRect") << QStringLiteral("correct");
        QTest::newRow("wrong") << QStringLiteral("Q2: Wrong answer") << QStringLiteral("wrong");
        QTest::newRow("neither") << QStringLiteral("just a note") << QStringLiteral("info");
        QTest::newRow("json array is not an entry")
            << QStringLiteral("[\"correct\"]") << QStringLiteral("correct");
        // The closing brace is missing, so the line falls back to plain text, where the word
        // "wrong" still decides the icon.
        QTest::newRow("broken json") << QStringLiteral("{\"status\":\"wrong\"") << QStringLiteral("wrong");
    }
    void plainLineIcon()
    {
        QFETCH(QString, line);
        QFETCH(QString, icon);
        QFrame* card = singleCard(line);
        QVERIFY(card);
        QCOMPARE(card->property("form").toString(), QStringLiteral("plain"));
        QCOMPARE(find<QLabel>(QStringLiteral("resultIcon"), card)->property("icon").toString(), icon);
        auto* text = find<QLabel>(QStringLiteral("plainLine"), card);
        QCOMPARE(text->text(), line);
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    // An opened row offers what its details allow: a retake needs a wrong
    // or a flagged entry, a review any entry at all.
    void rowActionsFollowTheDetails_data()
    {
        QTest::addColumn<QString>("details");
        QTest::addColumn<QList<bool>>("enabled"); // review, retake wrong, retake flagged
        const QString right = QStringLiteral("{\"status\":\"correct\"}");
        const QString wrong = QStringLiteral("{\"status\":\"wrong\"}");
        const QString flaggedRight = QStringLiteral("{\"status\":\"correct\",\"flagged\":true}");
        // The wrong entry and the flagged one are different lines, so each retake is enabled by an
        // entry of its own.
        QTest::newRow("wrong and flagged")
            << right + u'\n' + wrong + u'\n' + flaggedRight << QList<bool> { true, true, true };
        QTest::newRow("all right, none flagged") << right << QList<bool> { true, false, false };
        QTest::newRow("flagged but right") << flaggedRight << QList<bool> { true, false, true };
        // The plain line counts as an entry and allows a review. The word "wrong" in its text may
        // set the icon, but it does not make the line a question to retake.
        QTest::newRow("a plain line is never wrong")
            << QStringLiteral("Question 1 - wrong") << QList<bool> { true, false, false };
        QTest::newRow("no details") << QString() << QList<bool> { false, false, false };
    }
    void rowActionsFollowTheDetails()
    {
        QFETCH(QString, details);
        QFETCH(QList<bool>, enabled);
        m_withActions = true;
        m_results = { record(details) };
        build();
        // The buttons exist only while the row is open. Once it is, all three are there, and those
        // that do not apply are disabled and not left out.
        QVERIFY(m_view->rowActions(0).isEmpty());
        clickRow(0);
        const QList<QPushButton*> actions = m_view->rowActions(0);
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->objectName(), QStringLiteral("resultReview"));
        QCOMPARE(actions.at(1)->objectName(), QStringLiteral("resultRetakeWrong"));
        QCOMPARE(actions.at(2)->objectName(), QStringLiteral("resultRetakeFlagged"));
        QCOMPARE((QList<bool> {
                     actions.at(0)->isEnabled(), actions.at(1)->isEnabled(), actions.at(2)->isEnabled() }),
            enabled);
        verifyOpenRowFits(0);
    }

    // By mouse, and from the keys: Right from an open row reaches its
    // actions, Right and Tab go along them, Escape and Tab past the last one
    // go back to the rows; Space runs the focused action.
    void rowActionsRunByMouseAndKeys()
    {
        m_withActions = true;
        const QString details = QStringLiteral("{\"status\":\"wrong\",\"flagged\":true}");
        m_results = { record(details), record(details), record(details) };
        // Rows 0 and 1 get times of their own, so that m_asked shows which record an action was
        // given.
        m_results[0].timestamp = QStringLiteral("first");
        m_results[1].timestamp = QStringLiteral("second");
        build();
        clickRow(1);
        QTest::mouseClick(m_view->rowActions(1).at(0), Qt::LeftButton);
        QTRY_COMPARE(m_asked, QStringList { QStringLiteral("second review") });

        list()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list()->hasFocus());
        list()->setCurrentIndex(index(0));
        QTest::keyClick(list(), Qt::Key_Right); // closed: nothing to reach
        QVERIFY(list()->hasFocus());
        QTest::keyClick(list(), Qt::Key_Return);
        QTest::keyClick(list(), Qt::Key_Right);
        // Fetched only now, as the row had no buttons before Return opened it.
        const QList<QPushButton*> actions = m_view->rowActions(0);
        QTRY_VERIFY(actions.at(0)->hasFocus());
        QTest::keyClick(actions.at(0), Qt::Key_Right);
        QVERIFY(actions.at(1)->hasFocus());
        QTest::keyClick(actions.at(1), Qt::Key_Tab);
        QVERIFY(actions.at(2)->hasFocus());
        QTest::keyClick(actions.at(2), Qt::Key_Space);
        QTRY_COMPARE(m_asked.last(), QStringLiteral("first flagged"));
        QTest::keyClick(actions.at(2), Qt::Key_Escape);
        QVERIFY(list()->hasFocus());
        QCOMPARE(list()->currentIndex().row(), 0);
        QTest::keyClick(list(), Qt::Key_Right);
        // Left from the first action goes back to the list, like Escape.
        QTest::keyClick(actions.at(0), Qt::Key_Left);
        QVERIFY(list()->hasFocus());
        QTest::keyClick(list(), Qt::Key_Right);
        QTest::keyClick(actions.at(0), Qt::Key_Tab);
        QTest::keyClick(actions.at(1), Qt::Key_Tab);
        QTest::keyClick(actions.at(2), Qt::Key_Tab);
        QVERIFY(list()->hasFocus());
        // Tab past the last action moves on to the next row, 0 to 1, whereas Escape above kept row
        // 0 current.
        QCOMPARE(list()->currentIndex().row(), 1);
        // Only the mouse click and Space ran an action; the keys that merely move between the
        // buttons ran none.
        QCOMPARE(m_asked.size(), 2);
    }

    // A long history is listed whole at once, rows of one height, with no
    // cards built; the last row opens and scrolls fully into view.
    void manyResultsAreListedAtOnce()
    {
        // Two entries, so opening one row must build 2 cards in the whole view.
        const QString details = QStringLiteral("{\"status\":\"correct\"}\n{\"status\":\"wrong\"}");
        for (int i = 0; i < 50000; ++i)
            m_results << record(details, i % 2 == 0);
        build();
        QCOMPARE(list()->model()->rowCount(), 50000);
        QVERIFY(m_view->findChildren<QFrame*>(QStringLiteral("resultQuestionCard")).isEmpty());
        QCOMPARE(rowRect(49999).height(), closedRowHeight);
        // Rows of one height put the last top exactly 49999 closed rows below the first.
        QCOMPARE(rowRect(49999).top() - rowRect(0).top(), 49999 * closedRowHeight);

        clickRow(49999);
        QCOMPARE(m_view->findChildren<QFrame*>(QStringLiteral("resultQuestionCard")).size(), 2);
        verifyOpenRowFits(49999);
        list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum());
        // At the end of the scroll range the last row ends on the viewport's lowest pixel, which
        // is height - 1. A range not updated for the opened cards would miss this.
        QCOMPARE(rowRect(49999).bottom(), list()->viewport()->height() - 1);
    }
};

// Supplies main() with an application object for widgets. The .moc include below is needed because
// the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TstResultsView)
#include "tst_resultsview.moc"
