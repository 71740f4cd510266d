// Any bytes as an exam file: the reader must fail cleanly or give an exam.
#include "core/import/Importer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    quizmoor::Importer::parse(QString::fromUtf8(bytes), QStringLiteral("exam"));
    return 0;
}
