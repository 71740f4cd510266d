#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace quizmoor {

// Fills page with a scrolling card holding a heading and a short text, and
// returns the card's layout for anything more the page adds.
QVBoxLayout* fillPlaceholderPage(QWidget* page, const QString& heading, const QString& text);

} // namespace quizmoor
