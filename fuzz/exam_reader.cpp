// Any bytes as an exam file, read the way an import reads it: the reader must
// fail cleanly or give an exam.
#include "core/import/Importer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    quizmoor::Importer::importFile(QStringLiteral("fuzz.exam"), bytes);
    return 0;
}
