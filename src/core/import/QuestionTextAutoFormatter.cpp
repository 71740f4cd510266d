#include "core/import/QuestionTextAutoFormatter.h"

#include "core/Logging.h"
#include "core/text/Text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace quizmoor {

namespace {

using Re = QRegularExpression;

constexpr Re::PatternOptions multiLine = Re::MultilineOption;
constexpr Re::PatternOptions dotAll = Re::DotMatchesEverythingOption;
constexpr Re::PatternOptions noCase = Re::CaseInsensitiveOption;

// Patterns use the full white-space set for "\s" (no-break spaces and the
// byte-order mark occur in real banks) and ASCII for "\d", "\w" and "\b".
// Repetitions are possessive ("*+", "++") wherever what follows cannot match
// what they gave back: the matches are the same, but the engine never walks a
// long run back one character at a time, which counts against its match limit.
Re pattern(const QString& source, Re::PatternOptions options = Re::NoPatternOption)
{
    Re re(text::widenSpaceClass(source), options);
    Q_ASSERT_X(re.isValid(), "pattern", qPrintable(re.errorString()));
    re.optimize();
    return re;
}

// Subjects are valid UTF-16 (text::withValidUtf16), so the engine is told not to check
// them: its check covers the whole rest of the subject on every call, which
// makes a scan through many matches quadratic.
QRegularExpressionMatch search(
    const Re& re, QStringView s, qsizetype from, Re::MatchOptions options = Re::NoMatchOption)
{
    QRegularExpressionMatch m
        = re.match(s, from, Re::NormalMatch, options | Re::DontCheckSubjectStringMatchOption);
    // When an input drives the engine past its match or stack limit, it reports
    // no match and an invalid result; that must not pass for "no match".
    if (!m.isValid())
        throw QuestionTextAutoFormatter::PatternLimitError();
    return m;
}

QRegularExpressionMatch matchAt(const Re& re, QStringView s, qsizetype at)
{
    return search(re, s, at, Re::AnchorAtOffsetMatchOption);
}

// A text between two steps of the pipeline and, while tracing, where its
// characters come from in the text the pipeline was given: the skipped-block
// report names lines of the file, not of the tidy bank. Characters a step
// wrote itself come from nowhere, or from the place they stand for (a "Q:"
// made from a "QUESTION NO:" header).
struct Piece {
    qsizetype at = 0; // first character in the text
    qsizetype size = 0;
    qsizetype from = 0; // where the first character comes from
    bool copied = true; // characters follow one to one; otherwise all come from `from`
};

struct Traced {
    QString text;
    QList<Piece> pieces; // by position, not overlapping; empty unless tracing
    bool tracing = false;
};

Traced plain(const QString& s)
{
    return Traced { s, {}, false };
}

std::optional<qsizetype> originAt(const Traced& s, qsizetype pos)
{
    const auto after = std::upper_bound(s.pieces.cbegin(), s.pieces.cend(), pos,
        [](qsizetype p, const Piece& piece) { return p < piece.at; });
    if (after == s.pieces.cbegin())
        return std::nullopt;
    const Piece& piece = *std::prev(after);
    if (pos >= piece.at + piece.size)
        return std::nullopt;
    return piece.copied ? piece.from + (pos - piece.at) : piece.from;
}

// Builds the next text from pieces of the last one and text of its own,
// keeping the origins when tracing.
class Builder {
public:
    explicit Builder(const Traced& source) { out_.tracing = source.tracing; }

    bool isNull() const { return out_.text.isNull(); }
    void reserve(qsizetype size) { out_.text.reserve(size); }

    void copy(const Traced& s, qsizetype from, qsizetype size)
    {
        if (size <= 0)
            return;
        if (out_.tracing)
            copyOrigins(s, from, size);
        out_.text += QStringView(s.text).sliced(from, size);
    }

    void copy(const Traced& s) { copy(s, 0, s.text.size()); }

    void write(QStringView text, std::optional<qsizetype> origin = std::nullopt)
    {
        if (out_.tracing && origin && !text.isEmpty())
            add(Piece { out_.text.size(), text.size(), *origin, false });
        out_.text += text;
    }

