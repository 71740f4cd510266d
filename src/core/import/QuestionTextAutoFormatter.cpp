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

// Replaces every match of re, scanning from the start and continuing after
// each match; append writes the replacement. None of the patterns matches an
// empty text.
template <typename Append> QString replaceEach(const QString& s, const Re& re, Append append)
{
    QRegularExpressionMatch m = search(re, s, 0);
    if (!m.hasMatch())
        return s;
    QString out;
    out.reserve(s.size() + s.size() / 16);
    qsizetype done = 0;
    for (; m.hasMatch(); m = search(re, s, m.capturedEnd())) {
        Q_ASSERT(m.capturedEnd() > m.capturedStart());
        out += QStringView(s).sliced(done, m.capturedStart() - done);
        append(out, m);
        done = m.capturedEnd();
    }
    out += QStringView(s).sliced(done);
    return out;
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

} // namespace

QuestionTextAutoFormatter::PatternLimitError::PatternLimitError()
    : std::runtime_error("the text is too long or too irregular for the auto-formatter "
                         "(the pattern engine hit its limits)")
{ }

QString QuestionTextAutoFormatter::normalizeNewlines(const QString& s)
{
    qsizetype cr = s.indexOf(u'\r');
    if (cr < 0)
        return s;
    QString out;
    out.reserve(s.size());
    qsizetype done = 0;
    while (cr >= 0) {
        out += QStringView(s).sliced(done, cr - done);
        out += u'\n';
        done = cr + 1;
        if (done < s.size() && s.at(done) == u'\n')
            ++done;
        cr = s.indexOf(u'\r', done);
    }
    out += QStringView(s).sliced(done);
    return out;
}

QString QuestionTextAutoFormatter::cleanTrailingSpaces(const QString& s)
{
    // One pass instead of splitting into a list of lines: banks reach millions
    // of lines.
    QString out;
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
            out += u'\n';
        firstLine = false;
        out += QStringView(s).sliced(start, end - start);
        if (i < n) {
            if (s.at(i) == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
                ++i;
            ++i;
        }
    }
    return out;
}

QString QuestionTextAutoFormatter::collapseExcessBlankLines(const QString& input)
{
    static const Re blankRun = pattern(QStringLiteral(R"(\n{3,})"));
    return replaceEach(text::withValidUtf16(input), blankRun,
        [](QString& out, const QRegularExpressionMatch&) { out += u"\n\n"; });
}

QString QuestionTextAutoFormatter::splitJoinedAnswers(const QString& input)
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

    const auto lineBreakBefore = [](const QString& s, const Re& run, const Re& marker) {
        QString out;
        qsizetype done = 0;
        qsizetype runEnd = 0;
        while (runEnd < s.size() && text::isSpace(s.at(runEnd)))
            ++runEnd;
        qsizetype first = 0;
        while (first < runEnd && s.at(first) == u'\n')
            ++first;
        if (first + 1 < runEnd && runEnd < s.size() && matchAt(marker, s, runEnd).hasMatch()) {
            out += QStringView(s).first(first + 1);
            out += u'\n';
            done = runEnd;
        }
        for (QRegularExpressionMatch m = search(run, s, done); m.hasMatch(); m = search(run, s, done)) {
            if (out.isNull())
                out.reserve(s.size());
            out += QStringView(s).sliced(done, m.capturedStart() - done);
            out += u'\n';
            done = m.capturedEnd();
        }
        if (done == 0)
            return s;
        out += QStringView(s).sliced(done);
        return out;
    };
    return lineBreakBefore(
        lineBreakBefore(text::withValidUtf16(input), runBeforeChoice, choice), runBeforeAnswer, answer);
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

QString QuestionTextAutoFormatter::removeSolutionOnlyQuestionBlocks(const QString& input)
{
    // A block runs from the first line of a header (blank lines before the
    // header included) to the first line of the next one, or to the end.
    const QString s = text::withValidUtf16(normalizeNewlines(input));
    LineHit header = findQuestionHeader(s, 0);
    QString out;
    qsizetype done = 0;
    while (header) {
        const qsizetype start = header.lineStart;
        const LineHit next = findQuestionHeader(s, header.match.capturedEnd());
        const qsizetype end = next ? next.lineStart : s.size();
        const QStringView block = QStringView(s).sliced(start, end - start);
        if (isSolutionOnlyQuestionBlock(block)) {
            if (out.isNull())
                out.reserve(s.size());
            out += QStringView(s).sliced(done, start - done);
            out += u'\n';
            done = end;
        }
        header = next;
    }
    if (done == 0)
        return s;
    out += QStringView(s).sliced(done);
    return out;
}

QString QuestionTextAutoFormatter::removeExplanations(const QString& input)
{
    QString s = removeSolutionOnlyQuestionBlocks(normalizeNewlines(input));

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
        QString out;
        qsizetype done = 0;
        for (LineHit hit = findAfterLineStart(s, 0, answerThenExplanation, { u"answer:" }); hit;
             hit = findAfterLineStart(s, done, answerThenExplanation, { u"answer:" })) {
            if (out.isNull())
                out.reserve(s.size());
            out += QStringView(s).sliced(done, hit.match.capturedEnd(1) - done);
            out += u'\n';
            done = endOfSpan(s, hit.match.capturedEnd());
        }
        if (done > 0) {
            out += QStringView(s).sliced(done);
            s = std::move(out);
        }
    }
    {
        QString out;
        qsizetype done = 0;
        for (LineHit hit = findAfterLineStart(s, 0, explanationLine, { u"explanation" }); hit;
             hit = findAfterLineStart(s, done, explanationLine, { u"explanation" })) {
            if (out.isNull())
                out.reserve(s.size());
            out += QStringView(s).sliced(done, hit.lineStart - done);
            done = endOfSpan(s, hit.match.capturedEnd());
        }
        if (done > 0) {
            out += QStringView(s).sliced(done);
            s = std::move(out);
        }
    }
    return s;
}

