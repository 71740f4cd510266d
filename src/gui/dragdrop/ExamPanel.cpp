/*
 * Sets up a card frame in the constructor: style sheet, shadow, title, then an empty m_content
 * layout that callers fill through contentLayout.
 */
#include "gui/dragdrop/ExamPanel.h"

#include "core/theme/CssColor.h"
#include "gui/shell/ThemeController.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quizmoor {

ExamPanel::ExamPanel(const QString& title, qreal scale, QWidget* parent)
    : QFrame(parent)
{
    // Halves round away from zero: at scale 1.25 a 14 becomes 17.5 and then 18. The 1px border
    // below does not scale.
    auto px = [scale](qreal v) { return int(std::lround(v * scale)); };
    // The selector needs this property because QLabel is a QFrame too; a bare QFrame rule would
    // also give labels inside the card a border and background.
    setProperty("examPanel", true);
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    setStyleSheet(
        QStringLiteral("QFrame[examPanel=\"true\"] { background: %1; border: 1px solid %2;"
                       " border-radius: %3px; }"
                       "QLabel#dragDropPanelTitle { color: %4; font-size: %5px; font-weight: 900; }")
            .arg(css::color(surfaces.slatePanel), css::color(surfaces.slateBorder))
            .arg(px(14))
            .arg(css::color(surfaces.slateInk))
            .arg(px(13)));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(px(18));
    shadow->setOffset(0, px(3));
    shadow->setColor(QColor(15, 23, 42, 28));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(14), px(12), px(14), px(14));
    column->setSpacing(px(10));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dragDropPanelTitle"));
    column->addWidget(heading);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(px(8));
    // Stretch 1 gives the content the height left under the title.
    column->addLayout(m_content, 1);
}

} // namespace quizmoor
