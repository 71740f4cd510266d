/*
 * Restyles the running application from a theme name and a light or dark choice. apply() looks up
 * the theme, derives a colour scheme from its seed and surfaces from both, then feeds those last
 * two to the static builders paletteFor() and styleSheetFor(). The results go to QApplication, and
 * themeChanged() tells widgets that paint themselves to read the new values. When a visible window
 * is given and a sheet is already in force, a picture of the old look is laid over it before
 * anything changes.
 */
#include "gui/shell/ThemeController.h"

#include "core/theme/CssColor.h"
#include "gui/shell/MaterialStyle.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

namespace quizmoor {

// Built on the first call, with the light "normal" theme, so the getters have usable values before
// apply() has run. Building it restyles nothing.
ThemeController& ThemeController::instance()
{
    static ThemeController controller;
    return controller;
}

// Members are initialised in the order the class declares them, and each one here reads those
// before it: the scheme needs the theme's seed, the surfaces need both. Reordering the
// declarations would break this.
ThemeController::ThemeController()
    : m_theme(examTheme(QStringLiteral("normal")))
    , m_scheme(ColorScheme::tonalSpotLight(m_theme.seed))
    , m_surfaces(Surfaces::forTheme(m_theme, m_scheme, false))
{ }

void ThemeController::apply(const QString& name, bool dark, QWidget* window)
{
    // An empty application sheet means no look has been applied yet, so the first call switches at
    // once. A null or hidden window has nothing on screen to fade.
    const bool animate = window && window->isVisible() && !qApp->styleSheet().isEmpty();
    // The snapshot has to be taken before the style, palette or sheet change, or it would show the
    // new look.
    if (animate)
        fadeFromSnapshot(window);

    // These three assignments depend on one another in this order, as in the constructor.
    m_theme = examTheme(name);
    m_scheme = dark ? ColorScheme::tonalSpotDark(m_theme.seed) : ColorScheme::tonalSpotLight(m_theme.seed);
    m_surfaces = Surfaces::forTheme(m_theme, m_scheme, dark);
    // QApplication takes ownership of the style. Switching styles can reset the palette, so this
    // comes before setPalette().
    if (!qobject_cast<MaterialStyle*>(QApplication::style()))
        QApplication::setStyle(new MaterialStyle);
    QApplication::setPalette(paletteFor(m_surfaces, m_scheme));
    qApp->setStyleSheet(styleSheetFor(m_surfaces, m_scheme));
    // Emitted last, so a slot that reads theme(), scheme() or surfaces() gets the new values with
    // the new palette and sheet already in place. It is sent even when the same theme is applied
    // again.
    emit themeChanged();
}

// Needs a non-null window that still wears the old look. The effect and the animation both belong
// to the overlay, so deleting the overlay ends the whole transition.
void ThemeController::fadeFromSnapshot(QWidget* window)
{
    // A picture of the old look lies over the window and fades out, so the
    // application is restyled once rather than on every animation frame.
    auto* overlay = new QLabel(window);
    overlay->setObjectName(QStringLiteral("themeTransition"));
    // Clicks during the fade reach the real widgets below the picture.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The overlay is still hidden here, so it does not appear in its own picture. An overlay from
    // a fade still running does, which lets a quick second change start from what is on screen.
    overlay->setPixmap(window->grab());
    overlay->setGeometry(window->rect());
    overlay->show();
    overlay->raise();

    auto* effect = new QGraphicsOpacityEffect(overlay);
    effect->setOpacity(1.0);
    overlay->setGraphicsEffect(effect);
    // The animation finds its target by property name, so "opacity" must match the effect's
    // property.
    auto* fade = new QPropertyAnimation(effect, "opacity", overlay);
    fade->setDuration(transitionMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // Slow at both ends: 50 ms into the 200 ms the curve has reached 2 * 0.25 * 0.25 = 0.125, so
    // the picture is still at opacity 0.875; at 100 ms it is at 0.5.
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // The signal comes from a child of the overlay, so the overlay is deleted later from the event
    // loop, not while its animation is still emitting.
    connect(fade, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    fade->start();
}

// Works from its arguments alone, so a palette can be built for a theme that is not applied.
// setColor() without a colour group sets the active, inactive and disabled groups together.
QPalette ThemeController::paletteFor(const Surfaces& surfaces, const ColorScheme& s)
{
    QPalette p;
    // A light theme leaves the six roles in this block unset.
    if (surfaces.dark) {
        // The light defaults of the roles the theme does not name would
        // show as bright edges and bevels on a dark surface.
        p.setColor(QPalette::Light, QColor::fromRgb(s.surfaceContainerHighest));
        p.setColor(QPalette::Midlight, QColor::fromRgb(s.surfaceContainerHigh));
        p.setColor(QPalette::Dark, QColor::fromRgb(s.outline));
        p.setColor(QPalette::Shadow, QColor::fromRgb(s.shadow));
        p.setColor(QPalette::BrightText, QColor::fromRgb(s.onSurface));
        p.setColor(QPalette::LinkVisited, QColor::fromRgb(s.tertiary));
    }
    p.setColor(QPalette::Window, QColor::fromRgb(surfaces.page));
    p.setColor(QPalette::WindowText, QColor::fromRgb(s.onSurface));
    p.setColor(QPalette::Base, QColor::fromRgb(surfaces.field));
    p.setColor(QPalette::AlternateBase, QColor::fromRgb(s.surfaceContainerLow));
    p.setColor(QPalette::Text, QColor::fromRgb(s.onSurface));
    p.setColor(QPalette::PlaceholderText, QColor::fromRgb(s.onSurfaceVariant));
    p.setColor(QPalette::Button, QColor::fromRgb(s.surfaceContainerLow));
    p.setColor(QPalette::ButtonText, QColor::fromRgb(s.primary));
    // Text fields differ from this: the sheet gives their selection primaryContainer and
    // onPrimaryContainer.
    p.setColor(QPalette::Highlight, QColor::fromRgb(s.primary));
    p.setColor(QPalette::HighlightedText, QColor::fromRgb(s.onPrimary));
    // The same pair as in the sheet's QToolTip rule; change both together.
    p.setColor(QPalette::ToolTipBase, QColor::fromRgb(s.inverseSurface));
    p.setColor(QPalette::ToolTipText, QColor::fromRgb(s.inverseOnSurface));
    p.setColor(QPalette::Link, QColor::fromRgb(s.primary));
    p.setColor(QPalette::Mid, QColor::fromRgb(s.outlineVariant));
    // The disabled colours must follow the calls above, which write the same three roles for all
    // groups and would otherwise overwrite them. Other roles look the same on a disabled widget.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgb(s.outline));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgb(s.outline));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgb(s.outline));
    return p;
}

// Appends one rule after another to a single string, working from its arguments alone. Order
// counts: where two matching rules weigh the same, the later one wins. Rules that test a property
// such as role or variant are matched when a widget is polished, so a property changed afterwards
// needs a new polish to show.
QString ThemeController::styleSheetFor(const Surfaces& surfaces, const ColorScheme& s)
{
    const QString page = css::color(surfaces.page);
    const QString card = css::color(surfaces.card);
    const QString field = css::color(surfaces.field);
    QString sheet;
    sheet += QStringLiteral("QWidget#rootView, QWidget#appShell, QWidget#pageArea { background: %1; }\n")
                 .arg(page);
    // The unnamed QWidget in the middle of the selector is the scroll area's viewport. Viewport
    // content and area stay transparent so that the page colour shows through.
    sheet += QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#scrollContent"
                            " { background: transparent; border: none; }\n");
    // Matches the property that AppCard sets on itself. Each single arg() fills the lowest marker
    // left, so the card colour goes to %1 and the radius to %2.
    sheet
        += QStringLiteral("QFrame[appCard=\"true\"] { background: %1; border: none; border-radius: %2px; }\n")
               .arg(card)
               .arg(ExamTheme::cardRadius);
    // The base for the label rules below, which weigh more because they also name a role or an
    // object. A heading sets no colour of its own and so keeps onSurface from here.
    sheet += QStringLiteral("QLabel { color: %1; background: transparent; }\n").arg(css::color(s.onSurface));
    sheet += QStringLiteral("QLabel[role=\"heading\"] { font-size: 22px; font-weight: 700; }\n");
    sheet += QStringLiteral("QLabel[role=\"section\"] { font-size: 16px; font-weight: 600; color: %1; }\n")
                 .arg(css::color(s.primary));
    sheet += QStringLiteral("QLabel[role=\"fieldLabel\"] { font-size: 13px; font-weight: 500; color: %1; }\n")
                 .arg(css::color(s.onSurfaceVariant));
    sheet += QStringLiteral("QLabel[role=\"helper\"] { font-size: 12px; color: %1; }\n")
                 .arg(css::color(s.onSurfaceVariant));
    sheet += QStringLiteral("QLabel[role=\"muted\"] { font-size: 14px; color: %1; }\n")
                 .arg(css::color(s.onSurfaceVariant));
    sheet += QStringLiteral("QLabel#headerTitle { font-size: 28px; font-weight: 800; color: %1; }\n")
                 .arg(css::color(s.onSurface));
    // The subtitle colour carries its own alpha, which is handed on explicitly to keep its
    // translucency.
    sheet += QStringLiteral("QLabel#headerSubtitle { font-size: 15px; color: %1; }\n")
                 .arg(css::rgba(surfaces.subtitleInk, qAlpha(surfaces.subtitleInk)));
    // The single arg() calls fill %1 and %2, then the last call fills %3 to %5 in one pass. The
    // padding is tied to the focus rule below: there a 2px border plus 10px and 14px of padding
    // adds up to the same 12px and 16px, so the text does not shift when the field gains focus.
    sheet += QStringLiteral(
        "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox {"
        " background: %1; border: none; border-radius: %2px; padding: 12px 16px;"
        " font-size: 15px; color: %3; selection-background-color: %4; selection-color: %5; }\n")
                 .arg(field)
                 .arg(ExamTheme::fieldRadius)
                 .arg(css::color(s.onSurface), css::color(s.primaryContainer),
                     css::color(s.onPrimaryContainer));
    // A focused field shows it with a primary outline, by mouse or by keys.
    sheet += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus,"
                            " QSpinBox:focus { border: 2px solid %1; padding: 10px 14px; }\n")
                 .arg(css::color(s.primary));
    // The arrow is an image that the sheet cannot tint, so dark surfaces need a picture of their
    // own.
    sheet += QStringLiteral("QComboBox::drop-down { border: none; width: 40px; }\n"
                            "QComboBox::down-arrow { image: url(%1); width: 24px; height: 24px; }\n")
                 .arg(surfaces.dark ? QStringLiteral(":/quizmoor/expand_more_on_dark.png")
                                    : QStringLiteral(":/quizmoor/expand_more.png"));
    // Linear progress indicator: a primary bar on its track.
    sheet += QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; }\n"
                            "QProgressBar::chunk { background: %2; border-radius: 2px; }\n")
                 .arg(css::color(s.secondaryContainer), css::color(s.primary));
    // Menus (a text field's context menu and the like), as the drop-downs.
    sheet += QStringLiteral(
        "QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
        " padding: 4px 0; }\n"
        "QMenu::item { padding: 8px 24px 8px 12px; min-height: 24px; background: transparent; }\n"
        "QMenu::item:selected { background: %4; }\n"
        "QMenu::item:disabled { color: %5; }\n"
        "QMenu::separator { height: 1px; background: %3; margin: 4px 0; }\n")
                 .arg(css::color(s.surfaceContainer), css::color(s.onSurface), css::color(s.outlineVariant),
                     css::rgba(s.onSurface, 20), css::rgba(s.onSurface, 97));
    // Drop-down menus: a rounded surface-container list below the field.
    sheet += QStringLiteral("QComboBoxPrivateContainer { background: %1; border: none; padding: 0; }\n")
                 .arg(css::color(s.surfaceContainer));
    // Uses the same surface as the container rule above, so no other colour shows behind the
    // list's rounded corners.
    sheet += QStringLiteral("QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                            " border-radius: 8px; padding: 4px 0; outline: none; }\n")
                 .arg(css::color(s.surfaceContainer), css::color(s.onSurface), css::color(s.outlineVariant));
    // Alpha runs from 0 to 255, so the hover layer of 20 is about 8 %. The selected rule comes
    // after the hover rule and weighs the same, so a selected row keeps its colour under the
    // mouse.
    sheet += QStringLiteral("QComboBox QAbstractItemView::item { background: transparent; min-height: 48px;"
                            " padding: 0 12px; border: none; }\n"
                            "QComboBox QAbstractItemView::item:hover { background: %1; }\n"
                            "QComboBox QAbstractItemView::item:selected { background: %2; color: %3; }\n")
                 .arg(css::rgba(s.onSurface, 20), css::color(s.secondaryContainer),
                     css::color(s.onSecondaryContainer));
    // A 20px minimum height plus 10px of padding above and below makes 40px, and a radius of half
    // that gives pill ends. FocusRing assumes the same shape for buttons, with half the height as
    // its default radius.
    sheet += QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 20px;"
                            " padding: 10px 22px; min-height: 20px; font-size: 14px; font-weight: 600; }\n")
                 .arg(css::color(s.primary), css::color(s.onPrimary));
    // A lower tone is darker. Hovering uses tone 75 on dark surfaces and 35 on light ones, and
    // pressing goes 5 further down.
    sheet += QStringLiteral("QPushButton:hover { background: %1; }\n")
                 .arg(css::color(s.primaryPalette.tone(surfaces.dark ? 75 : 35)));
    // Must stay after the hover rule: a button pressed with the mouse matches both, and at equal
    // weight the later one wins.
    sheet += QStringLiteral("QPushButton:pressed { background: %1; }\n")
                 .arg(css::color(s.primaryPalette.tone(surfaces.dark ? 70 : 30)));
    // 30 of 255 is about 12 % for the fill and 97 is about 38 % for the text.
    sheet += QStringLiteral("QPushButton:disabled { background: %1; color: %2; }\n")
                 .arg(css::rgba(s.onSurface, 30), css::rgba(s.onSurface, 97));
    sheet += QStringLiteral("QPushButton[variant=\"tonal\"] { background: %1; color: %2; }\n")
                 .arg(css::color(s.secondaryContainer), css::color(s.onSecondaryContainer));
    // A variant test weighs as much as a state such as :hover, so this later rule beats the plain
    // hover and disabled rules above. The text variant therefore states its own hover and disabled
    // looks, whose selectors name both variant and state and so weigh more.
    sheet += QStringLiteral("QPushButton[variant=\"text\"] { background: transparent; color: %1; }\n")
                 .arg(css::color(s.primary));
    sheet += QStringLiteral("QPushButton[variant=\"text\"]:hover { background: %1; }\n")
                 .arg(css::rgba(s.primary, 20));
    sheet
        += QStringLiteral("QPushButton[variant=\"text\"]:disabled { background: transparent; color: %1; }\n")
               .arg(css::rgba(s.onSurface, 97));
    sheet += QStringLiteral("QPushButton[variant=\"outlined\"] { background: transparent; color: %1;"
                            " border: 1px solid %2; }\n")
                 .arg(css::color(s.primary), css::color(s.outline));
    sheet += QStringLiteral("QPushButton[variant=\"outlined\"]:hover { background: %1; }\n")
                 .arg(css::rgba(s.primary, 20));
    // With a 24px icon, 8px of padding on each side gives 40px, and the radius of 20px makes the
    // hover area a circle.
    sheet += QStringLiteral(
        "QToolButton[variant=\"icon\"] { background: transparent; border: none; border-radius: 20px;"
        " padding: 8px; }\n");
    sheet += QStringLiteral("QToolButton[variant=\"icon\"]:hover { background: %1; }\n")
                 .arg(css::rgba(s.onSurface, 20));
    // The import report's header rule below repeats this surface colour; keep the two the same.
    sheet += QStringLiteral("QDialog#confirmDialog, QDialog#importReportDialog { background: %1; }\n")
                 .arg(css::color(s.surfaceContainerHigh));
    sheet += QStringLiteral("QLabel#importReportHeadline { color: %1; font-size: 24px; }\n")
                 .arg(css::color(s.onSurface));
    sheet += QStringLiteral("QLabel#importReportSummary { color: %1; font-size: 14px; }\n")
                 .arg(css::color(s.onSurfaceVariant));
    // The transparent background lets the dialog's surface show between the rows.
    sheet
        += QStringLiteral("QTableWidget#importReportList { background: transparent; border: none; color: %1;"
                          " selection-background-color: %2; selection-color: %3; }\n")
               .arg(css::color(s.onSurface), css::color(s.secondaryContainer),
                   css::color(s.onSecondaryContainer));
    // Anchored at the dialog, not the table: a table's headers take their
    // rules while the table is built, before it has a name, and keep them
    // until the sheet changes, so a rule naming the table misses them. The
    // corner button and the header's empty end get the same surface, so no
    // band of the style's own colour shows.
    sheet += QStringLiteral(
        "QDialog#importReportDialog QHeaderView { background: %3; border: none; }\n"
        "QDialog#importReportDialog QHeaderView::section, QDialog#importReportDialog "
        "QTableCornerButton::section"
        " { background: %3; border: none; border-bottom: 1px solid %1; color: %2; font-weight: 600;"
        " padding: 6px 8px; }\n")
                 .arg(css::color(s.outlineVariant), css::color(s.onSurfaceVariant),
                     css::color(s.surfaceContainerHigh));
    // The confirm dialog's headline and text use the same sizes and colours as the import report's
    // headline and summary.
    sheet += QStringLiteral("QLabel#confirmHeadline { color: %1; font-size: 24px; }\n")
                 .arg(css::color(s.onSurface));
    sheet += QStringLiteral("QLabel#confirmText { color: %1; font-size: 14px; }\n")
                 .arg(css::color(s.onSurfaceVariant));
    sheet += QStringLiteral("QToolTip { background: %1; color: %2; border: none; padding: 4px 8px; }\n")
                 .arg(css::color(s.inverseSurface), css::color(s.inverseOnSurface));
    // Of the 10px width the side margins take 2px each, which leaves a 6px handle whose 3px radius
    // rounds its ends fully. Zero-height line buttons remove the arrows, and the empty page areas
    // remove the track's fill. Horizontal bars are not covered.
    sheet += QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 2px; }\n"
        "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 32px; }\n"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }\n"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }\n")
                 .arg(css::rgba(s.onSurfaceVariant, 90));
    // The line is the frame's background, not a border, so its thickness is the size of the widget
    // itself.
    sheet += QStringLiteral("QFrame#railDivider { background: %1; border: none; }\n")
                 .arg(css::color(s.outlineVariant));
    return sheet;
}

} // namespace quizmoor
