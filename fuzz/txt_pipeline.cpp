// Any bytes as a question bank, read the way an import reads a file: decoded,
// tidied by the formatter, then parsed.
#include "core/import/Importer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    quizmoor::Importer::importFile(QStringLiteral("bank.txt"), bytes);
    return 0;
}
