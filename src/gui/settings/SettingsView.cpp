/*
 * Builds the settings form and wires each control to the place its value lives, with no separate
 * apply step. Exam fields and switches write into m_exam on each edit and then call the owner's
 * callback through changed(). Theme and dark mode go to application-wide objects instead and do
 * not call it. The database section, present only when preferences were passed in, does its own
 * checking and storing.
 */
#include "gui/settings/SettingsView.h"

#include "core/model/Exam.h"
#include "core/text/Text.h"
#include "core/theme/ExamTheme.h"
#include "gui/settings/ResultsDatabaseSection.h"
#include "gui/shell/AppDarkMode.h"
#include "gui/shell/AppThemeName.h"
#include "gui/widgets/AppCard.h"
#include "gui/widgets/ScrollPage.h"
#include "gui/widgets/SwitchRow.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/WheelGuard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

QLabel* label(const QString& text, const char* role, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setProperty("role", QString::fromLatin1(role));
    return l;
}

} // namespace

SettingsView::SettingsView(
    Exam& exam, std::function<void()> onChanged, QWidget* parent, PreferencesStore* preferences)
    : QWidget(parent)
    , m_exam(exam)
    , m_preferences(preferences)
    , m_onChanged(std::move(onChanged))
    , m_selectedTheme(appThemeName().value())
{
    setObjectName(QStringLiteral("settingsView"));
    auto* page = new ScrollPage(this);
    page->setObjectName(QStringLiteral("settingsScroll"));
    page->setAccessibleName(QStringLiteral("Settings"));
    // buildForm() runs here and reads the exam, the preferences and the selected theme, so these
    // must be set in the initialiser list.
    page->addWidget(new AppCard(buildForm(), 28, page));
    page->finish();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

QWidget* SettingsView::buildForm()
{
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(label(QStringLiteral("Settings"), "heading", form));
    layout->addWidget(label(QStringLiteral("Application Theme"), "section", form));

    auto* themeLabel = label(QStringLiteral("Theme"), "fieldLabel", form);
    m_themeCombo = new QComboBox(form);
    m_themeCombo->setObjectName(QStringLiteral("themeCombo"));
    m_themeCombo->setAccessibleName(QStringLiteral("Theme"));
    m_themeCombo->setMinimumHeight(48);
    wheelOnlyWhenFocused(m_themeCombo);
    themeLabel->setBuddy(m_themeCombo);
    for (const ExamTheme& theme : examThemes())
        m_themeCombo->addItem(theme.label, theme.name);
    // findData gives -1 for a theme name that is not in the list, and qMax turns that into the
    // first entry. Only the display falls back: the application's theme stays as it is until the
    // user picks one.
    m_themeCombo->setCurrentIndex(qMax(0, m_themeCombo->findData(m_selectedTheme)));
    // activated comes only from a choice by the user, so filling the box and setting its index
    // above do not write the theme back.
    connect(m_themeCombo, &QComboBox::activated, this, [this](int index) {
        m_selectedTheme = m_themeCombo->itemData(index).toString();
        appThemeName().setValue(m_selectedTheme);
    });
    auto* themeBox = new QVBoxLayout;
    themeBox->setSpacing(6);
    themeBox->addWidget(themeLabel);
    themeBox->addWidget(m_themeCombo);
    layout->addLayout(themeBox);
    // Without a current dark mode object the choice is left out and m_darkModeCombo is not set
    // here.
    if (AppDarkMode* darkMode = AppDarkMode::current())
        layout->addLayout(buildDarkModeChoice(darkMode, form));

    layout->addSpacing(8);
    layout->addWidget(label(QStringLiteral("Exam Settings"), "section", form));

    // Adds a captioned text field whose edits go through write. The slot holds its own copy of
    // write, because it runs long after this function has returned; the references captured by the
    // outer lambda are used only while the form is being built.
    auto addField = [&](const QString& objectName, const QString& caption, const QString& text,
                        Qt::InputMethodHints hints, std::function<void(const QString&)> write) {
        auto* field = new TextField(caption, text, form);
        field->edit()->setObjectName(objectName);
        field->edit()->setInputMethodHints(hints);
        field->setScrollMargin(fieldScrollMargin);
        // A number needs a few digits of room, not the page's width.
        if (hints & Qt::ImhDigitsOnly) {
            // The hint serves input methods and does not stop other characters from being typed,
            // so the writers of number fields need a fallback value.
            field->edit()->setFixedWidth(numberFieldWidth);
            // A widget of fixed width would otherwise be centred in the wider column.
            field->layout()->setAlignment(field->edit(), Qt::AlignLeft);
        }
        // The value is written first, so the callback already finds the new one in the exam.
        connect(field, &TextField::textEdited, this, [this, write](const QString& value) {
            write(value);
            changed();
        });
        layout->addWidget(field);
        return field;
    };

    addField(QStringLiteral("descriptionField"), QStringLiteral("Description"), m_exam.description,
        Qt::ImhNone, [this](const QString& v) { m_exam.description = v; });
    // Text that parseInteger gives no value for counts as 0, which means no limit. The field
    // itself keeps showing what was typed.
    addField(QStringLiteral("timeLimitField"), QStringLiteral("Time limit in minutes, 0 = none"),
        QString::number(m_exam.timeLimitMinutes), Qt::ImhDigitsOnly,
        [this](const QString& v) { m_exam.timeLimitMinutes = text::parseInteger(v).value_or(0); });
    // Here the fallback is 70 and not 0, so a text that is no number does not set the passing
    // score to zero.
    addField(QStringLiteral("passingScoreField"), QStringLiteral("Passing score %"),
        QString::number(m_exam.passingScorePercent), Qt::ImhDigitsOnly,
        [this](const QString& v) { m_exam.passingScorePercent = text::parseInteger(v).value_or(70); });
    // Kept as the text that was typed; nothing in this form parses the range.
    auto* range = addField(QStringLiteral("questionRangeField"), QStringLiteral("Take Exam question range"),
        m_exam.questionRange, Qt::ImhNone, [this](const QString& v) { m_exam.questionRange = v; });
    range->setHelperText(QStringLiteral("Example: 1-50 or 1,3,5-10"));

    // The counterpart of addField for on/off values. The starting value is passed in before the
    // signal is connected, so building the form does not report a change.
    auto addSwitch = [&](const QString& objectName, const QString& caption, bool value,
                         std::function<void(bool)> write) {
        auto* row = new SwitchRow(caption, value, form);
        row->setObjectName(objectName);
        connect(row, &SwitchRow::toggled, this, [this, write](bool on) {
            write(on);
            changed();
        });
        layout->addWidget(row);
    };
    addSwitch(QStringLiteral("shuffleQuestionsSwitch"), QStringLiteral("Shuffle questions"),
        m_exam.shuffleQuestions, [this](bool on) { m_exam.shuffleQuestions = on; });
    addSwitch(QStringLiteral("shuffleChoicesSwitch"), QStringLiteral("Shuffle choices"),
        m_exam.shuffleChoices, [this](bool on) { m_exam.shuffleChoices = on; });
    addSwitch(QStringLiteral("randomQuestionsSwitch"), QStringLiteral("Random questions on Take Exam"),
        m_exam.randomQuestions, [this](bool on) { m_exam.randomQuestions = on; });

    // The section keeps a reference to the preferences and may still write to them in its
    // destructor, so they must outlive this view.
    if (m_preferences) {
        layout->addSpacing(8);
        auto* database = new ResultsDatabaseSection(*m_preferences, form);
        database->field()->setScrollMargin(fieldScrollMargin);
        layout->addWidget(database);
    }
    return form;
}

// The widgets belong to the form; the returned layout has no parent yet, and the caller adds it to
// the form's own layout.
QLayout* SettingsView::buildDarkModeChoice(AppDarkMode* darkMode, QWidget* form)
{
    auto* caption = label(QStringLiteral("Dark mode"), "fieldLabel", form);
    m_darkModeCombo = new QComboBox(form);
    m_darkModeCombo->setObjectName(QStringLiteral("darkModeCombo"));
    m_darkModeCombo->setAccessibleName(QStringLiteral("Dark mode"));
    m_darkModeCombo->setMinimumHeight(48);
    wheelOnlyWhenFocused(m_darkModeCombo);
    caption->setBuddy(m_darkModeCombo);
    // Each entry carries its mode as an int, which is cast back when picked, so the order of the
    // entries does not matter.
    m_darkModeCombo->addItem(QStringLiteral("Off"), int(DarkMode::Off));
    m_darkModeCombo->addItem(QStringLiteral("On"), int(DarkMode::On));
    m_darkModeCombo->addItem(QStringLiteral("Follow system"), int(DarkMode::FollowSystem));
    m_darkModeCombo->setCurrentIndex(m_darkModeCombo->findData(int(darkMode->mode())));
    // A guarded pointer: it turns null if the dark mode object is destroyed before this view, and
    // a later choice then does nothing.
    QPointer<AppDarkMode> target(darkMode);
    connect(m_darkModeCombo, &QComboBox::activated, this, [this, target](int index) {
        if (target)
            target->setMode(DarkMode(m_darkModeCombo->itemData(index).toInt()));
    });
    auto* box = new QVBoxLayout;
    box->setSpacing(6);
    box->addWidget(caption);
    box->addWidget(m_darkModeCombo);
    auto* helper
        = label(QStringLiteral("Follow system uses the desktop's light or dark preference."), "helper", form);
    helper->setWordWrap(true);
    box->addWidget(helper);
    return box;
}

// The callback may be empty, and calling an empty std::function throws, hence the check.
void SettingsView::changed()
{
    if (m_onChanged)
        m_onChanged();
}

} // namespace quizmoor
