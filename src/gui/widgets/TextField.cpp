/*
 * Stacks a label over a line edit and passes the text, the user's edits and the scroll margin
 * between that edit and the caller; the helper label joins the layout when first needed.
 */
#include "gui/widgets/TextField.h"

#include "gui/shell/KeyboardAutoScroll.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quizmoor {

TextField::TextField(const QString& label, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_edit(new QLineEdit(text, this))
{
    m_label->setProperty("role", QStringLiteral("fieldLabel"));
    // The label's mnemonic, if it has one, moves the focus to the edit.
    m_label->setBuddy(m_edit);
    m_edit->setAccessibleName(label);
    m_edit->setMinimumHeight(48);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);

    // QLineEdit::textEdited reports changes made by the user, not those made with setText.
    connect(m_edit, &QLineEdit::textEdited, this, &TextField::textEdited);
}

QString TextField::text() const
{
    return m_edit->text();
}

void TextField::setHelperText(const QString& helper)
{
    // Later calls reuse the label, so it enters the layout once.
    if (!m_helper) {
        m_helper = new QLabel(this);
        m_helper->setProperty("role", QStringLiteral("helper"));
        m_helper->setContentsMargins(16, 0, 0, 0);
        layout()->addWidget(m_helper);
    }
    m_helper->setText(helper);
}

void TextField::setScrollMargin(int pixels)
{
    KeyboardAutoScroll::setScrollMargin(m_edit, pixels);
}

} // namespace quizmoor
