#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

namespace quizmoor {

// One answer option of a choice question.
struct Choice {
    QString label;
    QString text;
    QString imagePath;
    QByteArray imageData; // base64, as in the file

    // Reads the keys and aliases of a choice object; text form for every value.
    static Choice fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const Choice&) const = default;
};

} // namespace quizmoor

Q_DECLARE_TYPEINFO(quizmoor::Choice, Q_RELOCATABLE_TYPE);
