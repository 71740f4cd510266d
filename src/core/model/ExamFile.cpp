#include "core/model/ExamFile.h"

#include "core/model/JsonReader.h"
#include "core/text/Text.h"

#include <QRegularExpression>

namespace quizmoor {

QByteArray ExamFile::serialize(const Exam& exam)
{
    // Lone surrogates cannot be written as UTF-8; they become U+FFFD.
    const std::string text = exam.toJson().dump(2, ' ', false, ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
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
std::optional<Exam> examFrom(ordered_json&& document, QString* error)
{
    if (!document.is_object()) {
        if (error)
            *error = QStringLiteral("the exam file must hold a JSON object");
        return std::nullopt;
    }
    try {
        return Exam::fromJson(std::move(document));
    } catch (const JsonShapeError& e) {
        if (error)
            *error = e.message();
    }
    return std::nullopt;
}

} // namespace

std::optional<Exam> ExamFile::read(const QByteArray& bytes, QString* error)
{
    QString parseError;
    std::optional<ordered_json> document = json::parseFileBytes(bytes, &parseError);
    if (!document) {
        if (error)
            *error = parseError;
        return std::nullopt;
    }
    return examFrom(std::move(*document), error);
}

} // namespace quizmoor
