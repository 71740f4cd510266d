/*
 * Carries one message from a second start to the running instance over a local socket. handOver()
 * sends an encoded line and blocks until the reply or its deadline; on the other side
 * InstanceServer collects the line from the event loop, decodes it, acknowledges it and emits
 * received(). A starting process has to try handOver() first and call listen() only when that
 * fails, because listen() removes a socket holding the name without asking its owner. The socket's
 * "answered" property records that its message was taken.
 */
#include "host/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "quizmoor.instance")

namespace quizmoor {

namespace instance {

namespace {

const QByteArray acknowledgement = "ok\n";

} // namespace

QByteArray encode(const Message& message)
{
    QJsonObject object;
    object.insert(QStringLiteral("open"), message.open ? QJsonValue(*message.open) : QJsonValue());
    // The newline marks the end of the message. JSON escapes line breaks inside strings, so a path
    // containing one still travels as a single line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<Message> decode(const QByteArray& line)
{
    if (line.size() > maxMessageSize)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // A missing "open" is undefined, not null, so {} is rejected below while {"open":null} means
    // there is nothing to open.
    const QJsonValue open = document.object().value(QStringLiteral("open"));
    if (open.isNull())
        return Message {};
    if (!open.isString())
        return std::nullopt;
    const QString path = open.toString();
    // Only a path to read like a chosen file: nothing relative to this
    // process's folder, nothing a file name cannot hold.
    if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        return std::nullopt;
    return Message { path };
}

QString serverName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The user id keeps users apart when the fallback is a shared temporary folder. User 1000
    // gets, for example, /run/user/1000/quizmoor-1000.
    return folder + QStringLiteral("/quizmoor-") + QString::number(::getuid());
}

bool handOver(const QString& name, const Message& message, int timeoutMs)
{
    // One deadline covers connecting, writing and waiting for the answer, so the three together
    // stay within timeoutMs. False does not prove the message was lost: the answer may just have
    // come too late.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(encode(message));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == acknowledgement;
}

} // namespace instance

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // Has to be set before listen(), which applies the access rights when it creates the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const QString& name)
{
    if (m_server->listen(name))
        return true;
    // Whoever held the name did not answer: its socket is stale.
    QLocalServer::removeServer(name);
    if (m_server->listen(name))
        return true;
    qCWarning(lcInstance) << "a second start cannot reach this instance:" << m_server->errorString();
    return false;
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The message may arrive in pieces, so read() runs again on each arrival until a whole
        // line is there.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A peer that never finishes its message is not waited for.
        QTimer::singleShot(m_readTimeoutMs, socket, [socket] {
            // An answered socket can still be closing when the timer fires. The socket is also the
            // timer's context, so the callback does not run once the socket is deleted.
            if (socket->property("answered").toBool())
                return;
            qCWarning(lcInstance) << "message from a second start not read: it did not arrive in time";
            socket->abort();
            socket->deleteLater();
        });
        // Data may have arrived before readyRead was connected and would then raise no further
        // signal.
        read(socket);
    }
}

void InstanceServer::read(QLocalSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    if (!socket->canReadLine()) {
        // Without a newline the peer could go on sending, so the buffer is given up once it
        // exceeds the limit.
        if (socket->bytesAvailable() > instance::maxMessageSize) {
            qCWarning(lcInstance) << "message from a second start not read: longer than"
                                  << instance::maxMessageSize << "bytes";
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    // The two extra bytes leave room for the newline: a message of exactly 65536 bytes arrives as
    // 65537. A longer one is still over the limit after the chop, and decode() rejects it.
    QByteArray line = socket->readLine(instance::maxMessageSize + 2);
    if (line.endsWith('\n'))
        line.chop(1);
    const std::optional<instance::Message> message = instance::decode(line);
    if (!message) {
        qCWarning(lcInstance) << "message from a second start ignored: not one this program sends";
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Set before the reply so that later data on this connection is ignored.
    socket->setProperty("answered", true);
    socket->write(instance::acknowledgement);
    // Closes only after the pending acknowledgement has been written; abort() would discard it.
    socket->disconnectFromServer();
    emit received(*message);
}

} // namespace quizmoor
