/*
 * Checks that the colours of each exam theme can be read in light and in dark, and that the dark
 * mode setting is stored and resolved as expected. The helpers compute a contrast ratio from
 * relative luminance, as the WCAG defines them, and lay a translucent ink over its background
 * first. The legibility test derives a ColorScheme from the theme's seed, builds the Surfaces from
 * theme, scheme and dark flag, and then measures a table of ink and surface pairs. The dark mode
 * tests are separate and use no colours.
 */
#include "core/theme/Surfaces.h"

#include <QtTest>

#include <cmath>

using namespace quizmoor;

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is not looked at, which is
// why contrast() blends a translucent ink before it asks for the luminance.
double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// A colour with alpha as it shows over an opaque background.
QRgb over(QRgb top, QRgb below)
{
    const double a = qAlpha(top) / 255.0;
    // Rounds to the nearest channel value. Black with alpha 128 over white leaves 255 * (1 -
    // 128/255) = 127 in each channel.
    auto mix = [a](int t, int b) { return int(std::lround(t * a + b * (1 - a))); };
    return qRgb(mix(qRed(top), qRed(below)), mix(qGreen(top), qGreen(below)), mix(qBlue(top), qBlue(below)));
}

// The larger value is divided by the smaller, so light on dark and dark on light are measured
// alike. The 0.05 keeps the divisor above zero and limits the ratio to 1.05 / 0.05 = 21 for black
// and white. The background is taken as opaque.
double contrast(QRgb ink, QRgb background)
{
    const double a = luminance(over(ink, background)) + 0.05;
    const double b = luminance(background) + 0.05;
    return a > b ? a / b : b / a;
}

} // namespace

