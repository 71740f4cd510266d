/*
 * Carries pictures between base64 text, raw bytes and decoded images. Text is cleaned and strictly
 * decoded to bytes, whose opening signature, not a file name or declared type, decides the format;
 * decodePicture then checks scans and size before the pixels are decoded. The other way, a file
 * passes the same signature test and becomes base64, which embedImagesIntoExam stores where an
 * exam has a path but blank data. Failures give an empty value or nothing instead of throwing.
 */
#include "core/model/ImageData.h"

#include "core/Logging.h"
#include "core/model/Exam.h"
#include "core/text/Text.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <atomic>

namespace quizmoor::images {

QString cleanBase64ImageData(const QString& data)
{
    QString s = text::trimmed(data);
    if (s.isEmpty())
        return s;
    // "data:image/png;base64,QUI=" becomes "QUI=". Without a comma the prefix stays, and the
    // strict decoder later refuses its colon.
    if (s.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive)) {
        const qsizetype comma = s.indexOf(u',');
        if (comma >= 0)
            s = s.mid(comma + 1);
    }
    // Equivalent to replacing every run of white space by nothing.
    s.removeIf([](QChar c) { return text::isSpace(c); });
    return s;
}

std::optional<QByteArray> imageBytesFromBase64(const QString& data)
{
    const QString clean = cleanBase64ImageData(data);
    if (clean.isEmpty() || clean.size() % 4 != 0)
        return std::nullopt;
    // Strict decoding: anything outside the standard alphabet or with wrong
    // padding gives no image rather than garbage.
    for (QChar c : clean) {
        // Checked before toLatin1, which cannot represent every character and would replace some
        // of them.
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(
        clean.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// Empty data counts as blank. Bytes outside ASCII are judged as text, because a space such as the
// no-break space takes several bytes in UTF-8 and cannot be recognised one byte at a time.
bool isBlank(const QByteArray& data)
{
    const bool ascii = std::all_of(data.cbegin(), data.cend(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii)
        return text::trimmed(QString::fromUtf8(data)).isEmpty();
    return std::all_of(data.cbegin(), data.cend(), [](char c) { return text::isSpace(QLatin1Char(c)); });
}

std::optional<QByteArray> imageBytesFromBase64(const QByteArray& data)
{
    // Plain ASCII, as base64 is, is cleaned where it lies; anything else
    // takes the way of a text, which judges it alike.
    const bool ascii = std::all_of(data.cbegin(), data.cend(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii)
        return imageBytesFromBase64(QString::fromUtf8(data));
    QByteArrayView clean(data);
    const auto space = [](char c) { return text::isSpace(QLatin1Char(c)); };
    while (!clean.isEmpty() && space(clean.front()))
        clean = clean.sliced(1);
    while (!clean.isEmpty() && space(clean.back()))
        clean.chop(1);
    // The size test must come first, since first(10) requires at least ten bytes.
    if (clean.size() >= 10 && clean.first(10).compare("data:image", Qt::CaseInsensitive) == 0) {
        const qsizetype comma = clean.indexOf(',');
        if (comma >= 0)
            clean = clean.sliced(comma + 1);
    }
    QByteArray base64;
    if (std::any_of(clean.cbegin(), clean.cend(), space)) {
        base64.reserve(clean.size());
        for (const char c : clean) {
            if (!space(c))
                base64.append(c);
        }
    } else {
        // Borrows the bytes of data without copying them; this holds because data outlives base64,
        // which is used only for the decoding below.
        base64 = QByteArray::fromRawData(clean.data(), clean.size());
    }
    // Base64 comes in groups of four: "QUI=" gives the two bytes "AB", while "QUI" without its
    // padding is refused.
    if (base64.isEmpty() || base64.size() % 4 != 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(
        base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// The names returned are those QImageReader knows its handlers by, and an empty result means an
// unrecognised format. The signatures hold no zero byte, which would end the literal early in
// startsWith.
QByteArray pictureFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (bytes.startsWith("BM") && bytes.size() >= 26)
        return QByteArrayLiteral("bmp");
    return QByteArray();
}

bool looksLikePicture(const QByteArray& bytes)
{
    return !pictureFormat(bytes).isEmpty();
}

namespace {

// The number of scans (SOS segments) of JPEG bytes, counting stops past
// limit. Walks the segments as the decoder does: bytes between segments are
// skipped, and a scan's coded data runs to the first marker that is neither a
// stuffed 0xFF nor a restart.
int jpegScanCount(const QByteArray& bytes, int limit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    const auto isRestart = [](unsigned char m) { return m >= 0xD0 && m <= 0xD7; };
    int scans = 0;
    qsizetype i = 2; // past the start-of-image marker
    // Stops as soon as the count passes limit, so the result is at most limit + 1, enough for the
    // caller's comparison.
    while (i + 1 < n && scans <= limit) {
        const unsigned char marker = p[i + 1];
        // A run of 0xFF bytes may precede a marker, so the walk moves one byte at a time until the
        // last 0xFF stands directly before the marker code.
        if (p[i] != 0xFF || marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0xD9) // end of image
            break;
        // These markers have no length field, so only their two bytes are skipped.
        if (marker == 0x01 || marker == 0x00 || isRestart(marker)) {
            i += 2;
            continue;
        }
        if (i + 3 >= n)
            break;
        // The big-endian length counts its own two bytes but not the marker. With 0x00 0x10 the
        // length is 16, and i moves 18 bytes to the next segment.
        i += 2 + ((qsizetype(p[i + 2]) << 8) | p[i + 3]);
        if (marker != 0xDA)
            continue;
        ++scans;
        // Leaves i on the 0xFF of the next marker for the outer loop to handle, or at the last
        // byte, which ends both loops.
        while (i + 1 < n && !(p[i] == 0xFF && p[i + 1] != 0x00 && !isRestart(p[i + 1])))
            ++i;
    }
    return scans;
}

} // namespace

namespace {

std::atomic<qint64> decodeCalls { 0 };

} // namespace

qint64 decodePictureCalls()
{
    return decodeCalls.load();
}

QImage decodePicture(const QByteArray& bytes, qint64 maxPixels)
{
    // Counted before any check, so refused pictures are included.
    ++decodeCalls;
    const QByteArray format = pictureFormat(bytes);
    if (format.isEmpty()) {
        qCWarning(lcCore) << "picture refused: the data is not a bmp, gif, jpeg or png picture";
        return QImage();
    }
    // Each scan can send the decoder over the whole picture again, a cost that the pixel limit
    // does not bound.
    if (format == "jpeg" && jpegScanCount(bytes, maxJpegScans) > maxJpegScans) {
        qCWarning(lcCore) << "picture refused: the jpeg has more than" << maxJpegScans << "scans";
        return QImage();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "picture refused: its bytes cannot be opened for reading";
        return QImage();
    }
    // Only the handler of the format the content names: no other installed
    // plug-in ever sees bytes from an exam file.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty()) {
        qCWarning(lcCore) << "picture refused: the" << format << "header declares no size";
        return QImage();
    }
    // Tested before read, so an oversized picture is refused before its pixels are decoded. The
    // product is taken in 64 bits: 65536 x 65536 would overflow an int.
    if (qint64(declared.width()) * declared.height() > maxPixels) {
        qCWarning(lcCore) << "picture refused: the" << format << "declares" << declared.width() << "x"
                          << declared.height() << "pixels, more than" << maxPixels;
        return QImage();
    }
    QImage image;
    if (!reader.read(&image)) {
        qCWarning(lcCore) << "picture refused: the" << format << "cannot be decoded:" << reader.errorString();
        return QImage();
    }
    // The limit is applied again to the image actually produced, so it does not rest on the
    // header's size alone.
    if (qint64(image.width()) * image.height() > maxPixels) {
        qCWarning(lcCore) << "picture refused: the decoded" << format << "has more than" << maxPixels
                          << "pixels";
        return QImage();
    }
    return image;
}

QByteArray imagePathToBase64(const QString& path)
{
    if (text::trimmed(path).isEmpty())
        return QByteArray();
    QFile file(path);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    // A partial read or a file that is no recognised picture gives the same empty result as a
    // missing file, so callers cannot tell these cases apart.
    if (file.error() != QFileDevice::NoError || !looksLikePicture(bytes))
        return QByteArray();
    return bytes.toBase64();
}

namespace {

bool needsFill(const QByteArray& data, const QString& path)
{
    // The cheap test for an empty path comes first, sparing pictureless entries the scan of their
    // data.
    return !path.isEmpty() && isBlank(data) && !text::trimmed(path).isEmpty();
}

void fillFromPath(QByteArray& data, const QString& path)
{
    // If the file cannot be used, data that held only white space becomes empty.
    if (needsFill(data, path))
        data = imagePathToBase64(path);
}

} // namespace

void embedImagesIntoExam(Exam& exam, const ProgressSpan& progress)
{
    const qsizetype count = exam.questions.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Cancelling keeps the pictures already embedded in earlier questions and leaves progress
        // unfinished.
        if (progress.cancelled())
            return;
        progress.report(i, count);
        // A question with all its pictures needs no copy of the list.
        const Question& given = exam.questions.at(i);
        const bool incomplete = needsFill(given.imageData, given.imagePath)
            || needsFill(given.answerImageData, given.answerImagePath)
            || std::any_of(given.choices.cbegin(), given.choices.cend(),
                [](const Choice& c) { return needsFill(c.imageData, c.imagePath); });
        if (!incomplete)
            continue;
        // Non-const access detaches a shared list, so given may still refer to the old storage
        // from here on; use question instead.
        Question& question = exam.questions[i];
        fillFromPath(question.imageData, question.imagePath);
        fillFromPath(question.answerImageData, question.answerImagePath);
        // A list without choices would be given storage of its own when
        // iterated for writing.
        if (question.choices.isEmpty())
            continue;
        for (Choice& choice : question.choices)
            fillFromPath(choice.imageData, choice.imagePath);
    }
    progress.finish();
}

} // namespace quizmoor::images
