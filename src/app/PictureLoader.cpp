/*
 * Checks a picture's header for its size on the calling thread, and decodes whole pictures on a
 * worker whose result returns through a future watcher.
 */
#include "app/PictureLoader.h"

#include "model/ImageData.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace quizmoor::pictures {

QSize declaredSize(const QByteArray& bytes)
{
    const QByteArray format = images::pictureFormat(bytes);
    if (format.isEmpty())
        return QSize();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QSize();
    QImageReader reader(&buffer, format);
    // Only the format found above may read the bytes; the reader must not try others.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    // Multiplied in 64 bits: 50000 x 50000 is 2,500,000,000, which overflows a 32-bit int.
    if (!size.isValid() || qint64(size.width()) * size.height() > images::maxPicturePixels)
        return QSize();
    return size;
}

void decodeAsync(
    const QByteArray& bytes, QObject* receiver, std::function<void(const QImage&)> done, QSize maxSize)
{
    // As a child of the receiver, the watcher dies with it. The signal is connected before
    // setFuture so that a quick decode is not missed.
    auto* watcher = new QFutureWatcher<QImage>(receiver);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, receiver, [watcher, done = std::move(done)] {
        const QImage image = watcher->result();
        watcher->deleteLater();
        done(image);
    });
    watcher->setFuture(QtConcurrent::run([bytes, maxSize] {
        QImage image = images::decodePicture(bytes);
        // A 1600 x 900 picture with a maxSize of 400 x 300 arrives as 400 x 225.
        if (!image.isNull() && maxSize.isValid()
            && (image.width() > maxSize.width() || image.height() > maxSize.height()))
            image = image.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }));
}

} // namespace quizmoor::pictures