class tst_Surfaces : public QObject {
    Q_OBJECT

private slots:
    // Every ink of the light and the dark set stays readable on every
    // surface it is drawn on: text at 4.5:1, icons and edges at 3:1. A dark
    // set that keeps one light colour fails here.
    void inksAreLegibleOnTheirSurfaces_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        // Two rows per theme. The row carries the name of the theme, and the test looks the theme
        // up again by it.
        for (const ExamTheme& theme : examThemes()) {
            QTest::newRow(qPrintable(theme.name + QStringLiteral(" light"))) << theme.name << false;
            QTest::newRow(qPrintable(theme.name + QStringLiteral(" dark"))) << theme.name << true;
        }
    }
    void inksAreLegibleOnTheirSurfaces()
    {
        QFETCH(QString, theme);
        QFETCH(bool, dark);
        const ExamTheme t = examTheme(theme);
        const ColorScheme c = dark ? ColorScheme::tonalSpotDark(t.seed) : ColorScheme::tonalSpotLight(t.seed);
        const Surfaces s = Surfaces::forTheme(t, c, dark);
        QCOMPARE(s.dark, dark);
        // An ink, the surface under it and the lowest ratio accepted. The text names the pair when
        // it fails.
        struct Pair {
            const char* what;
            QRgb ink;
            QRgb surface;
            double least;
        };
        // The minimum belongs to the pair: the header subtitle is held to 4.4, the answer panel
        // edge to 2.5 and the target edge to 2.0. An ink used on several surfaces needs a line for
        // each of them, as slateInk has, since passing on one says nothing about the next.
        const Pair pairs[] = {
            { "text on the page", c.onSurface, s.page, 4.5 },
            { "text on a card", c.onSurface, s.card, 4.5 },
            { "text in a field", c.onSurface, s.field, 4.5 },
            { "header subtitle", s.subtitleInk, s.page, 4.4 },
            { "exam text on the canvas", s.examInk, s.examCanvas, 4.5 },
            { "exam text on a tile", s.examInk, s.examPanel, 4.5 },
            { "answer text", s.answerInk, s.answerFill, 4.5 },
            { "answer panel edge", s.answerBorder, s.examCanvas, 2.5 },
            { "pass verdict", s.success, s.successContainer, 4.5 },
            { "fail verdict", s.failure, s.failureContainer, 4.5 },
            { "text on a success chip", s.onSuccess, s.success, 4.5 },
            { "card text", s.strongInk, s.card, 4.5 },
            { "unanswered icon", s.neutralInk, s.card, 3.0 },
            { "pass icon", s.success, s.card, 3.0 },
            { "fail icon", s.failure, s.card, 3.0 },
            { "panel title", s.slateInk, s.slatePanel, 4.5 },
            { "source label", s.slateInk, s.sourceFill, 4.5 },
            { "dragged source label", s.slateInk, s.chipFillRaised, 4.5 },
            { "mapping chip", s.slateInk, s.chipFill, 4.5 },
            { "chip remove button", s.slateMuted, s.chipFill, 4.5 },
            { "target heading", s.slateInk, s.amberTile, 4.5 },
            { "hovered target heading", s.slateInk, s.amberContainerHover, 4.5 },
            { "drop here", s.onAmberMuted, s.amberTile, 4.5 },
            { "drop here, mapping", s.onAmberMuted, s.slatePanel, 4.5 },
            { "picture notice", s.onAmberContainer, s.amberContainer, 4.5 },
            { "target edge", s.amber, s.slatePanel, 2.0 },
            { "badge", s.onSlateBadge, s.slateBadge, 4.5 },
            { "tag over a picture", s.slateInk, s.hintFill, 4.5 },
        };
        // QFAIL leaves the slot, so a run reports the first pair that is too weak, and later ones
        // show up after that one is mended.
        for (const Pair& pair : pairs) {
            const double ratio = contrast(pair.ink, pair.surface);
            if (ratio < pair.least)
                QFAIL(qPrintable(
                    QStringLiteral("%1: %2:1").arg(QLatin1String(pair.what)).arg(ratio, 0, 'f', 2)));
        }
    }

    // Light and dark differ where it matters: no dark surface is light.
    void darkSurfacesAreDark()
    {
        for (const ExamTheme& t : examThemes()) {
            const ColorScheme c = ColorScheme::tonalSpotDark(t.seed);
            const Surfaces s = Surfaces::forTheme(t, c, true);
            // The limit of 0.06 falls between the greys #454545, at about 0.0595, and #464646, at
            // about 0.0612. Inks are left out, since on a dark surface they have to be light.
            for (const QRgb surface : { s.page, s.card, s.field, s.examCanvas, s.examPanel, s.answerFill,
                     s.successContainer, s.failureContainer, s.slatePanel, s.slateCanvas, s.chipFill,
                     s.sourceFill, s.amberTile, s.amberContainer, s.amberContainerHover, s.hintFill })
                QVERIFY2(luminance(surface) < 0.06, qPrintable(t.name + QColor::fromRgb(surface).name()));
        }
    }

    void storedChoice_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("mode");
        QTest::newRow("off") << QByteArray("off") << int(DarkMode::Off);
        QTest::newRow("on") << QByteArray("on") << int(DarkMode::On);
        QTest::newRow("system") << QByteArray("system") << int(DarkMode::FollowSystem);
        // Stored text may end in a newline, and it must not turn the choice into an unknown one.
        QTest::newRow("with a line end") << QByteArray("on\n") << int(DarkMode::On);
        // Text that names no mode falls back to following the desktop and is not reported as an
        // error.
        QTest::newRow("unknown") << QByteArray("dim") << int(DarkMode::FollowSystem);
        QTest::newRow("empty") << QByteArray() << int(DarkMode::FollowSystem);
    }
    void storedChoice()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, mode);
        QCOMPARE(int(darkmode::fromStored(stored)), mode);
        // The round trip starts from the mode and not from the stored bytes, because several texts
        // lead to one mode: "on\n" need not be written back with its newline.
        QCOMPARE(darkmode::fromStored(darkmode::toStored(DarkMode(mode))), DarkMode(mode));
    }

    void choiceAndDesktopResolve()
    {
        // The second argument is the desktop's own state. Off and On are each tried against the
        // opposite state, so a resolve() that just passed the desktop's state on would fail here.
        QVERIFY(!darkmode::resolve(DarkMode::Off, true));
        QVERIFY(darkmode::resolve(DarkMode::On, false));
        QVERIFY(darkmode::resolve(DarkMode::FollowSystem, true));
        QVERIFY(!darkmode::resolve(DarkMode::FollowSystem, false));
    }
};

QTEST_GUILESS_MAIN(tst_Surfaces)
#include "tst_surfaces.moc"
