/*
 * Turns a chosen file into an ImportResult and, as a separate step, merges that into an exam.
 * importPath reads the bytes, then importFile checks extension, emptiness and encoding before
 * passing them to the exam reader or to the bank's two stages, tidying and parsing. Cancellation
 * is tested after each of these stages and before its output is used, since a stopped stage may
 * leave something that looks like a normal result. The exam changes only in merge.
 */
#include "core/import/Importer.h"

#include "core/Logging.h"
#include "core/import/FileReader.h"
#include "core/import/QuestionTextAutoFormatter.h"
#include "core/model/ExamFile.h"

namespace quizmoor {

const QString Importer::unsupportedTypeMessage
    = QStringLiteral("Unsupported file type. Please select .exam or .txt");
const QString Importer::failurePrefix = QStringLiteral("Import failed: ");

QString Importer::emptyFileMessage(const QString& fileName)
{
    return fileName + QStringLiteral(" is empty: there is nothing to import");
}

QString Importer::utf16Message(const QString& fileName)
{
    return fileName + QStringLiteral(" is UTF-16 text; save it as UTF-8");
}

QString Importer::unreadableFileMessage(const QString& fileName, const QString& reason)
{
    return fileName + QStringLiteral(" cannot be read: ") + reason;
}

QString Importer::extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "Bank.v2.TXT" gives "txt"; a name ending in a dot gives an empty string, just as one without
    // a dot does.
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

bool Importer::looksLikeUtf16(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    // A UTF-8 file has no NUL outside a text, and JSON and banks have none in
    // a text either: a NUL at every other byte of the start is UTF-16.
    const qsizetype checked = qMin<qsizetype>(bytes.size(), 256) & ~qsizetype(1);
    // checked is even, so i + 1 below stays in range; a single byte rounds down to 0 and does not
    // count as UTF-16.
    if (checked < 2)
        return false;
    bool evenNul = true;
    bool oddNul = true;
    for (qsizetype i = 0; i < checked; i += 2) {
        evenNul = evenNul && bytes.at(i) == '\0';
        oddNul = oddNul && bytes.at(i + 1) == '\0';
    }
    // Exactly one side must be all NUL. The bytes 'A', 0, 'B', 0 leave only oddNul true, so they
    // match; plain text leaves both false and a block of zeros leaves both true, and neither
    // matches.
    return evenNul != oddNul;
}

namespace {

ImportResult failure(const QString& message)
{
    ImportResult result;
    result.kind = ImportResult::Kind::Failed;
    result.message = message;
    return result;
}

ImportResult cancelled()
{
    ImportResult result;
    result.kind = ImportResult::Kind::Cancelled;
    return result;
}

ImportResult fromExam(const QString& fileName, const QByteArray& bytes, const ProgressSpan& progress)
{
    // Read straight from the bytes: no UTF-16 copy of a large file.
    QString error;
    std::optional<Exam> exam = ExamFile::read(bytes, &error, progress);
    if (progress.cancelled())
        return cancelled();
    if (!exam)
        return failure(fileName + QStringLiteral(" is not a valid exam file: ") + error);
    ImportResult result;
    result.kind = ImportResult::Kind::Exam;
    result.exam = std::move(*exam);
    result.message = QStringLiteral("Imported ") + fileName;
    return result;
}

QString countOf(qsizetype count, const QString& one, const QString& many)
{
    // Only 1 takes the singular, so 0 gives "0 questions added".
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// Tidying takes most of the time, reading the tidy text the rest.
constexpr int tidyShare = 75;

ImportResult fromBank(const QString& fileName, const QByteArray& bytes, const ProgressSpan& progress)
{
    // Bytes that are not valid UTF-8 become replacement characters here; they do not make the
    // import fail.
    const QString text = QString::fromUtf8(bytes);
    QString error;
    const std::optional<QuestionTextAutoFormatter::Converted> tidy
        = QuestionTextAutoFormatter::convertTextWithSourceLines(
            text, &error, progress.part(0, tidyShare, 100));
    // A cancelled conversion returns an empty Converted, not nullopt, so the test for tidy below
    // would let it through to the parser.
    if (progress.cancelled())
        return cancelled();
    if (!tidy)
        return failure(Importer::failurePrefix + error);
    ImportResult result;
    // The source lines go along because tidying moves text, and skipped blocks are reported by
    // their line in the file. The parser fills result.skipped directly, so the list is also there
    // when no question is left.
    std::optional<QList<Question>> questions = TxtParser::parseTxt(tidy->text, &error, &result.skipped,
        tidy->sourceLines, progress.part(tidyShare, 100 - tidyShare, 100));
    if (progress.cancelled())
        return cancelled();
    if (!questions)
        return failure(Importer::failurePrefix + error);
    if (questions->isEmpty()) {
        result.kind = ImportResult::Kind::Failed;
        result.message = fileName + QStringLiteral(" has no questions that can be imported");
        if (!result.skipped.isEmpty())
            result.message += QStringLiteral(" (")
                + countOf(result.skipped.size(), QStringLiteral("question"), QStringLiteral("questions"))
                + QStringLiteral(" skipped)");
        return result;
    }
    result.kind = ImportResult::Kind::Questions;
    result.message = QStringLiteral("Imported ") + fileName + QStringLiteral(": ")
        + countOf(questions->size(), QStringLiteral("question added"), QStringLiteral("questions added"))
        + QStringLiteral(", ") + QString::number(result.skipped.size()) + QStringLiteral(" skipped");
    // Moved only after the message has been built, which still needs the number of questions.
    result.questions = std::move(*questions);
    return result;
}

} // namespace

ImportResult Importer::importFile(
    const QString& fileName, const QByteArray& bytes, const ProgressSpan& progress)
{
    const QString extension = extensionOf(fileName);
    ImportResult result;
    // The order decides which message the user sees: an empty file of a wrong type is reported as
    // unsupported, not as empty. The UTF-16 test must come before the readers, as fromBank decodes
    // the bytes as UTF-8.
    if (extension != QLatin1String("txt") && extension != QLatin1String("exam"))
        result = failure(unsupportedTypeMessage);
    else if (bytes.isEmpty())
        result = failure(emptyFileMessage(fileName));
    else if (looksLikeUtf16(bytes))
        result = failure(utf16Message(fileName));
    else if (extension == QLatin1String("exam"))
        result = fromExam(fileName, bytes, progress);
    else
        result = fromBank(fileName, bytes, progress);
    if (result.cancelled())
        qCInfo(lcCore) << "import of" << fileName << "cancelled";
    if (result.failed())
        qCWarning(lcCore) << "import of" << fileName << "refused:" << result.message;
    return result;
}

ImportResult Importer::importPath(const QString& fileName, const QString& path, const ProgressSpan& progress)
{
    const fileread::Result read = fileread::readWhole(path, progress.part(0, 1, 5));
    // A cancelled read can return no bytes and no error; without this check importFile would
    // report the file as empty.
    if (progress.cancelled())
        return cancelled();
    if (!read.error.isEmpty()) {
        qCWarning(lcCore) << "import of" << path << "failed: the file cannot be read:" << read.error;
        return failure(unreadableFileMessage(fileName, read.error));
    }
    return importFile(fileName, read.bytes, progress.part(1, 4, 5));
}

void Importer::merge(Exam& exam, ImportResult&& result)
{
    // Failed and cancelled results return early, which leaves the exam and its numbering
    // untouched.
    if (result.kind == ImportResult::Kind::Exam)
        exam = std::move(result.exam);
    else if (result.kind == ImportResult::Kind::Questions)
        exam.questions.append(std::move(result.questions));
    else
        return;
    // Appended questions arrive with numbers of their own: after an exam of three, a bank's first
    // two become 4 and 5.
    renumberQuestionsSequentially(exam.questions);
}

void Importer::renumberQuestionsSequentially(QList<Question>& questions)
{
    // Only what changes is written: a list shared with a worker or an
    // attempt is then not copied for nothing.
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // Compared through at(), since operator[] on a non-const list detaches shared data even
        // when it is only read.
        if (questions.at(i).qnum != i + 1)
            questions[i].qnum = i + 1;
    }
}

} // namespace quizmoor
