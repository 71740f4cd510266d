/*
 * Asks the password database for the name belonging to the process's real user id.
 */
#include "gui/shell/SystemUser.h"

#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace quizmoor {

QString systemUserName()
{
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // getpwuid_r returns 0 even when the id has no entry, so found is checked too; the strings it
    // points to live in buffer.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    const QString fromEnvironment = qEnvironmentVariable("USER");
    return fromEnvironment.isEmpty() ? QStringLiteral("user") : fromEnvironment;
}

} // namespace quizmoor
