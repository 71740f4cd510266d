/*
 * Collects what was given per session position and scores it into a ResultRecord. SessionAnswers
 * holds the entries; buildResult walks the order list, pairs each position's question with its
 * entry and hands both to isCorrect for the verdict and to detailEntry for the stored text. Given
 * and expected answers go through the same normalising helpers in both, so the verdict and the
 * printed lists cannot disagree over case, blanks or order.
 */
#include "core/session/Scoring.h"

#include "core/model/JsonValue.h"
#include "core/text/Text.h"

#include <QLocale>

#include <algorithm>

namespace quizmoor {

namespace {

// Trimming goes through text::trimmed, so a leading U+FEFF is removed as well: " b" and "B"
// compare equal.
QString normalised(const QString& label)
{
    return text::trimmed(label).toUpper();
}

bool isSingleAnswer(const Question& question)
{
    return question.isSingle() || question.isTrueFalse();
}

nlohmann::ordered_json stringArray(const QStringList& list)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString& s : list)
        array.push_back(json::toStd(s));
    return array;
}

// ordered_json keeps insertion order, so the keys print in the order of the mapping. A repeated
// key would overwrite the earlier one, which does not arise with the normalised mappings passed in
// here.
nlohmann::ordered_json stringObject(const BoxMapping& mapping)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : mapping)
        object[json::toStd(key)] = json::toStd(value);
    return object;
}

// A null selection becomes an empty list. QSet has no defined order, so the result must go through
// normalisedAnswers before it is compared or printed.
QStringList selectionList(const QSet<QString>* selected)
{
    return selected ? QStringList(selected->cbegin(), selected->cend()) : QStringList();
}

} // namespace

bool SessionAnswers::isSelected(qsizetype position, const QString& label) const
{
    // The label is upper-cased but not trimmed, exactly as toggleChoice stores it; the two must
    // stay in step or a selected tile would not be found.
    const auto it = choices.constFind(position);
    return it != choices.cend() && it->contains(label.toUpper());
}

void SessionAnswers::toggleChoice(qsizetype position, const Question& question, const QString& label)
{
    // Must be read before the set is cleared. On a single question with A selected, tapping B
    // clears A and inserts B; tapping B again finds wasSelected true, so the set is cleared and
    // stays empty.
    const bool wasSelected = isSelected(position, label);
    QSet<QString>& set = choices[position];
    if (isSingleAnswer(question))
        set.clear();
    if (wasSelected)
        set.remove(label.toUpper());
    else
        set.insert(label.toUpper());
    // operator[] above creates an entry even for a first tap, so an empty set has to be removed or
    // answeredCount would count the position. The reference set is dead after the removal.
    if (set.isEmpty())
        choices.remove(position);
}

void SessionAnswers::setMapping(qsizetype position, const BoxMapping& mapping)
{
    if (mapping.isEmpty())
        mappings.remove(position);
    else
        mappings.insert(position, mapping);
}

qsizetype SessionAnswers::answeredCount() const
{
    // Starts with all mapping positions and adds the choice positions not among them. Choices at 0
    // and 2 with mappings at 2 and 3 give 2 + 1 = 3.
    qsizetype count = mappings.size();
    for (auto it = choices.cbegin(); it != choices.cend(); ++it) {
        if (!mappings.contains(it.key()))
            ++count;
    }
    return count;
}

