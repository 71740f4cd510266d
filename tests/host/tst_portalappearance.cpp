/*
 * Checks how the dark or light preference is found, using a fake desktop portal on a private D-Bus
 * daemon. Control starts with the daemon, whose address each connection uses; the first test runs
 * with no portal, and the later ones start the fake on demand and share it. The fake lives in a
 * thread of its own: the test thread sets its value or posts announcements to it, and
 * PortalAppearance reads the value or hears the signal over the bus. The order of the slots
 * matters, because once served the portal stays until cleanup.
 */
#include "host/PortalAppearance.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QPalette>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace quizmoor;

namespace {

// The real portal's names, registered only on the private bus, so a portal running on the desktop
// is neither used nor disturbed.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

QPalette paletteWithWindow(const QColor& window)
{
    // Only the window colour is set; it is what the tests vary to make a palette count as dark or
    // light.
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

} // namespace

// The settings interface of the desktop portal, as far as the appearance
// goes. Read answers the way real portals do: the value inside one variant
// more than the signature says.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Atomic because the test thread sets it while Read runs in the portal's thread.
    std::atomic<uint> scheme = 0;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant());
        // Two layers: the outer variant is the declared return type, the inner one the extra
        // wrapping the reader has to undo before it reaches the uint.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(scheme))));
    }
    void announce(const QString& group, const QString& key, uint value)
    {
        // Stored before the signal goes out, so a Read made in response already gets the new
        // value. It is stored whatever the group and key are.
        scheme = value;
        emit SettingChanged(group, key, QDBusVariant(value));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

// A private session bus, and the portal served from its own thread so that
// the reader's blocking call can be answered.
class tst_PortalAppearance : public QObject {
    Q_OBJECT

private:
    QProcess m_bus;
    QString m_address;
    QThread m_portalThread;
    // Null until servePortal() has run. The tests use it to serve the portal only once, and
    // cleanup to know whether there is a thread to stop.
    FakePortal* m_portal = nullptr;

    QDBusConnection clientBus(const QString& name) { return QDBusConnection::connectToBus(m_address, name); }

    void servePortal()
    {
        // No parent, since an object with a parent cannot be moved to another thread;
        // cleanupTestCase deletes it.
        m_portal = new FakePortal;
        m_portal->moveToThread(&m_portalThread);
        m_portalThread.start();
        bool ok = false;
        // The connection is made inside the portal's thread. The blocking call waits for the
        // lambda to finish, which keeps the reference to ok valid; it would deadlock if the portal
        // still lived in the calling thread.
        QMetaObject::invokeMethod(
            m_portal,
            [this, &ok] {
                QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("portal"));
                ok = bus.registerService(portalService)
                    && bus.registerObject(portalPath, m_portal,
                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(ok);
    }

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // A skip here skips the whole class, since each test needs the bus.
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed: the desktop portal cannot be imitated");
        // With --nofork the started process is the daemon itself, so kill() reaches it later.
        // --print-address=1 sends the address to standard output, where it is read as one line.
        m_bus.start(daemon,
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(m_bus.canReadLine());
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        if (m_portal) {
            // Unregistered and deleted in its own thread, where it lives.
            QMetaObject::invokeMethod(
                m_portal,
                [this] {
                    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
                    delete m_portal;
                },
                Qt::BlockingQueuedConnection);
            // Only after the portal is deleted, as that deletion needs the thread's event loop.
            // wait() is needed because a QThread must not be destroyed while running.
            m_portalThread.quit();
            m_portalThread.wait();
        }
        m_bus.kill();
        m_bus.waitForFinished();
    }

    // Before a portal is there: the platform palette decides, at once.
    void withoutAPortalThePaletteDecides()
    {
        // Has to stay ahead of the tests that call servePortal(), which would put a portal on this
        // same bus.
        const QDBusConnection bus = clientBus(QStringLiteral("noPortal"));
        QVERIFY(bus.isConnected());
        QVERIFY(PortalAppearance(bus, paletteWithWindow(QColor(0x20, 0x20, 0x20))).prefersDark());
        QVERIFY(!PortalAppearance(bus, paletteWithWindow(QColor(0xF0, 0xF0, 0xF0))).prefersDark());
        // No connection of that name was ever opened, so this one is not connected, and the
        // palette must still decide.
        QVERIFY(!PortalAppearance(QDBusConnection(QStringLiteral("none")), paletteWithWindow(Qt::white))
                     .prefersDark());
    }

    void thePortalOverridesThePalette_data()
    {
        QTest::addColumn<uint>("scheme");
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("dark");
        // 1 stands for dark and 2 for light, each set against the opposite palette so that the
        // palette alone would give the wrong answer. 0 leaves the choice to the palette.
        QTest::newRow("prefers dark, light palette") << 1u << QColor(Qt::white) << true;
        QTest::newRow("prefers light, dark palette") << 2u << QColor(Qt::black) << false;
        QTest::newRow("no preference, dark palette") << 0u << QColor(Qt::black) << true;
        QTest::newRow("no preference, light palette") << 0u << QColor(Qt::white) << false;
        QTest::newRow("unknown value") << 7u << QColor(Qt::white) << false;
    }
    void thePortalOverridesThePalette()
    {
        if (!m_portal)
            servePortal();
        QFETCH(uint, scheme);
        QFETCH(QColor, window);
        QFETCH(bool, dark);
        // Set before the reader is built, so that its first question already gets this row's
        // value.
        m_portal->scheme = scheme;
        QCOMPARE(
            PortalAppearance(clientBus(QStringLiteral("reader")), paletteWithWindow(window)).prefersDark(),
            dark);
    }

    // The desktop switching while the program runs reaches the listener
    // once per change; other settings are not mistaken for it.
    void followsTheDesktopLive()
    {
        if (!m_portal)
            servePortal();
        m_portal->scheme = 2;
        PortalAppearance appearance(clientBus(QStringLiteral("follower")), paletteWithWindow(Qt::white));
        QVERIFY(!appearance.prefersDark());
        QList<bool> heard;
        appearance.setListener([&heard](bool dark) { heard << dark; });

        const auto announce = [this](const char* group, const char* key, uint value) {
            // The portal lives in another thread, so each call is queued there and they run in the
            // order posted. The captured pointers stay valid because the callers pass string
            // literals.
            QMetaObject::invokeMethod(m_portal, [this, group, key, value] {
                m_portal->announce(QLatin1String(group), QLatin1String(key), value);
            });
        };
        announce("org.freedesktop.appearance", "accent-color", 1);
        announce("org.gnome.desktop.interface", "color-scheme", 1);
        announce("org.freedesktop.appearance", "color-scheme", 1);
        QTRY_COMPARE(heard, QList<bool> { true });
        QVERIFY(appearance.prefersDark());
        // Repeats the value already in force and must stay silent: the calls 1, 1, 2 are heard as
        // true, false and not as true, true, false.
        announce("org.freedesktop.appearance", "color-scheme", 1);
        announce("org.freedesktop.appearance", "color-scheme", 2);
        QTRY_COMPARE(heard, (QList<bool> { true, false }));
        QVERIFY(!appearance.prefersDark());
    }
};

// Without windows a core application is enough; the waiting macros still need its event handling.
QTEST_GUILESS_MAIN(tst_PortalAppearance)
#include "tst_portalappearance.moc"
