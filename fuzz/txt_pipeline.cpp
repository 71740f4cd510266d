// Any bytes as a question bank: tidied by the formatter, then parsed.
#include "core/import/Importer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    quizmoor::Importer::parse(QString::fromUtf8(bytes), QStringLiteral("txt"));
    return 0;
}
