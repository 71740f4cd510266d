#pragma once

#include "core/model/JsonValue.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace quizmoor::json {

// Writes JSON to a device in pieces, laid out as nlohmann's dump with an
// indent of two spaces (and invalid UTF-8 replaced) lays it out, so a large
// document is written without ever being built. The caller opens and closes
// objects and arrays; values of any kind go through nlohmann's own
// serializer, and texts that need no escaping are copied as they are.
class JsonStream {
public:
    explicit JsonStream(QIODevice& device);
    ~JsonStream();
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next member of the open object.
    void key(std::string_view name);
    // The same for a name known to need no escaping (the program's own
    // names: ASCII letters, digits and "_"), which is not looked over.
    void plainKey(std::string_view name);

    void text(const QString& value);
    void text(std::string_view utf8);
    void integer(qint64 value);
    void boolean(bool value);
    void null();
    void value(const ordered_json& value);

    // Writes what is still buffered; false when any write failed.
    bool finish();

private:
    struct Level {
        bool object = false;
        bool empty = true;
    };
    class Output;

    void beforeValue();
    void writeText(std::string_view utf8);
    void raw(std::string_view bytes);
    void newLine(int depth);

    QIODevice& m_device;
    std::shared_ptr<Output> m_output;
    std::unique_ptr<nlohmann::detail::serializer<ordered_json>> m_serializer;
    QList<Level> m_levels;
    bool m_afterKey = false;
    std::string m_ascii;
};

} // namespace quizmoor::json
