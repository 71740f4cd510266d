#pragma once

#include "model/ResultRecord.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace quizmoor {

// The results page: every stored attempt, newest first.
class ResultsView : public QWidget {
    Q_OBJECT

public:
    ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent = nullptr);

private:
    const QList<ResultRecord>& m_results;
    std::function<void()> m_onClear;
};

} // namespace quizmoor
