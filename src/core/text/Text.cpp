/*
 * Text helpers that fix one meaning of white space, line ends, integers and valid UTF-16. isSpace
 * is the base for trimmed, and through it for parseInteger; spaceClassBody spells the same set in
 * pattern syntax for widenSpaceClass. The functions keep no state and return new values.
 */
#include "core/text/Text.h"

#include <algorithm>
#include <limits>

namespace quizmoor::text {

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 0x09 && u <= 0x0D) || u == 0x20)
        return true;
    if (u < 0x85)
        return false;
    return u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029
        || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QString trimmed(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isSpace(s.at(begin)))
        ++begin;
    while (end > begin && isSpace(s.at(end - 1)))
        --end;
    // Returning s itself shares its data instead of copying it.
    if (begin == 0 && end == s.size())
        return s;
    return s.mid(begin, end - begin);
}

QStringList splitLines(const QString& s)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines << s.mid(start, i - start);
        // Steps over the second half of "\r\n"; otherwise "a\r\nb" would yield an empty line
        // between a and b.
        if (c == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last terminator is added here, so "a\n" gives one line and "\n" gives
    // one empty line.
    if (start < n)
        lines << s.mid(start);
    return lines;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<qint64> parseInteger(const QString& input)
{
    const QString s = trimmed(input);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    if (i >= s.size())
        return std::nullopt;

    const bool hex = i + 1 < s.size() && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X');
    if (hex) {
        // Hexadecimal takes up to 64 bits as a bit pattern.
        i += 2;
        if (i >= s.size())
            return std::nullopt;
        quint64 value = 0;
        int significant = 0;
        for (; i < s.size(); ++i) {
            const int digit = hexValue(s.at(i));
            if (digit < 0)
                return std::nullopt;
            // Leading zeros do not count, so any number of them is accepted. A seventeenth
            // significant digit would shift bits out of the top and is refused.
            if (value != 0 || digit != 0)
                ++significant;
            if (significant > 16)
                return std::nullopt;
            value = (value << 4) | quint64(digit);
        }
        const qint64 signedValue = qint64(value);
        // Negating the unsigned value wraps without undefined behaviour. "0xFFFFFFFFFFFFFFFF"
        // gives -1 and "-0x1" gives -1 too.
        return negative ? qint64(0 - value) : signedValue;
    }

    // Decimal digits; accumulate negatively so that the minimum fits.
    qint64 value = 0;
    constexpr qint64 minValue = std::numeric_limits<qint64>::min();
    for (; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        const int digit = u - u'0';
        // Checks before multiplying that value * 10 - digit stays at or above the minimum;
        // division rounds towards zero, which makes the bound exact. At value -922337203685477580
        // a digit 8 still fits, while for 9 the bound is -922337203685477579 and the number is
        // refused.
        if (value < (minValue + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The minimum has no positive counterpart, so 9223372036854775808 is refused although the same
    // digits with a minus sign are accepted.
    if (value == minValue)
        return std::nullopt;
    return -value;
}

namespace {

// Chunked so the compiler vectorises the scan, unlike a walk by code point.
bool noSurrogates(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    constexpr qsizetype chunk = 1024;
    for (qsizetype start = 0; start < n; start += chunk) {
        const qsizetype end = std::min(n, start + chunk);
        bool found = false;
        // The mask matches 0xD800 to 0xDFFF, high and low surrogates alike. There is no early exit
        // inside a chunk; a hit is acted on after at most 1024 units.
        for (qsizetype i = start; i < end; ++i)
            found |= (p[i] & 0xF800) == 0xD800;
        if (found)
            return false;
    }
    return true;
}

} // namespace

bool isValidUtf16(QStringView s)
{
    // The quick scan settles text without surrogates; only text that has some needs the check that
    // they are properly paired.
    return noSurrogates(s) || s.isValidUtf16();
}

QString withValidUtf16(const QString& s)
{
    if (isValidUtf16(s))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Both halves of a pair are copied together. Without the extra step the low half would
        // come up alone next and be replaced.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += c;
            out += s.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}

// Must list the same characters as isSpace, or patterns and trimmed would disagree about what a
// space is.
QString spaceClassBody()
{
    return QStringLiteral("\\t\\n\\x{0B}\\f\\r \\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
                          "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");
}

QString widenSpaceClass(const QString& pattern)
{
    const QString body = spaceClassBody();
    QString out;
    out.reserve(pattern.size() + 64);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // An escape is consumed as a pair, so "\\[" opens no class and the s after an escaped
        // backslash is not taken for "\\s". A lone backslash at the end is copied as it is.
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar next = pattern.at(i + 1);
            ++i;
            // Inside a class the body goes in without brackets, so "[\\s,]" stays one class. "\\S"
            // in a class falls through to the plain copy, since a negated set cannot be written as
            // a list of members there.
            if (next == u's') {
                out += inClass ? body : u'[' + body + u']';
            } else if (next == u'S' && !inClass) {
                out += QStringLiteral("[^") + body + u']';
            } else {
                out += c;
                out += next;
            }
            continue;
        }
        if (!inClass && c == u'[') {
            inClass = true;
            out += c;
            // A ']' right after '[' or '[^' is a literal member.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'^') {
                out += pattern.at(++i);
            }
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u']') {
                out += pattern.at(++i);
            }
            continue;
        }
        if (inClass && c == u']')
            inClass = false;
        out += c;
    }
    return out;
}

} // namespace quizmoor::text
