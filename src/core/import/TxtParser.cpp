#include "core/import/TxtParser.h"

#include "core/Logging.h"
#include "core/text/Text.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

#include <utility>

namespace quizmoor {

namespace {

using Re = QRegularExpression;

// "\s" is the full white-space set (no-break spaces and the byte-order mark
// occur in real banks); "\d" stays ASCII.
Re pattern(const QString& source, Re::PatternOptions options = Re::NoPatternOption)
{
    Re re(text::widenSpaceClass(source), options);
    Q_ASSERT_X(re.isValid(), "pattern", qPrintable(re.errorString()));
    re.optimize();
    return re;
}

const Re& headerPattern()
{
    static const Re re = pattern(
        QStringLiteral(R"(^(Q:|Question:?)\s*(\d+)?\s*[\).:\-]?\s*(.*)$)"), Re::CaseInsensitiveOption);
    return re;
}

// A choice is a capital letter, optional white space, one of ")", ".", ":",
// "-" or a plain space, optional white space, then its text. Written with
// possessive runs: the plain form ^([A-Z])\s*[\).:\- ]\s*(.*)$ backtracks
// through the whole run when no separator follows it, and a run of ten
// million tabs makes the engine give up. Group 3 holds the separator when one
// follows the run; otherwise the run itself must contain a plain space.
const Re& choicePattern()
{
    static const Re re = pattern(QStringLiteral(R"(^([A-Z])(\s*+)([\).:\-]?)\s*+(.*)$)"));
    return re;
}

const Re& answerPattern()
{
    static const Re re = pattern(QStringLiteral(R"(^(ANSWER|Answer):\s*(.*)$)"), Re::CaseInsensitiveOption);
    return re;
}

const Re& answerSeparatorPattern()
{
    static const Re re = pattern(QStringLiteral(R"([\s,|]+)"));
    return re;
}

QStringView withoutTrailingSpace(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && text::isSpace(line.at(end - 1)))
        --end;
    return line.first(end);
}

bool isChoiceSeparator(QChar c)
{
    return c == u')' || c == u'.' || c == u':' || c == u'-' || text::isSpace(c);
}

// Subjects are valid UTF-16 (text::withValidUtf16), so the engine's own check, which
// reads the whole subject on every call, is skipped.
QRegularExpressionMatch matchLine(const Re& re, QStringView subject, qsizetype from = 0)
{
    return re.match(subject, from, Re::NormalMatch, Re::DontCheckSubjectStringMatchOption);
}

// Cuts lines as text::splitLines does ("\n", "\r\n" or "\r"; no extra line
// after a final break), but as views: a bank of a million lines then costs
// no million strings.
class LineCursor {
public:
    explicit LineCursor(QStringView s)
        : s_(s)
    { }

    void skip(qsizetype count) { pos_ += count; }

    bool next(QStringView* line)
    {
        const qsizetype n = s_.size();
        if (pos_ >= n)
            return false;
        qsizetype end = pos_;
        while (end < n && s_.at(end) != u'\n' && s_.at(end) != u'\r')
            ++end;
        *line = s_.sliced(pos_, end - pos_);
        pos_ = end;
        if (pos_ < n) {
            if (s_.at(pos_) == u'\r' && pos_ + 1 < n && s_.at(pos_ + 1) == u'\n')
                ++pos_;
            ++pos_;
        }
        return true;
    }

private:
    QStringView s_;
    qsizetype pos_ = 0;
};

struct Refusal {
    int blockLine = 0; // header line of the open block, or the refused line
    int line = 0;
};

QString refusalMessage(int line)
{
    return QStringLiteral("Line %1 is too long or too complex to read (the pattern engine gave up)")
        .arg(line);
}

// Splits an answer list at runs of white space, commas and bars; the labels
// are compared in upper case. False when the engine gave up.
bool splitAnswers(QStringView list, QStringList* answers)
{
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch separator = matchLine(answerSeparatorPattern(), list, from);
        if (!separator.isValid())
            return false;
        const qsizetype end = separator.hasMatch() ? separator.capturedStart() : list.size();
        const QString part = text::trimmed(list.sliced(from, end - from).toString());
        if (!part.isEmpty())
            answers->append(part.toUpper());
        if (!separator.hasMatch())
            return true;
        from = separator.capturedEnd();
    }
}

