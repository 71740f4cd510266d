#pragma once

#include "core/import/TxtParser.h"
#include "core/model/Exam.h"
#include "core/task/TaskProgress.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quizmoor {

// What reading one file gave: a whole exam (an .exam file), questions to
// append (a .txt bank), a failure, or nothing because the user stopped it;
// message is what the user is told.
struct ImportResult {
    enum class Kind { Exam, Questions, Failed, Cancelled };
    Kind kind = Kind::Failed;
    Exam exam;
    QList<Question> questions;
    // The blocks of a bank that were dropped, each with its line and reason.
    QList<TxtBlockReport> skipped;
    QString message;

    bool failed() const { return kind == Kind::Failed; }
    bool cancelled() const { return kind == Kind::Cancelled; }
};

// Turns the contents of an exam file or a question bank into records.
class Importer {
public:
    static const QString unsupportedTypeMessage;
    static const QString failurePrefix;

    static QString emptyFileMessage(const QString& fileName);
    static QString utf16Message(const QString& fileName);
    // reason: why the file could not be read, as fileread::readWhole gives it.
    static QString unreadableFileMessage(const QString& fileName, const QString& reason);

    // The lower-case part after the last "." of a file name; empty without one.
    static QString extensionOf(const QString& fileName);

    // True for bytes that start with a UTF-16 byte-order mark, or whose start
    // has a NUL in every other byte (UTF-16 text of mostly Latin letters).
    static bool looksLikeUtf16(const QByteArray& bytes);

    // Everything the import does with a chosen file short of merging: the
    // extension rule, the empty-file rule, decoding and reading. The message
    // names the file; a bank with no question to add is a failure.
    // progress follows the reading and, once cancelled, stops it: the result
    // is then Cancelled and holds nothing.
    static ImportResult importFile(
        const QString& fileName, const QByteArray& bytes, const ProgressSpan& progress = {});

    // Reads the file at path first (its first fifth of progress), then as
    // importFile; a file that cannot be read fails with unreadableFileMessage.
    static ImportResult importPath(
        const QString& fileName, const QString& path, const ProgressSpan& progress = {});

    // Merges a successful result into exam in one step: an exam replaces it,
    // questions are appended; then all questions are numbered 1, 2, 3, ...
    static void merge(Exam& exam, ImportResult&& result);

    static void renumberQuestionsSequentially(QList<Question>& questions);
};

} // namespace quizmoor
