/*
 * Turns the saved detail text of one result into a column of question cards, and supplies the
 * style sheet that colours them. The text is cut into lines, each line that isn't blank is parsed
 * into a ResultDetail, and its form decides whether it becomes a bare line, a list of choices or a
 * mapping. Cards carry no text colours of their own: they set object names and dynamic properties,
 * which the selectors in the style sheet match, so both sides must change together. Icons are the
 * exception, being painted in the theme's colours when a card is built. A theme change therefore
 * needs a new sheet and new cards.
 */
#include "gui/results/ResultCards.h"

#include "core/session/ResultDetail.h"
#include "core/theme/CssColor.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

// Kept apart from the tone so that the two combine freely; the sheet maps these to font weights
// 400, 700 and 900.
enum class Weight { Normal, Bold, Heavy };

// The names below are the style sheet's hooks, read as properties.
QString toneName(ResultDetail::Tone tone)
{
    switch (tone) {
    case ResultDetail::Tone::Correct:
        return QStringLiteral("correct");
    case ResultDetail::Tone::Wrong:
        return QStringLiteral("wrong");
    case ResultDetail::Tone::Plain:
        break;
    }
    return QStringLiteral("plain");
}

QString weightName(Weight weight)
{
    switch (weight) {
    case Weight::Bold:
        return QStringLiteral("bold");
    case Weight::Heavy:
        return QStringLiteral("heavy");
    case Weight::Normal:
        break;
    }
    return QStringLiteral("normal");
}

QString formName(ResultDetail::Form form)
{
    switch (form) {
    case ResultDetail::Form::Choice:
        return QStringLiteral("choice");
    case ResultDetail::Form::Mapping:
        return QStringLiteral("mapping");
    case ResultDetail::Form::Plain:
        break;
    }
    return QStringLiteral("plain");
}

// Plain text is forced because QLabel otherwise guesses the format, and a question that mentions
// <b> would lose the tag. Wrapping keeps a long answer from widening the whole row.
QLabel* cardText(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Any icon other than Correct or Wrong keeps the neutral info defaults set first.
QLabel* iconLabel(ResultDetail::Icon icon, QWidget* parent)
{
    IconName name = IconName::Info;
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    QRgb rgb = surfaces.neutralInk;
    QString tag = QStringLiteral("info");
    if (icon == ResultDetail::Icon::Correct) {
        name = IconName::CheckCircle;
        rgb = surfaces.success;
        tag = QStringLiteral("correct");
    } else if (icon == ResultDetail::Icon::Wrong) {
        name = IconName::Cancel;
        rgb = surfaces.failure;
        tag = QStringLiteral("wrong");
    }
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("resultIcon"));
    label->setProperty("icon", tag);
    // The colour is baked into the pixmap here, so a new style sheet can't recolour it. The
    // parent's pixel ratio keeps it sharp on scaled screens.
    label->setPixmap(icons::pixmap(name, QColor::fromRgb(rgb), 22, parent->devicePixelRatioF()));
    label->setFixedSize(24, 24);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Returns the label it was given, so calls can be nested inside addWidget. Both properties are set
// before the label is first styled; Qt doesn't re-evaluate property selectors by itself when a
// value changes later.
QLabel* toned(QLabel* label, ResultDetail::Tone tone, Weight weight)
{
    label->setProperty("tone", toneName(tone));
    label->setProperty("weight", weightName(weight));
    return label;
}

// Leaves the "correct" property unset, so neither coloured background matches and the card stays
// transparent.
QFrame* plainLineCard(const ResultDetail& detail, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("resultQuestionCard"));
    card->setProperty("form", formName(detail.form));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(10);
    row->addWidget(iconLabel(detail.icon, card));
    row->addWidget(cardText(detail.status, QStringLiteral("plainLine"), card), 1);
    return card;
}

void addChoiceForm(const ResultDetail& detail, QVBoxLayout* layout, QWidget* card)
{
    // Tone and boldness are independent: a choice with tone Wrong and bold set gets tone="wrong"
    // and weight="bold", drawn in the failure colour at 700.
    for (const ResultDetail::ChoiceLine& choice : detail.choices)
        layout->addWidget(toned(cardText(choice.text, QStringLiteral("choiceLine"), card), choice.tone,
            choice.bold ? Weight::Bold : Weight::Normal));
    // The answer line has the correct tone even when the question was answered wrongly.
    layout->addWidget(toned(cardText(detail.answer, QStringLiteral("answerLine"), card),
        ResultDetail::Tone::Correct, Weight::Heavy));
}

