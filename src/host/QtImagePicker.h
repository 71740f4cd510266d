/*
 * Declares the Qt picture picker, whose parent pointer turns null if that widget is destroyed
 * first.
 */
#pragma once

#include "platform/ImagePicker.h"

#include <QPointer>
#include <QWidget>

namespace quizmoor {

class QtImagePicker : public ImagePicker {
public:
    explicit QtImagePicker(QWidget* parent);

    void pickImage(Callback done) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace quizmoor
