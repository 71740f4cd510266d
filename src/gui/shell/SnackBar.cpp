#include "gui/shell/SnackBar.h"

#include "gui/shell/ThemeController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace quizmoor {

SnackBar::SnackBar(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    m_label->setObjectName(QStringLiteral("snackText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->addWidget(m_label);

    m_timer->setSingleShot(true);
    m_timer->setInterval(displayMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_current.clear();
        hide();
        showNext();
    });

    auto restyle = [this] {
        const ColorScheme& s = ThemeController::instance().scheme();
        setStyleSheet(
            QStringLiteral("QWidget#snackBar { background: %1; border-radius: 8px; }"
                           " QLabel#snackText { color: %2; font-size: 14px; }")
                .arg(QColor::fromRgb(s.inverseSurface).name(), QColor::fromRgb(s.inverseOnSurface).name()));
    };
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, restyle);
    restyle();
    hide();
}

void SnackBar::enqueue(const QString& text)
{
    m_pending << text;
    if (m_current.isEmpty() && !m_timer->isActive())
        showNext();
}

void SnackBar::showNext()
{
    if (m_pending.isEmpty())
        return;
    m_current = m_pending.takeFirst();
    m_label->setText(m_current);
    reposition();
    show();
    raise();
    m_timer->start();
    emit messageShown(m_current);
}

void SnackBar::reposition()
{
    if (!parentWidget())
        return;
    const int available = parentWidget()->width() - 48;
    const int w = qBound(qMin(344, available), sizeHint().width() + 40, qMin(640, available));
    const int h = heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height();
    setGeometry((parentWidget()->width() - w) / 2, parentWidget()->height() - h - 24, w, h);
}

} // namespace quizmoor
