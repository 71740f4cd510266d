// Any bytes as an embedded picture, under the program's own pixel limit: a
// declared size beyond it must be refused before decoding, and nothing within
// it may break the run's time and memory bounds.
#include "core/model/ImageData.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The gif and jpeg readers are plug-ins; a Gui application on the
    // offscreen platform finds them as the program does.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage image = quizmoor::images::decodePicture(bytes);
    if (!image.isNull() && qint64(image.width()) * image.height() > quizmoor::images::maxPicturePixels)
        std::abort();
    return 0;
}