QStringList normalisedAnswers(const QStringList& labels)
{
    QStringList result;
    for (const QString& label : labels) {
        const QString n = normalised(label);
        if (!n.isEmpty())
            result.append(n);
    }
    // Sorting must come first because std::unique drops only neighbouring repeats: "b", " A", "B"
    // becomes A, B, B and then A, B.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

BoxMapping normalisedMapping(const BoxMapping& mapping)
{
    BoxMapping result;
    for (const auto& [key, value] : mapping) {
        const QString k = normalised(key);
        const QString v = normalised(value);
        if (k.isEmpty() || v.isEmpty())
            continue;
        // A linear search keeps the entries in their first-seen order. (a, 1), (b, 2), (A, 3)
        // gives (A, 3), (B, 2).
        const auto found
            = std::find_if(result.begin(), result.end(), [&](const auto& e) { return e.first == k; });
        if (found != result.end())
            found->second = v;
        else
            result.append({ k, v });
    }
    return result;
}

bool mapEquals(const BoxMapping& a, const BoxMapping& b)
{
    // With equal sizes, looking up the entries of b in a is enough only if no key repeats.
    // isCorrect ensures that by normalising both sides first.
    if (a.size() != b.size())
        return false;
    return std::all_of(b.cbegin(), b.cend(), [&](const auto& entry) {
        return std::any_of(a.cbegin(), a.cend(), [&](const auto& e) { return e == entry; });
    });
}

bool isCorrect(const Question& question, const QSet<QString>* selected, const BoxMapping* mapping)
{
    if (question.isDragDrop()) {
        // Like a choice question without correct labels, a question without
        // a mapping is answered right by placing nothing.
        return mapEquals(
            normalisedMapping(mapping ? *mapping : BoxMapping()), normalisedMapping(question.mapping));
    }
    // Both lists are sorted and free of repeats, so list equality is set equality: A and C against
    // a correct A is wrong, with no partial credit.
    return normalisedAnswers(selectionList(selected)) == normalisedAnswers(question.correct);
}

nlohmann::ordered_json detailEntry(
    qsizetype number, const Question& question, const QSet<QString>* selected, const BoxMapping* mapping)
{
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["number"] = qint64(number);
    entry["type"] = json::toStd(question.qtype);
    entry["status"] = isCorrect(question, selected, mapping) ? "correct" : "wrong";
    entry["question"] = json::toStd(question.text);
    if (question.isDragDrop()) {
        entry["selectedMap"] = stringObject(normalisedMapping(mapping ? *mapping : BoxMapping()));
        entry["correctMap"] = stringObject(normalisedMapping(question.mapping));
    } else {
        entry["selected"] = stringArray(normalisedAnswers(selectionList(selected)));
        entry["correct"] = stringArray(normalisedAnswers(question.correct));
        nlohmann::ordered_json choices = nlohmann::ordered_json::array();
        // The choices keep their stored order and label spelling, whereas the selected and correct
        // lists above are upper-cased and sorted.
        for (const Choice& choice : question.choices) {
            nlohmann::ordered_json c = nlohmann::ordered_json::object();
            c["label"] = json::toStd(choice.label);
            c["text"] = json::toStd(choice.text);
            choices.push_back(std::move(c));
        }
        entry["choices"] = std::move(choices);
    }
    entry["explanation"] = json::toStd(question.explanation);
    // Only when there are any, so the entries of untagged questions stay as
    // they always were.
    if (!question.tags.isEmpty())
        entry["tags"] = stringArray(question.tags);
    return entry;
}

qint64 roundedPercent(qint64 score, qint64 total)
{
    if (total <= 0)
        return 0;
    // In whole numbers: floating point makes some exact halves fall short
    // (23 of 40 gave 57.49999999999999, so 57.5 % failed a pass mark of 58).
    // floor((200 * score + total) / (2 * total)) rounds every half up.
    return (200 * score + total) / (2 * total);
}

ResultRecord buildResult(const Exam& exam, const QList<qsizetype>& order, const SessionAnswers& answers,
    const QString& username, const QDateTime& submittedAt, const QSet<qsizetype>& flagged)
{
    ResultRecord record;
    record.username = username;
    record.examTitle = exam.title;
    QStringList lines;
    lines.reserve(order.size());
    for (qsizetype position = 0; position < order.size(); ++position) {
        // position is the key into answers and flagged, order.at(position) the index into the
        // exam. With order 4, 0 the answer to question 4 is found under key 0. Each index must be
        // valid for exam.questions.
        const Question& question = exam.questions.at(order.at(position));
        const auto choice = answers.choices.constFind(position);
        const auto mapping = answers.mappings.constFind(position);
        // These pointers refer to entries inside the maps of answers, which are not changed during
        // the loop. Null stands for no entry.
        const QSet<QString>* selected = choice != answers.choices.cend() ? &*choice : nullptr;
        const BoxMapping* placed = mapping != answers.mappings.cend() ? &*mapping : nullptr;
        if (isCorrect(question, selected, placed))
            ++record.score;
        nlohmann::ordered_json entry = detailEntry(position + 1, question, selected, placed);
        if (flagged.contains(position))
            entry["flagged"] = true;
        // dump() without an indent writes no line breaks and escapes those inside strings, so each
        // entry fills exactly one line of details.
        lines.append(json::toQString(entry.dump()));
    }
    record.total = order.size();
    record.percent = roundedPercent(record.score, record.total);
    // The pass mark is compared with the rounded percentage: 23 of 40 gives (4600 + 40) / 80 = 58
    // and passes a mark of 58.
    record.passed = record.percent >= exam.passingScorePercent;
    // The fixed locale keeps the digits of the timestamp independent of the system's language
    // settings.
    record.timestamp = QLocale(QLocale::English, QLocale::UnitedStates)
                           .toString(submittedAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    record.details = lines.join(u'\n');
    return record;
}

} // namespace quizmoor
