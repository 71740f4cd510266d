#include "session/ResultsView.h"

#include "app/PagePlaceholder.h"

namespace quizmoor {

ResultsView::ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent)
    : QWidget(parent)
    , m_results(results)
    , m_onClear(std::move(onClear))
{
    setObjectName(QStringLiteral("resultsView"));
    fillPlaceholderPage(this, QStringLiteral("Results"),
                        m_results.isEmpty() ? QStringLiteral("No results yet.")
                                            : QStringLiteral("%1 results").arg(m_results.size()));
}

} // namespace quizmoor
