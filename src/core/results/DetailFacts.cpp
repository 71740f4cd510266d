/*
 * Reads the question, the correct flag and the tags out of one JSON line. readFacts() tries a
 * Scanner that walks the UTF-16 text without building a JSON document; when it gives up,
 * readFactsParsed() starts over with the full parser, whose verdict is final. The question and
 * tags are views into the caller's line or into strings held by facts.owned, so both must stay
 * alive and unchanged while the views are used. The two routes have to give equal facts for any
 * line the Scanner accepts.
 */
#include "core/results/DetailFacts.h"

#include "core/model/JsonReader.h"
#include "core/model/JsonValue.h"
#include "core/text/Text.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quizmoor::stats {

namespace {

// Resets the views together with the owned strings they may point into, so that none is left
// dangling when the same object is used for the next line.
void clear(DetailFacts& facts)
{
    facts.question = {};
    facts.correct = false;
    facts.tags.clear();
    facts.owned.clear();
}

// Compares without regard to case but does not trim: "Correct" matches, "correct " with a trailing
// space does not.
bool isCorrect(QStringView status)
{
    // Only ASCII letters lower-case to the letters of "correct", so an ASCII
    // comparison agrees with toLower().
    constexpr char16_t word[] = u"correct";
    if (status.size() != 7)
        return false;
    for (qsizetype i = 0; i < 7; ++i) {
        char16_t c = status[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != word[i])
            return false;
    }
    return true;
}

// Keeps the first of equal tags, compared after trimming and with regard to case, and ignores
// blank ones. Only the view is stored, so the caller must pass text that lives in the line or in
// facts.owned.
void addTag(DetailFacts& facts, QStringView tag)
{
    tag = tag.trimmed();
    if (tag.isEmpty())
        return;
    for (const QStringView known : facts.tags) {
        if (known == tag)
            return;
    }
    facts.tags.append(tag);
}

int hexValue(char16_t c)
{
    return text::hexValue(QChar(c));
}

bool interruptsText(char16_t c)
{
    // The mask keeps the top five bits, so the last test holds for exactly 0xD800 to 0xDFFF, high
    // and low surrogates alike.
    return c == u'"' || c == u'\\' || c < 0x20 || (c & 0xF800) == 0xD800;
}

// The first unit at or after p that ends or interrupts the plain text of a
// string: a quote, a backslash, a control character or a surrogate. Most of
// a details line is text, so this is where the time goes; eight units are
// looked at at once where the processor can.
const char16_t* endOfPlainText(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    const __m128i lastControl = _mm_set1_epi16(0x1F);
    const __m128i surrogateBits = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    const __m128i zero = _mm_setzero_si128();
    // A block is loaded only when eight whole units remain, so nothing past the end is read.
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // SSE2 has no unsigned 16-bit "less than". Subtracting 0x1F with saturation leaves zero
        // for 0 to 0x1F only: 0x0A gives 0, a space (0x20) gives 1.
        const __m128i hits
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)),
                _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(units, lastControl), zero),
                    _mm_cmpeq_epi16(_mm_and_si128(units, surrogateBits), surrogate)));
        const unsigned mask = unsigned(_mm_movemask_epi8(hits));
        // The mask has two bits per unit. A first hit in unit 3 sets bits 6 and 7, so the count of
        // trailing zeros is 6 and half of it is the unit's index.
        if (mask != 0)
            return p + std::countr_zero(mask) / 2;
        p += 8;
    }
#endif
    // Handles the last units, fewer than eight, or the whole text where SSE2 is not available. The
    // two tests must agree on which units stop the scan.
    while (p < end && !interruptsText(*p))
        ++p;
    return p;
}

// A strict reader of one JSON object over UTF-16 text. It claims a line
// only when it is sure the JSON parser reads it the same way; whatever
// looks unusual (an escaped key, an odd type of a wanted value, an exponent,
// a lone surrogate, deep nesting, or an outright error) makes it give up.
class Scanner {
public:
    // Keeps bare pointers into the text, which must outlive the scanner.
    explicit Scanner(QStringView text)
        : m_p(text.utf16())
        , m_end(text.utf16() + text.size())
    { }

