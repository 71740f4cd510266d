#pragma once

#include "core/model/Exam.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quizmoor {

// What reading one file gave: a whole exam (an .exam file), questions to
// append (a .txt bank), or a failure with the message to show.
struct ImportResult {
    enum class Kind { Exam, Questions, Failed };
    Kind kind = Kind::Failed;
    Exam exam;
    QList<Question> questions;
    QString message; // for a failure: the whole message shown to the user

    bool failed() const { return kind == Kind::Failed; }
};

// Turns the contents of an exam file or a question bank into records.
class Importer {
public:
    static const QString unsupportedTypeMessage;
    static const QString emptyFileMessage;
    static const QString failurePrefix;

    // The lower-case part after the last "." of a file name; empty without one.
    static QString extensionOf(const QString& fileName);

    // Reads decoded text by extension: "exam" gives an exam, anything else a
    // list of questions from the tidied bank. A reader's error gives Failed
    // with the error text alone (no prefix) in message.
    static ImportResult parse(const QString& text, const QString& extension);

    // Everything the import does with a chosen file short of merging: the
    // extension rule, the empty-file rule, decoding and reading.
    static ImportResult importFile(const QString& fileName, const QByteArray& bytes);

    // Merges a successful result into exam in one step: an exam replaces it,
    // questions are appended; then all questions are numbered 1, 2, 3, ...
    static void merge(Exam& exam, ImportResult&& result);

    static void renumberQuestionsSequentially(QList<Question>& questions);
};

} // namespace quizmoor
