#pragma once

#include "core/theme/ColorScheme.h"
#include "core/theme/ExamTheme.h"
#include "core/theme/Surfaces.h"
#include "gui/AppExport.h"

#include <QObject>
#include <QPalette>

class QWidget;

namespace quizmoor {

// Applies a theme to the whole application: one palette and one generated
// style sheet. Widgets that paint themselves read their colours from here.
class QUIZMOOR_APP_EXPORT ThemeController : public QObject {
    Q_OBJECT

public:
    static constexpr int transitionMs = 200;

    static ThemeController& instance();

    const ExamTheme& theme() const { return m_theme; }
    const ColorScheme& scheme() const { return m_scheme; }
    const Surfaces& surfaces() const { return m_surfaces; }
    bool isDark() const { return m_surfaces.dark; }

    // Applies the named theme, light or dark. When window is shown, the old
    // look fades into the new one over transitionMs instead of switching in
    // one frame.
    void apply(const QString& name, bool dark, QWidget* window = nullptr);

    static QPalette paletteFor(const Surfaces& surfaces, const ColorScheme& scheme);
    static QString styleSheetFor(const Surfaces& surfaces, const ColorScheme& scheme);

signals:
    void themeChanged();

private:
    ThemeController();
    void fadeFromSnapshot(QWidget* window);

    ExamTheme m_theme;
    ColorScheme m_scheme;
    Surfaces m_surfaces;
};

} // namespace quizmoor
