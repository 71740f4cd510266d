#pragma once

#include "core/model/Exam.h"
#include "core/task/TaskProgress.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace quizmoor {

// Reading and writing .exam files: one UTF-8 JSON object, indented by two
// spaces, with every image embedded as base64 text.
class ExamFile {
public:
    static constexpr const char* mimeType = "application/json";

    // The exam's JSON, indented by two spaces per level, without a final
    // line break. Empty image data is filled from image paths as it is written.
    // Empty when progress was cancelled.
    static QByteArray serialize(const Exam& exam, const ProgressSpan& progress = {});
    // Writes what serialize gives straight to the device, a piece at a time,
    // so the document never exists whole in memory. False when a write failed
    // or progress was cancelled, which stops it between two questions.
    static bool write(const Exam& exam, QIODevice& device, const ProgressSpan& progress = {});

    // The file name for a title: every character but ASCII letters, digits,
    // "_", "." and "-" becomes "_" (per UTF-16 code unit), ending in ".exam".
    // A title that leaves nothing before ".exam" is named as "Untitled Exam".
    static QString fileNameForTitle(const QString& title);

    // Reads an exam from the bytes of a file (malformed UTF-8 is replaced).
    // Nothing, with a readable reason in error, when the bytes are not JSON,
    // not an object, or a value has the wrong shape; nothing as well once
    // progress is cancelled.
    static std::optional<Exam> read(
        const QByteArray& bytes, QString* error = nullptr, const ProgressSpan& progress = {});
    // The reader read tries first, which makes each question's record as its
    // JSON is read: nothing where it gives up, every refusal included. What
    // it reads, it must read as the whole document's tree would. Its progress
    // follows the bytes read; once cancelled it gives up.
    static std::optional<Exam> readStreamed(const QByteArray& bytes, const ProgressSpan& progress = {});
};

} // namespace quizmoor
