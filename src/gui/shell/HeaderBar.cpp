#include "gui/shell/HeaderBar.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quizmoor {

HeaderBar::HeaderBar(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_subtitle(new QLabel(subtitle, this))
{
    setObjectName(QStringLiteral("headerBar"));
    m_title->setObjectName(QStringLiteral("headerTitle"));
    m_subtitle->setObjectName(QStringLiteral("headerSubtitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle->setTextFormat(Qt::PlainText);
    // Long exam titles are elided by the layout rather than widening the page.
    m_title->setMinimumWidth(1);
    m_subtitle->setMinimumWidth(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->setSpacing(4);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
}

void HeaderBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

void HeaderBar::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

QString HeaderBar::title() const
{
    return m_title->text();
}

QString HeaderBar::subtitle() const
{
    return m_subtitle->text();
}

} // namespace quizmoor
