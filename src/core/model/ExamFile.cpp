#include "core/model/ExamFile.h"

#include "core/model/ImageData.h"
#include "core/model/JsonReader.h"
#include "core/model/JsonStream.h"
#include "core/text/Text.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>

namespace quizmoor {

QByteArray ExamFile::serialize(const Exam& exam, const ProgressSpan& progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(exam, buffer, progress))
        return {};
    return bytes;
}

namespace {

// Empty picture data is filled from the picture's path as it is written.
QByteArray pictureText(const QByteArray& data, const QString& path)
{
    return data.isEmpty() ? images::imagePathToBase64(path) : data;
}

void writeBytes(json::JsonStream& out, const QByteArray& bytes)
{
    out.text(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void writeTexts(json::JsonStream& out, const QStringList& texts)
{
    out.beginArray();
    for (const QString& text : texts)
        out.text(text);
    out.endArray();
}

// A source named twice keeps its first place and takes its last target.
void writeMapping(json::JsonStream& out, const BoxMapping& mapping)
{
    QList<QPair<QString, QString>> entries;
    QHash<QString, qsizetype> at;
    for (const auto& [source, target] : mapping) {
        const auto found = at.constFind(source);
        if (found != at.cend()) {
            entries[*found].second = target;
        } else {
            at.insert(source, entries.size());
            entries.append({ source, target });
        }
    }
    out.beginObject();
    for (const auto& [source, target] : std::as_const(entries)) {
        const QByteArray key = source.toUtf8();
        out.key(std::string_view(key.constData(), std::size_t(key.size())));
        out.text(target);
    }
    out.endObject();
}

void writeBoxes(json::JsonStream& out, const QList<Box>& boxes)
{
    out.beginArray();
    for (const Box& box : boxes)
        out.value(box);
    out.endArray();
}

void writeQuestion(json::JsonStream& out, const Question& q)
{
    out.beginObject();
    out.key("qtype");
    out.text(q.qtype);
    out.key("text");
    out.text(q.text);
    out.key("qnum");
    if (q.qnum)
        out.integer(*q.qnum);
    else
        out.null();
    out.key("choices");
    out.beginArray();
    for (const Choice& choice : q.choices) {
        out.beginObject();
        out.key("label");
        out.text(choice.label);
        out.key("text");
        out.text(choice.text);
        out.key("image_path");
        out.text(choice.imagePath);
        out.key("image_data");
        writeBytes(out, pictureText(choice.imageData, choice.imagePath));
        out.endObject();
    }
    out.endArray();
    out.key("correct");
    writeTexts(out, q.correct);
    out.key("explanation");
    out.text(q.explanation);
    out.key("tags");
    writeTexts(out, q.tags);
    out.key("image_path");
    out.text(q.imagePath);
    out.key("answer_image_path");
    out.text(q.answerImagePath);
    out.key("image_data");
    writeBytes(out, pictureText(q.imageData, q.imagePath));
    out.key("answer_image_data");
    writeBytes(out, pictureText(q.answerImageData, q.answerImagePath));
    out.key("sources");
    writeBoxes(out, q.sources);
    out.key("targets");
    writeBoxes(out, q.targets);
    out.key("mapping");
    writeMapping(out, q.mapping);
    out.endObject();
}

} // namespace

bool ExamFile::write(const Exam& exam, QIODevice& device, const ProgressSpan& progress)
{
    json::JsonStream out(device);
    out.beginObject();
    out.key("title");
    out.text(exam.title);
    out.key("description");
    out.text(exam.description);
    out.key("time_limit_minutes");
    out.integer(exam.timeLimitMinutes);
    out.key("shuffle_questions");
    out.boolean(exam.shuffleQuestions);
    out.key("shuffle_choices");
    out.boolean(exam.shuffleChoices);
    out.key("passing_score_percent");
    out.integer(exam.passingScorePercent);
    out.key("question_range");
    out.text(exam.questionRange);
    out.key("random_questions");
    out.boolean(exam.randomQuestions);
    out.key("questions");
    out.beginArray();
    const qsizetype count = exam.questions.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Looked at now and then: a file may hold a million questions.
        if (i % progressStride == 0) {
            if (progress.cancelled())
                return false;
            progress.report(i, count);
        }
        writeQuestion(out, exam.questions.at(i));
    }
    out.endArray();
    out.endObject();
    const bool written = out.finish();
    progress.finish();
    return written;
}

namespace {

constexpr QLatin1StringView examEnding(".exam");

QString fileNameByRule(const QString& title)
{
    QString name = text::trimmed(title);
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'.' || u == u'-';
        if (!allowed)
            c = u'_';
    }
    if (name.endsWith(examEnding, Qt::CaseInsensitive))
        name.chop(examEnding.size());
    if (!name.endsWith(examEnding, Qt::CaseInsensitive))
        name += examEnding;
    return name;
}

} // namespace

QString ExamFile::fileNameForTitle(const QString& title)
{
    const QString name = fileNameByRule(title);
    // A bare ".exam" is hidden on Linux and has no name elsewhere: the author
    // would not find the saved exam.
    if (name.size() == examEnding.size())
        return fileNameByRule(Exam().title);
    return name;
}

namespace {

// The document is emptied while read, which releases each question's JSON
// as soon as its record exists.
std::optional<Exam> examFrom(ordered_json&& document, QString* error, const ProgressSpan& progress)
{
    if (!document.is_object()) {
        if (error)
            *error = QStringLiteral("the exam file must hold a JSON object");
        return std::nullopt;
    }
    try {
        return Exam::fromJson(std::move(document), progress);
    } catch (const JsonShapeError& e) {
        if (error)
            *error = e.message();
    }
    return std::nullopt;
}

} // namespace

namespace {
// Parsing the text takes about half the time, making the records the rest.
constexpr int parseShare = 50;
} // namespace

std::optional<Exam> ExamFile::read(const QByteArray& bytes, QString* error, const ProgressSpan& progress)
{
    QString parseError;
    std::optional<ordered_json> document = json::parseFileBytes(bytes, &parseError);
    if (!document) {
        if (error)
            *error = parseError;
        return std::nullopt;
    }
    if (progress.cancelled())
        return std::nullopt;
    progress.report(parseShare, 100);
    std::optional<Exam> exam
        = examFrom(std::move(*document), error, progress.part(parseShare, 100 - parseShare, 100));
    if (progress.cancelled())
        return std::nullopt;
    return exam;
}

} // namespace quizmoor
