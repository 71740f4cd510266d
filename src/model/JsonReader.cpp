/*
 * Turns JSON text into an ordered_json document that keeps the keys in their order of appearance.
 * parse feeds the text through the library's event parser into a DocumentBuilder, which places
 * each value in the innermost open container and returns false to stop on an error. The builder's
 * stack mirrors the containers still open, and its root is moved out on success. sanitizeUtf8
 * works on its own and prepares raw bytes, which may not be valid UTF-8, as text for parse.
 */
#include "model/JsonReader.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace quizmoor::json {

namespace {

// Builds the document from parser events. An index of the keys of each open
// object makes every insertion constant time; ordered_json's own lookup is
// linear, which makes an object of many keys quadratic to build.
class DocumentBuilder : public nlohmann::json_sax<ordered_json> {
public:
    ordered_json root;
    std::string failure;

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

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        failure = e.what();
        return false;
    }

private:
    struct Frame {
        // Points into the parent container or at root. It stays valid because the parent receives
        // no new element until this frame is popped.
        ordered_json* container;
        // Maps each key to its position in the object's entry vector; positions survive a
        // reallocation, pointers to entries would not.
        std::unordered_map<std::string, std::size_t> keys;
        std::string pendingKey;
    };

    // Returns where the value now lives, so open can build inside it. The address is never null,
    // so the event methods that return it as bool report success.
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
        auto& object = frame.container->get_ref<ordered_json::object_t&>();
        using Base = ordered_json::object_t::Container;
        Base& entries = object;
        const auto [it, inserted] = frame.keys.try_emplace(frame.pendingKey, entries.size());
        // A repeated key keeps its first position and takes the last value: {"a":1,"b":2,"a":3}
        // finds "a" at index 0 and ends as a=3, b=2.
        if (!inserted) {
            entries[it->second].second = std::move(value);
            return &entries[it->second].second;
        }
        // The key can be moved now because the index already holds its own copy.
        entries.emplace_back(std::move(frame.pendingKey), std::move(value));
        return &entries.back().second;
    }

    bool open(ordered_json&& container)
    {
        // Checked before anything is placed: maxDepth open containers are accepted, one more stops
        // the parse.
        if (m_stack.size() >= maxDepth) {
            failure = "the document nests deeper than " + std::to_string(maxDepth) + " levels";
            return false;
        }
        ordered_json* placed = add(std::move(container));
        m_stack.push_back(Frame{placed, {}, {}});
        return true;
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    std::vector<Frame> m_stack;
};

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        // C0 and C1 are left out because they could only start overlong two-byte forms.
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
        // Must come before the loop below, which would otherwise read past the end on a truncated
        // sequence.
        if (i + length > n)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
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

} // namespace

std::optional<ordered_json> parse(std::string_view utf8, QString* error)
{
    DocumentBuilder builder;
    bool ok = false;
    try {
        // The last two arguments make trailing text after the document an error and refuse
        // comments.
        ok = ordered_json::sax_parse(utf8, &builder, nlohmann::detail::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        // Exceptions thrown during the build become an ordinary failure with their message.
        builder.failure = e.what();
        ok = false;
    }
    if (!ok) {
        if (error)
            *error = QString::fromStdString(builder.failure.empty() ? std::string("invalid JSON") : builder.failure);
        return std::nullopt;
    }
    return std::move(builder.root);
}

std::string sanitizeUtf8(const QByteArray& bytes)
{
    // Valid input is copied byte for byte; otherwise the round trip through QString puts U+FFFD in
    // place of malformed sequences.
    if (isValidUtf8(bytes))
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    return QString::fromUtf8(bytes).toStdString();
}

} // namespace quizmoor::json
