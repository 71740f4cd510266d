#include "host/QtConfirmDialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace quizmoor {

QtConfirmDialog::QtConfirmDialog(QWidget* parent)
    : m_parent(parent)
{ }

void QtConfirmDialog::ask(const ConfirmRequest& request, Callback done)
{
    auto* box = new QMessageBox(m_parent);
    box->setObjectName(QStringLiteral("confirmDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(request.question);
    box->setIcon(QMessageBox::Question);
    // The detail names the user's own exam: plain text, never markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.question + QStringLiteral("\n\n") + request.detail);
    QPushButton* confirm = box->addButton(request.confirmLabel, QMessageBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    QPushButton* cancel = box->addButton(request.cancelLabel, QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::finished, box,
        [box, confirm, done = std::move(done)] { done(box->clickedButton() == confirm); });
    box->open();
}

} // namespace quizmoor
