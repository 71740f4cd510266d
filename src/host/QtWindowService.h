/*
 * Declares the window service, which shares ownership of the screen geometry but not of the
 * window. initialise tells whether the window still exists.
 */
#pragma once

#include "platform/WindowService.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quizmoor {

class ScreenGeometry;

class QtWindowService : public WindowService {
public:
    QtWindowService(QWidget* window, std::shared_ptr<ScreenGeometry> screen);

    bool initialise() override;
    void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready) override;
    void setTitle(const QString& title) override;
    void setFullScreen(bool fullScreen) override;
    void show() override;
    void focus() override;

private:
    // Runs from the timer started by waitUntilReadyToShow, so this object must still exist when
    // that timer fires.
    void apply(const WindowOptions& options);

    QPointer<QWidget> m_window;
    std::shared_ptr<ScreenGeometry> m_screen;
};

} // namespace quizmoor
