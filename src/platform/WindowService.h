#pragma once

#include <QString>

#include <functional>

namespace quizmoor {

struct WindowOptions {
    QString title;
    bool normalTitleBar = true;
    bool windowButtonsVisible = true;
    bool center = true;
    bool fullScreen = false;
};

// Title, size and visibility of the program's one window.
class WindowService {
public:
    static constexpr const char* serviceName = "windowService";

    virtual ~WindowService() = default;
    // False when the window cannot be managed; nothing else may be asked then.
    virtual bool initialise() = 0;
    // Applies the options once the window can be shown (title bar style;
    // leave full-screen, maximised or minimised state; centre; full screen;
    // title), then calls ready on the UI thread.
    virtual void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
};

} // namespace quizmoor
