/*
 * Builds a word-wrapped notice label whose colours and scaled sizes go into a style sheet once, in
 * the constructor.
 */
#include "gui/dragdrop/DragDropPlaceholder.h"

#include "core/theme/CssColor.h"
#include "gui/shell/ThemeController.h"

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
    // Plain text shows the ampersand in the notice as it stands, with no markup parsing.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // Sizes become whole pixels, with halves rounded away from zero: at scale 1 the 1.5 border
    // becomes 2px, at scale 2 it becomes 3px.
    auto px = [scale](qreal v) { return QString::number(std::lround(v * scale)); };
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    setStyleSheet(QStringLiteral("QLabel#dragDropPlaceholder { background: %1; border: %2px solid %3;"
                                 " border-radius: %4px; padding: %5px; color: %6; font-size: %7px; }")
                      .arg(css::color(surfaces.amberContainer), px(1.5), css::color(surfaces.amberStrong),
                          px(8), px(14), css::color(surfaces.onAmberContainer), px(15)));
}

} // namespace quizmoor
