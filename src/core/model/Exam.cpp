/*
 * Converts an exam between its record and a JSON tree. Reading takes the settings first, then
 * moves the questions out of the tree one by one, adding the question's index to the message of a
 * shape error. Writing builds a new tree with the same keys that ExamFile::write streams, so a key
 * changed in one must be changed in the other.
 */
#include "core/model/Exam.h"

#include "core/model/JsonValue.h"

namespace quizmoor {

namespace {

Exam readSettings(const ordered_json& json)
{
    Exam exam;
    // The fallbacks for title, time limit and passing score repeat the member defaults in Exam and
    // must stay equal to them.
    exam.title = json::readText(json, { "title" }, QStringLiteral("Untitled Exam"));
    exam.description = json::readText(json, { "description" });
    exam.timeLimitMinutes = json::readInteger(json, { "time_limit_minutes", "timeLimitMinutes" }, 0);
    exam.shuffleQuestions = json::readBool(json, { "shuffle_questions", "shuffleQuestions" });
    exam.shuffleChoices = json::readBool(json, { "shuffle_choices", "shuffleChoices" });
    exam.passingScorePercent
        = json::readInteger(json, { "passing_score_percent", "passingScorePercent" }, 70);
    exam.questionRange = json::readText(json, { "question_range", "questionRange" });
    exam.randomQuestions = json::readBool(json, { "random_questions", "randomQuestions" });
    return exam;
}

// Each element is released once read.
void readQuestions(Exam& exam, ordered_json& questions, const ProgressSpan& progress)
{
    exam.questions.reserve(qsizetype(questions.size()));
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (i % progressStride == 0) {
            // Cancelling leaves the questions read so far in exam and skips finish, so the caller
            // must check progress to tell a partial exam from a whole one.
            if (progress.cancelled())
                return;
            progress.report(qint64(i), qint64(questions.size()));
        }
        // Named only when something is wrong: a file may hold a million.
        const auto path
            = [i]() -> QString { return QStringLiteral("questions[") + QString::number(i) + u']'; };
        auto& element = questions[i];
        if (!element.is_object())
            throw JsonShapeError(path() + QStringLiteral(" must be an object"));
        try {
            exam.questions << Question::fromJson(std::move(element));
        } catch (const JsonShapeError& e) {
            // For i = 3, "choices must be an array" becomes "questions[3].choices must be an
            // array".
            throw JsonShapeError(path() + u'.' + e.message());
        }
        // Moving only permits fromJson to take the contents; assigning null frees whatever it left
        // behind.
        element = nullptr;
    }
    progress.finish();
}

} // namespace

Exam Exam::fromJson(ordered_json&& json, const ProgressSpan& progress)
{
    Exam exam = readSettings(json);
    // readArray checks the shape and finds the same element as find.
    if (json::readArray(json, "questions"))
        readQuestions(exam, *json.find("questions"), progress);
    return exam;
}

ordered_json Exam::toJson() const
{
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the output.
    ordered_json json = ordered_json::object();
    json["title"] = json::toStd(title);
    json["description"] = json::toStd(description);
    json["time_limit_minutes"] = timeLimitMinutes;
    json["shuffle_questions"] = shuffleQuestions;
    json["shuffle_choices"] = shuffleChoices;
    json["passing_score_percent"] = passingScorePercent;
    json["question_range"] = json::toStd(questionRange);
    json["random_questions"] = randomQuestions;
    ordered_json list = ordered_json::array();
    for (const Question& question : questions)
        list.push_back(question.toJson());
    json["questions"] = std::move(list);
    return json;
}

} // namespace quizmoor