void addMappingForm(const ResultDetail& detail, QVBoxLayout* layout, QWidget* card)
{
    using Tone = ResultDetail::Tone;
    // The user's half follows the tone of the question, while the answer half below is fixed to
    // Correct.
    layout->addWidget(
        toned(cardText(QStringLiteral("Your mapping:"), QStringLiteral("yourMappingLabel"), card),
            detail.tone, Weight::Bold));
    layout->addWidget(toned(
        cardText(detail.selectedMap, QStringLiteral("selectedMapLine"), card), detail.tone, Weight::Normal));
    layout->addWidget(toned(cardText(QStringLiteral("Answer:"), QStringLiteral("answerLabel"), card),
        Tone::Correct, Weight::Bold));
    layout->addWidget(toned(
        cardText(detail.correctMap, QStringLiteral("correctMapLine"), card), Tone::Correct, Weight::Bold));
}

QFrame* resultQuestionCard(const QString& line, QWidget* parent)
{
    const ResultDetail detail = parseResultDetail(line);
    if (detail.form == ResultDetail::Form::Plain)
        return plainLineCard(detail, parent);

    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("resultQuestionCard"));
    // Matched in the sheet as the text "true" or "false" to choose the card's background.
    card->setProperty("correct", detail.correct);
    card->setProperty("form", formName(detail.form));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);

    // Created without a parent; addLayout below hands it to the card's layout, which then owns it.
    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    status->addWidget(iconLabel(detail.icon, card));
    status->addWidget(
        toned(cardText(detail.status, QStringLiteral("questionStatus"), card), detail.tone, Weight::Heavy),
        1);
    layout->addLayout(status);
    layout->addWidget(cardText(detail.question, QStringLiteral("questionText"), card));
    // Plain has already returned above, so a form added later would be laid out as choices unless
    // it gets a branch here.
    if (detail.form == ResultDetail::Form::Mapping)
        addMappingForm(detail, layout, card);
    else
        addChoiceForm(detail, layout, card);
    return card;
}

} // namespace

// The cards are children of the returned widget, so deleting it frees them all.
QWidget* resultRowContent(const QString& details, QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("resultRowContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 4, 8, 16);
    layout->setSpacing(12);
    int cards = 0;
    for (const QString& line : details.split(u'\n')) {
        // Trimming also drops the carriage return of a Windows line ending. "A\n\n  \nB" gives two
        // cards, as the empty and the blank line are skipped.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        layout->addWidget(resultQuestionCard(trimmed, content));
        ++cards;
    }
    // Counts cards, not lines: an empty string still splits into one empty part, which is skipped,
    // so the note appears.
    if (cards == 0) {
        auto* none = new QLabel(QStringLiteral("No question detail saved for this result."), content);
        none->setObjectName(QStringLiteral("noResultDetail"));
        none->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(none);
    }
    return content;
}

QString resultCardsStyleSheet()
{
    // The colours are copied into the text as they are now; call again after the theme changes.
    const Surfaces& s = ThemeController::instance().surfaces();
    QString sheet;
    sheet += QStringLiteral("QFrame#resultQuestionCard { border-radius: 14px; }\n");
    sheet += QStringLiteral("QFrame#resultQuestionCard[form=\"plain\"] { background: transparent; }\n");
    sheet += QStringLiteral("QFrame#resultQuestionCard[correct=\"true\"] { background: %1; }\n")
                 .arg(css::color(s.successContainer));
    sheet += QStringLiteral("QFrame#resultQuestionCard[correct=\"false\"] { background: %1; }\n")
                 .arg(css::color(s.failureContainer));
    sheet += QStringLiteral("QLabel[tone=\"correct\"] { color: %1; }\n").arg(css::color(s.success));
    sheet += QStringLiteral("QLabel[tone=\"wrong\"] { color: %1; }\n").arg(css::color(s.failure));
    sheet += QStringLiteral("QLabel[tone=\"plain\"] { color: %1; }\n").arg(css::color(s.strongInk));
    sheet += QStringLiteral("QLabel[weight=\"normal\"] { font-weight: 400; }\n");
    sheet += QStringLiteral("QLabel[weight=\"bold\"] { font-weight: 700; }\n");
    sheet += QStringLiteral("QLabel[weight=\"heavy\"] { font-weight: 900; }\n");
    // The question text has no tone or weight property, so its colour and weight are given here by
    // object name.
    sheet += QStringLiteral("QLabel#questionText { color: %1; font-size: 16px; font-weight: 700; }\n")
                 .arg(css::color(s.strongInk));
    return sheet;
}

} // namespace quizmoor
