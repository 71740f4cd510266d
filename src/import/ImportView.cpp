/*
 * Builds the import page as a named widget whose heading and hint are filled in by the shared
 * placeholder helper.
 */
#include "import/ImportView.h"

#include "app/PagePlaceholder.h"

namespace quizmoor {

ImportView::ImportView(std::function<void()> onImport, QWidget* parent)
    : QWidget(parent)
    , m_onImport(std::move(onImport))
{
    setObjectName(QStringLiteral("importView"));
    fillPlaceholderPage(this, QStringLiteral("Import Questions"),
                        QStringLiteral("Exam files (.exam) and question banks (.txt)."));
}

} // namespace quizmoor
