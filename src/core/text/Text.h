#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quizmoor::text {

// True for Unicode white space and the byte-order mark U+FEFF.
bool isSpace(QChar c);

// Removes white space (as isSpace) from both ends. Unlike QString::trimmed it
// also removes U+FEFF, which text copied from other programs often begins with.
QString trimmed(const QString& s);

// Splits at "\n", "\r\n" or "\r". A terminator at the very end gives no extra
// empty line; an empty text gives no lines.
QStringList splitLines(const QString& s);

// The value of a hexadecimal digit, or -1.
int hexValue(QChar c);

// Parses an integer: optional white space around, optional sign, then decimal
// digits or "0x" and hexadecimal digits. Nothing when the text is not such a
// number or a decimal number does not fit in 64 bits.
std::optional<qint64> parseInteger(const QString& s);

// True when s holds no lone surrogate. Fast for the common text without any
// surrogate at all.
bool isValidUtf16(QStringView s);

// s with every lone surrogate replaced by U+FFFD. The pattern engine refuses
// subjects that are not valid UTF-16; the UTF-8 decoder never makes them, but
// other callers may.
QString withValidUtf16(const QString& s);

// The white-space character class used for "\s" in every pattern, without
// the enclosing brackets.
QString spaceClassBody();

// Rewrites a pattern so that "\s" and "\S" use the full white-space set of
// isSpace, while "\d", "\w" and "\b" stay ASCII. Inside a bracket class only
// "\s" is widened.
QString widenSpaceClass(const QString& pattern);

} // namespace quizmoor::text