QString QuestionTextAutoFormatter::fixAnswerSpacing(const QString& s)
{
    QStringList taken;
    for (const QString& line : text::splitLines(s)) {
        const QString t = text::trimmed(line);
        if (!t.isEmpty() || (!taken.isEmpty() && !taken.constLast().isEmpty()))
            taken << t;
    }
    while (!taken.isEmpty() && taken.constLast().isEmpty())
        taken.removeLast();
    return taken.join(u'\n');
}

QuestionTextAutoFormatter::QuestionAndRest QuestionTextAutoFormatter::splitQuestionAndRest(
    const QString& input)
{
    static const Re choiceStart = pattern(QStringLiteral(R"(^[A-D]\.\s+)"));
    static const Re answerStart = pattern(QStringLiteral(R"(^Answer:\s*+[A-D])"), noCase);

    QStringList question;
    QStringList rest;
    for (const QString& line : text::splitLines(text::withValidUtf16(input))) {
        const QString t = text::trimmed(line);
        if (rest.isEmpty() && !t.isEmpty()) {
            const QChar first = t.at(0);
            const bool choice = first >= u'A' && first <= u'D' && search(choiceStart, t, 0).hasMatch();
            const bool answer = first.toCaseFolded() == u'a' && search(answerStart, t, 0).hasMatch();
            if (choice || answer) {
                rest << t;
                continue;
            }
        }
        (rest.isEmpty() ? question : rest) << t;
    }
    return { text::trimmed(question.join(u'\n')), text::trimmed(rest.join(u'\n')) };
}

QString QuestionTextAutoFormatter::reformatQuestionBlock(const QString& body)
{
    QString t = text::trimmed(removeExplanations(body));
    // An explanation that shared a line with the choices only reaches a line
    // start once the answer is split off. It goes here, inside its own block:
    // rebuilt "Q:" headers carry no number, so a later pass over the whole
    // text would take every following question with it.
    t = collapseExcessBlankLines(fixAnswerSpacing(removeExplanations(splitJoinedAnswers(t))));
    const QuestionAndRest parts = splitQuestionAndRest(t);
    if (!parts.question.isEmpty() && !parts.rest.isEmpty())
        return QStringLiteral("Q: ") + parts.question + u'\n' + parts.rest;
    if (!parts.question.isEmpty())
        return QStringLiteral("Q: ") + parts.question;
    if (!parts.rest.isEmpty())
        return QStringLiteral("Q:\n") + parts.rest;
    return QStringLiteral("Q:");
}

QString QuestionTextAutoFormatter::forceQuestionSeparators(const QString& input)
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

    QString s = text::withValidUtf16(cleanTrailingSpaces(removeExplanations(normalizeNewlines(input))));
    s = replaceEach(s, answerThenHeader, [](QString& out, const QRegularExpressionMatch& m) {
        out += m.capturedView(1);
        out += u"\n\n";
        out += m.capturedView(2);
    });
    s = replaceEach(s, beforeHeader, [](QString& out, const QRegularExpressionMatch&) { out += u"\n\n"; });
    s = text::trimmed(cleanTrailingSpaces(collapseExcessBlankLines(s)));
    s += u'\n';
    return s;
}

std::optional<QString> QuestionTextAutoFormatter::convertText(const QString& text, QString* error)
{
    // A header "QUESTION NO: n" that ends its line; its body runs to the line
    // break before the next such header at a line start, or to the end. The
    // lazy body of "QUESTION\s+NO:\s*(\d+)\s*\n(.*?)(?=<next header>|\z)" is
    // found by searching for the next header instead: a pattern gives up on
    // spans of some million characters.
    static const Re header = pattern(QStringLiteral(R"(QUESTION\s++NO:\s*+(\d++)\s*\n)"), dotAll | noCase);
    static const Re nextHeader
        = pattern(QStringLiteral(R"(\nQUESTION\s++NO:\s*+\d++\s*\n)"), dotAll | noCase);

    try {
        const QString s
            = text::withValidUtf16(cleanTrailingSpaces(removeExplanations(normalizeNewlines(text))));
        QRegularExpressionMatch m = search(header, s, 0);
        if (!m.hasMatch())
            return forceQuestionSeparators(splitJoinedAnswers(s));

        QStringList parts;
        qsizetype done = 0;
        for (; m.hasMatch(); m = search(header, s, done)) {
            const QString before = text::trimmed(s.sliced(done, m.capturedStart() - done));
            if (!before.isEmpty())
                parts << before;
            const qsizetype bodyStart = m.capturedEnd();
            const QRegularExpressionMatch next = search(nextHeader, s, bodyStart);
            const qsizetype bodyEnd = next.hasMatch() ? next.capturedStart() : s.size();
            parts << reformatQuestionBlock(s.sliced(bodyStart, bodyEnd - bodyStart));
            done = bodyEnd;
        }
        const QString after = text::trimmed(s.sliced(done));
        if (!after.isEmpty())
            parts << after;
        return forceQuestionSeparators(parts.join(QStringLiteral("\n\n")));
    } catch (const PatternLimitError& e) {
        qCWarning(lcCore) << "question bank refused by the formatter:" << e.what();
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

} // namespace quizmoor
