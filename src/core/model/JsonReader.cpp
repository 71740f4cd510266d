#include "core/model/JsonReader.h"

#include "core/Logging.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quizmoor::json {

namespace {

// Fills the members of one object as they are read: a repeated key keeps
// its first place and takes its last value. ordered_json's own lookup is
// linear, which makes an object of many keys quadratic to build, so small
// objects find a repeated key by looking and large ones through an index.
template <typename Entries> class ObjectFiller {
public:
    explicit ObjectFiller(Entries& entries)
        : m_entries(&entries)
    { }

    // The value as placed in the object.
    ordered_json& put(std::string&& key, ordered_json&& value)
    {
        Entries& entries = *m_entries;
        const std::size_t place = placeOf(key);
        if (place < entries.size()) {
            entries[place].second = std::move(value);
            return entries[place].second;
        }
        entries.emplace_back(std::move(key), std::move(value));
        return entries.back().second;
    }

private:
    static constexpr std::size_t indexFrom = 16;

    // The index of key's entry, or the size when it is new.
    std::size_t placeOf(const std::string& key)
    {
        Entries& entries = *m_entries;
        if (entries.size() < indexFrom) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].first == key)
                    return i;
            }
            return entries.size();
        }
        if (m_index.empty()) {
            for (std::size_t i = 0; i < entries.size(); ++i)
                m_index.try_emplace(entries[i].first, i);
        }
        return m_index.try_emplace(key, entries.size()).first->second;
    }

    Entries* m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

using ObjectEntries = ordered_json::object_t::Container;

// An object's entries as the vector they are, whose operator[] takes a place
// rather than a key.
ObjectEntries& entriesOf(ordered_json& object)
{
    return object.get_ref<ordered_json::object_t&>();
}

// Builds the document from parser events.
class DocumentBuilder : public nlohmann::json_sax<ordered_json> {
public:
    ordered_json root;
    std::string failure;
    // How many bytes the parser had read, the refused one included.
    std::size_t failurePosition = 0;
    // failure is the parser's own text, to be put in words before it is shown.
    bool failureIsLibraryText = false;

