#include "core/import/QuestionTextAutoFormatter.h"

#include "core/Logging.h"
#include "core/text/Text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstring>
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

// text::isSpace, with the common characters decided here: the scans below
// test most characters of a bank several times.
inline bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20)
        return u == 0x20 || (u >= 0x09 && u <= 0x0D);
    return u >= 0x85 && text::isSpace(c);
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
    // Known to hold no lone surrogate. Steps cut texts only at line breaks,
    // white space and pattern matches, never inside a surrogate pair, so what
    // they build from valid texts is valid and need not be scanned again.
    bool valid = false;
};

Traced plain(const QString& s)
{
    return Traced { s, {}, false, false };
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

// The buffer of a whole text that a step of the pipeline left behind, kept
// for the next step to write into. Every step of a bank of many megabytes
// would otherwise take fresh memory, which the system clears page by page
// on first touch, at a cost close to the step's own work.
thread_local QString spareBuffer;

// Below this size a buffer is not worth keeping.
constexpr qsizetype spareMinimum = 1 << 16;

// Keeps text's buffer when nothing else shares it.
void recycle(QString&& text)
{
    if (text.capacity() >= spareMinimum && text.capacity() > spareBuffer.capacity() && text.isDetached())
        spareBuffer = std::move(text);
}

// s becomes next; the buffer s held is kept for a later step when next does
// not share it.
void advance(Traced& s, Traced&& next)
{
    QString old = std::move(s.text);
    s = std::move(next);
    recycle(std::move(old));
}

// Drops the kept buffer when the pipeline is done with a text.
struct SpareBufferScope {
    SpareBufferScope() = default;
    SpareBufferScope(const SpareBufferScope&) = delete;
    SpareBufferScope& operator=(const SpareBufferScope&) = delete;
    ~SpareBufferScope() { spareBuffer = QString(); }
};

// Builds the next text from pieces of the last one and text of its own,
// keeping the origins when tracing.
class Builder {
public:
    explicit Builder(const Traced& source)
    {
        out_.tracing = source.tracing;
        out_.valid = source.valid;
    }

    bool isNull() const { return out_.text.isNull(); }
    void reserve(qsizetype size)
    {
        if (out_.text.isNull() && size >= spareMinimum && spareBuffer.capacity() >= size) {
            out_.text = std::move(spareBuffer);
            spareBuffer = QString();
            out_.text.resize(0); // keeps the capacity
            return;
        }
        out_.text.reserve(size);
    }

    void copy(const Traced& s, qsizetype from, qsizetype size)
    {
        if (size <= 0)
            return;
        out_.valid = out_.valid && s.valid;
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
        return Traced { s.text.sliced(from, size), {}, false, s.valid };
    Builder out(s);
    out.copy(s, from, size);
    return out.take();
}

Traced trimmed(const Traced& s)
{
    qsizetype begin = 0;
    qsizetype end = s.text.size();
    while (begin < end && isSpace(s.text.at(begin)))
        ++begin;
    while (end > begin && isSpace(s.text.at(end - 1)))
        --end;
    if (begin == 0 && end == s.text.size())
        return s;
    return sliced(s, begin, end - begin);
}

// The replacement keeps every length, so the origins stay as they are.
Traced withValidUtf16(const Traced& s)
{
    if (s.valid)
        return s;
    return Traced { text::withValidUtf16(s.text), s.pieces, s.tracing, true };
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
            while (begin < end && isSpace(s.at(begin)))
                ++begin;
            while (end > begin && isSpace(s.at(end - 1)))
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

// A case-insensitive test for a prefix in lower case, as the pattern engine
// compares letters: either case, and the two characters Unicode folds onto a
// plain letter ("ſ" onto s, the Kelvin sign onto k). Most lines fail at
// their first character, without a call into the string library.
bool startsWithFolded(QStringView s, QStringView lowerPrefix)
{
    if (s.size() < lowerPrefix.size())
        return false;
    for (qsizetype i = 0; i < lowerPrefix.size(); ++i) {
        const char16_t want = lowerPrefix.at(i).unicode();
        const char16_t u = s.at(i).unicode();
        if (u == want)
            continue;
        if (want < u'a' || want > u'z')
            return false;
        if (u < 0x80 ? char16_t(u | 0x20) != want : s.at(i).toCaseFolded().unicode() != want)
            return false;
    }
    return true;
}

// Hand-written forms of the patterns tried at every line or every white-space
// run of a bank. A pattern call, with its match object, costs more than the
// test itself, and these run on every line of the text several times over.
// Each follows its pattern exactly: "\s" is text::isSpace, "\d" ASCII, "\b"
// after a digit means no ASCII letter, digit or "_" follows, letters compare
// as the case-insensitive engine compares them (startsWithFolded), and every
// repetition is possessive, as in the patterns.

qsizetype skipSpace(QStringView s, qsizetype i)
{
    while (i < s.size() && isSpace(s.at(i)))
        ++i;
    return i;
}

qsizetype skipDigits(QStringView s, qsizetype i)
{
    while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9')
        ++i;
    return i;
}

bool isAsciiWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}

// "[A-Z]" to the case-insensitive engine: either case, "ſ" and the Kelvin sign.
bool isAnyCaseLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == 0x17F || u == 0x212A;
}

// Where the given word (in lower case) ends when it starts at i, or -1.
qsizetype afterWord(QStringView s, qsizetype i, QStringView lowerWord)
{
    return startsWithFolded(s.sliced(i), lowerWord) ? i + lowerWord.size() : -1;
}

// "\s*+\d++" from i: the end of the digits, or -1.
qsizetype afterNumber(QStringView s, qsizetype i)
{
    i = skipSpace(s, i);
    const qsizetype end = skipDigits(s, i);
    return end > i ? end : -1;
}

// "Q:\s*+\d++|QUESTION\s++NO:\s*+\d++" (case-insensitive) at i: its end, or -1.
qsizetype afterHeader(QStringView s, qsizetype i)
{
    if (const qsizetype q = afterWord(s, i, u"q:"); q >= 0)
        return afterNumber(s, q);
    qsizetype at = afterWord(s, i, u"question");
    if (at < 0)
        return -1;
    const qsizetype gap = skipSpace(s, at);
    if (gap == at)
        return -1;
    at = afterWord(s, gap, u"no:");
    return at < 0 ? -1 : afterNumber(s, at);
}

// The same followed by "\b".
qsizetype afterHeaderWord(QStringView s, qsizetype i)
{
    const qsizetype end = afterHeader(s, i);
    return end >= 0 && (end == s.size() || !isAsciiWordChar(s.at(end))) ? end : -1;
}

// "Answer:\s*+[A-Z](?:\s*+,\s*+[A-Z])*+" (case-insensitive) at i: the end of
// the letter chain, or -1.
qsizetype afterAnswerLetters(QStringView s, qsizetype i)
{
    qsizetype at = afterWord(s, i, u"answer:");
    if (at < 0)
        return -1;
    at = skipSpace(s, at);
    if (at >= s.size() || !isAnyCaseLetter(s.at(at)))
        return -1;
    ++at;
    for (;;) {
        const qsizetype comma = skipSpace(s, at);
        if (comma >= s.size() || s.at(comma) != u',')
            return at;
        const qsizetype letter = skipSpace(s, comma + 1);
        if (letter >= s.size() || !isAnyCaseLetter(s.at(letter)))
            return at;
        at = letter + 1;
    }
}

// word followed by "\s*+:" at i: its end, or -1.
qsizetype afterLabel(QStringView s, qsizetype i, QStringView lowerWord)
{
    const qsizetype at = afterWord(s, i, lowerWord);
    if (at < 0)
        return -1;
    const qsizetype colon = skipSpace(s, at);
    return colon < s.size() && s.at(colon) == u':' ? colon + 1 : -1;
}

struct LineHit {
    qsizetype lineStart = -1;
    qsizetype end = -1; // where the match ends
    qsizetype groupEnd = -1; // where its first group ends, for the tests that have one
    explicit operator bool() const { return lineStart >= 0; }
};

// What a test of a line's content finds: the ends as in LineHit, end < 0 for
// no match.
struct LineMatch {
    qsizetype end = -1;
    qsizetype groupEnd = -1;
};

// Finds what "^\s*" followed by a pattern finds in multi-line mode: the first
// line start at or after from from which only white space leads to a match
// (test, called with the text and where the white space ends).
//
// A pattern search would retry "\s*" from every line start inside a run of
// blank lines, which is quadratic in the run. All line starts of one run lead
// to the same place, so the run is passed once and its first line start is
// the one that counts.
template <typename Test> LineHit findAfterLineStart(QStringView s, qsizetype from, Test test)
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
        const qsizetype q = skipSpace(s, line);
        if (q < n) {
            const LineMatch m = test(s, q);
            if (m.end >= 0)
                return { line, m.end, m.groupEnd };
        }
        const qsizetype lineEnd = s.indexOf(u'\n', q);
        if (lineEnd < 0)
            break;
        line = lineEnd + 1;
    }
    return {};
}

