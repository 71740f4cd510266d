#include "gui/dragdrop/ExamPanel.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quizmoor {

ExamPanel::ExamPanel(const QString& title, qreal scale, QWidget* parent)
    : QFrame(parent)
{
    auto px = [scale](qreal v) { return int(std::lround(v * scale)); };
    setProperty("examPanel", true);
    setStyleSheet(
        QStringLiteral("QFrame[examPanel=\"true\"] { background: #FFFFFF; border: 1px solid #E2E8F0;"
                       " border-radius: %1px; }"
                       "QLabel#dragDropPanelTitle { color: #0F172A; font-size: %2px; font-weight: 900; }")
            .arg(px(14))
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
    column->addLayout(m_content, 1);
}

} // namespace quizmoor
