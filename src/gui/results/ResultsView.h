#pragma once

#include "core/model/ResultRecord.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace quizmoor {

class ScrollPage;

// The results page: every stored attempt, newest first, each expandable into
// one card per question. Cards are built on first expand, and rows past the
// first screenful are added a batch per event-loop turn, so that a long
// history opens at once and the window stays responsive while it fills.
class ResultsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int firstRows = 40;
    static constexpr int rowsPerBatch = 200;

    ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent = nullptr);

    qsizetype builtRows() const { return m_builtRows; }
    bool allRowsBuilt() const { return m_builtRows == m_results.size(); }

private:
    QWidget* buildHeader();
    QWidget* buildList();
    void addRows(qsizetype count);

    std::function<void()> m_onClear;
    QList<ResultRecord> m_results;
    qsizetype m_builtRows = 0;
    ScrollPage* m_list = nullptr;
    QPixmap m_passIcon;
    QPixmap m_failIcon;
};

} // namespace quizmoor