// A pattern as such a test, tried only on content that starts with prefix
// (in any letter case), which every match of it begins with.
auto patternTest(const Re& re, QStringView prefix)
{
    return [&re, prefix](QStringView s, qsizetype at) {
        if (!startsWithFolded(s.sliced(at), prefix))
            return LineMatch {};
        const QRegularExpressionMatch m = matchAt(re, s, at);
        return m.hasMatch() ? LineMatch { m.capturedEnd(), m.capturedEnd(1) } : LineMatch {};
    };
}

// A question header ("Q: 12", "QUESTION NO: 12") after a line start's white
// space: "^\s*(?:Q:\s*\d+|QUESTION\s+NO:\s*\d+)\b", case-insensitive.
LineHit findQuestionHeader(QStringView s, qsizetype from)
{
    return findAfterLineStart(
        s, from, [](QStringView t, qsizetype at) { return LineMatch { afterHeaderWord(t, at) }; });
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

// The work of withoutTrailingSpaces: trailing white space off every line,
// every line break to "\n", a final line break dropped. keep(from, to) is
// called for each stretch of s to keep and lineFeed() for each "\n" to write
// between them, in order. Lines that keep their text and their "\n" stay in
// one stretch, unless everyLine asks for a stretch per line. False, with
// nothing called, when the text needs no change.
//
// Both only ever write behind what is still to be read, so the text may be
// rebuilt in its own buffer.
template <typename Keep, typename LineFeed>
bool forEachKeptStretch(QStringView s, bool everyLine, Keep keep, LineFeed lineFeed)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    qsizetype run = 0; // first character not yet kept
    bool changed = false;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && p[i] != u'\n' && p[i] != u'\r')
            ++i;
        qsizetype end = i;
        while (end > start && isSpace(p[end - 1]))
            --end;
        qsizetype next = i;
        if (i < n) {
            next = i + 1;
            if (p[i] == u'\r' && next < n && p[next] == u'\n')
                ++next;
        }
        const bool keepsBreak = i < n && p[i] == u'\n' && next < n;
        if (everyLine || end < i || (i < n && !keepsBreak)) {
            changed = true;
            keep(run, end);
            if (next < n)
                lineFeed();
            run = next;
        }
        i = next;
    }
    if (changed)
        keep(run, n);
    return changed;
}

