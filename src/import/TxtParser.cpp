/*
 * Answers any input with an empty question list and an empty report.
 */
#include "import/TxtParser.h"

namespace quizmoor {

std::optional<QList<Question>> TxtParser::parseTxt(const QString&, QString*)
{
    return QList<Question>();
}

QList<TxtBlockReport> TxtParser::check(const QString&)
{
    return {};
}

} // namespace quizmoor
