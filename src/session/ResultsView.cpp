#include "session/ResultsView.h"

#include "app/PagePlaceholder.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quizmoor {

ResultsView::ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent)
    : QWidget(parent)
    , m_results(results)
    , m_onClear(std::move(onClear))
{
    setObjectName(QStringLiteral("resultsView"));
    QVBoxLayout* card = fillPlaceholderPage(this, QStringLiteral("Results"),
        m_results.isEmpty() ? QStringLiteral("No results yet.")
                            : QStringLiteral("%1 results").arg(m_results.size()));
    auto* clear = new QPushButton(QStringLiteral("Clear Results"), this);
    clear->setObjectName(QStringLiteral("clearResultsButton"));
    clear->setProperty("variant", QStringLiteral("tonal"));
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(clear);
    row->addStretch(1);
    card->addLayout(row);
}

} // namespace quizmoor
