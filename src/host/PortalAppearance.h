#pragma once

#include "platform/DesktopAppearance.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

#include <optional>

class QDBusVariant;
class QPalette;

namespace quizmoor {

// The desktop's light or dark preference, from the XDG desktop portal's
// appearance setting over the session bus. Where no portal answers, or it
// states no preference, the platform palette's window colour decides.
class PortalAppearance : public QObject, public DesktopAppearance {
    Q_OBJECT

public:
    static constexpr int callTimeoutMs = 500;

    // platformPalette: the palette before the application applies its own.
    PortalAppearance(QDBusConnection bus, const QPalette& platformPalette);

    bool prefersDark() const override { return m_dark; }
    void setListener(Listener listener) override { m_listener = std::move(listener); }

    static bool paletteIsDark(const QPalette& palette);
    // The portal's value: 1 prefers dark, 2 prefers light, 0 states nothing.
    static std::optional<bool> fromPortalValue(const QVariant& value);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    std::optional<bool> readPortal();

    QDBusConnection m_bus;
    bool m_paletteDark;
    bool m_dark;
    Listener m_listener;
};

} // namespace quizmoor