    Traced take() { return std::move(out_); }

private:
    void copyOrigins(const Traced& s, qsizetype from, qsizetype size)
    {
        const qsizetype end = from + size;
        auto it = std::upper_bound(s.pieces.cbegin(), s.pieces.cend(), from,
            [](qsizetype p, const Piece& piece) { return p < piece.at; });
        if (it != s.pieces.cbegin())
            --it;
        for (; it != s.pieces.cend() && it->at < end; ++it) {
            const qsizetype start = std::max(it->at, from);
            const qsizetype stop = std::min(it->at + it->size, end);
            if (start >= stop)
                continue;
            add(Piece { out_.text.size() + (start - from), stop - start,
                it->copied ? it->from + (start - it->at) : it->from, it->copied });
        }
    }

    // Two runs that lie as far apart here as in the source become one, the
    // gap included. A step writes nothing but line breaks without an origin,
    // so a gap never starts a line with text, whose origin is all that is
    // read; and a bank of a million lines keeps a handful of runs instead of
    // one per line.
    void add(const Piece& piece)
    {
        if (!out_.pieces.isEmpty()) {
            Piece& last = out_.pieces.last();
            const qsizetype gap = piece.at - (last.at + last.size);
            if (last.copied && piece.copied && piece.from - (last.from + last.size) == gap) {
                last.size += gap + piece.size;
                return;
            }
        }
        out_.pieces.append(piece);
    }

