#pragma once

#include "model/ResultRecord.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace quizmoor {

// The results page: every stored attempt, newest first, each expandable into
// one card per question. Cards are built on first expand so that a long
// history opens quickly.
class ResultsView : public QWidget {
    Q_OBJECT

public:
    ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent = nullptr);

private:
    QWidget* buildHeader();
    QWidget* buildList(const QList<ResultRecord>& results);

    std::function<void()> m_onClear;
};

} // namespace quizmoor