Traced withoutTrailingSpaces(const Traced& in)
{
    // One pass instead of splitting into a list of lines: banks reach millions
    // of lines. A text that needs no change is returned as it is. While
    // tracing, every line is its own piece: where pieces join decides the
    // origin of the blank lines between them.
    Builder out(in);
    const bool changed = forEachKeptStretch(
        in.text, in.tracing,
        [&](qsizetype from, qsizetype to) {
            if (out.isNull())
                out.reserve(in.text.size());
            out.copy(in, from, to - from);
        },
        [&] { out.write(u"\n"); });
    return changed ? out.take() : in;
}

// The same on a text that nothing else holds, rebuilt in its own buffer, as
// the step never makes a text longer, instead of in a new one.
void removeTrailingSpaces(Traced& s)
{
    if (s.tracing || !s.text.isDetached()) {
        advance(s, withoutTrailingSpaces(s));
        return;
    }
    char16_t* d = reinterpret_cast<char16_t*>(s.text.data());
    qsizetype w = 0; // where the next kept character goes
    const bool changed = forEachKeptStretch(
        s.text, false,
        [&](qsizetype from, qsizetype to) {
            std::memmove(d + w, d + from, (to - from) * sizeof(char16_t));
            w += to - from;
        },
        [&] { d[w++] = u'\n'; });
    if (changed)
        s.text.truncate(w);
}

