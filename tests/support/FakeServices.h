#pragma once

// Fakes of the platform services: each answers from a queue the test fills
// and records what it was asked.

#include "platform/Clock.h"
#include "platform/ConfirmDialog.h"
#include "platform/DesktopAppearance.h"
#include "platform/FileOpenDialog.h"
#include "platform/FileSaver.h"
#include "platform/ImagePicker.h"
#include "platform/PreferencesStore.h"
#include "platform/ProcessControl.h"
#include "platform/ScreenGeometry.h"
#include "platform/WindowService.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QQueue>
#include <QSemaphore>
#include <QStringList>

namespace quizmoor::test {

class FakeImagePicker : public ImagePicker {
public:
    QQueue<std::optional<PickedImage>> answers; // empty queue: cancelled
    int calls = 0;
    void pickImage(Callback done) override;
};

class FakeFileSaver : public FileSaver {
public:
    struct Request {
        QString proposedName;
        QString mimeType;
        QByteArray bytes;
    };
    // One per save: Cancelled cancels the dialog, any other outcome is what
    // the write gives; an empty queue saves to "/saved/<proposed name>".
    QQueue<SaveResult> answers;
    QList<Request> requests; // bytes are filled in when the write happens
    void choosePath(const QString& proposedName, const QString& mimeType, PathCallback done) override;
    SaveResult write(const QString& path, const QByteArray& bytes) override;

private:
    QMutex m_mutex; // write runs on a worker thread
    std::optional<SaveResult> m_pending;
};

class FakeFileOpenDialog : public FileOpenDialog {
public:
    struct Request {
        QString groupLabel;
        QStringList extensions;
    };
    QQueue<std::optional<OpenedFile>> answers; // empty queue: cancelled
    QList<Request> requests;
    void openFile(const QString& groupLabel, const QStringList& extensions, Callback done) override;
};

class FakeConfirmDialog : public ConfirmDialog {
public:
    QQueue<bool> answers; // empty queue: the user goes ahead
    QList<ConfirmRequest> requests;
    // When set, questions stay open: their callbacks wait here for the test
    // to answer them, as a dialog left open while time passes.
    bool hold = false;
    QList<Callback> held;
    int dismissals = 0;
    void ask(const ConfirmRequest& request, Callback done) override;
    // Answers every held question as cancelled.
    void dismissAll() override;
};

class FakeScreenGeometry : public ScreenGeometry {
public:
    QRect rect { 0, 0, 1920, 1080 };
    QRect availableGeometry() const override { return rect; }
};

class FakeDesktopAppearance : public DesktopAppearance {
public:
    bool dark = false;
    Listener listener;
    bool prefersDark() const override { return dark; }
    void setListener(Listener l) override { listener = std::move(l); }
    // The desktop switches, as the portal tells it.
    void change(bool prefersDark)
    {
        dark = prefersDark;
        if (listener)
            listener(prefersDark);
    }
};

class FakePreferencesStore : public PreferencesStore {
public:
    QMap<QString, QByteArray> values;
    QMap<QString, QString> unreadable; // keys whose value cannot be read, and why
    bool reachable = true; // false: every read and write fails
    int failNextWrites = 0; // how many of the next writes fail
    QString failure = QStringLiteral("No space left on device"); // why a write fails
    QList<QPair<QString, QByteArray>> writes;
    // When set, each read waits for one permit: the caller's thread is held
    // while the test looks at the window.
    std::shared_ptr<QSemaphore> gate;
    // The gate and failNextWrites hold only keys that start with this, so a
    // test of the results store is not disturbed by other keys being kept.
    QString faultPrefix = QStringLiteral("results");
    StoredValue read(const QString& key) override;
    StoreResult write(const QString& key, const QByteArray& value) override;
    StoreResult remove(const QString& key) override;
    StoreResult update(const QString& key, const Change& change) override;

private:
    bool isGated(const QString& key) const;
    StoredValue readHeld(const QString& key) const;
    // The results store, the journal and the sender call in from worker
    // threads while the window does.
    QRecursiveMutex m_lock;
};

class FakeWindowService : public WindowService {
public:
    bool initialiseResult = true;
    QStringList calls; // in order, e.g. "initialise", "setTitle:Quizmoor"
    WindowOptions options;
    bool initialise() override;
    void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready) override;
    void setTitle(const QString& title) override;
    void setFullScreen(bool fullScreen) override;
    void show() override;
    void focus() override;
};

class FakeClock : public Clock {
public:
    QDateTime current { QDate(2026, 1, 2), QTime(9, 30, 0) };
    QDateTime now() const override { return current; }
    void advance(qint64 seconds) { current = current.addSecs(seconds); }
};

class FakeProcessControl : public ProcessControl {
public:
    QList<int> exitCodes;
    void exitProcess(int code) override { exitCodes << code; }
};

} // namespace quizmoor::test
