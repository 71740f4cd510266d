// The same bytes through the fast JSON reader and through nlohmann's parser:
// both accept with the same tree, or both refuse. The program's rules on top
// of nlohmann's hold for both sides: at most json::maxDepth levels, and a NUL
// anywhere refuses the document (nlohmann stops reading at one).
#include "core/model/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using quizmoor::ordered_json;

std::optional<ordered_json> nlohmannReads(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    bool tooDeep = false;
    const ordered_json::parser_callback_t depth
        = [&](int level, ordered_json::parse_event_t event, ordered_json&) {
              if ((event == ordered_json::parse_event_t::object_start
                      || event == ordered_json::parse_event_t::array_start)
                  && std::size_t(level) >= quizmoor::json::maxDepth)
                  tooDeep = true;
              return true;
          };
    ordered_json root = ordered_json::parse(text, depth, false);
    if (root.is_discarded() || tooDeep)
        return std::nullopt;
    return root;
}

// The text with every \u escape of an unpaired surrogate written as \uFFFD.
// A reader may take such an escape as U+FFFD where nlohmann refuses it.
std::string lonelySurrogatesReplaced(std::string_view text, bool* replaced)
{
    const auto unitAt = [&](std::size_t at) -> long {
        if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
            return -1;
        char* end = nullptr;
        const std::string hex(text.substr(at + 2, 4));
        const long unit = std::strtol(hex.c_str(), &end, 16);
        return end == hex.c_str() + 4 ? unit : -1;
    };
    std::string out;
    *replaced = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i++];
            continue;
        }
        const long unit = unitAt(i);
        if (unit < 0xD800 || unit > 0xDFFF) {
            out.append(text.substr(i, 2)); // any escape, so that "\\u" is not read as one
            i += 2;
            continue;
        }
        const long low = unit <= 0xDBFF ? unitAt(i + 6) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            out.append(text.substr(i, 12));
            i += 12;
            continue;
        }
        out += "\\uFFFD";
        *replaced = true;
        i += 6;
    }
    return out;
}

std::string dumped(const ordered_json& value)
{
    // Types show: 1, 1.0 and -0.0 are told apart, which == would not.
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void compare(const char* reader, const std::optional<ordered_json>& got,
    const std::optional<ordered_json>& expected, const std::optional<ordered_json>& lenient)
{
    if (got && expected && dumped(*got) == dumped(*expected))
        return;
    if (!got && !expected)
        return;
    if (lenient && (!got || dumped(*got) == dumped(*lenient)))
        return;
    std::fprintf(stderr, "%s: %s, nlohmann: %s\n", reader, got ? dumped(*got).c_str() : "refused",
        expected ? dumped(*expected).c_str() : "refused");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<ordered_json> expected = nlohmannReads(text);
    bool replaced = false;
    const std::string withoutLoneSurrogates = lonelySurrogatesReplaced(text, &replaced);
    const std::optional<ordered_json> lenient
        = replaced ? nlohmannReads(withoutLoneSurrogates) : std::optional<ordered_json>();

    compare("fast reader", quizmoor::json::readFast(text), expected, lenient);
    compare("json::parse", quizmoor::json::parse(text), expected, lenient);
    return 0;
}
