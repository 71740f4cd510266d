#pragma once

#include <QString>

namespace quizmoor {

// Where the file preferences store keeps its values: one file per key in a
// folder of the user's application data. Shared by the application's store
// and quizmoor-cli, which reads the stored results without a window.
namespace preferencesfiles {

// The application's data folder by the standard paths, plus "/preferences".
// Depends on the application and organisation names, "Quizmoor" in both
// programs.
QString defaultFolder();
// The file holding key's value in folder. Anything in the key but letters,
// digits, '-' and '_' is percent-encoded, so no key reaches outside the
// folder.
QString fileForKey(const QString& folder, const QString& key);

} // namespace preferencesfiles

} // namespace quizmoor
