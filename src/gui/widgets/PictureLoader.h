#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

class QObject;

namespace quizmoor::pictures {

// The size a picture declares in its header, read without decoding it;
// invalid for anything that is not a picture this program shows.
QSize declaredSize(const QByteArray& bytes);

// The same from the start of base64 picture data, decoding only the little
// that holds the header, so space is reserved without decoding it all.
QSize declaredSizeOfBase64(const QString& data);
QSize declaredSizeOfBase64(const QByteArray& data);
// The same from the header of the picture file at path.
QSize declaredSizeOfFile(const QString& path);

// Where a picture's bytes come from; run on the worker thread, so it must
// only use what it holds (copies, not references to live records).
using ByteSource = std::function<std::optional<QByteArray>()>;

// Decodes the picture on a worker thread and hands it to done on the
// receiver's thread; a null image when the bytes are not a usable picture.
// When maxSize is valid, a larger picture arrives scaled down to fit within
// it, so the UI thread never scales the full picture. Nothing is called once
// the receiver is gone.
void decodeAsync(const QByteArray& bytes, QObject* receiver, std::function<void(const QImage&)> done,
    QSize maxSize = QSize());
// The same with bytes that are read or decoded on the worker thread too.
void decodeAsync(
    ByteSource source, QObject* receiver, std::function<void(const QImage&)> done, QSize maxSize = QSize());

} // namespace quizmoor::pictures
