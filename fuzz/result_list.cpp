// Any bytes as the stored results list. What reads must write and read back
// to the same records, or the next start would lose results.
#include "core/model/ResultRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto records = quizmoor::results::fromJsonText(QString::fromUtf8(bytes));
    if (!records)
        return 0;
    const auto again = quizmoor::results::fromJsonText(quizmoor::results::toJsonText(*records));
    if (!again || *again != *records)
        std::abort();
    return 0;
}
