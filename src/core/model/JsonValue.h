#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

namespace quizmoor {

using ordered_json = nlohmann::ordered_json;

// A document whose shape is wrong: a flag that is not a boolean, a list that
// is not an array, and so on. The text says what was wrong and where.
class JsonShapeError : public std::runtime_error {
public:
    explicit JsonShapeError(const QString& message)
        : std::runtime_error(message.toStdString())
    { }
    QString message() const { return QString::fromStdString(what()); }
};

namespace json {

inline QString toQString(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

inline std::string toStd(const QString& s)
{
    return s.toStdString();
}

// A double in its shortest form that reads back to the same value, with
// ".0" on integral values and exponents beyond 1e21 or below 1e-6
// ("5.0", "30.5", "1e+21", "1e-7").
QString formatDouble(double value);

// The display text of any value: texts as they are, numbers in decimal,
// true/false, and arrays and objects as "[a, b]" and "{key: value}".
QString textForm(const ordered_json& value);

// The first of keys that holds a non-null value; nullptr when none does.
const ordered_json* firstGiven(const ordered_json& object, std::initializer_list<const char*> keys);

// The value of the first given key in text form, or fallback.
QString readText(
    const ordered_json& object, std::initializer_list<const char*> keys, const QString& fallback = QString());

// The same as UTF-8 bytes, for texts that are data (pictures as base64): a
// JSON text is copied as it is, with no conversion on the way.
QByteArray readBytes(const ordered_json& object, std::initializer_list<const char*> keys);

// The text form of the first given key parsed as an integer, or fallback.
qint64 readInteger(const ordered_json& object, std::initializer_list<const char*> keys, qint64 fallback);

// The first given key, which must be a JSON boolean; false when none is given.
bool readBool(const ordered_json& object, std::initializer_list<const char*> keys);

// The first given key, which must be an array; nullptr when none is given.
const ordered_json* readArray(const ordered_json& object, const char* key);

} // namespace json
} // namespace quizmoor
