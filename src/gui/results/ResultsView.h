#pragma once

#include "core/model/ResultRecord.h"
#include "gui/AppExport.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QListView;

namespace quizmoor {

class ResultListModel;
class ResultRowDelegate;

// The results page: every stored attempt, newest first, each opening into
// one card per question. It reads the shell's list without copying it; the
// shell builds a new page whenever the list changes. Rows are painted by a
// delegate, and a row's cards are built only while it is open, so a long
// history opens at once.
class QUIZMOOR_APP_EXPORT ResultsView : public QWidget {
    Q_OBJECT

public:
    ResultsView(const QList<ResultRecord>& results, std::function<void()> onClear, QWidget* parent = nullptr);
    // The first unsavedCount records could not be stored: they are marked
    // "Not saved" and the header offers to save them again.
    ResultsView(const QList<ResultRecord>& results, int unsavedCount, std::function<void()> onClear,
        std::function<void()> onSaveAgain, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader(int unsavedCount);
    QListView* buildList(const QList<ResultRecord>& results, int unsavedCount, QWidget* parent);

    void toggleRow(int row);
    int openHeight(int row) const;
    // The row whose header is under pos, in viewport coordinates.
    std::optional<int> headerRowAt(const QPoint& pos) const;
    bool handleViewportEvent(QEvent* event);

    std::function<void()> m_onClear;
    std::function<void()> m_onSaveAgain;
    QListView* m_list = nullptr;
    ResultListModel* m_model = nullptr;
    ResultRowDelegate* m_delegate = nullptr;
    QHash<int, QPointer<QWidget>> m_openRows; // the cards of each open row, the row's index widget
    std::optional<int> m_pressedRow;
};

} // namespace quizmoor
