#pragma once

#include <QMainWindow>
#include <QStringList>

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

    // Imports the file at path once the application has drawn its first
    // frame, as the import page would.
    void openFile(const QString& path);
    // Brings the window to the front, out of the dock if minimised.
    void bringToFront();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void waitForFirstFrame();
    void openPending();

    PluginRegistrant m_registrant;
    RootView* m_root = nullptr;
    bool m_drawn = false;
    QStringList m_pending; // files to open once the first frame is drawn
};

} // namespace quizmoor
