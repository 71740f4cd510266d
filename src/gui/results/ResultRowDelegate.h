#pragma once

#include "gui/AppExport.h"

#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

namespace quizmoor {

// Paints one result row: the verdict badge, the title and subtitle, the
// verdict word, the focus highlight and the line to the next row. Rows are
// painted, not built from widgets, so a long history opens at once. An
// opened row is taller by the height of its cards, which sit below the
// header as the row's index widget.
class QUIZMOOR_APP_EXPORT ResultRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int headerHeight = 68;
    static constexpr int separatorHeight = 1;

    // openHeight gives the height of a row's cards, 0 while the row is closed.
    explicit ResultRowDelegate(std::function<int(int row)> openHeight, QObject* parent = nullptr);

    // The clickable top of a row and the room for its cards below it.
    static QRect headerRect(const QRect& row);
    static QRect contentRect(const QRect& row);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    const QPixmap& badgeIcon(bool passed, qreal devicePixelRatio) const;

    std::function<int(int row)> m_openHeight;
    // Two badge pictures shared by every row instead of one rendering per row.
    mutable QPixmap m_passIcon;
    mutable QPixmap m_failIcon;
    mutable bool m_iconsDark = false;
    mutable qreal m_iconRatio = 0;
};

} // namespace quizmoor
