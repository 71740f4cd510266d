/*
 * Asks a yes-or-no question without blocking: ask() builds a dialog, shows it and returns, and the
 * answer reaches the callback later through the dialog's finished signal. Only acceptance yields
 * true; Cancel, Escape, closing the window and dismissAll() all yield false. Each dialog deletes
 * itself on closing, so the list of open ones holds guarded pointers that turn null by themselves.
 */
#include "host/QtConfirmDialog.h"
#include "gui/widgets/DialogChrome.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace quizmoor {

namespace {

// Word wrap lets a long text grow downwards within the dialog's maximum width.
QLabel* plainLabel(const QString& text, const QString& name, QWidget* parent)
{
    // The texts name the user's own exam: plain text, never markup.
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton* actionButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // A dynamic property that a style sheet can select on, as it can on the object name.
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QtConfirmDialog::QtConfirmDialog(QWidget* parent)
    : m_parent(parent)
{ }

void QtConfirmDialog::ask(const ConfirmRequest& request, Callback done)
{
    // A Material dialog: headline, supporting text and text actions on the
    // right, styled by the application's sheet (QDialog#confirmDialog).
    auto* dialog = new QDialog(m_parent);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    // Nobody keeps an owning pointer after ask() returns, so the dialog has to free itself;
    // otherwise each question would stay in memory until the parent goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(request.question);
    dialog->setWindowModality(Qt::WindowModal);
    dialogchrome::apply(dialog);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(plainLabel(request.question, QStringLiteral("confirmHeadline"), dialog));
    layout->addWidget(plainLabel(request.detail, QStringLiteral("confirmText"), dialog));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    QPushButton* cancel = actionButton(request.cancelLabel, QStringLiteral("cancelButton"), dialog);
    QPushButton* confirm = actionButton(request.confirmLabel, QStringLiteral("confirmButton"), dialog);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    layout->addSpacing(8);
    layout->addLayout(actions);

    // Cancel is the default: Return keeps the work, as Escape does.
    cancel->setDefault(true);
    // Push buttons in a dialog are auto-default, so whichever has the focus takes Return. Focus on
    // Cancel keeps that in line with the default set above.
    cancel->setFocus();
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // The callback is moved into the connection and lives as long as the dialog, not the ask()
    // call.
    QObject::connect(dialog, &QDialog::finished, dialog,
        [done = std::move(done)](int code) { done(code == QDialog::Accepted); });
    dialog->setMinimumWidth(360);
    dialog->setMaximumWidth(560);
    // Drops the entries of dialogs already deleted, so the list does not grow with each question.
    m_open.removeAll(nullptr);
    m_open << dialog;
    dialog->open();
}

void QtConfirmDialog::dismissAll()
{
    // The list is emptied before any dialog is rejected, because reject() runs the callback, which
    // may call ask() and append to m_open. The loop works on its own copy, and a dialog opened
    // that way stays open.
    const QList<QPointer<QDialog>> open = std::exchange(m_open, {});
    for (const QPointer<QDialog>& dialog : open) {
        // Null when the dialog was closed and deleted earlier.
        if (dialog)
            dialog->reject();
    }
}

} // namespace quizmoor
