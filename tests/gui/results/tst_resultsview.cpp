#include "gui/results/ResultsView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace quizmoor;

namespace {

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

QList<QFrame*> cardsOf(QWidget* row)
{
    return row->findChildren<QFrame*>(QStringLiteral("resultQuestionCard"));
}

} // namespace

class TstResultsView : public QObject {
    Q_OBJECT

private:
    QList<ResultRecord> m_results;
    int m_clears = 0;
    std::unique_ptr<ResultsView> m_view;

    void build()
    {
        m_view = std::make_unique<ResultsView>(m_results, [this] { ++m_clears; });
        m_view->resize(900, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    template <typename T> T* find(const QString& name, QWidget* in = nullptr) const
    {
        return (in ? in : m_view.get())->findChild<T*>(name);
    }
    // Shows one result with the given details, expands it by mouse and
    // returns its only card.
    QFrame* singleCard(const QString& line)
    {
        m_results = { record(line) };
        build();
        auto* row = find<QWidget>(QStringLiteral("resultRow0"));
        QTest::mouseClick(find<QWidget>(QStringLiteral("resultRowHeader0")), Qt::LeftButton);
        const QList<QFrame*> cards = cardsOf(row);
        return cards.size() == 1 ? cards.first() : nullptr;
    }
    static QStringList tonesOf(QWidget* card, const QString& name)
    {
        QStringList tones;
        for (QLabel* label : card->findChildren<QLabel*>(name))
            tones << label->property("tone").toString();
        return tones;
    }

private slots:
    void init()
    {
        m_results.clear();
        m_clears = 0;
    }
    void cleanup() { m_view.reset(); }

    void emptyListShowsHeaderAndClear()
    {
        build();
        QCOMPARE(find<QLabel>(QStringLiteral("resultsHeading"))->text(), QStringLiteral("Saved Results"));
        auto* clear = find<QPushButton>(QStringLiteral("clearResultsButton"));
        QVERIFY(clear && clear->isVisible());
        QCOMPARE(clear->text(), QStringLiteral("Clear"));
        QVERIFY(!find<QWidget>(QStringLiteral("resultRow0")));

        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(m_clears, 1); // at once, no confirmation
    }

    void rowShowsVerdictAndTitle_data()
    {
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("title");
        QTest::newRow("passed") << true << QStringLiteral("PASS") << QStringLiteral("Net • 7/10 (70%)");
        QTest::newRow("failed") << false << QStringLiteral("FAIL") << QStringLiteral("Net • 3/10 (30%)");
    }
    void rowShowsVerdictAndTitle()
    {
        QFETCH(QString, verdict);
        QFETCH(QString, title);
        QFETCH(bool, passed);
        m_results = { record(QString(), !passed), record(QString(), passed) };
        build();
        auto* header = find<QWidget>(QStringLiteral("resultRowHeader1"));
        QVERIFY(header);
        QCOMPARE(header->property("verdict").toString(), verdict);
        QCOMPARE(header->property("title").toString(), title);
        QCOMPARE(header->accessibleName(), title);
        QCOMPARE(header->property("subtitle").toString(), QStringLiteral("ann • 2024-03-05 14:07:09"));
        QCOMPARE(header->property("passed").toBool(), passed);
    }

    void expandingBuildsOneCardPerLine_data()
    {
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("cards");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("blank lines") << QStringLiteral("  \n\t\n") << 0;
        QTest::newRow("entries and blanks")
            << QStringLiteral("{\"status\":\"correct\"}\n \nplain text\n{\"status\":\"wrong\"}\n") << 3;
    }
    void expandingBuildsOneCardPerLine()
    {
        QFETCH(QString, details);
        QFETCH(int, cards);
        m_results = { record(details), record(QStringLiteral("{\"status\":\"correct\"}")) };
        build();
        auto* row = find<QWidget>(QStringLiteral("resultRow0"));
        auto* header = find<QWidget>(QStringLiteral("resultRowHeader0"));
        QVERIFY(!find<QWidget>(QStringLiteral("resultRowContent"))); // nothing built before expanding

        QTest::mouseClick(header, Qt::LeftButton);
        auto* content = find<QWidget>(QStringLiteral("resultRowContent"), row);
        QTRY_VERIFY(content && content->isVisible());
        QCOMPARE(cardsOf(row).size(), cards);
        auto* none = find<QLabel>(QStringLiteral("noResultDetail"), row);
        QCOMPARE(bool(none), cards == 0);
        if (none)
            QCOMPARE(none->text(), QStringLiteral("No question detail saved for this result."));
        QVERIFY(
            !find<QWidget>(QStringLiteral("resultRowContent"), find<QWidget>(QStringLiteral("resultRow1"))));

        QTest::mouseClick(header, Qt::LeftButton);
        QTRY_VERIFY(!content->isVisible());
        QTest::mouseClick(header, Qt::LeftButton);
        QTRY_VERIFY(content->isVisible());
        QCOMPARE(cardsOf(row).size(), cards); // built once, not again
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
        QTest::newRow("only status") << QStringLiteral("{\"status\":\"correct\"}") << true
                                     << QStringLiteral("Question  - Correct") << QString();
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
        QCOMPARE(find<QLabel>(QStringLiteral("questionText"), card)->text(), question);
    }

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
        QCOMPARE(texts,
            QStringList({ QStringLiteral("A. one"), QStringLiteral("B. two"), QStringLiteral("c. three"),
                QStringLiteral("d. four") }));
        QCOMPARE(tonesOf(card, QStringLiteral("choiceLine")), tones);
        auto* answerLine = find<QLabel>(QStringLiteral("answerLine"), card);
        QCOMPARE(answerLine->text(), answer);
        QCOMPARE(answerLine->property("tone").toString(), QStringLiteral("correct"));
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
        QTest::newRow("correct, stored order")
            << QStringLiteral("correct") << QStringLiteral("{\"B\":\"2\",\"A\":\"1\"}")
            << QStringLiteral("correct") << QStringLiteral("B → 2, A → 1");
    }
    void mappingForm()
    {
        QFETCH(QString, status);
        QFETCH(QString, selectedMap);
        QFETCH(QString, selectedText);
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
        QCOMPARE(expected->property("tone").toString(), QStringLiteral("correct"));
        QVERIFY(!find<QLabel>(QStringLiteral("choiceLine"), card));
    }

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

    void manyResultsBuildNoCardsUpFront()
    {
        const QString details = QStringLiteral("{\"status\":\"correct\"}\n{\"status\":\"wrong\"}");
        for (int i = 0; i < 5000; ++i)
            m_results << record(details, i % 2 == 0);
        build();
        // The first screenful is there at once, the rest follows in order.
        QVERIFY(find<QWidget>(QStringLiteral("resultRow0")));
        QVERIFY(!find<QWidget>(QStringLiteral("resultRow4999")));
        QTRY_VERIFY(m_view->allRowsBuilt());
        QVERIFY(find<QWidget>(QStringLiteral("resultRow4999")));
        QVERIFY(m_view->findChildren<QFrame*>(QStringLiteral("resultQuestionCard")).isEmpty());
        QTest::mouseClick(find<QWidget>(QStringLiteral("resultRowHeader0")), Qt::LeftButton);
        QCOMPARE(m_view->findChildren<QFrame*>(QStringLiteral("resultQuestionCard")).size(), 2);
    }
};

QTEST_MAIN(TstResultsView)
#include "tst_resultsview.moc"
