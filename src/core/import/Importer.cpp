#include "core/import/Importer.h"

#include "core/Logging.h"
#include "core/import/QuestionTextAutoFormatter.h"
#include "core/import/TxtParser.h"
#include "core/model/ExamFile.h"

namespace quizmoor {

const QString Importer::unsupportedTypeMessage
    = QStringLiteral("Unsupported file type. Please select .exam or .txt");
const QString Importer::emptyFileMessage
    = QStringLiteral("Could not read this file. On mobile, open it from Files/Downloads and try again.");
const QString Importer::failurePrefix = QStringLiteral("Import failed: ");

QString Importer::extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

namespace {

ImportResult failure(const QString& message)
{
    ImportResult result;
    result.kind = ImportResult::Kind::Failed;
    result.message = message;
    return result;
}

ImportResult refused(const QString& fileName, const QString& message)
{
    qCWarning(lcCore) << "import of" << fileName << "refused:" << message;
    return failure(message);
}

ImportResult fromExam(std::optional<Exam>&& exam, const QString& error)
{
    if (!exam)
        return failure(error);
    ImportResult result;
    result.kind = ImportResult::Kind::Exam;
    result.exam = std::move(*exam);
    return result;
}

ImportResult fromBank(const QString& text)
{
    QString error;
    const std::optional<QString> tidy = QuestionTextAutoFormatter::convertText(text, &error);
    if (!tidy)
        return failure(error);
    std::optional<QList<Question>> questions = TxtParser::parseTxt(*tidy, &error);
    if (!questions)
        return failure(error);
    ImportResult result;
    result.kind = ImportResult::Kind::Questions;
    result.questions = std::move(*questions);
    return result;
}

} // namespace

ImportResult Importer::parse(const QString& text, const QString& extension)
{
    if (extension == QLatin1String("exam")) {
        QString error;
        std::optional<Exam> exam = ExamFile::read(text.toUtf8(), &error);
        return fromExam(std::move(exam), error);
    }
    return fromBank(text);
}

ImportResult Importer::importFile(const QString& fileName, const QByteArray& bytes)
{
    const QString extension = extensionOf(fileName);
    if (extension != QLatin1String("txt") && extension != QLatin1String("exam"))
        return refused(fileName, unsupportedTypeMessage);
    if (bytes.isEmpty())
        return refused(fileName, emptyFileMessage);

    ImportResult result;
    if (extension == QLatin1String("exam")) {
        // Read straight from the bytes: no UTF-16 copy of a large file.
        QString error;
        std::optional<Exam> exam = ExamFile::read(bytes, &error);
        result = fromExam(std::move(exam), error);
    } else {
        result = fromBank(QString::fromUtf8(bytes));
    }
    if (result.failed()) {
        qCWarning(lcCore) << "import of" << fileName << "refused:" << result.message;
        result.message = failurePrefix + result.message;
    }
    return result;
}

void Importer::merge(Exam& exam, ImportResult&& result)
{
    if (result.kind == ImportResult::Kind::Exam)
        exam = std::move(result.exam);
    else if (result.kind == ImportResult::Kind::Questions)
        exam.questions.append(std::move(result.questions));
    else
        return;
    renumberQuestionsSequentially(exam.questions);
}

void Importer::renumberQuestionsSequentially(QList<Question>& questions)
{
    for (qsizetype i = 0; i < questions.size(); ++i)
        questions[i].qnum = i + 1;
}

} // namespace quizmoor
