#pragma once

#include "core/model/ResultRecord.h"
#include "platform/PreferencesStore.h"

#include <QObject>
#include <QString>

class QThread;

namespace quizmoor {

class ResultSenderWorker;

// Sends the outbox to the shared results database on a thread of its own:
// at start(), every five minutes and on sendNow(). The address is read from
// the preferences (results::databaseKey) before every send, so a change in
// the settings is used at once; while it is absent or empty nothing is
// queued or sent. Signals arrive on the thread that made the sender.
class ResultSender : public QObject {
    Q_OBJECT

public:
    static constexpr int intervalMs = 5 * 60 * 1000;
    // How many of the newest local results are queued again at start, for a
    // crash between storing a result and queueing it.
    static constexpr int requeuedAtStart = 10;

    // store is used on the sender's thread and must outlive the sender; it
    // must be safe to use from there (the file store is, as for
    // ResultHistory).
    explicit ResultSender(PreferencesStore* store, QObject* parent = nullptr);
    // Waits for a send that runs, then closes the connection.
    ~ResultSender() override;

    // Starts the thread and the timer and sends what waits.
    void start();
    // A finished attempt, stored in the local list already: queued, then sent.
    void add(const ResultRecord& record);
    void sendNow();

    // As last reported by the thread: -1 before the first report or when the
    // outbox cannot be read.
    int waitingCount() const { return m_waiting; }
    // Empty when the last send worked or nothing was tried.
    QString lastError() const { return m_lastError; }
    bool isSending() const { return m_sending; }

signals:
    void waitingCountChanged(int count);
    void lastErrorChanged(const QString& error);
    void sendingChanged(bool sending);
    // A send has ended; count results left the outbox.
    void sent(int count);

private:
    void setWaiting(int count);
    void setLastError(const QString& error);
    void setSending(bool sending);

    QThread* m_thread = nullptr;
    ResultSenderWorker* m_worker = nullptr;
    int m_waiting = -1;
    QString m_lastError;
    bool m_sending = false;
};

} // namespace quizmoor
