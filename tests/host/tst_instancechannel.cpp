#include "host/InstanceChannel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace quizmoor;
using instance::Message;

Q_DECLARE_METATYPE(std::optional<QString>)

// The channel a second start hands its file over: the message both ends
// agree on, and the handshake between a client and a server in this process.
class TstInstanceChannel : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    // A fresh server name for each test, away from any running instance.
    QString freshName() { return m_dir.filePath(QStringLiteral("s") + QString::number(++m_count)); }

private slots:
    void roundTrips_data()
    {
        QTest::addColumn<std::optional<QString>>("open");
        QTest::newRow("nothing to open") << std::optional<QString>();
        QTest::newRow("a path") << std::optional<QString>(QStringLiteral("/home/me/a.exam"));
        QTest::newRow("quotes, newline, other scripts")
            << std::optional<QString>(QStringLiteral("/tmp/\"x\"\n\\y/\u00e9\u4e2d\U0001F600.txt"));
    }
    void roundTrips()
    {
        QFETCH(std::optional<QString>, open);
        const QByteArray line = instance::encode(Message { open });
        // One line: the newline ends it, none inside it.
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1);
        QCOMPARE(instance::decode(line.chopped(1)), std::optional<Message>(Message { open }));
    }

    void refusesWhatItDoesNotSend_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("open /tmp/a.exam");
        QTest::newRow("an array") << QByteArray(R"(["/tmp/a.exam"])");
        QTest::newRow("no open") << QByteArray(R"({"close": "/tmp/a.exam"})");
        QTest::newRow("a number") << QByteArray(R"({"open": 3})");
        QTest::newRow("an object") << QByteArray(R"({"open": {"path": "/tmp/a"}})");
        QTest::newRow("relative path") << QByteArray(R"({"open": "a.exam"})");
        QTest::newRow("empty path") << QByteArray(R"({"open": ""})");
        QTest::newRow("NUL in the path") << QByteArray(R"({"open": "/tmp/a\u0000.exam"})");
        QTest::newRow("broken UTF-8") << QByteArray("{\"open\": \"/tmp/\xff\xfe.exam\"}");
        QTest::newRow("too long") << (QByteArray("{\"open\": \"/") + QByteArray(instance::maxMessageSize, 'a')
            + QByteArray("\"}"));
    }
    void refusesWhatItDoesNotSend()
    {
        QFETCH(QByteArray, line);
        QCOMPARE(instance::decode(line), std::nullopt);
    }

    void aRunningInstanceTakesTheMessage_data()
    {
        QTest::addColumn<std::optional<QString>>("open");
        QTest::newRow("a file") << std::optional<QString>(QStringLiteral("/tmp/b.txt"));
        QTest::newRow("only to the front") << std::optional<QString>();
    }
    void aRunningInstanceTakesTheMessage()
    {
        QFETCH(std::optional<QString>, open);
        const QString name = freshName();
        InstanceServer server;
        QVERIFY(server.listen(name));
        QList<Message> received;
        connect(&server, &InstanceServer::received, this, [&](const Message& m) { received << m; });

        // The client blocks; the server answers from this thread's loop.
        QFuture<bool> sent
            = QtConcurrent::run([name, open] { return instance::handOver(name, Message { open }); });
        QTRY_VERIFY(sent.isFinished());
        QVERIFY(sent.result());
        QCOMPARE(received, QList<Message> { Message { open } });
    }

    void nobodyListening() { QVERIFY(!instance::handOver(freshName(), Message {}, 200)); }

    // A running instance that accepts but never answers is given up on;
    // the new one then takes over the name.
    void aSilentInstanceIsGivenUpAndReplaced()
    {
        const QString name = freshName();
        QLocalServer silent;
        QVERIFY(silent.listen(name));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!instance::handOver(name, Message {}, 300));
        QVERIFY(timer.elapsed() >= 250);
        QVERIFY(timer.elapsed() < 2000);

        // The name is taken over from the silent one, which stays.
        InstanceServer server;
        QVERIFY(server.listen(name));
        QFuture<bool> sent = QtConcurrent::run([name] { return instance::handOver(name, Message {}); });
        QTRY_VERIFY(sent.isFinished());
        QVERIFY(sent.result());
    }

    // Whatever arrives that is not a message is dropped unanswered, and the
    // server goes on serving.
    void ignoresBadPeers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closeAfterwards");
        QTest::newRow("malformed") << QByteArray("{\"open\": 1}\n") << false;
        QTest::newRow("endless line") << QByteArray(instance::maxMessageSize + 10, 'x') << false;
        QTest::newRow("never finishes") << QByteArray("{\"open\": \"/tmp/a") << false;
        QTest::newRow("hangs up halfway") << QByteArray("{\"open\": \"/tmp/a") << true;
    }
    void ignoresBadPeers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closeAfterwards);
        const QString name = freshName();
        InstanceServer server;
        server.setReadTimeout(200);
        QVERIFY(server.listen(name));
        int received = 0;
        connect(&server, &InstanceServer::received, this, [&] { ++received; });

        QLocalSocket peer;
        peer.connectToServer(name);
        QVERIFY(peer.waitForConnected(1000));
        peer.write(bytes);
        if (closeAfterwards)
            peer.disconnectFromServer();
        // The server hangs up without an answer.
        QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(peer.bytesAvailable(), 0);
        QCOMPARE(received, 0);

        QFuture<bool> sent = QtConcurrent::run([name] { return instance::handOver(name, Message {}); });
        QTRY_VERIFY(sent.isFinished());
        QVERIFY(sent.result());
        QCOMPARE(received, 1);
    }

    // Only this user may connect.
    void listensForThisUserOnly()
    {
        const QString name = freshName();
        InstanceServer server;
        QVERIFY(server.listen(name));
        QFileInfo socket(name);
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions()
                & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
    }
};

QTEST_GUILESS_MAIN(TstInstanceChannel)
#include "tst_instancechannel.moc"
