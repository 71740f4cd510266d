#pragma once

#include <QList>
#include <QRgb>
#include <QString>

namespace quizmoor {

// One of the application's colour themes. All themes share one shape and
// differ in the seed of the generated colour scheme and the page background.
struct ExamTheme {
    QString name; // "normal", "pink", "turquoise", "orangeBlue"
    QString label; // as offered on the settings page
    QRgb seed;
    QRgb pageBackground;

    static constexpr QRgb cardColor = 0xFFFFFFFF;
    static constexpr QRgb fieldFill = 0xFFF8FAFC;
    static constexpr int cardRadius = 22;
    static constexpr int fieldRadius = 16;
};

// The theme of a name; an unknown name gives the "normal" theme.
ExamTheme examTheme(const QString& name);

// Every theme, in the order the settings page offers them.
const QList<ExamTheme>& examThemes();

} // namespace quizmoor
