/*
 * Holds the fixed table of colour themes, built on first use and then shared by reference, and
 * finds entries by exact, case-sensitive name.
 */
#include "core/theme/ExamTheme.h"

namespace quizmoor {

const QList<ExamTheme>& examThemes()
{
    static const QList<ExamTheme> themes {
        { QStringLiteral("normal"), QStringLiteral("Normal Theme"), 0xFF2563EB, 0xFFEFF3F8 },
        { QStringLiteral("pink"), QStringLiteral("Pink Theme"), 0xFFE91E63, 0xFFFFEEF6 },
        { QStringLiteral("turquoise"), QStringLiteral("Turquoise Theme"), 0xFF00AFAF, 0xFFE6FFFB },
        { QStringLiteral("orangeBlue"), QStringLiteral("Orange and Blue"), 0xFF2563EB, 0xFFFFF3E0 },
    };
    return themes;
}

ExamTheme examTheme(const QString& name)
{
    for (const ExamTheme& theme : examThemes()) {
        if (theme.name == name)
            return theme;
    }
    // The first entry is the fallback, so "normal" has to stay at the head of the table.
    return examThemes().first();
}

} // namespace quizmoor
