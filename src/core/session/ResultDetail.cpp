/*
 * Turns one stored line into the values a result card draws. A line that parses as a JSON object
 * is read field by field into a choice or a mapping card, and any other line goes to plainDetail.
 * The verdict comes from the stored status alone and is not worked out again from the picked
 * labels; icon, tone and status line all follow from it.
 */
#include "core/session/ResultDetail.h"

#include "core/model/JsonReader.h"
#include "core/model/JsonValue.h"
#include "core/model/Question.h"

#include <QStringList>

#include <string_view>

namespace quizmoor {

namespace {

// Missing or null values read as empty, so a sparse entry still draws.
QString textOf(const ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return QString();
    return json::textForm(*it);
}

QStringList upperTexts(const ordered_json& object, const char* key)
{
    QStringList out;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return out;
    // Upper case here is what lets readChoices compare labels with a plain contains.
    for (const ordered_json& element : *it)
        out << json::textForm(element).toUpper();
    return out;
}

QString mappingText(const ordered_json& object, const char* key)
{
    QStringList parts;
    const auto it = object.find(key);
    if (it != object.end() && it->is_object()) {
        // ordered_json keeps insertion order, so the pairs appear as they were stored.
        for (const auto& [source, target] : it->items())
            parts << json::toQString(source) + QStringLiteral(" → ") + json::textForm(target);
    }
    return parts.join(QStringLiteral(", "));
}

ResultDetail plainDetail(const QString& line)
{
    ResultDetail detail;
    detail.form = ResultDetail::Form::Plain;
    detail.status = line;
    const QString lower = line.toLower();
    if (lower.contains(QStringLiteral("correct")))
        detail.icon = ResultDetail::Icon::Correct;
    else if (lower.contains(QStringLiteral("wrong")))
        detail.icon = ResultDetail::Icon::Wrong;
    else
        detail.icon = ResultDetail::Icon::Info;
    return detail;
}

void readChoices(const ordered_json& entry, ResultDetail& detail)
{
    const QStringList selected = upperTexts(entry, "selected");
    const QStringList correctOrder = upperTexts(entry, "correct");
    const auto choices = entry.find("choices");
    if (choices != entry.end() && choices->is_array()) {
        for (const ordered_json& choice : *choices) {
            // An element that is no object still adds a choice with empty texts, so later choices
            // keep their positions.
            const QString label = choice.is_object() ? textOf(choice, "label") : QString();
            const QString text = choice.is_object() ? textOf(choice, "text") : QString();
            detail.storedChoices << Choice { label, text, {}, {} };
            // Shown in upper case, as labels are compared.
            const QString key = label.toUpper();
            ResultDetail::ChoiceLine line;
            line.text = key + QStringLiteral(". ") + text;
            // The right answer is tested first, picked or not. With A and C selected and A and B
            // correct, A and B are drawn as correct, C as wrong and D plain.
            if (correctOrder.contains(key)) {
                line.tone = ResultDetail::Tone::Correct;
                line.bold = true;
            } else if (selected.contains(key)) {
                line.tone = ResultDetail::Tone::Wrong;
                line.bold = true;
            }
            detail.choices << line;
        }
    }
    QStringList expected;
    // Repeats are dropped but the stored order stays: C, A, C reads "Answer: C, A".
    for (const QString& label : correctOrder) {
        if (!expected.contains(label))
            expected << label;
    }
    detail.answer = QStringLiteral("Answer: ") + expected.join(QStringLiteral(", "));
    detail.selected = selected;
    detail.correctLabels = expected;
}

} // namespace

ResultDetail parseResultDetail(const QString& line)
{
    // The parser is given a view that only borrows these bytes, so they need a name that outlives
    // the call.
    const QByteArray utf8 = line.toUtf8();
    const std::optional<ordered_json> parsed
        = json::parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!parsed || !parsed->is_object())
        return plainDetail(line);
    const ordered_json& entry = *parsed;

    ResultDetail detail;
    // Case is ignored, and a missing or unknown status counts as wrong.
    detail.correct = textOf(entry, "status").toLower() == QStringLiteral("correct");
    detail.icon = detail.correct ? ResultDetail::Icon::Correct : ResultDetail::Icon::Wrong;
    detail.tone = detail.correct ? ResultDetail::Tone::Correct : ResultDetail::Tone::Wrong;
    const bool dragDrop = textOf(entry, "type") == Question::dragDropKind;
    detail.form = dragDrop ? ResultDetail::Form::Mapping : ResultDetail::Form::Choice;
    // Both texts go into one arg call, so a "%2" inside the stored number is not replaced in turn.
    detail.status = QStringLiteral("Question %1 - %2")
                        .arg(textOf(entry, "number"),
                            detail.correct ? QStringLiteral("Correct") : QStringLiteral("Wrong"));
    detail.question = textOf(entry, "question");
    detail.explanation = textOf(entry, "explanation");
    const auto flagged = entry.find("flagged");
    // The type is checked before get, which throws on a value that is no boolean; the text "true"
    // therefore reads as not flagged.
    detail.flagged = flagged != entry.end() && flagged->is_boolean() && flagged->get<bool>();
    if (dragDrop) {
        detail.selectedMap = mappingText(entry, "selectedMap");
        detail.correctMap = mappingText(entry, "correctMap");
    } else {
        readChoices(entry, detail);
    }
    return detail;
}

} // namespace quizmoor