Traced withBlankLinesCollapsed(const Traced& input)
{
    // "\n{3,}" -> "\n\n".
    const Traced in = withValidUtf16(input);
    const QStringView s = in.text;
    Builder out(in);
    qsizetype done = 0;
    for (qsizetype i = s.indexOf(u'\n'); i >= 0; i = s.indexOf(u'\n', i)) {
        qsizetype end = i;
        while (end < s.size() && s.at(end) == u'\n')
            ++end;
        if (end - i >= 3) {
            if (out.isNull())
                out.reserve(s.size());
            out.copy(in, done, i - done);
            out.write(u"\n\n");
            done = end;
        }
        i = end;
    }
    if (done == 0)
        return in;
    out.copy(in, done, s.size() - done);
    return out.take();
}

Traced withJoinedAnswersSplit(const Traced& input)
{
    // The plain form of each replacement is "([^\n])\s+(?=X)" -> group + "\n",
    // X being "[A-D]\.\s" for a choice and "Answer:\s*+[A-D]"
    // (case-insensitive) for an answer. The leftmost match always starts at
    // the character before the run, so the run alone is replaced: a whole
    // white-space run that follows a non-white-space character and that X
    // follows. A run at the very start of the text has no such character:
    // there the match starts at the run's first character that is not a line
    // feed.
    //
    // Each X holds a fixed character at a fixed place ("." after the letter,
    // ":" after "Answer"), so the text is searched for that character, far
    // rarer than white space, and the run is read back from X.
    struct Marker {
        char16_t anchor; // the fixed character
        qsizetype offset; // its place in X
        bool (*test)(QStringView s, qsizetype at); // X at at
    };
    static constexpr Marker choice { u'.', 1, [](QStringView s, qsizetype at) {
                                        return at + 2 < s.size() && s.at(at) >= u'A' && s.at(at) <= u'D'
                                            && s.at(at + 1) == u'.' && isSpace(s.at(at + 2));
                                    } };
    static constexpr Marker answer { u':', 6, [](QStringView s, qsizetype at) {
                                        qsizetype i = afterWord(s, at, u"answer:");
                                        if (i < 0)
                                            return false;
                                        i = skipSpace(s, i);
                                        if (i >= s.size())
                                            return false;
                                        const char16_t u = s.at(i).unicode() | 0x20;
                                        return u >= u'a' && u <= u'd';
                                    } };

    const auto lineBreakBefore = [](const Traced& in, const Marker& marker) {
        const QStringView s = in.text;
        Builder out(in);
        qsizetype done = 0;
        qsizetype runEnd = 0;
        while (runEnd < s.size() && isSpace(s.at(runEnd)))
            ++runEnd;
        qsizetype first = 0;
        while (first < runEnd && s.at(first) == u'\n')
            ++first;
        if (first + 1 < runEnd && runEnd < s.size() && marker.test(s, runEnd)) {
            out.copy(in, 0, first + 1);
            out.write(u"\n");
            done = runEnd;
        }
        for (qsizetype a = s.indexOf(QChar(marker.anchor), done + marker.offset); a >= 0;
             a = s.indexOf(QChar(marker.anchor), a + 1)) {
            const qsizetype end = a - marker.offset;
            // The run ends at X and may not reach back before done: a match
            // starts at or after the end of the last one.
            qsizetype start = end;
            while (start > done && isSpace(s.at(start - 1)))
                --start;
            if (start == end || start == 0 || isSpace(s.at(start - 1)) || !marker.test(s, end))
                continue;
            if (out.isNull())
                out.reserve(s.size());
            out.copy(in, done, start - done);
            out.write(u"\n");
            done = end;
        }
        if (done == 0)
            return in;
        out.copy(in, done, s.size() - done);
        return out.take();
    };
    return lineBreakBefore(lineBreakBefore(withValidUtf16(input), choice), answer);
}

// Whether some "see" (in any letter case) followed by white space occurs,
// which every match of the pointer phrases starts with: most blocks hold
// none and are passed without a search by the pattern engine.
bool mayHoldPointerPhrase(QStringView block)
{
    for (qsizetype i = 0; i + 3 < block.size(); ++i) {
        const char16_t u = block.at(i).unicode();
        if ((u | 0x20) != u's' && u != 0x17F)
            continue;
        if (startsWithFolded(block.sliced(i), u"see") && isSpace(block.at(i + 3)))
            return true;
    }
    return false;
}

