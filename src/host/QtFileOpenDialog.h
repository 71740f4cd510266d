#pragma once

#include "platform/FileOpenDialog.h"

#include <QPointer>
#include <QWidget>

namespace quizmoor {

class QtFileOpenDialog : public FileOpenDialog {
public:
    explicit QtFileOpenDialog(QWidget* parent);

    void openFile(const QString& groupLabel, const QStringList& extensions, Callback done) override;

    // Reads the whole file; the error text is set when that fails.
    static OpenedFile readFile(const QString& path);

private:
    QPointer<QWidget> m_parent;
};

} // namespace quizmoor
