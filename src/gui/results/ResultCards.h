#pragma once

#include <QString>

class QWidget;

namespace quizmoor {

// The opened part of a result row: one card per line of the result's
// details, or a note when none was saved. Named "resultRowContent".
QWidget* resultRowContent(const QString& details, QWidget* parent = nullptr);

// Styles every card through properties: one sheet on the page instead of a
// sheet per widget.
QString resultCardsStyleSheet();

} // namespace quizmoor
