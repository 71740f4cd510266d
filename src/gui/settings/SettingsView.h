#pragma once

#include "gui/AppExport.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLayout;

namespace quizmoor {

class AppDarkMode;
class PreferencesStore;
struct Exam;
class ScrollPage;

// The theme choice, the settings of the current exam and the shared
// results database. Every keystroke
// and toggle is written into the exam at once; the fields keep showing what
// was typed even where the stored value differs.
class QUIZMOOR_APP_EXPORT SettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int fieldScrollMargin = 260;
    static constexpr int numberFieldWidth = 200;

    // Without preferences the results database section is left out.
    SettingsView(Exam& exam, std::function<void()> onChanged, QWidget* parent = nullptr,
        PreferencesStore* preferences = nullptr);

    QString selectedTheme() const { return m_selectedTheme; }

private:
    QWidget* buildForm();
    QLayout* buildDarkModeChoice(AppDarkMode* darkMode, QWidget* form);
    void changed();

    Exam& m_exam;
    PreferencesStore* m_preferences;
    std::function<void()> m_onChanged;
    QString m_selectedTheme;
    QComboBox* m_themeCombo = nullptr;
    QComboBox* m_darkModeCombo = nullptr;
};

} // namespace quizmoor
