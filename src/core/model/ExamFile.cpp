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
    out.plainKey("qtype");
    out.text(q.qtype);
    out.plainKey("text");
    out.text(q.text);
    out.plainKey("qnum");
    if (q.qnum)
        out.integer(*q.qnum);
    else
        out.null();
    out.plainKey("choices");
    out.beginArray();
    for (const Choice& choice : q.choices) {
        out.beginObject();
        out.plainKey("label");
        out.text(choice.label);
        out.plainKey("text");
        out.text(choice.text);
        out.plainKey("image_path");
        out.text(choice.imagePath);
        out.plainKey("image_data");
        writeBytes(out, pictureText(choice.imageData, choice.imagePath));
        out.endObject();
    }
    out.endArray();
    out.plainKey("correct");
    writeTexts(out, q.correct);
    out.plainKey("explanation");
    out.text(q.explanation);
    out.plainKey("tags");
    writeTexts(out, q.tags);
    out.plainKey("image_path");
    out.text(q.imagePath);
    out.plainKey("answer_image_path");
    out.text(q.answerImagePath);
    out.plainKey("image_data");
    writeBytes(out, pictureText(q.imageData, q.imagePath));
    out.plainKey("answer_image_data");
    writeBytes(out, pictureText(q.answerImageData, q.answerImagePath));
    out.plainKey("sources");
    writeBoxes(out, q.sources);
    out.plainKey("targets");
    writeBoxes(out, q.targets);
    out.plainKey("mapping");
    writeMapping(out, q.mapping);
    out.endObject();
}

} // namespace

bool ExamFile::write(const Exam& exam, QIODevice& device, const ProgressSpan& progress)
{
    json::JsonStream out(device);
    out.beginObject();
    out.plainKey("title");
    out.text(exam.title);
    out.plainKey("description");
    out.text(exam.description);
    out.plainKey("time_limit_minutes");
    out.integer(exam.timeLimitMinutes);
    out.plainKey("shuffle_questions");
    out.boolean(exam.shuffleQuestions);
    out.plainKey("shuffle_choices");
    out.boolean(exam.shuffleChoices);
    out.plainKey("passing_score_percent");
    out.integer(exam.passingScorePercent);
    out.plainKey("question_range");
    out.text(exam.questionRange);
    out.plainKey("random_questions");
    out.boolean(exam.randomQuestions);
    out.plainKey("questions");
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

// Each question is made into its record as soon as its JSON is read, and its
// JSON released: the document is never whole in memory. Nothing where this
// gives up, every refusal included.
std::optional<Exam> readStreaming(std::string_view utf8, const ProgressSpan& progress)
{
    QList<Question> questions;
    const json::ElementSink sink { [&] { questions.clear(); },
        [&](ordered_json&& element, std::size_t read) {
            if (questions.size() % progressStride == 0) {
                if (progress.cancelled())
                    return false;
                progress.report(qint64(read), qint64(utf8.size()));
            }
            if (!element.is_object())
                return false;
            try {
                questions << Question::fromJson(std::move(element));
            } catch (const JsonShapeError&) {
                return false;
            }
            return true;
        } };
    std::optional<ordered_json> document = json::readFastStreaming(utf8, "questions", sink);
    if (!document)
        return std::nullopt;
    // The last "questions" decides: an array was read into questions and
    // left empty in the document; anything else is read from the document.
    const auto last = document->find("questions");
    const bool streamed = last != document->end() && last->is_array();
    try {
        Exam exam = Exam::fromJson(std::move(*document));
        if (streamed)
            exam.questions = std::move(questions);
        return exam;
    } catch (const JsonShapeError&) { }
    return std::nullopt;
}

} // namespace

std::optional<Exam> ExamFile::readStreamed(const QByteArray& bytes, const ProgressSpan& progress)
{
    // The streamed reader checks the UTF-8 itself: a file is looked over
    // once more only when it is refused.
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (std::optional<Exam> exam = readStreaming(text, progress))
        return exam;
    if (progress.cancelled() || json::isValidUtf8(text))
        return std::nullopt;
    return readStreaming(json::sanitizeUtf8(bytes), progress);
}

namespace {
// A refused file is read again whole: parsing takes about half the time,
// making the records the rest.
constexpr int parseShare = 50;
} // namespace

std::optional<Exam> ExamFile::read(const QByteArray& bytes, QString* error, const ProgressSpan& progress)
{
    if (std::optional<Exam> exam = readStreamed(bytes, progress)) {
        progress.finish();
        return exam;
    }
    if (progress.cancelled())
        return std::nullopt;
    // What the streamed reader refuses is read again whole, which gives the
    // reason; the fuzzer holds the two readers to the same records.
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
