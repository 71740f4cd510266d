/*
 * Reads picture sizes from headers and decodes whole pictures off the UI thread. The size
 * functions come together in declaredSizeOn, after images::pictureFormat has recognised the
 * leading bytes; a failure along the way gives an invalid QSize. Both decodeAsync forms end in one
 * worker task that fetches the bytes, decodes them and scales a large image down, and a watcher
 * owned by the receiver delivers the result.
 */
#include "gui/widgets/PictureLoader.h"

#include "core/model/ImageData.h"
#include "gui/Logging.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace quizmoor::pictures {

namespace {

QSize declaredSizeOn(QIODevice* device, const QByteArray& format)
{
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    // The product is taken in 64 bits: 50000 by 50000 is 2500000000, past what a 32-bit int holds.
    if (!size.isValid() || qint64(size.width()) * size.height() > images::maxPicturePixels)
        return QSize();
    return size;
}

} // namespace

QSize declaredSize(const QByteArray& bytes)
{
    const QByteArray format = images::pictureFormat(bytes);
    if (format.isEmpty())
        return QSize();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QSize();
    return declaredSizeOn(&buffer, format);
}

QSize declaredSizeOfBase64(const QString& data)
{
    // Headers sit in the first bytes; a JPEG's may follow its metadata
    // blocks, which rarely pass 64 KB.
    constexpr qsizetype headerChars = 96 * 1024;
    QString head = images::cleanBase64ImageData(data.left(headerChars + 128));
    // Base64 decodes in groups of four characters, so a cut group is dropped: 10 characters become
    // 8. The full 98304 characters give 73728 bytes.
    head.truncate(std::min(head.size(), headerChars) / 4 * 4);
    if (head.isEmpty())
        return QSize();
    return declaredSize(QByteArray::fromBase64(head.toLatin1()));
}

QSize declaredSizeOfBase64(const QByteArray& data)
{
    // Only the head is looked at, so only the head is turned into text.
    return declaredSizeOfBase64(QString::fromUtf8(data.left(96 * 1024 + 128)));
}

QSize declaredSizeOfFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return QSize();
    // peek leaves the file at its start, where the reader has to begin.
    const QByteArray format = images::pictureFormat(file.peek(32));
    if (format.isEmpty())
        return QSize();
    return declaredSizeOn(&file, format);
}

void decodeAsync(
    const QByteArray& bytes, QObject* receiver, std::function<void(const QImage&)> done, QSize maxSize)
{
    decodeAsync(ByteSource([bytes]() -> std::optional<QByteArray> { return bytes; }), receiver,
        std::move(done), maxSize);
}

void decodeAsync(ByteSource source, QObject* receiver, std::function<void(const QImage&)> done, QSize maxSize)
{
    auto* watcher = new QFutureWatcher<QImage>(receiver);
    // Connected before setFuture, so that a task that ends at once is still reported.
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, receiver, [watcher, done = std::move(done)] {
        const QImage image = watcher->result();
        // Deferred, since the watcher is still emitting the signal.
        watcher->deleteLater();
        done(image);
    });
    watcher->setFuture(QtConcurrent::run([source = std::move(source), maxSize] {
        const std::optional<QByteArray> bytes = source();
        if (!bytes) {
            qCWarning(lcGui) << "picture not shown: its bytes cannot be read";
            return QImage();
        }
        QImage image = images::decodePicture(*bytes);
        // A 4000 by 3000 picture with maxSize 1000 by 1000 becomes 1000 by 750.
        if (!image.isNull() && maxSize.isValid()
            && (image.width() > maxSize.width() || image.height() > maxSize.height()))
            image = image.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }));
}

} // namespace quizmoor::pictures