    bool null() override { return add(ordered_json(nullptr)); }
    bool boolean(bool value) override { return add(ordered_json(value)); }
    bool number_integer(number_integer_t value) override { return add(ordered_json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(ordered_json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(ordered_json(value)); }
    bool string(string_t& value) override { return add(ordered_json(std::move(value))); }
    bool binary(binary_t&) override { return add(ordered_json(nullptr)); }

    bool start_object(std::size_t) override { return open(ordered_json::object()); }
    bool key(string_t& value) override
    {
        m_stack.back().pendingKey = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(ordered_json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        failurePosition = position;
        failure = e.what();
        failureIsLibraryText = true;
        return false;
    }

private:
    struct Frame {
        ordered_json* container;
        std::optional<ObjectFiller<ObjectEntries>> object; // for an object, not an array
        std::string pendingKey;
    };

    ordered_json* add(ordered_json&& value)
    {
        if (m_stack.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& frame = m_stack.back();
        if (frame.container->is_array()) {
            auto& array = frame.container->get_ref<ordered_json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        return &frame.object->put(std::move(frame.pendingKey), std::move(value));
    }

    bool open(ordered_json&& container)
    {
        if (m_stack.size() >= maxDepth) {
            failure = "the document nests deeper than " + std::to_string(maxDepth) + " levels";
            return false;
        }
        ordered_json* placed = add(std::move(container));
        m_stack.push_back(Frame { placed, {}, {} });
        if (placed->is_object())
            m_stack.back().object.emplace(entriesOf(*placed));
        return true;
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    std::vector<Frame> m_stack;
};

// Files written elsewhere may hold a lone surrogate escape (text cut in the
// middle of a pair, for one): it reads as U+FFFD rather than losing the file.
constexpr char32_t replacementCharacter = 0xFFFD;

constexpr bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr std::uint64_t everyByte = 0x0101010101010101;
constexpr std::uint64_t highBits = 0x8080808080808080;

std::uint64_t loadWord(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Builds the same tree as the DocumentBuilder, taking texts a run at a time:
// nlohmann's lexer takes them a character at a time, which was most of the
// time spent on a file of pictures. Whatever this reader refuses, every error
// included, nlohmann's parser reads again, so what is accepted and every
// message stay as they were; nlohmann is given lone surrogate escapes
// rewritten (loneSurrogatesReplaced) so it reads them as this reader does.
// Needs valid UTF-8.
class FastReader {
public:
    explicit FastReader(std::string_view text)
        : m_pos(text.data())
        , m_begin(text.data())
        , m_end(text.data() + text.size())
    { }

    bool read(ordered_json& root)
    {
        if (m_end - m_pos >= 3 && std::memcmp(m_pos, "\xEF\xBB\xBF", 3) == 0)
            m_pos += 3;
        skipSpace();
        if (!value(root))
            return false;
        skipSpace();
        return m_pos == m_end;
    }

    // As read, for a document that is an object whose arrays under key go
    // to sink; the same steps as object and array, which it must match.
    bool readStreaming(ordered_json& root, std::string_view key, const ElementSink& sink)
    {
        if (m_end - m_pos >= 3 && std::memcmp(m_pos, "\xEF\xBB\xBF", 3) == 0)
            m_pos += 3;
        skipSpace();
        if (m_pos == m_end || *m_pos != '{' || !streamingObject(root, key, sink))
            return false;
        skipSpace();
        return m_pos == m_end;
    }

private:
    using Member = std::pair<std::string, ordered_json>;

    const char* m_pos;
    const char* m_begin;
    const char* m_end;
    std::size_t m_depth = 0;
    // The members of the objects being read, one list for each level: a
    // deque, so that a deeper level added keeps the others in place.
    std::deque<std::vector<Member>> m_members;

    bool streamingObject(ordered_json& out, std::string_view streamed, const ElementSink& sink)
    {
        ++m_pos;
        if (!enter())
            return false;
        out = ordered_json::object();
        ObjectFiller filler(entriesOf(out));
        skipSpace();
        // The streamed array stays in the object as an empty one.
        const auto member = [this, streamed, &sink](const std::string& key, ordered_json& element) {
            if (key != streamed || m_pos == m_end || *m_pos != '[')
                return value(element);
            element = ordered_json::array();
            return streamingArray(sink);
        };
        if (!take('}') && !readMembers(filler, member))
            return false;
        --m_depth;
        return true;
    }

    bool streamingArray(const ElementSink& sink)
    {
        ++m_pos;
        if (!enter())
            return false;
        sink.begin();
        return elements([this, &sink] {
            ordered_json element;
            return value(element) && sink.take(std::move(element), std::size_t(m_pos - m_begin));
        });
    }

    // The elements of an array whose "[" is read, each read by readOne,
    // through the closing "]"; leaves the array's level.
    template <typename ReadOne> bool elements(ReadOne readOne)
    {
        skipSpace();
        if (take(']')) {
            --m_depth;
            return true;
        }
        for (;;) {
            if (!readOne())
                return false;
            skipSpace();
            if (take(']'))
                break;
            if (!take(','))
                return false;
            skipSpace();
        }
        --m_depth;
        return true;
    }

    void skipSpace()
    {
        while (m_pos != m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
            ++m_pos;
    }

    bool take(char c)
    {
        if (m_pos == m_end || *m_pos != c)
            return false;
        ++m_pos;
        return true;
    }

    bool literal(std::string_view word)
    {
        if (std::size_t(m_end - m_pos) < word.size() || std::string_view(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    bool value(ordered_json& out)
    {
        if (m_pos == m_end)
            return false;
        switch (*m_pos) {
        case '{':
            return object(out);
        case '[':
            return array(out);
        case '"': {
            ++m_pos;
            std::string text;
            if (!string(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            out = true;
            return literal("true");
        case 'f':
            out = false;
            return literal("false");
        case 'n':
            out = nullptr;
            return literal("null");
        default:
            return number(out);
        }
    }

    bool enter()
    {
        // The same limit as the DocumentBuilder: refuse from the same level.
        return ++m_depth <= maxDepth;
    }

    bool array(ordered_json& out)
    {
        ++m_pos;
        if (!enter())
            return false;
        out = ordered_json::array();
        auto& list = out.get_ref<ordered_json::array_t&>();
        return elements([this, &list] {
            list.emplace_back();
            return value(list.back());
        });
    }

    // An object's members are gathered apart and moved into it once all are
    // read: ordered_json's entries cannot move while it grows (their keys are
    // const), so growing it in place copies every value read so far.
    bool object(ordered_json& out)
    {
        ++m_pos;
        if (!enter())
            return false;
        while (m_members.size() < m_depth)
            m_members.emplace_back();
        std::vector<Member>& members = m_members[m_depth - 1];
        members.clear();
        ObjectFiller filler(members);
        skipSpace();
        const auto member = [this](const std::string&, ordered_json& element) { return value(element); };
        if (!take('}') && !readMembers(filler, member))
            return false;
        out = ordered_json::object();
        ObjectEntries& entries = entriesOf(out);
        entries.reserve(members.size());
        for (Member& member : members)
            entries.emplace_back(std::move(member.first), std::move(member.second));
        members.clear();
        --m_depth;
        return true;
    }

    // The members of an object whose "{" is read and that is not empty,
    // through the closing "}"; readValue reads each member's value.
    template <typename Filler, typename ReadValue> bool readMembers(Filler& filler, ReadValue readValue)
    {
        for (;;) {
            std::string key;
            if (!take('"') || !string(key))
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            ordered_json element;
            if (!readValue(key, element))
                return false;
            filler.put(std::move(key), std::move(element));
            skipSpace();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
            skipSpace();
        }
    }

    // The first quote, backslash or control character from p on, or end.
    static const char* nextStop(const char* p, const char* end)
    {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i lastControl = _mm_set1_epi8(0x1F);
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hits
                = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                    _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes));
            if (const int mask = _mm_movemask_epi8(hits))
                return p + std::countr_zero(unsigned(mask));
            p += 16;
        }
#else
        // A word at a time: a byte is zero after xor with '"' or '\\', or
        // below 0x20, exactly when the borrow trick sets its high bit.
        while (end - p >= 8) {
            const std::uint64_t word = loadWord(p);
            const std::uint64_t quote = word ^ (everyByte * '"');
            const std::uint64_t backslash = word ^ (everyByte * '\\');
            const std::uint64_t hits = ((quote - everyByte) & ~quote) | ((backslash - everyByte) & ~backslash)
                | ((word - everyByte * 0x20) & ~word);
            if (hits & highBits)
                break;
            p += 8;
        }
#endif
        while (p != end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
            ++p;
        return p;
    }

    bool codeUnit(char32_t& unit)
    {
        if (m_end - m_pos < 4)
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_pos[i]);
            if (digit < 0)
                return false;
            unit = (unit << 4) | char32_t(digit);
        }
        m_pos += 4;
        return true;
    }

    static void appendUtf8(std::string& out, char32_t cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // A text after its opening quote; runs without escapes are copied whole.
    bool string(std::string& out)
    {
        for (;;) {
            const char* stop = nextStop(m_pos, m_end);
            if (stop == m_end)
                return false;
            out.append(m_pos, stop);
            m_pos = stop + 1;
            if (*stop == '"')
                return true;
            if (*stop != '\\' || m_pos == m_end)
                return false; // a control character
            const char escape = *m_pos++;
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t cp = 0;
                if (!codeUnit(cp))
                    return false;
                if (isHighSurrogate(cp)) {
                    // Only a low surrogate right after it makes a pair; what
                    // follows otherwise is read on its own.
                    const char* next = m_pos;
                    char32_t low = 0;
                    if (literal("\\u") && codeUnit(low) && isLowSurrogate(low)) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        m_pos = next;
                        cp = replacementCharacter;
                    }
                } else if (isLowSurrogate(cp)) {
                    cp = replacementCharacter;
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return false;
            }
        }
    }

    bool digits()
    {
        const char* start = m_pos;
        while (m_pos != m_end && *m_pos >= '0' && *m_pos <= '9')
            ++m_pos;
        return m_pos != start;
    }

    // The types and values nlohmann gives: integers that fit as such,
    // positive ones unsigned, everything else a double.
    bool number(ordered_json& out)
    {
        const char* start = m_pos;
        const bool negative = take('-');
        if (!take('0') && !digits())
            return false;
        bool integral = true;
        if (take('.')) {
            integral = false;
            if (!digits())
                return false;
        }
        if (m_pos != m_end && (*m_pos == 'e' || *m_pos == 'E')) {
            integral = false;
            ++m_pos;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        if (integral) {
            std::from_chars_result result;
            if (negative) {
                std::int64_t value = 0;
                result = std::from_chars(start, m_pos, value);
                out = value;
            } else {
                std::uint64_t value = 0;
                result = std::from_chars(start, m_pos, value);
                out = value;
            }
            if (result.ec == std::errc())
                return true;
        }
        double value = 0;
        const std::from_chars_result result = std::from_chars(start, m_pos, value);
        if (result.ec == std::errc() && std::isfinite(value)) {
            out = value;
            return true;
        }
        // Beyond the range of a double: nlohmann's own rules apply.
        out = ordered_json::parse(start, m_pos, nullptr, false);
        return !out.is_discarded();
    }
};

// The parser's token names in the words of a message.
std::string tokenWords(std::string_view token, std::string_view context)
{
    static const std::unordered_map<std::string_view, std::string_view> words {
        { "'[', '{', or a literal", "a value" },
        { "end of input", "the end of the file" },
        { "string literal", "a text" },
        { "number literal", "a number" },
        { "true literal", "true" },
        { "false literal", "false" },
        { "null literal", "null" },
    };
    // The parser names only the closing bracket where a comma would do too.
    if (token == "'}'" && context == "object")
        return "',' or '}'";
    if (token == "']'" && context == "array")
        return "',' or ']'";
    if (token == "string literal" && context == "object key")
        return "a quoted name";
    const auto found = words.find(token);
    return std::string(found == words.end() ? token : found->second);
}

// What the scanner refused, by the start of its message.
std::string scannerWords(std::string_view message)
{
    static const std::pair<std::string_view, std::string_view> words[] {
        { "invalid string: missing closing quote", "expected the closing quote of a text" },
        { "invalid string: control character", "a control character in a text must be escaped" },
        { "invalid string: ill-formed UTF-8", "a text holds bytes that are not UTF-8" },
        { "invalid string: forbidden character after backslash", "expected an escape after '\\'" },
        { "invalid string:", "expected four hex digits of a valid \\u escape" },
        { "invalid number", "expected a digit in a number" },
        { "invalid literal", "expected a value" },
        { "invalid BOM", "expected a value after a damaged byte-order mark" },
    };
    for (const auto& [start, text] : words) {
        if (message.starts_with(start))
            return std::string(text);
    }
    return "unexpected character";
}

// The parser's message as "expected X, found Y". The parser's text has the
// form "... syntax error while parsing CONTEXT - PROBLEM[; expected TOKEN]",
// where PROBLEM is "unexpected TOKEN" or "SCANNER MESSAGE; last read: '...'".
struct ParseErrorWords {
    std::string text;
    bool foundToken = false; // the parser had read a whole token it did not expect
};

ParseErrorWords describeParseError(std::string_view what)
{
    if (what.find("number overflow") != std::string_view::npos)
        return { "a number is too large", true };
    std::string_view context;
    if (const std::size_t at = what.find("while parsing "); at != std::string_view::npos) {
        context = what.substr(at + 14);
        context = context.substr(0, context.find(" - "));
    }
    const std::size_t dash = what.find(" - ");
    if (dash == std::string_view::npos)
        return { "the text is not JSON" };
    std::string_view problem = what.substr(dash + 3);
    if (const std::size_t last = problem.find("; last read: "); last != std::string_view::npos)
        return { context == "object key" ? "expected a quoted name" : scannerWords(problem.substr(0, last)) };
    std::string_view expected;
    if (const std::size_t at = problem.rfind("; expected "); at != std::string_view::npos) {
        expected = problem.substr(at + 11);
        problem = problem.substr(0, at);
    }
    if (problem.starts_with("unexpected "))
        problem.remove_prefix(11);
    const bool whole = problem != "end of input";
    if (expected == "end of input")
        return { "unexpected text after the end of the document", whole };
    if (expected.empty())
        return { "unexpected " + tokenWords(problem, context), whole };
    return { "expected " + tokenWords(expected, context) + ", found " + tokenWords(problem, {}), whole };
}

// The offset where the token ending at end (its last byte) starts: a text
// back to its opening quote, a number or word back over its characters.
std::size_t tokenStart(std::string_view text, std::size_t end)
{
    const auto wordChar = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+'
            || c == '-' || c == '.';
    };
    std::size_t start = end;
    if (text[end] == '"') {
        while (start > 0) {
            --start;
            std::size_t backslashes = 0;
            while (backslashes < start && text[start - 1 - backslashes] == '\\')
                ++backslashes;
            if (text[start] == '"' && backslashes % 2 == 0)
                break;
        }
    } else {
        while (start > 0 && wordChar(text[start - 1]) && wordChar(text[end]))
            --start;
    }
    return start;
}

// " at line L, column C" for the byte at offset, counting characters.
std::string placeOf(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The text with every lone surrogate escape inside a text rewritten as
// "\\ufffd", which nlohmann reads as the fast reader reads the lone one. The
// rewrite keeps every length, so error positions still point into the text
// as it was given. Nothing when there is nothing to rewrite.
std::optional<std::string> loneSurrogatesReplaced(std::string_view text)
{
    std::optional<std::string> out;
    const auto replace = [&](std::size_t escape) {
        if (!out)
            out.emplace(text);
        out->replace(escape, 6, "\\ufffd");
    };
    const auto unitAt = [&](std::size_t i) -> std::optional<char32_t> {
        if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u')
            return std::nullopt;
        char32_t unit = 0;
        for (std::size_t k = i + 2; k < i + 6; ++k) {
            const int digit = hexValue(text[k]);
            if (digit < 0)
                return std::nullopt;
            unit = (unit << 4) | char32_t(digit);
        }
        return unit;
    };
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inText = !inText;
        } else if (inText && c == '\\') {
            const std::optional<char32_t> unit = unitAt(i);
            if (!unit) {
                ++i; // the escaped character, a quote or backslash among them
                continue;
            }
            if (isHighSurrogate(*unit)) {
                const std::optional<char32_t> low = unitAt(i + 6);
                if (low && isLowSurrogate(*low)) {
                    i += 11;
                    continue;
                }
                replace(i);
            } else if (isLowSurrogate(*unit)) {
                replace(i);
            }
            i += 5;
        }
    }
    return out;
}

std::optional<ordered_json> parseWithNlohmann(std::string_view utf8, QString* error)
{
    const std::optional<std::string> rewritten = loneSurrogatesReplaced(utf8);
    if (rewritten)
        utf8 = *rewritten;
    DocumentBuilder builder;
    bool ok = false;
    try {
        ok = ordered_json::sax_parse(utf8, &builder, nlohmann::detail::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "JSON parser failed:" << e.what();
        builder.failure = "the text is not JSON";
        ok = false;
    }
    // The parser takes a NUL for the end of the input; in a text it is an
    // error of its own, so a NUL left after a document is bytes after it.
    if (const std::size_t nul = utf8.find('\0'); ok && nul != std::string_view::npos) {
        builder.failure = "unexpected text after the end of the document" + placeOf(utf8, nul);
        ok = false;
    }
    if (!ok) {
        if (builder.failureIsLibraryText) {
            qCInfo(lcCore) << "JSON refused:" << builder.failure.c_str();
            const ParseErrorWords words = describeParseError(builder.failure);
            // The count includes the refused byte; at the end it is one past it.
            std::size_t at
                = std::min(builder.failurePosition > 0 ? builder.failurePosition - 1 : 0, utf8.size());
            if (words.foundToken && at < utf8.size())
                at = tokenStart(utf8, at);
            builder.failure = words.text + placeOf(utf8, at);
        }
        if (error)
            *error = QString::fromStdString(
                builder.failure.empty() ? std::string("the text is not JSON") : builder.failure);
        return std::nullopt;
    }
    return std::move(builder.root);
}

std::optional<ordered_json> parseValidUtf8(std::string_view utf8, QString* error)
{
    try {
        ordered_json root;
        if (FastReader(utf8).read(root))
            return root;
    } catch (const std::exception&) {
        // Read again below; nlohmann's parser reports what went wrong.
    }
    return parseWithNlohmann(utf8, error);
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Files are mostly ASCII (base64 pictures): skip it in blocks.
#ifdef __SSE2__
        if (n - i >= 32) {
            const auto* block = reinterpret_cast<const __m128i*>(text.data() + i);
            if (_mm_movemask_epi8(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1))) == 0) {
                i += 32;
                continue;
            }
        }
#endif
        if (n - i >= 8 && (loadWord(text.data() + i) & highBits) == 0) {
            i += 8;
            continue;
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<ordered_json> parse(std::string_view utf8, QString* error)
{
    // nlohmann refuses malformed UTF-8 in texts; the fast reader cannot tell.
    if (!isValidUtf8(utf8))
        return parseWithNlohmann(utf8, error);
    return parseValidUtf8(utf8, error);
}

std::optional<ordered_json> readFast(std::string_view utf8)
{
    if (!isValidUtf8(utf8))
        return std::nullopt;
    try {
        ordered_json root;
        if (FastReader(utf8).read(root))
            return root;
    } catch (const std::exception&) {
        // Refused like any other text it gives up on.
    }
    return std::nullopt;
}

std::optional<ordered_json> readFastStreaming(
    std::string_view utf8, std::string_view key, const ElementSink& sink)
{
    if (!isValidUtf8(utf8))
        return std::nullopt;
    try {
        ordered_json root;
        if (FastReader(utf8).readStreaming(root, key, sink))
            return root;
    } catch (const std::exception&) {
        // Refused like any other text it gives up on.
    }
    return std::nullopt;
}

std::optional<ordered_json> parseFileBytes(const QByteArray& bytes, QString* error)
{
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (isValidUtf8(text))
        return parseValidUtf8(text, error);
    return parse(QString::fromUtf8(bytes).toStdString(), error);
}

std::string sanitizeUtf8(const QByteArray& bytes)
{
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (isValidUtf8(text))
        return std::string(text);
    return QString::fromUtf8(bytes).toStdString();
}

} // namespace quizmoor::json
