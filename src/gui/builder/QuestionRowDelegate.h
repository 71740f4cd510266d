#pragma once

#include "gui/AppExport.h"

#include <QStyledItemDelegate>

namespace quizmoor {

// Paints one question row (badge, two lines of text, summary line, edit and
// delete icons) and turns clicks on the icons into requests. Rows are
// painted, not built from widgets, so long exams scroll smoothly.
class QUIZMOOR_APP_EXPORT QuestionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int buttonSize = 40;

    explicit QuestionRowDelegate(QObject* parent = nullptr);

    static QRect editButtonRect(const QRect& row);
    static QRect deleteButtonRect(const QRect& row);
    // The number's badge: a circle, or a pill as wide as a longer number
    // needs, painted in badgeFont(font).
    static QRect badgeRect(const QRect& row, const QString& text, const QFont& font);
    static QFont badgeFont(const QFont& base);
    // The text cut to at most two lines of width pixels, the second ending
    // in an ellipsis when the text goes on.
    static QStringList twoLines(const QString& text, const QFont& font, int width);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

signals:
    void editRequested(int row);
    void deleteRequested(int row);

private:
    static QFont textFont(const QFont& base);
    static QFont summaryFont(const QFont& base);
};

} // namespace quizmoor
