#pragma once

#include "core/model/JsonValue.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quizmoor::json {

// Deeper nesting is refused: no document of this system needs more than a
// few dozen levels, and deep trees overflow the stack when copied or written.
constexpr std::size_t maxDepth = 512;

// Parses UTF-8 JSON in time linear in its size, keeping key order (a repeated
// key keeps its first place and takes its last value). A lone surrogate
// escape ("\ud83d" without its pair, or a lone low one) reads as U+FFFD.
// Nothing, with a readable reason in error, when the text is not JSON or
// nests too deeply.
std::optional<ordered_json> parse(std::string_view utf8, QString* error = nullptr);

// Parses the bytes of a file as parse does, with malformed UTF-8 replaced
// first as sanitizeUtf8 does. Valid bytes are read where they are, uncopied.
std::optional<ordered_json> parseFileBytes(const QByteArray& bytes, QString* error = nullptr);

// The fast reader alone, without nlohmann's parser behind it: nothing where
// it gives up, malformed UTF-8 included. It must accept what nlohmann's
// parser accepts, with the same tree, and refuse the rest; the fuzzer holds
// the two side by side.
std::optional<ordered_json> readFast(std::string_view utf8);

// Hands the elements of one array to a reader as they are read, so that a
// large document is never whole in memory.
struct ElementSink {
    // An array under the key starts: a repeated key starts another.
    std::function<void()> begin;
    // The next element, and how many bytes of the text are read with it;
    // false gives up reading.
    std::function<bool(ordered_json&&, std::size_t)> take;
};

// Reads a document that must be an object, as the fast reader does (nothing
// where it gives up), except that each array under key goes element by element
// to sink and is not kept: in its place the object holds an empty array.
std::optional<ordered_json> readFastStreaming(
    std::string_view utf8, std::string_view key, const ElementSink& sink);

// Whether the text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// The bytes as UTF-8 with every malformed sequence replaced by U+FFFD, as
// QString::fromUtf8 would decode them. Valid input is copied unchanged.
std::string sanitizeUtf8(const QByteArray& bytes);

} // namespace quizmoor::json