    Traced out_;
};

Traced sliced(const Traced& s, qsizetype from, qsizetype size)
{
    if (!s.tracing)
        return plain(s.text.sliced(from, size));
    Builder out(s);
    out.copy(s, from, size);
    return out.take();
}

Traced trimmed(const Traced& s)
{
    qsizetype begin = 0;
    qsizetype end = s.text.size();
    while (begin < end && text::isSpace(s.text.at(begin)))
        ++begin;
    while (end > begin && text::isSpace(s.text.at(end - 1)))
        --end;
    if (begin == 0 && end == s.text.size())
        return s;
    return sliced(s, begin, end - begin);
}

// The replacement keeps every length, so the origins stay as they are.
Traced withValidUtf16(const Traced& s)
{
    return Traced { text::withValidUtf16(s.text), s.pieces, s.tracing };
}

// Replaces every match of re, scanning from the start and continuing after
// each match; append writes the replacement. None of the patterns matches an
// empty text.
template <typename Append> Traced replaceEach(const Traced& s, const Re& re, Append append)
{
    QRegularExpressionMatch m = search(re, s.text, 0);
    if (!m.hasMatch())
        return s;
    Builder out(s);
    out.reserve(s.text.size() + s.text.size() / 16);
    qsizetype done = 0;
    for (; m.hasMatch(); m = search(re, s.text, m.capturedEnd())) {
        Q_ASSERT(m.capturedEnd() > m.capturedStart());
        out.copy(s, done, m.capturedStart() - done);
        append(out, m);
        done = m.capturedEnd();
    }
    out.copy(s, done, s.text.size() - done);
    return out.take();
}

// Line ranges as text::splitLines cuts them ("\n", "\r\n" or "\r"; no extra
// line after a final break), trimmed when asked.
struct Range {
    qsizetype start = 0;
    qsizetype size = 0;
};

QList<Range> lineRanges(QStringView s, bool trim)
{
    QList<Range> lines;
    const qsizetype n = s.size();
    qsizetype start = 0;
    const auto add = [&](qsizetype begin, qsizetype end) {
        if (trim) {
            while (begin < end && text::isSpace(s.at(begin)))
                ++begin;
            while (end > begin && text::isSpace(s.at(end - 1)))
                --end;
        }
        lines.append(Range { begin, end - begin });
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        add(start, i);
        if (c == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        add(start, n);
    return lines;
}

struct LineHit {
    qsizetype lineStart = -1;
    QRegularExpressionMatch match;
    explicit operator bool() const { return lineStart >= 0; }
};

// Finds what "^\s*" followed by rest finds in multi-line mode: the first line
// start at or after from from which only white space leads to a match of rest
// (matched anchored there). Every match of rest begins with one of prefixes
// (in any letter case); other lines are skipped without calling the engine.
//
// A pattern search would retry "\s*" from every line start inside a run of
// blank lines, which is quadratic in the run. All line starts of one run lead
// to the same place, so the run is passed once and its first line start is
// the one that counts.
LineHit findAfterLineStart(
    QStringView s, qsizetype from, const Re& rest, std::initializer_list<QStringView> prefixes)
{
    const qsizetype n = s.size();
    qsizetype line = from;
    if (line > 0 && s.at(line - 1) != u'\n') {
        line = s.indexOf(u'\n', from);
        if (line < 0)
            return {};
        ++line;
    }
    while (line < n) {
        qsizetype q = line;
        while (q < n && text::isSpace(s.at(q)))
            ++q;
        const QStringView content = s.sliced(q);
        const auto starts = [content](QStringView p) { return content.startsWith(p, Qt::CaseInsensitive); };
        if (q < n && std::any_of(prefixes.begin(), prefixes.end(), starts)) {
            QRegularExpressionMatch m = matchAt(rest, s, q);
            if (m.hasMatch())
                return { line, std::move(m) };
        }
        const qsizetype lineEnd = s.indexOf(u'\n', q);
        if (lineEnd < 0)
            break;
        line = lineEnd + 1;
    }
    return {};
}

// A question header ("Q: 12", "QUESTION NO: 12") after a line start's white
// space.
const Re& questionHeader()
{
    static const Re re
        = pattern(QStringLiteral(R"((?:Q:\s*+\d++|QUESTION\s++NO:\s*+\d++)\b)"), multiLine | dotAll | noCase);
    return re;
}

LineHit findQuestionHeader(QStringView s, qsizetype from)
{
    return findAfterLineStart(s, from, questionHeader(), { u"q:", u"question" });
}

// Where a lazy span that started at from stops before "^\s*<header>\b" or
// the end of the text: the next question block's first line, or the end.
qsizetype endOfSpan(QStringView s, qsizetype from)
{
    const LineHit next = findQuestionHeader(s, from);
    return next ? next.lineStart : s.size();
}

using Formatter = QuestionTextAutoFormatter;

Traced normalizedNewlines(const Traced& s)
{
    qsizetype cr = s.text.indexOf(u'\r');
    if (cr < 0)
        return s;
    Builder out(s);
    out.reserve(s.text.size());
    qsizetype done = 0;
    while (cr >= 0) {
        out.copy(s, done, cr - done);
        out.write(u"\n", originAt(s, cr));
        done = cr + 1;
        if (done < s.text.size() && s.text.at(done) == u'\n')
            ++done;
        cr = s.text.indexOf(u'\r', done);
    }
    out.copy(s, done, s.text.size() - done);
    return out.take();
}

Traced withoutTrailingSpaces(const Traced& in)
{
    // One pass instead of splitting into a list of lines: banks reach millions
    // of lines.
    const QString& s = in.text;
    Builder out(in);
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool firstLine = true;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && s.at(i) != u'\n' && s.at(i) != u'\r')
            ++i;
        qsizetype end = i;
        while (end > start && text::isSpace(s.at(end - 1)))
            --end;
        if (!firstLine)
            out.write(u"\n");
        firstLine = false;
        out.copy(in, start, end - start);
        if (i < n) {
            if (s.at(i) == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
                ++i;
            ++i;
        }
    }
    return out.take();
}

Traced withBlankLinesCollapsed(const Traced& input)
{
    static const Re blankRun = pattern(QStringLiteral(R"(\n{3,})"));
    return replaceEach(withValidUtf16(input), blankRun,
        [](Builder& out, const QRegularExpressionMatch&) { out.write(u"\n\n"); });
}

Traced withJoinedAnswersSplit(const Traced& input)
{
    // The plain form of each replacement is "([^\n])\s+(?=X)" -> group + "\n",
    // where "\s+" is retried from every character of a white-space run that X
    // does not follow: quadratic in the run. The leftmost match always starts
    // at the character before the run, so the run alone is replaced, found as
    // a run that follows a non-white-space character; the engine can then skip
    // ahead to white space. A run at the very start of the text has no such
    // character: there the match starts at the run's first character that is
    // not a line feed.
    static const Re runBeforeChoice = pattern(QStringLiteral(R"((?<=\S)\s++(?=[A-D]\.\s))"));
    static const Re choice = pattern(QStringLiteral(R"([A-D]\.\s)"));
    static const Re runBeforeAnswer = pattern(QStringLiteral(R"((?<=\S)\s++(?=Answer:\s*+[A-D]))"), noCase);
    static const Re answer = pattern(QStringLiteral(R"(Answer:\s*+[A-D])"), noCase);

    const auto lineBreakBefore = [](const Traced& in, const Re& run, const Re& marker) {
        const QString& s = in.text;
        Builder out(in);
        qsizetype done = 0;
        qsizetype runEnd = 0;
        while (runEnd < s.size() && text::isSpace(s.at(runEnd)))
            ++runEnd;
        qsizetype first = 0;
        while (first < runEnd && s.at(first) == u'\n')
            ++first;
        if (first + 1 < runEnd && runEnd < s.size() && matchAt(marker, s, runEnd).hasMatch()) {
            out.copy(in, 0, first + 1);
            out.write(u"\n");
            done = runEnd;
        }
        for (QRegularExpressionMatch m = search(run, s, done); m.hasMatch(); m = search(run, s, done)) {
            if (out.isNull())
                out.reserve(s.size());
            out.copy(in, done, m.capturedStart() - done);
            out.write(u"\n");
            done = m.capturedEnd();
        }
        if (done == 0)
            return in;
        out.copy(in, done, s.size() - done);
        return out.take();
    };
    return lineBreakBefore(
        lineBreakBefore(withValidUtf16(input), runBeforeChoice, choice), runBeforeAnswer, answer);
}

Traced withoutSolutionOnlyQuestionBlocks(const Traced& input)
{
    // A block runs from the first line of a header (blank lines before the
    // header included) to the first line of the next one, or to the end.
    const Traced in = withValidUtf16(normalizedNewlines(input));
    const QString& s = in.text;
    LineHit header = findQuestionHeader(s, 0);
    Builder out(in);
    qsizetype done = 0;
    while (header) {
        const qsizetype start = header.lineStart;
        const LineHit next = findQuestionHeader(s, header.match.capturedEnd());
        const qsizetype end = next ? next.lineStart : s.size();
        const QStringView block = QStringView(s).sliced(start, end - start);
        if (Formatter::isSolutionOnlyQuestionBlock(block)) {
            if (out.isNull())
                out.reserve(s.size());
            out.copy(in, done, start - done);
            out.write(u"\n");
            done = end;
        }
        header = next;
    }
    if (done == 0)
        return in;
    out.copy(in, done, s.size() - done);
    return out.take();
}

Traced withoutExplanations(const Traced& input)
{
    Traced s = withoutSolutionOnlyQuestionBlocks(normalizedNewlines(input));

    // "^(\s*<answer letters>)\s+Explanation\s*:.*?(?=^\s*<header>\b|\z)": the
    // group starts at the first line of the answer's white-space run; the lazy
    // span is found by scanning for the next header line instead, since a
    // pattern gives up on spans of some million characters. The letter chain
    // is possessive: giving letters back can never let "\s+Explanation"
    // match, as the next character would be a comma.
    static const Re answerThenExplanation
        = pattern(QStringLiteral(R"((Answer:\s*+[A-Z](?:\s*+,\s*+[A-Z])*+)\s++Explanation\s*+:)"),
            multiLine | dotAll | noCase);
    static const Re explanationLine
        = pattern(QStringLiteral(R"(Explanation\s*+:)"), multiLine | dotAll | noCase);

    {
        Builder out(s);
        qsizetype done = 0;
        for (LineHit hit = findAfterLineStart(s.text, 0, answerThenExplanation, { u"answer:" }); hit;
             hit = findAfterLineStart(s.text, done, answerThenExplanation, { u"answer:" })) {
            if (out.isNull())
                out.reserve(s.text.size());
            out.copy(s, done, hit.match.capturedEnd(1) - done);
            out.write(u"\n");
            done = endOfSpan(s.text, hit.match.capturedEnd());
        }
        if (done > 0) {
            out.copy(s, done, s.text.size() - done);
            s = out.take();
        }
    }
    {
        Builder out(s);
        qsizetype done = 0;
        for (LineHit hit = findAfterLineStart(s.text, 0, explanationLine, { u"explanation" }); hit;
             hit = findAfterLineStart(s.text, done, explanationLine, { u"explanation" })) {
            if (out.isNull())
                out.reserve(s.text.size());
            out.copy(s, done, hit.lineStart - done);
            done = endOfSpan(s.text, hit.match.capturedEnd());
        }
        if (done > 0) {
            out.copy(s, done, s.text.size() - done);
            s = out.take();
        }
    }
    return s;
}

Traced withAnswerSpacingFixed(const Traced& s)
{
    QList<Range> taken;
    for (const Range& line : lineRanges(s.text, true)) {
        if (line.size > 0 || (!taken.isEmpty() && taken.constLast().size > 0))
            taken << line;
    }
    while (!taken.isEmpty() && taken.constLast().size == 0)
        taken.removeLast();
    Builder out(s);
    for (qsizetype i = 0; i < taken.size(); ++i) {
        if (i > 0)
            out.write(u"\n");
        out.copy(s, taken.at(i).start, taken.at(i).size);
    }
    return out.take();
}

struct TracedQuestionAndRest {
    Traced question;
    Traced rest;
};

TracedQuestionAndRest splitIntoQuestionAndRest(const Traced& input)
{
    static const Re choiceStart = pattern(QStringLiteral(R"(^[A-D]\.\s+)"));
    static const Re answerStart = pattern(QStringLiteral(R"(^Answer:\s*+[A-D])"), noCase);

    const Traced s = withValidUtf16(input);
    Builder question(s);
    Builder rest(s);
    bool inRest = false;
    bool firstQuestionLine = true;
    bool firstRestLine = true;
    for (const Range& line : lineRanges(s.text, true)) {
        const QStringView t = QStringView(s.text).sliced(line.start, line.size);
        if (!inRest && !t.isEmpty()) {
            const QChar first = t.at(0);
            const bool choice = first >= u'A' && first <= u'D' && search(choiceStart, t, 0).hasMatch();
            const bool answer = first.toCaseFolded() == u'a' && search(answerStart, t, 0).hasMatch();
            inRest = choice || answer;
        }
        Builder& out = inRest ? rest : question;
        bool& firstLine = inRest ? firstRestLine : firstQuestionLine;
        if (!firstLine)
            out.write(u"\n");
        firstLine = false;
        out.copy(s, line.start, line.size);
    }
    return { trimmed(question.take()), trimmed(rest.take()) };
}

// origin: where the block's header starts, which the "Q:" written for it
// stands for.
Traced reformattedQuestionBlock(const Traced& body, std::optional<qsizetype> origin)
{
    Traced t = trimmed(withoutExplanations(body));
    // An explanation that shared a line with the choices only reaches a line
    // start once the answer is split off. It goes here, inside its own block:
    // rebuilt "Q:" headers carry no number, so a later pass over the whole
    // text would take every following question with it.
    t = withBlankLinesCollapsed(withAnswerSpacingFixed(withoutExplanations(withJoinedAnswersSplit(t))));
    const TracedQuestionAndRest parts = splitIntoQuestionAndRest(t);
    Builder out(t);
    if (!parts.question.text.isEmpty()) {
        out.write(u"Q: ", origin);
        out.copy(parts.question);
        if (!parts.rest.text.isEmpty()) {
            out.write(u"\n");
            out.copy(parts.rest);
        }
    } else {
        out.write(parts.rest.text.isEmpty() ? u"Q:" : u"Q:\n", origin);
        out.copy(parts.rest);
    }
    return out.take();
}

Traced withQuestionSeparators(const Traced& input)
{
    // "\s*\n\s*" becomes "(?=\s*\n)\s*+": the same runs (white space holding
    // a line feed), without retrying the second "\s*" from every line feed of a
    // long run. The letter chain is possessive, as in removeExplanations.
    static const Re answerThenHeader
        = pattern(QStringLiteral(R"(^(Answer:\s*+[A-Z](?:\s*+,\s*+[A-Z])*+)(?=\s*\n)\s*+(Q:\s*+\d++))"),
            multiLine | noCase);
    // Only the first line feed of a run can start the leftmost match; the
    // look-behind keeps the scan from retrying the run from every later one.
    static const Re beforeHeader = pattern(QStringLiteral(R"((?<!\n)\n\s*+(?=Q:\s*+\d++\b))"), noCase);

    Traced s = withValidUtf16(withoutTrailingSpaces(withoutExplanations(normalizedNewlines(input))));
    s = replaceEach(s, answerThenHeader, [&s](Builder& out, const QRegularExpressionMatch& m) {
        out.copy(s, m.capturedStart(1), m.capturedLength(1));
        out.write(u"\n\n");
        out.copy(s, m.capturedStart(2), m.capturedLength(2));
    });
    s = replaceEach(
        s, beforeHeader, [](Builder& out, const QRegularExpressionMatch&) { out.write(u"\n\n"); });
    s = trimmed(withoutTrailingSpaces(withBlankLinesCollapsed(s)));
    s.text += u'\n';
    return s;
}

Traced converted(const Traced& text)
{
    // A header "QUESTION NO: n" that ends its line; its body runs to the line
    // break before the next such header at a line start, or to the end. The
    // lazy body of "QUESTION\s+NO:\s*(\d+)\s*\n(.*?)(?=<next header>|\z)" is
    // found by searching for the next header instead: a pattern gives up on
    // spans of some million characters.
    static const Re header = pattern(QStringLiteral(R"(QUESTION\s++NO:\s*+(\d++)\s*\n)"), dotAll | noCase);
    static const Re nextHeader
        = pattern(QStringLiteral(R"(\nQUESTION\s++NO:\s*+\d++\s*\n)"), dotAll | noCase);

    const Traced s = withValidUtf16(withoutTrailingSpaces(withoutExplanations(normalizedNewlines(text))));
    QRegularExpressionMatch m = search(header, s.text, 0);
    if (!m.hasMatch())
        return withQuestionSeparators(withJoinedAnswersSplit(s));

    Builder parts(s);
    const auto add = [&parts](const Traced& part) {
        if (!parts.isNull())
            parts.write(u"\n\n");
        parts.copy(part);
    };
    qsizetype done = 0;
    for (; m.hasMatch(); m = search(header, s.text, done)) {
        const Traced before = trimmed(sliced(s, done, m.capturedStart() - done));
        if (!before.text.isEmpty())
            add(before);
        const qsizetype bodyStart = m.capturedEnd();
        const QRegularExpressionMatch next = search(nextHeader, s.text, bodyStart);
        const qsizetype bodyEnd = next.hasMatch() ? next.capturedStart() : s.text.size();
        add(reformattedQuestionBlock(
            sliced(s, bodyStart, bodyEnd - bodyStart), originAt(s, m.capturedStart())));
        done = bodyEnd;
    }
    const Traced after = trimmed(sliced(s, done, s.text.size() - done));
    if (!after.text.isEmpty())
        add(after);
    return withQuestionSeparators(parts.take());
}

// For each line of the tidy text, the line of the original its first traced
// character comes from; a line with none (blank, or written by a step) takes
// the one before it.
QList<int> sourceLinesOf(const Traced& tidy, QStringView original)
{
    QList<qsizetype> starts { 0 };
    for (qsizetype i = 0; i < original.size(); ++i) {
        const QChar c = original.at(i);
        if (c == u'\r' && i + 1 < original.size() && original.at(i + 1) == u'\n')
            ++i;
        if (c == u'\n' || c == u'\r')
            starts.append(i + 1);
    }
    const auto lineOf = [&starts](qsizetype offset) {
        return int(std::upper_bound(starts.cbegin(), starts.cend(), offset) - starts.cbegin());
    };

    QList<int> lines;
    const QString& s = tidy.text;
    auto piece = tidy.pieces.cbegin();
    int last = 1;
    for (const Range& line : lineRanges(s, false)) {
        const qsizetype end = line.start + line.size;
        while (piece != tidy.pieces.cend() && piece->at + piece->size <= line.start)
            ++piece;
        if (piece != tidy.pieces.cend() && piece->at < end) {
            const qsizetype at = std::max(piece->at, line.start);
            last = lineOf(piece->copied ? piece->from + (at - piece->at) : piece->from);
        }
        lines.append(last);
    }
    return lines;
}

} // namespace

QuestionTextAutoFormatter::PatternLimitError::PatternLimitError()
    : std::runtime_error("the text is too long or too irregular for the auto-formatter "
                         "(the pattern engine hit its limits)")
{ }

QString QuestionTextAutoFormatter::normalizeNewlines(const QString& s)
{
    return normalizedNewlines(plain(s)).text;
}

QString QuestionTextAutoFormatter::cleanTrailingSpaces(const QString& s)
{
    return withoutTrailingSpaces(plain(s)).text;
}

QString QuestionTextAutoFormatter::collapseExcessBlankLines(const QString& s)
{
    return withBlankLinesCollapsed(plain(s)).text;
}

QString QuestionTextAutoFormatter::splitJoinedAnswers(const QString& s)
{
    return withJoinedAnswersSplit(plain(s)).text;
}

bool QuestionTextAutoFormatter::isSolutionOnlyQuestionBlock(QStringView input)
{
    if (!text::isValidUtf16(input)) {
        const QString repaired = text::withValidUtf16(input.toString());
        return isSolutionOnlyQuestionBlock(repaired);
    }
    const QStringView block = input;

    // The tests are "^\s*" followed by one of these (multi-line); the line
    // scan of findAfterLineStart stands for "^\s*".
    static const Re answerLine = pattern(QStringLiteral(R"(Answer\s*+:)"), multiLine | noCase);
    static const Re sectionLine
        = pattern(QStringLiteral(R"((?:Explanation|Solution)\s*+:)"), multiLine | noCase);
    static const Re pointerPhrase = pattern(
        QStringLiteral(R"(See\s++the\s++solution\s++below|See\s++explanation)"), multiLine | noCase);
    // Lazy: only whether some chain of letters ends a word matters, and the
    // lazy form stops at the first one instead of stacking up the whole chain.
    static const Re letterAnswer
        = pattern(QStringLiteral(R"(Answer\s*+:\s*+[A-Z](?:\s*+,\s*+[A-Z])*?\b)"), multiLine | noCase);
    static const Re pointerAnswer
        = pattern(QStringLiteral(R"(Answer\s*+:\s*+(?:See\s++the\s++solution\s++below|See\s++explanation))"),
            multiLine | noCase);

    if (!findAfterLineStart(block, 0, answerLine, { u"answer" }))
        return false;
    if (!findAfterLineStart(block, 0, sectionLine, { u"explanation", u"solution" })
        && !search(pointerPhrase, block, 0).hasMatch())
        return false;
    return !findAfterLineStart(block, 0, letterAnswer, { u"answer" })
        || findAfterLineStart(block, 0, pointerAnswer, { u"answer" });
}

QString QuestionTextAutoFormatter::removeSolutionOnlyQuestionBlocks(const QString& s)
{
    return withoutSolutionOnlyQuestionBlocks(plain(s)).text;
}

QString QuestionTextAutoFormatter::removeExplanations(const QString& s)
{
    return withoutExplanations(plain(s)).text;
}

QString QuestionTextAutoFormatter::fixAnswerSpacing(const QString& s)
{
    return withAnswerSpacingFixed(plain(s)).text;
}

QuestionTextAutoFormatter::QuestionAndRest QuestionTextAutoFormatter::splitQuestionAndRest(const QString& s)
{
    TracedQuestionAndRest parts = splitIntoQuestionAndRest(plain(s));
    return { std::move(parts.question.text), std::move(parts.rest.text) };
}

QString QuestionTextAutoFormatter::reformatQuestionBlock(const QString& body)
{
    return reformattedQuestionBlock(plain(body), std::nullopt).text;
}

QString QuestionTextAutoFormatter::forceQuestionSeparators(const QString& s)
{
    return withQuestionSeparators(plain(s)).text;
}

std::optional<QString> QuestionTextAutoFormatter::convertText(const QString& text, QString* error)
{
    try {
        return converted(plain(text)).text;
    } catch (const PatternLimitError& e) {
        qCWarning(lcCore) << "question bank refused by the formatter:" << e.what();
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<QuestionTextAutoFormatter::Converted> QuestionTextAutoFormatter::convertTextWithSourceLines(
    const QString& text, QString* error)
{
    Traced original { text, {}, true };
    if (!text.isEmpty())
        original.pieces.append(Piece { 0, text.size(), 0, true });
    try {
        const Traced tidy = converted(original);
        return Converted { tidy.text, sourceLinesOf(tidy, text) };
    } catch (const PatternLimitError& e) {
        qCWarning(lcCore) << "question bank refused by the formatter:" << e.what();
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

} // namespace quizmoor
