#include "core/import/TxtParser.h"

#include "core/Logging.h"
#include "core/text/Text.h"

#include <QStringList>
#include <QStringView>

#include <utility>

namespace quizmoor {

namespace {

// Every line of a bank goes through here, so the line forms are tested by
// hand rather than by the pattern engine, whose call, match object and
// captured copies cost more than the whole test. Each test reads as the
// pattern in its comment, with "\s" the full white-space set of
// text::isSpace (no-break spaces and the byte-order mark occur in real banks)
// and "\d" ASCII. The line never holds a line break and ends in a non-space.

// A case-insensitive match of the letter lower, as the pattern engine has it:
// either case, and the two characters Unicode folds onto a plain letter ("ſ"
// onto s, the Kelvin sign onto k).
bool isLetter(QChar c, char16_t lower)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return char16_t(u | 0x20) == lower;
    return c.toCaseFolded().unicode() == lower;
}

// word is in lower case.
bool startsWithWord(QStringView line, QStringView word)
{
    if (line.size() < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!isLetter(line.at(i), word.at(i).unicode()))
            return false;
    }
    return true;
}

qsizetype skipSpace(QStringView line, qsizetype i)
{
    while (i < line.size() && text::isSpace(line.at(i)))
        ++i;
    return i;
}

bool isChoiceMark(QChar c)
{
    return c == u')' || c == u'.' || c == u':' || c == u'-';
}

// ^(Q:|Question:?)\s*(\d+)?\s*[\).:\-]?\s*(.*)$, case-insensitive: the
// question's text (group 3), or nothing when the line is no header.
std::optional<QStringView> headerText(QStringView line)
{
    qsizetype i = 0;
    if (line.size() >= 2 && isLetter(line.at(0), u'q') && line.at(1) == u':') {
        i = 2;
    } else if (startsWithWord(line, u"question")) {
        i = 8;
        if (i < line.size() && line.at(i) == u':')
            ++i;
    } else {
        return std::nullopt;
    }
    i = skipSpace(line, i);
    while (i < line.size() && line.at(i) >= u'0' && line.at(i) <= u'9')
        ++i;
    i = skipSpace(line, i);
    if (i < line.size() && isChoiceMark(line.at(i)))
        ++i;
    return line.sliced(skipSpace(line, i));
}

struct ChoiceLine {
    QChar label;
    QStringView text;
};

// A choice is a capital letter, optional white space, one of ")", ".", ":",
// "-" or a plain space, optional white space, then its text:
// ^([A-Z])(\s*)([\).:\-]?)\s*(.*)$ where the separator group or the run
// before it holds something, and a run without the separator holds a plain
// space.
std::optional<ChoiceLine> choiceLine(QStringView line)
{
    const QChar label = line.front();
    if (label < u'A' || label > u'Z')
        return std::nullopt;
    qsizetype i = 1;
    bool plainSpace = false;
    for (; i < line.size() && text::isSpace(line.at(i)); ++i)
        plainSpace = plainSpace || line.at(i) == u' ';
    const bool mark = i < line.size() && isChoiceMark(line.at(i));
    if (!mark && !plainSpace)
        return std::nullopt;
    return ChoiceLine { label, line.sliced(skipSpace(line, mark ? i + 1 : i)) };
}

// ^(ANSWER|Answer):\s*(.*)$, case-insensitive: the answer list, or nothing
// when the line is no answer line.
std::optional<QStringView> answerList(QStringView line)
{
    if (line.size() < 7 || !startsWithWord(line, u"answer") || line.at(6) != u':')
        return std::nullopt;
    return line.sliced(skipSpace(line, 7));
}

