/*
 * Declares the screen lookup; it tracks the window without owning it, so the window may die first.
 */
#pragma once

#include "platform/ScreenGeometry.h"

#include <QPointer>
#include <QWidget>

namespace quizmoor {

class QtScreenGeometry : public ScreenGeometry {
public:
    explicit QtScreenGeometry(QWidget* window);
    QRect availableGeometry() const override;

private:
    QPointer<QWidget> m_window;
};

} // namespace quizmoor
