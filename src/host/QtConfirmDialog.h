#pragma once

#include "platform/ConfirmDialog.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace quizmoor {

// A window-modal Material dialog over the main window, in the application's
// style; the cancel button is the default and Escape chooses it.
class QtConfirmDialog : public ConfirmDialog {
public:
    explicit QtConfirmDialog(QWidget* parent);

    void ask(const ConfirmRequest& request, Callback done) override;
    void dismissAll() override;

private:
    QPointer<QWidget> m_parent;
    QList<QPointer<QDialog>> m_open;
};

} // namespace quizmoor
