#pragma once

#include <QStringList>

class QIODevice;

namespace quizmoor {

// quizmoor-cli: converts and checks question files and exports the stored
// results without a window. Misuse of "results" exits with 2; import,
// format and check keep 1, as scripts know them.
// Returns the process exit status; out receives results, err messages.
int runCli(const QStringList& arguments, QIODevice& out, QIODevice& err);

} // namespace quizmoor
