/*
 * Works out the pictures, answer line and hint that go with a question. The two picture functions
 * share the same helpers, one for files and one for embedded base64, but try them in opposite
 * order. Each helper returns nothing for a source that yields no bytes, so a caller can simply
 * move on to the other.
 */
#include "core/session/QuestionContent.h"

#include "core/Logging.h"
#include "core/model/ImageData.h"
#include "core/session/Scoring.h"
#include "core/text/Text.h"

#include <QFile>
#include <QFileInfo>

namespace quizmoor {

namespace {

std::optional<QByteArray> fileBytes(const QString& path)
{
    if (text::trimmed(path).isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!QFileInfo(file).isFile())
        return std::nullopt; // no file there: the embedded picture is used
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "picture file" << path << "cannot be opened:" << file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll can return part of the file when reading fails, so the error is checked before the
    // bytes are used; half a picture is dropped.
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcCore) << "picture file" << path << "cannot be read:" << file.errorString();
        return std::nullopt;
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> embeddedBytes(const QByteArray& data)
{
    std::optional<QByteArray> bytes = images::imageBytesFromBase64(data);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> questionImageBytes(const Question& question)
{
    // Embedded data that does not decode, or decodes to nothing, counts as absent, so the file
    // still gets its turn.
    if (std::optional<QByteArray> bytes = embeddedBytes(question.imageData))
        return bytes;
    return fileBytes(question.imagePath);
}

std::optional<QByteArray> answerImageBytes(const Question& question)
{
    if (std::optional<QByteArray> bytes = fileBytes(question.answerImagePath))
        return bytes;
    if (images::isBlank(question.answerImageData))
        return std::nullopt;
    return embeddedBytes(question.answerImageData);
}

QString answerText(const Question& question)
{
    QString line;
    if (question.isDragDrop()) {
        QStringList pairs;
        for (const auto& [source, target] : question.mapping)
            pairs << source + QStringLiteral(" → ") + target;
        line = QStringLiteral("Correct mapping: ") + pairs.join(QStringLiteral(", "));
    } else {
        line = QStringLiteral("Correct: ") + question.correct.join(QStringLiteral(", "));
    }
    if (!question.explanation.isEmpty())
        line += QStringLiteral("  •  ") + question.explanation;
    return line;
}

std::optional<QString> chooseHint(const Question& question)
{
    if (!question.isMultiple())
        return std::nullopt;
    // Counts distinct labels after normalising: a correct list of "A", " a" and "C" gives "Choose
    // 2", not 3.
    const qsizetype count = normalisedAnswers(question.correct).size();
    if (count == 0)
        return std::nullopt;
    return QStringLiteral("Choose ") + QString::number(count);
}

} // namespace quizmoor
