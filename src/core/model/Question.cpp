/*
 * Reads a question from a JSON tree, writes it back as one, and checks it against the rules of its
 * kind. Reading accepts several spellings of the picture members, while writing uses one. A wrong
 * shape throws JsonShapeError during reading; validate reports a broken rule as a message instead,
 * and fromJson does not call it. Reading uses up the tree it is given, as boxes are moved out of
 * it.
 */
#include "core/model/Question.h"

#include "core/model/ImageData.h"
#include "core/model/JsonValue.h"
#include "core/text/Text.h"

#include <QSet>

#include <algorithm>
#include <unordered_map>

namespace quizmoor {

namespace {

std::optional<qint64> readQnum(const ordered_json& json)
{
    const ordered_json* value = json::firstGiven(json, { "qnum" });
    if (!value)
        return std::nullopt;
    // An unsigned number also counts as an integer, so it is excluded here and goes through its
    // text: a value above the signed 64-bit maximum is then judged by parseInteger instead of
    // wrapping to a negative one.
    if (value->is_number_integer() && !value->is_number_unsigned())
        return value->get<std::int64_t>();
    return text::parseInteger(json::textForm(*value));
}

// How deep containers nest in value, the value itself counting as one; stops
// counting past limit.
int depthOf(const ordered_json& value, int limit)
{
    // A plain value counts 0, {"a": 1} counts 1 and {"a": [1]} counts 2.
    if (!value.is_structured())
        return 0;
    int deepest = 0;
    for (const ordered_json& element : value) {
        deepest = std::max(deepest, depthOf(element, limit - 1));
        // Leaves the remaining siblings uncounted. A count cut short here is at least limit + 1,
        // so readBoxes, which passes maxBoxDepth + 1, still finds it too deep.
        if (deepest >= limit)
            break;
    }
    return deepest + 1;
}

// The array under key whose elements must all be objects, copied as they are.
// A box is one level deep; deep nesting is refused, since its indentation
// grows with the square of the depth when written.
QList<Box> readBoxes(ordered_json& json, const char* key)
{
    QList<Box> boxes;
    // Settles the missing, null and wrongly shaped cases, so the find below is sure to meet an
    // array. It is looked up again because readArray gives a const pointer and the elements are to
    // be moved.
    if (!json::readArray(json, key))
        return boxes;
    ordered_json* array = &*json.find(key);
    boxes.reserve(qsizetype(array->size()));
    for (std::size_t i = 0; i < array->size(); ++i) {
        ordered_json& element = (*array)[i];
        if (!element.is_object())
            throw JsonShapeError(QStringLiteral("%1[%2] must be an object").arg(QLatin1String(key)).arg(i));
        if (depthOf(element, Question::maxBoxDepth + 1) > Question::maxBoxDepth)
            throw JsonShapeError(QLatin1String(key) + u'[' + QString::number(i)
                + QStringLiteral("] nests more than ") + QString::number(Question::maxBoxDepth)
                + QStringLiteral(" levels deep"));
        // Moved because boxes can hold whole pictures. The tree must not be read under this key
        // afterwards, and a throw at a later element leaves it partly emptied.
        boxes << std::move(element);
    }
    return boxes;
}

QStringList readTexts(const ordered_json& json, const char* key, bool upper)
{
    QStringList texts;
    if (const ordered_json* array = json::readArray(json, key)) {
        // Elements of any kind are accepted by their text form: with upper set, [1, "b"] gives "1"
        // and "B".
        for (const ordered_json& element : *array)
            texts << (upper ? json::textForm(element).toUpper() : json::textForm(element));
    }
    return texts;
}

BoxMapping readMapping(const ordered_json& json)
{
    BoxMapping mapping;
    const ordered_json* object = json::firstGiven(json, { "mapping" });
    if (!object)
        return mapping;
    if (!object->is_object())
        throw JsonShapeError(QStringLiteral("mapping must be an object"));
    for (const auto& [key, value] : object->items()) {
        // Stricter than the other texts: a number or null as target throws here instead of being
        // turned into text.
        if (!value.is_string())
            throw JsonShapeError(
                QStringLiteral("mapping.") + json::toQString(key) + QStringLiteral(" must be a text"));
        mapping.append({ json::toQString(key), json::toQString(value.get_ref<const std::string&>()) });
    }
    return mapping;
}

ordered_json textArray(const QStringList& texts)
{
    // Made an array from the start, so that an empty list is written as [] and not as null.
    ordered_json array = ordered_json::array();
    for (const QString& t : texts)
        array.push_back(json::toStd(t));
    return array;
}

// Appends directly: the lookup of ordered_json's operator[] is linear, which
// would make a large mapping quadratic to write.
ordered_json mappingToJson(const BoxMapping& mapping)
{
    ordered_json map = ordered_json::object();
    // The container under the ordered map is a plain vector of pairs. Appending to it skips the
    // map's own check for a repeated key, which the index below takes over.
    auto& entries = static_cast<ordered_json::object_t::Container&>(map.get_ref<ordered_json::object_t&>());
    std::unordered_map<std::string, std::size_t> index;
    for (const auto& [source, target] : mapping) {
        std::string key = json::toStd(source);
        // Maps each key to its position in entries. For a to 1, b to 2, a to 3, the third pair
        // finds a at position 0 and overwrites it, giving {"a": "3", "b": "2"}. The index keeps
        // its own copy of the key, so the original can be moved into the entry.
        const auto [it, inserted] = index.try_emplace(key, entries.size());
        if (inserted)
            entries.emplace_back(std::move(key), json::toStd(target));
        else
            entries[it->second].second = json::toStd(target);
    }
    return map;
}

} // namespace

// The parameter shares its name with the namespace json; before "::" the compiler considers only
// the namespace, so both can be used here.
Question Question::fromJson(ordered_json&& json)
{
    // One copy of the kind for every question that leaves it out.
    static const QString single = singleKind;
    Question q(json::readText(json, { "qtype" }, single), json::readText(json, { "text" }));
    q.qnum = readQnum(json);
    // Missing or null choices leave the list empty, which is left to validate to judge.
    if (const ordered_json* choices = json::readArray(json, "choices")) {
        q.choices.reserve(qsizetype(choices->size()));
        for (std::size_t i = 0; i < choices->size(); ++i) {
            const ordered_json& element = (*choices)[i];
            if (!element.is_object())
                throw JsonShapeError(QStringLiteral("choices[%1] must be an object").arg(i));
            q.choices << Choice::fromJson(element);
        }
    }
    // Upper-cased so that "a" in a document meets the exact "A" or "B" that validate wants of
    // true/false questions. Tags keep their case.
    q.correct = readTexts(json, "correct", true);
    q.explanation = json::readText(json, { "explanation" });
    q.tags = readTexts(json, "tags", false);
    // The first spelling with a non-null value wins, even if it is an empty text.
    q.imagePath = json::readText(json, { "image_path", "imagePath" });
    q.answerImagePath = json::readText(json, { "answer_image_path", "answerImagePath" });
    q.imageData = json::readBytes(json,
        { "image_data", "imageData", "question_image_data", "questionImageData", "image_base64",
            "imageBase64", "embedded_image", "embeddedImage" });
    q.answerImageData = json::readBytes(
        json, { "answer_image_data", "answerImageData", "answer_image_base64", "answerImageBase64" });
    // From here on json is being emptied, so it cannot serve for a second reading.
    q.sources = readBoxes(json, "sources");
    q.targets = readBoxes(json, "targets");
    q.mapping = readMapping(json);
    return q;
}

ordered_json Question::toJson() const
{
    // Members appear in the order they are assigned here, and all are written even when empty, so
    // moving a line changes the output.
    ordered_json json = ordered_json::object();
    json["qtype"] = json::toStd(qtype);
    json["text"] = json::toStd(text);
    json["qnum"] = qnum ? ordered_json(*qnum) : ordered_json(nullptr);
    ordered_json choiceList = ordered_json::array();
    for (const Choice& choice : choices)
        choiceList.push_back(choice.toJson());
    json["choices"] = std::move(choiceList);
    json["correct"] = textArray(correct);
    json["explanation"] = json::toStd(explanation);
    json["tags"] = textArray(tags);
    json["image_path"] = json::toStd(imagePath);
    json["answer_image_path"] = json::toStd(answerImagePath);
    // Data held in the question goes first; if there is none, the result of imagePathToBase64 is
    // written instead. The question itself is not changed, so that call is repeated on each write.
    json["image_data"]
        = (imageData.isEmpty() ? images::imagePathToBase64(imagePath) : imageData).toStdString();
    json["answer_image_data"]
        = (answerImageData.isEmpty() ? images::imagePathToBase64(answerImagePath) : answerImageData)
              .toStdString();
    // Boxes are copied here, as the question keeps its own.
    ordered_json sourceList = ordered_json::array();
    for (const Box& box : sources)
        sourceList.push_back(box);
    json["sources"] = std::move(sourceList);
    ordered_json targetList = ordered_json::array();
    for (const Box& box : targets)
        targetList.push_back(box);
    json["targets"] = std::move(targetList);
    json["mapping"] = mappingToJson(mapping);
    return json;
}

// Gives the message of the first broken rule, or nothing when none is broken, so the order of the
// checks decides which message is seen.
std::optional<QString> Question::validate() const
{
    if (text::trimmed(text).isEmpty())
        return QStringLiteral("Question text empty");

    if (isChoice()) {
        if (choices.isEmpty())
            return QStringLiteral("No choices");
        // Both sides are upper-cased, so the answer "b" matches the label "B".
        QSet<QString> labels;
        for (const Choice& choice : choices)
            labels.insert(choice.label.toUpper());
        for (const QString& answer : correct) {
            if (!labels.contains(answer.toUpper()))
                return QStringLiteral("Correct answer not in choices");
        }
        // An empty list of answers passes the loop above and is caught by these counts. A repeated
        // answer counts twice: "A", "A" fails for a single choice.
        if (isSingle() && correct.size() != 1)
            return QStringLiteral("Single must have one correct answer");
        if (isMultiple() && correct.isEmpty())
            return QStringLiteral("Multiple must have at least one correct answer");
        return std::nullopt;
    }

    if (isTrueFalse()) {
        // Case matters here, unlike the label rule of choice questions.
        if (correct.size() != 1
            || (correct.first() != QLatin1String("A") && correct.first() != QLatin1String("B")))
            return QStringLiteral("True/False answer invalid");
    }
    // Kinds that are neither choice nor true/false have been held to the text rule alone.
    return std::nullopt;
}

} // namespace quizmoor
