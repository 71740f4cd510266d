#pragma once

#include <QString>

namespace quizmoor {

// The name of the operating-system account running the program, recorded
// as the candidate's user name in results.
QString systemUserName();

} // namespace quizmoor