    // Succeeds only if nothing but white space follows the object. On failure facts may already be
    // partly filled and must be cleared before further use.
    bool read(DetailFacts& facts)
    {
        skipSpace();
        if (!object(facts))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    // The outer object counts as level one. The limit must stay at or below 64, because
    // skipValue() keeps one bit per open level in a 64-bit word.
    static constexpr int maxDepth = 32;

    struct Text {
        QStringView raw;
        bool escaped = false;
    };

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == u' ' || *m_p == u'\t' || *m_p == u'\n' || *m_p == u'\r'))
            ++m_p;
    }

    bool take(char16_t c)
    {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    // At a double quote.
    bool string(Text& text)
    {
        // The view starts after the opening quote and ends before the closing one. Escapes are
        // only checked here and stay in the raw text; decode() resolves them when the value is
        // wanted.
        const char16_t* start = ++m_p;
        bool escaped = false;
        for (;;) {
            m_p = endOfPlainText(m_p, m_end);
            if (m_p >= m_end)
                return false;
            const char16_t c = *m_p;
            if (c == u'"') {
                text = { QStringView(start, m_p), escaped };
                ++m_p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c >= 0xD800 && c <= 0xDFFF) {
                // A pair stays as it is on the way through UTF-8; a lone one does not.
                if (c > 0xDBFF || m_p + 1 >= m_end || m_p[1] < 0xDC00 || m_p[1] > 0xDFFF)
                    return false;
                m_p += 2;
                continue;
            }
            if (c == u'\\') {
                escaped = true;
                if (++m_p >= m_end)
                    return false;
                const char16_t e = *m_p;
                if (e == u'u') {
                    // Stops on the fourth digit, not after it; the increment at the end of the
                    // loop steps past it, as it does past a one-letter escape.
                    for (int i = 0; i < 4; ++i) {
                        if (++m_p >= m_end || hexValue(*m_p) < 0)
                            return false;
                    }
                } else if (e != u'"' && e != u'\\' && e != u'/' && e != u'b' && e != u'f' && e != u'n'
                    && e != u'r' && e != u't') {
                    return false;
                }
            }
            ++m_p;
        }
    }

    // The text of a string as the parser would give it. Lone surrogate
    // escapes read as U+FFFD, as the parser reads them.
    QStringView decode(const Text& text, DetailFacts& facts)
    {
        // The common case costs no copy: the view points straight into the line.
        if (!text.escaped)
            return text.raw;
        QString out;
        out.reserve(text.raw.size());
        const char16_t* p = text.raw.utf16();
        const char16_t* end = p + text.raw.size();
        // Builds one unit from four hexadecimal digits, "00e9" giving 0x00E9. It checks neither
        // bounds nor digits, because string() has already accepted the text.
        const auto unit = [](const char16_t* at) {
            return char16_t(
                (hexValue(at[0]) << 12) | (hexValue(at[1]) << 8) | (hexValue(at[2]) << 4) | hexValue(at[3]));
        };
        while (p < end) {
            if (*p != u'\\') {
                out.append(QChar(*p++));
                continue;
            }
            const char16_t e = p[1];
            p += 2;
            switch (e) {
            case u'b':
                out.append(QChar(u'\b'));
                break;
            case u'f':
                out.append(QChar(u'\f'));
                break;
            case u'n':
                out.append(QChar(u'\n'));
                break;
            case u'r':
                out.append(QChar(u'\r'));
                break;
            case u't':
                out.append(QChar(u'\t'));
                break;
            case u'u': {
                const char16_t first = unit(p);
                p += 4;
                if (first >= 0xD800 && first <= 0xDBFF && end - p >= 6 && p[0] == u'\\' && p[1] == u'u') {
                    const char16_t second = unit(p + 2);
                    if (second >= 0xDC00 && second <= 0xDFFF) {
                        out.append(QChar(first));
                        out.append(QChar(second));
                        p += 6;
                        break;
                    }
                }
                out.append(
                    first >= 0xD800 && first <= 0xDFFF ? QChar(QChar::ReplacementCharacter) : QChar(first));
                break;
            }
            default:
                out.append(QChar(e));
                break;
            }
        }
        // A QString keeps its characters on the heap, so views of earlier entries survive when the
        // list grows and moves its strings. Changing an entry later would break them.
        facts.owned.append(out);
        return facts.owned.constLast();
    }

    bool number()
    {
        take(u'-');
        if (m_p >= m_end)
            return false;
        // A zero ends the integer part. In "01" the 1 is left unread, and the caller fails on it
        // because it expects a comma or a closing bracket.
        if (*m_p == u'0') {
            ++m_p;
        } else if (*m_p >= u'1' && *m_p <= u'9') {
            const char16_t* start = m_p;
            while (m_p < m_end && *m_p >= u'0' && *m_p <= u'9')
                ++m_p;
            if (m_p - start > 15)
                return false; // past what every reader holds exactly
        } else {
            return false;
        }
        if (take(u'.')) {
            const char16_t* start = m_p;
            while (m_p < m_end && *m_p >= u'0' && *m_p <= u'9')
                ++m_p;
            if (m_p == start)
                return false;
        }
        return m_p >= m_end || (*m_p != u'e' && *m_p != u'E');
    }

    bool literal(std::u16string_view word)
    {
        // The length is compared first so that the view cannot reach past the end. What follows
        // the word is left to the caller, which rejects "nullx" at the x.
        if (std::size_t(m_end - m_p) < word.size() || std::u16string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }

    bool scalar()
    {
        // The caller must have checked that a character is left.
        switch (*m_p) {
        case u'"': {
            Text ignored;
            return string(ignored);
        }
        case u't':
            return literal(u"true");
        case u'f':
            return literal(u"false");
        case u'n':
            return literal(u"null");
        default:
            return number();
        }
    }

    // A member's name and its colon.
    bool name()
    {
        // An escaped key is fine here, unlike in object(), since names inside a skipped value are
        // not compared with anything.
        Text key;
        if (m_p >= m_end || *m_p != u'"' || !string(key))
            return false;
        skipSpace();
        if (!take(u':'))
            return false;
        skipSpace();
        return true;
    }

    // Skips a value of any kind at the given depth. Nesting is kept as a
    // stack of bits (set for an object), so an element costs no call.
    bool skipValue(int depth)
    {
        // The lowest bit describes the innermost open container. For [{"a":1}] the '[' pushes 0
        // and the '{' pushes 1; the '}' shifts the 1 out, and the ']' brings level back to 0.
        std::uint64_t objects = 0;
        int level = 0;
        for (;;) {
            if (m_p >= m_end)
                return false;
            const char16_t c = *m_p;
            if (c == u'{' || c == u'[') {
                // With depth 1, a member's value may open 31 containers, which makes 32 with the
                // outer object. Deeper lines go to the parser.
                if (depth + level >= maxDepth)
                    return false;
                const bool object = c == u'{';
                objects = (objects << 1) | (object ? 1u : 0u);
                ++level;
                ++m_p;
                skipSpace();
                if (!take(object ? u'}' : u']')) {
                    if (object && !name())
                        return false;
                    continue; // to the first element
                }
                // An empty container is finished at once and goes on below just as a scalar does.
                objects >>= 1;
                --level;
            } else if (!scalar()) {
                return false;
            }
            // A value has ended: close what ends with it, or go on past a comma.
            for (;;) {
                // Returns right behind the value; a comma or bracket after it belongs to the
                // caller.
                if (level == 0)
                    return true;
                skipSpace();
                const bool object = (objects & 1u) != 0;
                if (take(u',')) {
                    skipSpace();
                    if (object && !name())
                        return false;
                    // Back to the outer loop for the next value. A comma before a closing bracket
                    // fails there or in name(), as neither accepts a bracket.
                    break;
                }
                if (!take(object ? u'}' : u']'))
                    return false;
                objects >>= 1;
                --level;
            }
        }
    }

    // Only peeks: the caller still has to consume the word through skipValue().
    bool isNull() const { return m_end - m_p >= 4 && std::u16string_view(m_p, 4) == u"null"; }

    bool tags(DetailFacts& facts)
    {
        facts.tags.clear(); // a repeated key takes its last value
        // A value that is not an array gives no tags, as in readFactsParsed().
        if (m_p >= m_end || *m_p != u'[')
            return skipValue(1);
        ++m_p;
        skipSpace();
        if (take(u']'))
            return true;
        for (;;) {
            if (m_p < m_end && *m_p == u'"') {
                Text tag;
                if (!string(tag))
                    return false;
                // A tag written with escapes is decoded into facts.owned first, so the stored view
                // never points at a temporary.
                addTag(facts, decode(tag, facts));
            } else if (!skipValue(2)) {
                // Elements that are not strings are checked and passed over. They lie inside the
                // object and the array, hence depth 2.
                return false;
            }
            skipSpace();
            if (take(u']'))
                return true;
            if (!take(u','))
                return false;
            skipSpace();
        }
    }

    bool member(const Text& key, DetailFacts& facts)
    {
        if (key.raw == u"question") {
            // Null reads as an empty question, which is also what textOf() gives the parsed route.
            if (isNull()) {
                facts.question = {};
                return skipValue(1);
            }
            Text text;
            if (m_p >= m_end || *m_p != u'"' || !string(text))
                return false; // numbers and the like are the parser's to put in words
            facts.question = decode(text, facts).trimmed();
            return true;
        }
        if (key.raw == u"status") {
            // Reset first so that the last of several status keys decides, even when that one is
            // not a string.
            facts.correct = false;
            if (m_p < m_end && *m_p == u'"') {
                Text text;
                if (!string(text))
                    return false;
                facts.correct = isCorrect(decode(text, facts));
                return true;
            }
            return skipValue(1);
        }
        if (key.raw == u"tags")
            return tags(facts);
        return skipValue(1);
    }

    bool object(DetailFacts& facts)
    {
        if (!take(u'{'))
            return false;
        skipSpace();
        if (take(u'}'))
            return true;
        for (;;) {
            Text key;
            if (m_p >= m_end || *m_p != u'"' || !string(key) || key.escaped)
                return false;
            skipSpace();
            if (!take(u':'))
                return false;
            skipSpace();
            if (!member(key, facts))
                return false;
            skipSpace();
            if (take(u'}'))
                return true;
            if (!take(u','))
                return false;
            skipSpace();
        }
    }

    const char16_t* m_p;
    const char16_t* m_end;
};

// A missing key and a null both give an empty string, so the caller need not tell them apart.
QString textOf(const ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return QString();
    return json::textForm(*it);
}

} // namespace

