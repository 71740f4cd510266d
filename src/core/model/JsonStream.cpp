/*
 * Writes JSON as indented text, token by token, through a one-megabyte buffer to a device. A key
 * or value first passes beforeValue, which uses the stack of open levels and the flag left by a
 * key to decide on comma and line break. Texts without escapes, integers and punctuation go
 * straight to the buffer; other values go to nlohmann's serializer, which writes into the same
 * Output, so the pieces stay in order. The caller must match each begin with its end and call
 * finish last.
 */
#include "core/model/JsonStream.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace quizmoor::json {

namespace {

constexpr qsizetype chunkBytes = 1 << 20;

constexpr std::uint64_t everyByte = 0x0101010101010101;
constexpr std::uint64_t highBits = 0x8080808080808080;

// Whether any byte of word is zero.
constexpr bool anyZeroByte(std::uint64_t word)
{
    // A zero byte borrows and becomes 0xFF, which sets its high bit; ~word drops bytes that had
    // that bit already, such as 0x81. The borrow can mark the byte above as well, but only where a
    // zero byte started it, so the answer for the whole word holds.
    return ((word - everyByte) & ~word & highBits) != 0;
}

// Printable ASCII but the quote and the backslash: what the serializer
// writes as it is. Eight bytes at a time: most texts are such.
bool needsNoEscape(std::string_view utf8)
{
    // A needless false costs just time, since writeText then takes the serializer; a wrong true
    // would put broken JSON on the device.
    std::size_t i = 0;
    for (; i + 8 <= utf8.size(); i += 8) {
        std::uint64_t word;
        // The text may start at any address, so the word is copied out instead of read through a
        // cast pointer.
        std::memcpy(&word, utf8.data() + i, sizeof word);
        // Below 0x20 when subtracting 0x20 borrows into the high bit; 0x80
        // and above have it set already; 0x7F, '"' and '\\' by equality.
        if ((((word - everyByte * 0x20) | word) & highBits) != 0 || anyZeroByte(word ^ (everyByte * 0x7F))
            || anyZeroByte(word ^ (everyByte * '"')) || anyZeroByte(word ^ (everyByte * '\\')))
            return false;
    }
    for (; i < utf8.size(); ++i) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        if (u < 0x20 || u > 0x7E || u == '"' || u == '\\')
            return false;
    }
    return true;
}

} // namespace

// Gathers the output into chunks for the device; a failed write is kept and
// every later one skipped.
class JsonStream::Output final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit Output(QIODevice& device)
        : m_device(device)
        , m_buffer(std::make_unique<char[]>(std::size_t(chunkBytes)))
    { }

    void write_character(char c) override
    {
        if (m_used == chunkBytes)
            flush();
        m_buffer[std::size_t(m_used++)] = c;
    }

    void write_characters(const char* s, std::size_t length) override
    {
        const auto size = qsizetype(length);
        // With 700,000 bytes held, 348,576 are free: a text of 400,000 flushes first and is then
        // buffered, while one of 2,000,000 flushes and goes to the device uncopied. Flushing first
        // keeps the bytes in order.
        if (size > chunkBytes - m_used) {
            flush();
            if (size >= chunkBytes) {
                put(s, size);
                return;
            }
        }
        std::memcpy(m_buffer.get() + m_used, s, length);
        m_used += size;
    }

    void flush()
    {
        put(m_buffer.get(), m_used);
        m_used = 0;
    }

    bool ok() const { return m_ok; }

private:
    void put(const char* s, qsizetype length)
    {
        // A short write counts as a failure just as an error does, since the output would have a
        // gap.
        if (m_ok && length > 0)
            m_ok = m_device.write(s, length) == length;
    }

    QIODevice& m_device;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
    bool m_ok = true;
};

// The serializer is given m_output, so m_output must stay declared before m_serializer in the
// class.
JsonStream::JsonStream(QIODevice& device)
    : m_device(device)
    , m_output(std::make_shared<Output>(device))
    , m_serializer(std::make_unique<nlohmann::detail::serializer<ordered_json>>(
          m_output, ' ', ordered_json::error_handler_t::replace))
{ }

// Writes nothing: bytes still buffered reach the device only if finish was called before.
JsonStream::~JsonStream() = default;

void JsonStream::raw(std::string_view bytes)
{
    m_output->write_characters(bytes.data(), bytes.size());
}

