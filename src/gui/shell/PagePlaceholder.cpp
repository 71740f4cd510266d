/*
 * Stacks a heading and a wrapped text in a card, puts it in a scroll page and fills the given page
 * with that.
 */
#include "gui/shell/PagePlaceholder.h"

#include "gui/widgets/AppCard.h"
#include "gui/widgets/ScrollPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quizmoor {

QVBoxLayout* fillPlaceholderPage(QWidget* page, const QString& heading, const QString& text)
{
    auto* scroll = new ScrollPage(page);
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(12);
    auto* title = new QLabel(heading, body);
    title->setProperty("role", QStringLiteral("heading"));
    auto* line = new QLabel(text, body);
    line->setProperty("role", QStringLiteral("muted"));
    line->setWordWrap(true);
    bodyLayout->addWidget(title);
    bodyLayout->addWidget(line);
    scroll->addWidget(new AppCard(body, 28, scroll));
    scroll->finish();

    // page must not have a layout yet: Qt will not replace one that is already set.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Widgets added to this go below the text, inside the card.
    return bodyLayout;
}

} // namespace quizmoor
