#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace quizmoor {

// The channel through which a second start hands its file to the running
// instance: one line of UTF-8 JSON, {"open": "/abs/path"} or {"open": null},
// answered by the line "ok" once the running instance has taken it.
namespace instance {

// A message longer than this is not read further.
constexpr qsizetype maxMessageSize = 64 * 1024;
// How long a second start waits for the running instance to answer.
constexpr int answerTimeoutMs = 2000;

struct Message {
    std::optional<QString> open; // an absolute path, or nothing to open
    bool operator==(const Message&) const = default;
};

QByteArray encode(const Message& message);
// line is one message without its newline; nothing when it is not one
// (not JSON, another shape, a path that is not absolute).
std::optional<Message> decode(const QByteArray& line);

// Per user, inside the user's runtime folder.
QString serverName();

// Hands message to the instance listening on name; true once it answered
// within timeoutMs, false when none listens or it stays silent.
bool handOver(const QString& name, const Message& message, int timeoutMs = answerTimeoutMs);

} // namespace instance

// The running instance's end of the channel.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);

    // Listens on name, only for this user; a socket left by an instance
    // that no longer answers is taken over.
    bool listen(const QString& name);
    // How long a connection may take to send its message.
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }

signals:
    void received(const quizmoor::instance::Message& message);

private:
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    int m_readTimeoutMs = 2000;
};

} // namespace quizmoor