// isSolutionOnlyQuestionBlock on a block without lone surrogates.
bool isSolutionOnly(QStringView block)
{
    // The tests are "^\s*" followed by one of these (multi-line); the line
    // scan of findAfterLineStart stands for "^\s*".
    static const Re pointerPhrase = pattern(
        QStringLiteral(R"(See\s++the\s++solution\s++below|See\s++explanation)"), multiLine | noCase);
    // Lazy: only whether some chain of letters ends a word matters, and the
    // lazy form stops at the first one instead of stacking up the whole chain.
    static const Re letterAnswer
        = pattern(QStringLiteral(R"(Answer\s*+:\s*+[A-Z](?:\s*+,\s*+[A-Z])*?\b)"), multiLine | noCase);
    static const Re pointerAnswer
        = pattern(QStringLiteral(R"(Answer\s*+:\s*+(?:See\s++the\s++solution\s++below|See\s++explanation))"),
            multiLine | noCase);

    // "Answer\s*+:" and "(?:Explanation|Solution)\s*+:", by hand. Both must
    // be found and neither can drive the engine past a limit, so the rarer
    // section comes first and most blocks end there.
    const auto sectionLine = [](QStringView s, qsizetype at) {
        return LineMatch { std::max(afterLabel(s, at, u"explanation"), afterLabel(s, at, u"solution")) };
    };
    const auto answerLine
        = [](QStringView s, qsizetype at) { return LineMatch { afterLabel(s, at, u"answer") }; };
    if (!findAfterLineStart(block, 0, sectionLine)
        && !(mayHoldPointerPhrase(block) && search(pointerPhrase, block, 0).hasMatch()))
        return false;
    if (!findAfterLineStart(block, 0, answerLine))
        return false;
    return !findAfterLineStart(block, 0, patternTest(letterAnswer, u"answer"))
        || findAfterLineStart(block, 0, patternTest(pointerAnswer, u"answer"));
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
        const LineHit next = findQuestionHeader(s, header.end);
        const qsizetype end = next ? next.lineStart : s.size();
        const QStringView block = QStringView(s).sliced(start, end - start);
        if (isSolutionOnly(block)) {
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

// Whether the text may hold "explanation" or "solution" (in any letter
// case), as every removal of withoutExplanations needs: an "x", or "olu".
// Most question blocks hold neither, and the line scans are then skipped.
bool mayHoldExplanation(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i] | 0x20;
        if (u == u'x' && (p[i] == u'x' || p[i] == u'X'))
            return true;
        if (u == u'o' && i + 2 < n && (p[i + 1] | 0x20) == u'l' && (p[i + 2] | 0x20) == u'u'
            && p[i + 1] < 0x80 && p[i + 2] < 0x80 && p[i] < 0x80)
            return true;
    }
    return false;
}

