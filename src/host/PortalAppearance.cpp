/*
 * Tracks whether the desktop prefers dark colours. The constructor takes the palette's answer as a
 * fallback, asks the portal once, then subscribes to its change signal. The first reading and
 * later changes both pass through fromPortalValue(), and where that yields nothing the palette's
 * answer, fixed at construction, is used. The listener hears only of actual changes, so the
 * starting state has to be read through prefersDark().
 */
#include "host/PortalAppearance.h"

#include "host/Logging.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>

namespace quizmoor {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal's Read wraps the value in one variant more than it declares;
// ReadOne and the change signal do not. Unwrap whatever is there.
QVariant unwrap(QVariant value)
{
    // A value wrapped twice, variant(variant(1)), takes two passes to become 1. The bound of four
    // keeps a deeply nested reply from holding the loop.
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalAppearance::PortalAppearance(QDBusConnection bus, const QPalette& platformPalette)
    : m_bus(std::move(bus))
    , m_paletteDark(paletteIsDark(platformPalette))
    , m_dark(m_paletteDark)
{
    if (!m_bus.isConnected()) {
        qCInfo(lcHost) << "No session bus: the desktop's dark preference comes from the palette";
        return;
    }
    m_dark = readPortal().value_or(m_paletteDark);
    // SLOT names the handler as text, so a renamed or retyped slot fails here at run time and not
    // when compiling.
    if (!m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
            SLOT(settingChanged(QString, QString, QDBusVariant))))
        qCInfo(lcHost) << "The desktop portal's setting changes cannot be followed";
}

bool PortalAppearance::paletteIsDark(const QPalette& palette)
{
    // Lightness runs from 0 to 255 and is split at the middle: #202020 gives 32 and is dark,
    // #f0f0f0 gives 240 and is light.
    return palette.color(QPalette::Window).lightness() < 128;
}

std::optional<bool> PortalAppearance::fromPortalValue(const QVariant& value)
{
    const QVariant plain = unwrap(value);
    bool ok = false;
    const uint scheme = plain.toUInt(&ok);
    // Values above 2 count as no preference, like 0, so an unknown 3 falls back to the palette.
    if (!ok || scheme == 0 || scheme > 2)
        return std::nullopt;
    return scheme == 1;
}

std::optional<bool> PortalAppearance::readPortal()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << appearanceGroup << colorSchemeKey;
    // Blocks the calling thread for up to callTimeoutMs. A timeout comes back as an error message,
    // which the type check below turns into nullopt.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcHost) << "The desktop portal gives no colour scheme:" << reply.errorMessage();
        return std::nullopt;
    }
    return fromPortalValue(reply.arguments().constFirst());
}

void PortalAppearance::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The signal reports changes to other settings too.
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    const bool dark = fromPortalValue(QVariant::fromValue(value)).value_or(m_paletteDark);
    if (dark == m_dark)
        return;
    // Stored before the call, so a listener that asks prefersDark() gets the new value.
    m_dark = dark;
    if (m_listener)
        m_listener(dark);
}

} // namespace quizmoor
