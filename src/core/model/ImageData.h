#pragma once

#include "core/task/TaskProgress.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace quizmoor {

struct Exam;

// Images travel as base64 text beside the path of the file they came from.
namespace images {

// The base64 text without a "data:image...," prefix and without white space.
QString cleanBase64ImageData(const QString& data);

// The decoded bytes; nothing when the text is empty or not base64. The
// bytes are UTF-8 text as read from a file, decoded alike.
std::optional<QByteArray> imageBytesFromBase64(const QString& data);
std::optional<QByteArray> imageBytesFromBase64(const QByteArray& data);

// True when the UTF-8 text is empty or only white space, as text::trimmed judges.
bool isBlank(const QByteArray& data);

// True when the bytes are a picture this program shows (bmp, gif, jpeg, png),
// judged by their content rather than by a file name.
bool looksLikePicture(const QByteArray& bytes);

// The largest picture decoded, in pixels. Exam files come from anyone, and a
// few kilobytes of PNG can claim 5000 × 5000 pixels; a 24-megapixel photo
// still passes.
constexpr qint64 maxPicturePixels = 24'000'000;

// The most scans a JPEG may have. A progressive decoder passes over the whole
// picture once per scan, so a small file of thousands of empty scans takes
// minutes; encoders write ten or so.
constexpr int maxJpegScans = 64;

// The format name ("bmp", "gif", "jpeg", "png") of the bytes judged by their
// content, or empty for anything else.
QByteArray pictureFormat(const QByteArray& bytes);

// The picture the bytes hold, decoded only by the handler of its own format
// and only when its declared size is within maxPixels and, for a JPEG, its
// scans number no more than maxJpegScans; a null image otherwise. Safe to
// call from any thread.
QImage decodePicture(const QByteArray& bytes, qint64 maxPixels = maxPicturePixels);

// How many times decodePicture has been asked to decode, in this process.
// Pictures of several megabytes are slow to decode: this shows whether a
// screen decodes one more than once.
qint64 decodePictureCalls();

// The base64 text of the picture at path; empty when there is no readable
// file there or the file is not a picture. Exam files name paths on the
// reader's disk, so only pictures are ever embedded, never other files.
QByteArray imagePathToBase64(const QString& path);

// Fills every empty image data field of the exam from its path. Existing
// data is never replaced; drag-and-drop boxes are left alone. Stops between
// two questions once progress is cancelled.
void embedImagesIntoExam(Exam& exam, const ProgressSpan& progress = {});

} // namespace images
} // namespace quizmoor
