#pragma once

#include <QMainWindow>

#include <functional>

namespace quizmoor {

class RootView;

// The program's one window. Its content is the application's root view.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The frame the window starts with before the application takes over.
    static constexpr QRect initialFrame() { return { 0, 0, 1280, 800 }; }

    using PluginRegistrant = std::function<void(RootView&)>;

    // registrant defaults to the real platform services.
    explicit MainWindow(PluginRegistrant registrant = {}, QWidget* parent = nullptr);

    // One-time set-up once the window exists: install the root view, keep
    // the window's own frame, then register the platform services.
    void awakeFromNib();

    RootView* rootView() const { return m_root; }

private:
    PluginRegistrant m_registrant;
    RootView* m_root = nullptr;
};

} // namespace quizmoor
