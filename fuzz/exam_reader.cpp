// Any bytes as an exam file, read the way an import reads it: the reader must
// fail cleanly or give an exam, which is written out in pieces exactly as its
// document would be dumped whole.
#include "core/import/Importer.h"
#include "core/model/ExamFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    quizmoor::ImportResult result = quizmoor::Importer::importFile(QStringLiteral("fuzz.exam"), bytes);
    if (result.kind != quizmoor::ImportResult::Kind::Exam)
        return 0;
    // Paths would embed whatever file they name on this machine.
    for (quizmoor::Question& question : result.exam.questions) {
        question.imagePath.clear();
        question.answerImagePath.clear();
        for (quizmoor::Choice& choice : question.choices)
            choice.imagePath.clear();
    }
    const std::string dumped
        = result.exam.toJson().dump(2, ' ', false, quizmoor::ordered_json::error_handler_t::replace);
    if (quizmoor::ExamFile::serialize(result.exam) != QByteArray::fromStdString(dumped))
        std::abort();
    return 0;
}
