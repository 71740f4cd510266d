/*
 * Looks up members of a JSON object under several accepted names and turns them into texts, bytes,
 * integers, flags or arrays. A null counts as not given throughout, so the next name is tried.
 * Texts and integers are read leniently, through textForm, which accepts any kind of value; flags
 * and arrays are strict and throw JsonShapeError on another kind. The pointers handed out lead
 * into the caller's object and last only while it is left unchanged.
 */
#include "core/model/JsonValue.h"

#include "core/text/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace quizmoor::json {

QString formatDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Taken apart because the sign test further down, value < 0, is false for negative zero.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // Shortest round-trip digits and exponent, then laid out like JavaScript
    // numbers, with ".0" on integral values.
    char buffer[64];
    // The sign is left out here and put back at the end, so the digits can be cut by position. At
    // most 17 digits, a point and an exponent such as "e-308" come out, well within the buffer.
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string sci(buffer, result.ptr);
    const std::size_t e = sci.find('e');
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(sci.substr(e + 1));
    const int k = int(digits.size());
    // For 30.5 the text is "3.05e+01": digits "305", k = 3, exponent 1, n = 2, so the point goes
    // after "30".
    const int n = exponent + 1; // position of the decimal point

    std::string out;
    // Integral: 1500 has digits "15" and n = 4, so two zeros are added, giving "1500.0".
    if (k <= n && n <= 21) {
        out = digits + std::string(std::size_t(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, std::size_t(n)) + '.' + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.00015 has digits "15" and n = -3, giving "0.", three zeros and "15". The last value
        // laid out so is 1e-6, with n = -5.
        out = "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        // One digit stands before the point, so the exponent shown is n - 1: 1e21 has n = 22 and
        // gives "1e+21".
        out = digits.substr(0, 1);
        if (k > 1)
            out += '.' + digits.substr(1);
        out += 'e';
        out += (n - 1 >= 0) ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    if (value < 0)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

namespace {

// Exams repeat a few short texts a great many times (kinds, labels, answers):
// their records share one copy of each, which a million questions notice.
QString sharedShortText(const std::string& utf8)
{
    // Counted in UTF-8 bytes, not characters.
    constexpr std::size_t longest = 8;
    if (utf8.empty() || utf8.size() > longest)
        return toQString(utf8);
    struct Entry {
        std::string utf8;
        QString text;
    };
    // One table per thread, so no lock is needed. Its size is fixed: a text that falls on a taken
    // slot replaces what was there.
    thread_local std::array<Entry, 64> entries;
    std::size_t hash = utf8.size();
    for (const char c : utf8)
        hash = hash * 31 + static_cast<unsigned char>(c);
    // "a" hashes to 1 * 31 + 97 = 128 and "!" to 64, both slot 0, so the stored bytes must be
    // compared before the entry is used.
    Entry& entry = entries[hash % entries.size()];
    if (entry.utf8 != utf8) {
        entry.utf8 = utf8;
        entry.text = toQString(utf8);
    }
    // The copy shares its characters with the entry, and keeps them when the entry is later
    // replaced.
    return entry.text;
}

} // namespace

QString textForm(const ordered_json& value)
{
    switch (value.type()) {
    case ordered_json::value_t::string:
        return sharedShortText(value.get_ref<const std::string&>());
    case ordered_json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case ordered_json::value_t::number_unsigned:
        // Kept apart from signed numbers, since values above the signed 64-bit maximum would turn
        // negative there.
        return QString::number(value.get<std::uint64_t>());
    case ordered_json::value_t::number_float:
        return formatDouble(value.get<double>());
    case ordered_json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // Elements take their own text form, unquoted: ["a", 1, 2.0] gives "[a, 1, 2.0]". The result
    // is for display and cannot be parsed back.
    case ordered_json::value_t::array: {
        QStringList parts;
        for (const ordered_json& element : value)
            parts << textForm(element);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case ordered_json::value_t::object: {
        QStringList parts;
        for (const auto& [key, element] : value.items())
            parts << toQString(key) + QStringLiteral(": ") + textForm(element);
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    case ordered_json::value_t::null:
    case ordered_json::value_t::discarded:
    case ordered_json::value_t::binary:
        break;
    }
    return QStringLiteral("null");
}

const ordered_json* firstGiven(const ordered_json& object, std::initializer_list<const char*> keys)
{
    if (!object.is_object())
        return nullptr;
    // The first entry of that name, as find gives, with lengths compared
    // first: a question looks up a few dozen names, most of them absent.
    const auto& entries = object.get_ref<const ordered_json::object_t&>();
    // The order of keys decides, not the order in the document. An empty text counts as given and
    // ends the search.
    for (const char* key : keys) {
        const std::string_view name(key);
        for (const auto& [entry, value] : entries) {
            if (entry.size() == name.size() && std::memcmp(entry.data(), name.data(), name.size()) == 0) {
                if (!value.is_null())
                    return &value;
                // A null ends the search for this name; the next key is tried.
                break;
            }
        }
    }
    return nullptr;
}

QString readText(const ordered_json& object, std::initializer_list<const char*> keys, const QString& fallback)
{
    const ordered_json* value = firstGiven(object, keys);
    return value ? textForm(*value) : fallback;
}

QByteArray readBytes(const ordered_json& object, std::initializer_list<const char*> keys)
{
    const ordered_json* value = firstGiven(object, keys);
    if (!value)
        return QByteArray();
    // The bytes are taken as stored, without a check of their encoding.
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    return textForm(*value).toUtf8();
}

qint64 readInteger(const ordered_json& object, std::initializer_list<const char*> keys, qint64 fallback)
{
    const ordered_json* value = firstGiven(object, keys);
    if (!value)
        return fallback;
    // The number 12 and the text "12" read alike. A value that does not parse gives the fallback
    // too, so the caller cannot tell it from a missing one.
    return text::parseInteger(textForm(*value)).value_or(fallback);
}

bool readBool(const ordered_json& object, std::initializer_list<const char*> keys)
{
    // Loops over the keys itself, so that the message can name the one that held the wrong value.
    // Neither 1 nor the text "true" passes.
    for (const char* key : keys) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
            continue;
        if (!it->is_boolean())
            throw JsonShapeError(QString::fromLatin1(key) + QStringLiteral(" must be a boolean"));
        return it->get<bool>();
    }
    return false;
}

const ordered_json* readArray(const ordered_json& object, const char* key)
{
    // An empty array is returned as an array, while a missing or null one gives nullptr.
    const ordered_json* value = firstGiven(object, { key });
    if (value && !value->is_array())
        throw JsonShapeError(QString::fromLatin1(key) + QStringLiteral(" must be an array"));
    return value;
}

} // namespace quizmoor::json
