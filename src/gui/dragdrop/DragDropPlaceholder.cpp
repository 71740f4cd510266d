#include "gui/dragdrop/DragDropPlaceholder.h"

#include <cmath>

namespace quizmoor {

const QString DragDropPlaceholder::noticeText = QStringLiteral(
    "This Drag & Drop question has no source/target mapping yet. Import a Python-created .exam file or edit "
    "the mapping in JSON.");

DragDropPlaceholder::DragDropPlaceholder(qreal scale, QWidget* parent)
    : QLabel(noticeText, parent)
{
    setObjectName(QStringLiteral("dragDropPlaceholder"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto px = [scale](qreal v) { return QString::number(std::lround(v * scale)); };
    setStyleSheet(
        QStringLiteral("QLabel#dragDropPlaceholder { background: #FFF8E1; border: %1px solid #FFB300;"
                       " border-radius: %2px; padding: %3px; color: #5D4200; font-size: %4px; }")
            .arg(px(1.5), px(8), px(14), px(15)));
}

} // namespace quizmoor
