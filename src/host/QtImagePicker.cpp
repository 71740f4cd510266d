/*
 * Shows a modal picture dialog and passes the chosen file's path and bytes to done before
 * pickImage returns. The reading is left to QtFileOpenDialog::readFile, whose error text decides
 * between success and failure.
 */
#include "host/QtImagePicker.h"

#include "host/Logging.h"
#include "host/QtFileOpenDialog.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace quizmoor {

QtImagePicker::QtImagePicker(QWidget* parent)
    : m_parent(parent)
{ }

void QtImagePicker::pickImage(Callback done)
{
    const QString path = QFileDialog::getOpenFileName(m_parent, QStringLiteral("Choose a picture"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Pictures (*.bmp *.gif *.jpeg *.jpg *.png)"));
    if (path.isEmpty()) {
        done(std::nullopt);
        return;
    }
    const OpenedFile file = QtFileOpenDialog::readFile(path);
    // The caller gets the same empty answer as for a cancel; the reason goes to the log alone.
    if (!file.error.isEmpty()) {
        qCWarning(lcHost) << "picture" << path << "cannot be read:" << file.error;
        done(std::nullopt);
        return;
    }
    done(PickedImage { file.path, file.bytes });
}

} // namespace quizmoor