bool readFactsParsed(QStringView line, DetailFacts& facts)
{
    clear(facts);
    // Must be a named variable: the string_view given to the parser points into its bytes.
    const QByteArray utf8 = line.toUtf8();
    const std::optional<ordered_json> entry
        = json::parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!entry || !entry->is_object())
        return false;
    // The text is stored before the view is taken, since a view of textOf()'s temporary result
    // would dangle.
    facts.owned.append(textOf(*entry, "question"));
    facts.question = QStringView(facts.owned.constLast()).trimmed();
    facts.correct = textOf(*entry, "status").toLower() == QStringLiteral("correct");
    const auto tags = entry->find("tags");
    if (tags != entry->end() && tags->is_array()) {
        for (const ordered_json& tag : *tags) {
            if (!tag.is_string())
                continue;
            facts.owned.append(json::toQString(tag.get<std::string>()));
            // Views the stored copy. A tag that addTag() drops as blank or repeated still leaves
            // its string in owned, which is harmless.
            addTag(facts, facts.owned.constLast());
        }
    }
    return true;
}

bool readFacts(QStringView line, DetailFacts& facts)
{
    clear(facts);
    // A failed scan proves nothing about the line, which may be valid but unusual. Only a failure
    // of the parser as well makes the result false, and by then the facts have been cleared again.
    if (Scanner(line).read(facts))
        return true;
    return readFactsParsed(line, facts);
}

} // namespace quizmoor::stats
