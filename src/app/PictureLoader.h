#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class QObject;

namespace quizmoor::pictures {

// The size a picture declares in its header, read without decoding it;
// invalid for anything that is not a picture this program shows.
QSize declaredSize(const QByteArray& bytes);

// Decodes the picture on a worker thread and hands it to done on the
// receiver's thread; a null image when the bytes are not a usable picture.
// When maxSize is valid, a larger picture arrives scaled down to fit within
// it, so the UI thread never scales the full picture. Nothing is called once
// the receiver is gone.
void decodeAsync(const QByteArray& bytes, QObject* receiver, std::function<void(const QImage&)> done,
    QSize maxSize = QSize());

} // namespace quizmoor::pictures
