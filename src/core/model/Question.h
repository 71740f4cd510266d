#pragma once

#include "core/model/Choice.h"

#include <nlohmann/json.hpp>

#include <QLatin1StringView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace quizmoor {

using ordered_json = nlohmann::ordered_json;

// A drag-and-drop box: an open record that keeps every key in its order.
using Box = ordered_json;
// Source box label to target box label, in insertion order.
using BoxMapping = QList<QPair<QString, QString>>;

// One question of an exam. qtype is one of the kinds below or any other
// text, which is kept as it was read and has no choice rules.
struct Question {
    static constexpr QLatin1StringView singleKind { "single" };
    static constexpr QLatin1StringView multipleKind { "multiple" };
    static constexpr QLatin1StringView trueFalseKind { "truefalse" };
    static constexpr QLatin1StringView dragDropKind { "dragdrop" };

    Question() = default;
    Question(QString qtype, QString text)
        : qtype(std::move(qtype))
        , text(std::move(text))
    { }

    // Kinds compare exactly: "Single" is a kind this program does not know.
    bool isSingle() const { return qtype == singleKind; }
    bool isMultiple() const { return qtype == multipleKind; }
    bool isTrueFalse() const { return qtype == trueFalseKind; }
    bool isDragDrop() const { return qtype == dragDropKind; }
    // Answered by picking labelled choices: single or multiple.
    bool isChoice() const { return isSingle() || isMultiple(); }

    // The deepest a drag-and-drop box may nest, the box itself counting as one.
    static constexpr int maxBoxDepth = 32;

    QString qtype;
    QString text;
    std::optional<qint64> qnum;
    QList<Choice> choices;
    QStringList correct;
    QString explanation;
    QStringList tags;
    QString imagePath;
    QString answerImagePath;
    // Pictures as the base64 text of the file, kept as its bytes.
    QByteArray imageData;
    QByteArray answerImageData;
    QList<Box> sources;
    QList<Box> targets;
    BoxMapping mapping;

    // Reads a question object; throws JsonShapeError when a value has the
    // wrong shape, with the key's path in the message. The boxes are moved
    // out of json, not copied.
    static Question fromJson(ordered_json&& json);
    ordered_json toJson() const;

    // The first rule the question breaks, or nothing when it is valid.
    std::optional<QString> validate() const;

    bool operator==(const Question&) const = default;
};

} // namespace quizmoor

// Every member moves by its bytes, so lists of questions grow by moving memory.
Q_DECLARE_TYPEINFO(quizmoor::Question, Q_RELOCATABLE_TYPE);
