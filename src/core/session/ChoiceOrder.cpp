#include "core/session/ChoiceOrder.h"

#include <QRegularExpression>

namespace quizmoor {

namespace {

constexpr auto matchOptions
    = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// "all of the above", "none of these", "both of the above", "all the above".
const QRegularExpression& collectivePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b(?:all|none|both|neither|either|any)\s+(?:of\s+the|of|the)\s+)"
                       R"((?:above|below|preceding|following|these|those|others)\b)"),
        matchOptions);
    return pattern;
}

} // namespace

bool refersToOtherChoices(const QString& text, const QStringList& labels)
{
    if (collectivePattern().match(text).hasMatch())
        return true;
    QStringList names;
    for (const QString& label : labels) {
        const QString name = label.trimmed();
        if (!name.isEmpty())
            names << QRegularExpression::escape(name);
    }
    if (names.isEmpty())
        return false;
    // Two labels joined as a list: "A and C", "both A and B", "A, B", "A & D",
    // "neither B nor C". Only the question's own labels count, so ordinary
    // words are not taken for choices.
    const QString name = QStringLiteral("(?:") + names.join(u'|') + u')';
    const QRegularExpression pairs(QStringLiteral(R"((?<!\w))") + name
            + QStringLiteral(R"(\s*(?:,\s*(?:and\b|or\b)?|&|/|\+|\band\b|\bor\b|\bnor\b)\s*)") + name
            + QStringLiteral(R"((?!\w))"),
        matchOptions);
    return pairs.match(text).hasMatch();
}

bool mayShuffleChoices(const Question& question)
{
    if (question.isTrueFalse())
        return false;
    QStringList labels;
    labels.reserve(question.choices.size());
    for (const Choice& choice : question.choices)
        labels << choice.label;
    for (const Choice& choice : question.choices) {
        if (refersToOtherChoices(choice.text, labels))
            return false;
    }
    return true;
}

QList<qsizetype> choiceOrder(const Question& question, bool shuffle, QRandomGenerator& random)
{
    QList<qsizetype> order;
    order.reserve(question.choices.size());
    for (qsizetype i = 0; i < question.choices.size(); ++i)
        order.append(i);
    if (!shuffle || order.size() < 2 || !mayShuffleChoices(question))
        return order;
    // Fisher–Yates, as for the questions, from the session's source.
    for (qsizetype i = order.size() - 1; i > 0; --i) {
        const qsizetype j = qsizetype(random.bounded(quint64(i) + 1));
        order.swapItemsAt(i, j);
    }
    return order;
}

} // namespace quizmoor