// Splits an answer list at runs of white space, commas and bars; the labels
// are compared in upper case.
QStringList splitAnswers(QStringView list)
{
    const auto isSeparator = [](QChar c) { return c == u',' || c == u'|' || text::isSpace(c); };
    QStringList answers;
    qsizetype i = 0;
    while (i < list.size()) {
        while (i < list.size() && isSeparator(list.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < list.size() && !isSeparator(list.at(i)))
            ++i;
        if (i > start)
            answers.append(list.sliced(start, i - start).toString().toUpper());
    }
    return answers;
}

QStringView withoutTrailingSpace(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && text::isSpace(line.at(end - 1)))
        --end;
    return line.first(end);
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
    qsizetype position() const { return pos_; }

    bool next(QStringView* line)
    {
        const qsizetype n = s_.size();
        if (pos_ >= n)
            return false;
        const char16_t* p = s_.utf16();
        qsizetype end = pos_;
        while (end < n && p[end] != u'\n' && p[end] != u'\r')
            ++end;
        *line = s_.sliced(pos_, end - pos_);
        pos_ = end;
        if (pos_ < n) {
            if (p[pos_] == u'\r' && pos_ + 1 < n && p[pos_ + 1] == u'\n')
                ++pos_;
            ++pos_;
        }
        return true;
    }

private:
    QStringView s_;
    qsizetype pos_ = 0;
};

// Reads the question blocks of a bank in order. Each block, when the next
// header or the end of the text closes it, goes to finish with the line of
// its header and its validation message (none when it is valid). Both the
// import and the bank check go through here, so they cannot disagree.
template <typename Finish>
void readBlocks(
    const QString& input, const QList<int>& sourceLines, Finish finish, const ProgressSpan& progress = {})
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
    int blocks = 0;
    for (int lineNumber = 1; lines.next(&next); ++lineNumber) {
        const QStringView line = withoutTrailingSpace(next);
        if (line.isEmpty())
            continue;

        if (const std::optional<QStringView> header = headerText(line)) {
            close();
            if (++blocks % progressStride == 0) {
                if (progress.cancelled())
                    return;
                progress.report(lines.position(), subject.size());
            }
            open.emplace(Question::singleKind, header->toString());
            openLine = sourceLine(lineNumber);
            continue;
        }
        // Choice and answer lines outside a question are ignored like any other line.
        if (!open)
            continue;

        if (const std::optional<ChoiceLine> choice = choiceLine(line)) {
            open->choices.append(Choice { QString(choice->label), choice->text.toString(), {}, {} });
            continue;
        }

        if (const std::optional<QStringView> list = answerList(line)) {
            QStringList correct = splitAnswers(*list);
            open->qtype = correct.size() >= 2 ? Question::multipleKind : Question::singleKind;
            open->correct = std::move(correct);
            continue;
        }

        // Continuation. The text is kept trimmed and the line ends in a non-space,
        // so joining with one space needs no further trimming; appending in place
        // keeps a question of many lines linear.
        if (open->text.isEmpty()) {
            open->text = line.sliced(skipSpace(line, 0)).toString();
        } else {
            open->text += u' ';
            open->text += line;
        }
    }
    close();
}

} // namespace

std::optional<QList<Question>> TxtParser::parseTxt(const QString& text, QString* /*error*/,
    QList<TxtBlockReport>* skipped, const QList<int>& sourceLines, const ProgressSpan& progress)
{
    QList<Question> accepted;
    int dropped = 0;
    readBlocks(
        text, sourceLines,
        [&](Question&& question, int line, const std::optional<QString>& problem) {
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
        },
        progress);
    progress.finish();
    if (dropped > 0)
        qCInfo(lcCore) << "question bank:" << dropped << "invalid questions dropped," << accepted.size()
                       << "kept";
    return accepted;
}

QList<TxtBlockReport> TxtParser::check(const QString& text, const QList<int>& sourceLines)
{
    QList<TxtBlockReport> reports;
    readBlocks(text, sourceLines, [&](Question&& question, int line, const std::optional<QString>& problem) {
        reports.append(TxtBlockReport {
            int(reports.size() + 1), line, problem.value_or(QString()), std::move(question.text) });
    });
    return reports;
}

} // namespace quizmoor