Traced withoutExplanations(const Traced& input)
{
    if (!mayHoldExplanation(input.text))
        return withValidUtf16(normalizedNewlines(input));
    Traced s = withoutSolutionOnlyQuestionBlocks(normalizedNewlines(input));

    // "^(\s*<answer letters>)\s+Explanation\s*:.*?(?=^\s*<header>\b|\z)": the
    // group starts at the first line of the answer's white-space run; the lazy
    // span is found by scanning for the next header line instead, since a
    // pattern gives up on spans of some million characters. The letter chain
    // is possessive: giving letters back can never let "\s+Explanation"
    // match, as the next character would be a comma.
    const auto answerThenExplanation = [](QStringView t, qsizetype at) {
        const qsizetype letters = afterAnswerLetters(t, at);
        if (letters < 0)
            return LineMatch {};
        const qsizetype gap = skipSpace(t, letters);
        if (gap == letters)
            return LineMatch {};
        return LineMatch { afterLabel(t, gap, u"explanation"), letters };
    };
    const auto explanationLine
        = [](QStringView t, qsizetype at) { return LineMatch { afterLabel(t, at, u"explanation") }; };

    {
        Builder out(s);
        qsizetype done = 0;
        for (LineHit hit = findAfterLineStart(s.text, 0, answerThenExplanation); hit;
             hit = findAfterLineStart(s.text, done, answerThenExplanation)) {
            if (out.isNull())
                out.reserve(s.text.size());
            out.copy(s, done, hit.groupEnd - done);
            out.write(u"\n");
            done = endOfSpan(s.text, hit.end);
        }
        if (done > 0) {
            out.copy(s, done, s.text.size() - done);
            advance(s, out.take());
        }
    }
    {
        Builder out(s);
        qsizetype done = 0;
        for (LineHit hit = findAfterLineStart(s.text, 0, explanationLine); hit;
             hit = findAfterLineStart(s.text, done, explanationLine)) {
            if (out.isNull())
                out.reserve(s.text.size());
            out.copy(s, done, hit.lineStart - done);
            done = endOfSpan(s.text, hit.end);
        }
        if (done > 0) {
            out.copy(s, done, s.text.size() - done);
            advance(s, out.take());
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
    out.reserve(s.text.size());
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
    // "^[A-D]\.\s+" and "^Answer:\s*+[A-D]" (case-insensitive), by hand.
    const auto choiceStart = [](QStringView t) {
        return t.size() >= 3 && t.at(0) >= u'A' && t.at(0) <= u'D' && t.at(1) == u'.' && isSpace(t.at(2));
    };
    const auto answerStart = [](QStringView t) {
        const qsizetype at = afterWord(t, 0, u"answer:");
        if (at < 0)
            return false;
        const qsizetype letter = skipSpace(t, at);
        if (letter >= t.size())
            return false;
        const char16_t u = t.at(letter).unicode() | 0x20;
        return u >= u'a' && u <= u'd';
    };

    const Traced s = withValidUtf16(input);
    Builder question(s);
    Builder rest(s);
    question.reserve(s.text.size());
    rest.reserve(s.text.size());
    bool inRest = false;
    bool firstQuestionLine = true;
    bool firstRestLine = true;
    for (const Range& line : lineRanges(s.text, true)) {
        const QStringView t = QStringView(s.text).sliced(line.start, line.size);
        if (!inRest && !t.isEmpty()) {
            inRest = choiceStart(t) || answerStart(t);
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
    out.reserve(t.text.size() + 4);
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
    Traced s = normalizedNewlines(input);
    advance(s, withoutExplanations(s));
    removeTrailingSpaces(s);
    advance(s, withValidUtf16(s));

    // "^(Answer:\s*[A-Z](?:\s*,\s*[A-Z])*)\s*\n\s*(Q:\s*\d+)" -> "\1\n\n\2"
    // (multi-line, case-insensitive): an answer line, white space holding a
    // line feed, then a header. The letter chain is possessive, as in
    // removeExplanations.
    {
        const QStringView t = s.text;
        Builder out(s);
        qsizetype done = 0;
        for (qsizetype line = 0; line < t.size();) {
            qsizetype from = line;
            if (const qsizetype letters = afterAnswerLetters(t, line); letters >= 0) {
                const qsizetype gap = skipSpace(t, letters);
                const qsizetype header
                    = t.sliced(letters, gap - letters).contains(u'\n') ? afterWord(t, gap, u"q:") : -1;
                const qsizetype end = header >= 0 ? afterNumber(t, header) : -1;
                if (end >= 0) {
                    if (out.isNull())
                        out.reserve(t.size() + t.size() / 16);
                    out.copy(s, done, letters - done);
                    out.write(u"\n\n");
                    out.copy(s, gap, end - gap);
                    done = end;
                    from = end;
                }
            }
            const qsizetype lineFeed = t.indexOf(u'\n', from);
            if (lineFeed < 0)
                break;
            line = lineFeed + 1;
        }
        if (done > 0) {
            out.copy(s, done, t.size() - done);
            advance(s, out.take());
        }
    }
    // "\n\s*(?=Q:\s*\d+\b)" -> "\n\n" (case-insensitive). A run that does not
    // lead to a header is passed whole: every line feed in it leads to the
    // same place.
    {
        const QStringView t = s.text;
        Builder out(s);
        qsizetype done = 0;
        for (qsizetype i = t.indexOf(u'\n'); i >= 0;) {
            const qsizetype end = skipSpace(t, i + 1);
            const qsizetype header = afterWord(t, end, u"q:");
            const qsizetype number = header >= 0 ? afterNumber(t, header) : -1;
            if (number >= 0 && (number == t.size() || !isAsciiWordChar(t.at(number)))) {
                if (out.isNull())
                    out.reserve(t.size() + t.size() / 16);
                out.copy(s, done, i - done);
                out.write(u"\n\n");
                done = end;
            }
            i = t.indexOf(u'\n', end);
        }
        if (done > 0) {
            out.copy(s, done, t.size() - done);
            advance(s, out.take());
        }
    }

    // Trimmed, with one final line break.
    advance(s, withBlankLinesCollapsed(s));
    removeTrailingSpaces(s);
    qsizetype begin = 0;
    qsizetype end = s.text.size();
    while (begin < end && isSpace(s.text.at(begin)))
        ++begin;
    while (end > begin && isSpace(s.text.at(end - 1)))
        --end;
    if (!s.tracing && s.text.isDetached()) {
        s.text.truncate(end);
        s.text.remove(0, begin);
        s.text += u'\n';
        return s;
    }
    Builder out(s);
    out.reserve(end - begin + 1);
    out.copy(s, begin, end - begin);
    out.write(u"\n");
    return out.take();
}

// Shares of the whole conversion: the passes over the whole text, the
// question blocks, and the final separators.
constexpr int passesShare = 25;
constexpr int blocksShare = 60;

Traced converted(const Traced& text, const ProgressSpan& progress = {})
{
    // A header "QUESTION NO: n" that ends its line; its body runs to the line
    // break before the next such header at a line start, or to the end. The
    // lazy body of "QUESTION\s+NO:\s*(\d+)\s*\n(.*?)(?=<next header>|\z)" is
    // found by searching for the next header instead: a pattern gives up on
    // spans of some million characters.
    static const Re header = pattern(QStringLiteral(R"(QUESTION\s++NO:\s*+(\d++)\s*\n)"), dotAll | noCase);
    static const Re nextHeader
        = pattern(QStringLiteral(R"(\nQUESTION\s++NO:\s*+\d++\s*\n)"), dotAll | noCase);

    const auto step = [&progress](int done) {
        progress.report(done, 100);
        return progress.cancelled();
    };
    Traced s = normalizedNewlines(text);
    if (step(passesShare / 3))
        return s;
    advance(s, withoutExplanations(s));
    removeTrailingSpaces(s);
    if (step(passesShare * 2 / 3))
        return s;
    advance(s, withValidUtf16(s));
    if (step(passesShare))
        return s;
    QRegularExpressionMatch m = search(header, s.text, 0);
    if (!m.hasMatch()) {
        Traced split = withJoinedAnswersSplit(s);
        if (step(passesShare + blocksShare))
            return split;
        return withQuestionSeparators(split);
    }

    Builder parts(s);
    parts.reserve(s.text.size() + s.text.size() / 16);
    bool first = true;
    const auto add = [&parts, &first](const Traced& part) {
        if (!first)
            parts.write(u"\n\n");
        first = false;
        parts.copy(part);
    };
    const ProgressSpan blocks = progress.part(passesShare, blocksShare, 100);
    qsizetype done = 0;
    for (int found = 0; m.hasMatch(); m = search(header, s.text, done), ++found) {
        if (found % progressStride == 0) {
            if (blocks.cancelled())
                return s;
            blocks.report(done, s.text.size());
        }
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
    if (step(passesShare + blocksShare))
        return parts.take();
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
        return isSolutionOnly(repaired);
    }
    return isSolutionOnly(input);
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
        const SpareBufferScope spare;
        return converted(plain(text)).text;
    } catch (const PatternLimitError& e) {
        qCWarning(lcCore) << "question bank refused by the formatter:" << e.what();
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<QuestionTextAutoFormatter::Converted> QuestionTextAutoFormatter::convertTextWithSourceLines(
    const QString& text, QString* error, const ProgressSpan& progress)
{
    Traced original { text, {}, true };
    if (!text.isEmpty())
        original.pieces.append(Piece { 0, text.size(), 0, true });
    try {
        const SpareBufferScope spare;
        // Finding the source lines is the last tenth.
        const Traced tidy = converted(original, progress.part(0, 90, 100));
        if (progress.cancelled())
            return Converted {};
        Converted result { tidy.text, sourceLinesOf(tidy, text) };
        progress.finish();
        return result;
    } catch (const PatternLimitError& e) {
        qCWarning(lcCore) << "question bank refused by the formatter:" << e.what();
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

} // namespace quizmoor