// Reads the question blocks of a bank in order. Each block, when the next
// header or the end of the text closes it, goes to finish with the line of
// its header and its validation message (none when it is valid). Both the
// import and the bank check go through here, so they cannot disagree.
template <typename Finish>
std::optional<Refusal> readBlocks(const QString& input, const QList<int>& sourceLines, Finish finish)
{
    const auto sourceLine
        = [&sourceLines](int line) { return line <= sourceLines.size() ? sourceLines.at(line - 1) : line; };
    const QString subject = text::withValidUtf16(input);
    LineCursor lines(subject);
    // A byte-order mark kept by the decoder is not indentation of the first line.
    if (subject.startsWith(QChar(0xFEFF)))
        lines.skip(1);

    std::optional<Question> open;
    int openLine = 0;
    const auto close = [&] {
        if (!open)
            return;
        const std::optional<QString> problem = open->validate();
        finish(std::move(*open), openLine, problem);
        open.reset();
    };

    QStringView next;
    for (int lineNumber = 1; lines.next(&next); ++lineNumber) {
        const QStringView line = withoutTrailingSpace(next);
        if (line.isEmpty())
            continue;
        const auto refused = [&] {
            return Refusal { open ? openLine : sourceLine(lineNumber), sourceLine(lineNumber) };
        };
        const QChar first = line.front();

        // Each pattern needs its own first character; most lines are told
        // apart here without calling the engine.
        if (first == u'Q' || first == u'q') {
            const QRegularExpressionMatch header = matchLine(headerPattern(), line);
            if (!header.isValid())
                return refused();
            if (header.hasMatch()) {
                close();
                open.emplace(Question::singleKind, text::trimmed(header.captured(3)));
                openLine = sourceLine(lineNumber);
                continue;
            }
        }
        // Choice and answer lines outside a question are ignored like any other line.
        if (!open)
            continue;

        if (first >= u'A' && first <= u'Z' && line.size() > 1 && isChoiceSeparator(line.at(1))) {
            const QRegularExpressionMatch choice = matchLine(choicePattern(), line);
            if (!choice.isValid())
                return refused();
            if (choice.hasMatch()
                && (choice.capturedLength(3) > 0 || choice.capturedView(2).contains(u' '))) {
                open->choices.append(
                    Choice { choice.captured(1).toUpper(), text::trimmed(choice.captured(4)), {}, {} });
                continue;
            }
        }

        if (first == u'A' || first == u'a') {
            const QRegularExpressionMatch answer = matchLine(answerPattern(), line);
            if (!answer.isValid())
                return refused();
            if (answer.hasMatch()) {
                QStringList correct;
                if (!splitAnswers(answer.capturedView(2), &correct))
                    return refused();
                open->qtype = correct.size() >= 2 ? Question::multipleKind : Question::singleKind;
                open->correct = std::move(correct);
                continue;
            }
        }

        // Continuation. The text is kept trimmed and the line ends in a non-space,
        // so joining with one space needs no further trimming; appending in place
        // keeps a question of many lines linear.
        if (open->text.isEmpty()) {
            open->text = text::trimmed(line.toString());
        } else {
            open->text += u' ';
            open->text += line;
        }
    }
    close();
    return std::nullopt;
}

} // namespace

std::optional<QList<Question>> TxtParser::parseTxt(
    const QString& text, QString* error, QList<TxtBlockReport>* skipped, const QList<int>& sourceLines)
{
    QList<Question> accepted;
    int dropped = 0;
    const std::optional<Refusal> refusal = readBlocks(
        text, sourceLines, [&](Question&& question, int line, const std::optional<QString>& problem) {
            if (problem) {
                ++dropped;
                qCDebug(lcCore) << "question at line" << line << "dropped:" << *problem;
                if (skipped)
                    skipped->append(
                        TxtBlockReport { int(accepted.size()) + dropped, line, *problem, question.text });
                return;
            }
            question.qnum = accepted.size() + 1;
            accepted.append(std::move(question));
        });
    if (refusal) {
        qCWarning(lcCore) << "question bank refused at line" << refusal->line;
        if (error)
            *error = refusalMessage(refusal->line);
        return std::nullopt;
    }
    if (dropped > 0)
        qCInfo(lcCore) << "question bank:" << dropped << "invalid questions dropped," << accepted.size()
                       << "kept";
    return accepted;
}

QList<TxtBlockReport> TxtParser::check(const QString& text, const QList<int>& sourceLines)
{
    QList<TxtBlockReport> reports;
    const std::optional<Refusal> refusal = readBlocks(
        text, sourceLines, [&](Question&& question, int line, const std::optional<QString>& problem) {
            reports.append(TxtBlockReport {
                int(reports.size() + 1), line, problem.value_or(QString()), std::move(question.text) });
        });
    if (refusal)
        reports.append(TxtBlockReport {
            int(reports.size() + 1), refusal->blockLine, refusalMessage(refusal->line), {} });
    return reports;
}

} // namespace quizmoor
