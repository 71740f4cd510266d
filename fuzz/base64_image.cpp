// Any bytes as the image data field of an exam file.
#include "core/model/ImageData.h"
#include "core/text/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const QString clean = quizmoor::images::cleanBase64ImageData(text);
    // No white space survives cleaning, wherever it stood.
    for (QChar c : clean) {
        if (quizmoor::text::isSpace(c))
            std::abort();
    }
    // Only whole, strict base64 decodes: never a partial or padded-over result.
    const auto decoded = quizmoor::images::imageBytesFromBase64(text);
    if (decoded
        && (clean.isEmpty() || clean.size() % 4 != 0
            || decoded->size() != clean.size() / 4 * 3 - clean.count(u'=')))
        std::abort();
    // The bytes of a file, read as they are, decode as their text does.
    if (quizmoor::images::imageBytesFromBase64(bytes) != decoded)
        std::abort();
    if (quizmoor::images::isBlank(bytes) != quizmoor::text::trimmed(text).isEmpty())
        std::abort();
    if (decoded)
        quizmoor::images::looksLikePicture(*decoded);
    return 0;
}
