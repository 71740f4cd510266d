/*
 * Converts a choice between its record and its JSON object. Reading accepts alternative key
 * spellings, while writing uses the first spelling of each list.
 */
#include "core/model/Choice.h"

#include "core/model/ImageData.h"
#include "core/model/JsonValue.h"

namespace quizmoor {

Choice Choice::fromJson(const ordered_json& json)
{
    Choice choice;
    choice.label = json::readText(json, { "label" });
    choice.text = json::readText(json, { "text" });
    choice.imagePath = json::readText(json, { "image_path", "imagePath" });
    choice.imageData = json::readBytes(json, { "image_data", "imageData", "image_base64", "imageBase64" });
    return choice;
}

ordered_json Choice::toJson() const
{
    ordered_json json = ordered_json::object();
    json["label"] = json::toStd(label);
    json["text"] = json::toStd(text);
    json["image_path"] = json::toStd(imagePath);
    // Empty data is filled from the picture's file into the JSON alone; the const record keeps its
    // empty imageData.
    json["image_data"]
        = (imageData.isEmpty() ? images::imagePathToBase64(imagePath) : imageData).toStdString();
    return json;
}

} // namespace quizmoor