void JsonStream::newLine(int depth)
{
    static constexpr std::string_view spaces
        = "\n                                                                ";
    // The line break plus two spaces a level: depth 3 asks for 7 characters.
    std::size_t wanted = std::size_t(depth) * 2 + 1;
    raw(spaces.substr(0, std::min(wanted, spaces.size())));
    // Deeper levels take further pieces from index 1 on, past the line break, so that it is
    // written once.
    for (wanted -= std::min(wanted, spaces.size()); wanted > 0;) {
        const std::size_t part = std::min(wanted, spaces.size() - 1);
        raw(spaces.substr(1, part));
        wanted -= part;
    }
}

void JsonStream::beforeValue()
{
    // The comma and line break were written before the key, so its value stays on the same line.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // A value outside any container gets no separator.
    if (m_levels.isEmpty())
        return;
    Level& level = m_levels.last();
    if (!level.empty)
        m_output->write_character(',');
    level.empty = false;
    newLine(int(m_levels.size()));
}

void JsonStream::beginObject()
{
    beforeValue();
    m_output->write_character('{');
    m_levels.append({ true, true });
}

void JsonStream::endObject()
{
    // The level is popped first, so the closing brace lines up with the line that opened it. An
    // empty object stays "{}". Without a matching begin there is no level to take.
    const Level level = m_levels.takeLast();
    if (!level.empty)
        newLine(int(m_levels.size()));
    m_output->write_character('}');
}

void JsonStream::beginArray()
{
    beforeValue();
    m_output->write_character('[');
    m_levels.append({ false, true });
}

void JsonStream::endArray()
{
    const Level level = m_levels.takeLast();
    if (!level.empty)
        newLine(int(m_levels.size()));
    m_output->write_character(']');
}

void JsonStream::key(std::string_view name)
{
    beforeValue();
    writeText(name);
    raw(": ");
    // Makes the next beforeValue write nothing, so exactly one value must follow a key.
    m_afterKey = true;
}

void JsonStream::plainKey(std::string_view name)
{
    // Checked in debug builds only; elsewhere a name with a quote would be written unescaped.
    Q_ASSERT(needsNoEscape(name));
    beforeValue();
    m_output->write_character('"');
    raw(name);
    raw("\": ");
    m_afterKey = true;
}

void JsonStream::text(std::string_view utf8)
{
    beforeValue();
    writeText(utf8);
}

void JsonStream::writeText(std::string_view utf8)
{
    if (needsNoEscape(utf8)) {
        m_output->write_character('"');
        raw(utf8);
        m_output->write_character('"');
        return;
    }
    // The arguments ask for no escaping of non-ASCII characters; the indent has no effect on a
    // text.
    m_serializer->dump(ordered_json(std::string(utf8)), true, false, 2, 0);
}

void JsonStream::text(const QString& value)
{
    // Most texts are ASCII: narrowed into a reused buffer, with no
    // conversion made for each.
    m_ascii.clear();
    for (const QChar c : value) {
        if (c.unicode() >= 0x80) {
            // The part narrowed so far is dropped and the whole text converted. Nothing has been
            // written yet, so the separator still comes once, from the other text.
            const QByteArray utf8 = value.toUtf8();
            text(std::string_view(utf8.constData(), std::size_t(utf8.size())));
            return;
        }
        m_ascii += char(c.unicode());
    }
    text(std::string_view(m_ascii));
}

void JsonStream::integer(qint64 value)
{
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters; to_chars adds no terminator,
    // so the length comes from its end pointer.
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    raw(std::string_view(digits, std::size_t(result.ptr - digits)));
}

void JsonStream::boolean(bool value)
{
    beforeValue();
    raw(value ? "true" : "false");
}

void JsonStream::null()
{
    beforeValue();
    raw("null");
}

void JsonStream::value(const ordered_json& value)
{
    // Containers and texts are laid out here, so that a long text (a
    // picture inside a box) takes the quick way; numbers and the rest are
    // the serializer's, which formats them.
    switch (value.type()) {
    case ordered_json::value_t::object:
        beginObject();
        for (auto it = value.begin(); it != value.end(); ++it) {
            key(it.key());
            this->value(it.value());
        }
        endObject();
        return;
    case ordered_json::value_t::array:
        beginArray();
        for (const ordered_json& element : value)
            this->value(element);
        endArray();
        return;
    case ordered_json::value_t::string:
        text(value.get_ref<const std::string&>());
        return;
    default:
        beforeValue();
        m_serializer->dump(value, true, false, 2, unsigned(m_levels.size() * 2));
        return;
    }
}

bool JsonStream::finish()
{
    // A failure in any earlier chunk shows here too, because m_ok never returns to true.
    m_output->flush();
    return m_output->ok();
}

} // namespace quizmoor::json
