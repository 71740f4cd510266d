// Any bytes as an exam file, read the way an import reads it: the reader must
// fail cleanly or give an exam, which is written out in pieces exactly as its
// document would be dumped whole. The streamed reader, which makes each
// question's record as it reads it, must agree with the whole document's
// tree read by Exam::fromJson: both refuse, or both give the same exam.
#include "core/import/Importer.h"
#include "core/model/ExamFile.h"
#include "core/model/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quizmoor;

std::optional<Exam> readWhole(const QByteArray& bytes)
{
    std::optional<ordered_json> document = json::parseFileBytes(bytes);
    if (!document || !document->is_object())
        return std::nullopt;
    try {
        return Exam::fromJson(std::move(*document));
    } catch (const JsonShapeError&) { }
    return std::nullopt;
}

void checkStreamedAgainstWhole(const QByteArray& bytes)
{
    const std::optional<Exam> streamed = ExamFile::readStreamed(bytes);
    const std::optional<Exam> whole = readWhole(bytes);
    if (streamed.has_value() != whole.has_value() || (streamed && *streamed != *whole))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkStreamedAgainstWhole(bytes);
    ImportResult result = Importer::importFile(QStringLiteral("fuzz.exam"), bytes);
    if (result.kind != ImportResult::Kind::Exam)
        return 0;
    // Paths would embed whatever file they name on this machine.
    for (Question& question : result.exam.questions) {
        question.imagePath.clear();
        question.answerImagePath.clear();
        for (Choice& choice : question.choices)
            choice.imagePath.clear();
    }
    const std::string dumped
        = result.exam.toJson().dump(2, ' ', false, ordered_json::error_handler_t::replace);
    if (ExamFile::serialize(result.exam) != QByteArray::fromStdString(dumped))
        std::abort();
    return 0;
}
