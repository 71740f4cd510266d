/*
 * Joins the stored choice with the desktop's preference and announces only flips of the resolved
 * look. Construction reads the store, then subscribes to the desktop. After that, setMode() and
 * desktopChanged() each update one input and compare isDark() before and after.
 */
#include "gui/shell/AppDarkMode.h"

#include "gui/Logging.h"
#include "platform/DesktopAppearance.h"
#include "platform/PreferencesStore.h"

#include <QPointer>

namespace quizmoor {

namespace {

QPointer<AppDarkMode>& currentInstance()
{
    // The guarded pointer empties itself when the instance is destroyed, so current() then returns
    // null.
    static QPointer<AppDarkMode> instance;
    return instance;
}

} // namespace

AppDarkMode::AppDarkMode(PreferencesStore* store, DesktopAppearance* desktop, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // Without a stored value m_mode stays FollowSystem; only an unreadable one is logged.
    if (m_store) {
        const StoredValue stored = m_store->read(QString::fromLatin1(darkmode::storeKey));
        if (stored.state == StoredValue::State::Read)
            m_mode = darkmode::fromStored(stored.bytes);
        else if (stored.state == StoredValue::State::Unreadable)
            qCWarning(lcGui) << "The dark mode choice cannot be read:" << stored.error;
    }
    if (desktop) {
        m_desktopDark = desktop->prefersDark();
        QPointer<AppDarkMode> self(this);
        desktop->setListener([self](bool prefersDark) {
            if (self)
                self->desktopChanged(prefersDark);
        });
    }
    currentInstance() = this;
}

AppDarkMode* AppDarkMode::current()
{
    return currentInstance().data();
}

void AppDarkMode::setMode(DarkMode mode)
{
    if (mode == m_mode)
        return;
    // Taken before m_mode changes: a new mode that resolves to the same look is stored but emits
    // no changed().
    const bool wasDark = isDark();
    m_mode = mode;
    if (m_store) {
        const StoreResult result
            = m_store->write(QString::fromLatin1(darkmode::storeKey), darkmode::toStored(mode));
        if (!result.ok) {
            qCWarning(lcGui) << "The dark mode choice cannot be kept:" << result.error;
            emit storeFailed(result.error);
        }
    }
    if (isDark() != wasDark)
        emit changed(isDark());
}

void AppDarkMode::desktopChanged(bool prefersDark)
{
    if (prefersDark == m_desktopDark)
        return;
    const bool wasDark = isDark();
    // Remembered even when the look stays the same, since a later setMode() resolves against it.
    m_desktopDark = prefersDark;
    if (isDark() != wasDark)
        emit changed(isDark());
}

} // namespace quizmoor
