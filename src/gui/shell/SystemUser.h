#pragma once

#include <QString>

namespace quizmoor {

// The name of the operating-system account running the program (from the
// password database, else the USER variable, else "user"), recorded as the
// candidate's user name in results.
QString systemUserName();

} // namespace quizmoor
