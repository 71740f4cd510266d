#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quizmoor {

struct PickedImage {
    QString path;
    QByteArray bytes;
};

// Lets the user choose one picture file (bmp, gif, jpeg, jpg, png).
class ImagePicker {
public:
    static constexpr const char* serviceName = "imagePicker";
    using Callback = std::function<void(std::optional<PickedImage>)>;

    virtual ~ImagePicker() = default;
    // Calls done on the UI thread with the picture, or with nothing when the
    // user cancelled or the file could not be read.
    virtual void pickImage(Callback done) = 0;
};

} // namespace quizmoor
