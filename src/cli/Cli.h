#pragma once

#include <QStringList>

class QIODevice;

namespace quizmoor {

// quizmoor-cli: converts and checks question files without a window.
// Returns the process exit status; out receives results, err messages.
int runCli(const QStringList& arguments, QIODevice& out, QIODevice& err);

} // namespace quizmoor
