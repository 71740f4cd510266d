/*
 * Compares computed colours with a JSON reference file, at three levels: the hue, chroma and tone
 * of each seed, the palettes derived from it, and the roles of the light and dark schemes.
 * initTestCase() loads the file into m_themes before QtTest calls the _data slots, which turn its
 * entries into rows. Rows carry palettes and roles by name, and the test slots look the name up in
 * a table of member pointers to reach the matching field. Colours are compared as hex text, so a
 * failure prints both values in readable form.
 */
#include "core/theme/ColorScheme.h"
#include "core/theme/Hct.h"
#include "core/theme/TonalPalette.h"

#include <QtTest>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace quizmoor;
using Json = nlohmann::ordered_json;

namespace {

// The reference file gives hue, chroma and tone to four decimals.
constexpr double kFilePrecision = 1e-4;

// Takes "#" and six hex digits and sets alpha to opaque, so "#00000A" becomes 0xFF00000A. The
// first character is dropped unseen. An empty string makes substr() throw, and text without hex
// digits makes stoul() throw.
QRgb parseHex(const std::string& hex)
{
    return 0xFF000000u | static_cast<QRgb>(std::stoul(hex.substr(1), nullptr, 16));
}

// Alpha is masked off, so two colours that differ in alpha alone give the same text; schemeRole()
// checks alpha for that reason. The number is padded to six digits and put in upper case,
// 0xFF00000A giving "#00000A", because the tests compare it directly with the strings of the
// reference file.
QString toHex(QRgb argb)
{
    return QStringLiteral("#%1").arg(argb & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Pairs a name from the reference file with a pointer to the member that holds the value. One
// table serves both schemes, since the pointer is applied to whichever ColorScheme a row asks for.
template <typename Member> using Named = std::vector<std::pair<std::string, Member>>;

// Every colour role, under the name the reference file uses.
const Named<QRgb ColorScheme::*>& roles()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A role added to ColorScheme needs a line here: initTestCase() goes through this table
    // to see that the reference covers it, and schemeRole() fails for a reference name it cannot
    // find here.
    static const Named<QRgb ColorScheme::*> table = {
        { "primary", &ColorScheme::primary },
        { "onPrimary", &ColorScheme::onPrimary },
        { "primaryContainer", &ColorScheme::primaryContainer },
        { "onPrimaryContainer", &ColorScheme::onPrimaryContainer },
        { "secondary", &ColorScheme::secondary },
        { "onSecondary", &ColorScheme::onSecondary },
        { "secondaryContainer", &ColorScheme::secondaryContainer },
        { "onSecondaryContainer", &ColorScheme::onSecondaryContainer },
        { "tertiary", &ColorScheme::tertiary },
        { "onTertiary", &ColorScheme::onTertiary },
        { "tertiaryContainer", &ColorScheme::tertiaryContainer },
        { "onTertiaryContainer", &ColorScheme::onTertiaryContainer },
        { "error", &ColorScheme::error },
        { "onError", &ColorScheme::onError },
        { "errorContainer", &ColorScheme::errorContainer },
        { "onErrorContainer", &ColorScheme::onErrorContainer },
        { "surface", &ColorScheme::surface },
        { "onSurface", &ColorScheme::onSurface },
        { "surfaceVariant", &ColorScheme::surfaceVariant },
        { "onSurfaceVariant", &ColorScheme::onSurfaceVariant },
        { "surfaceContainerLowest", &ColorScheme::surfaceContainerLowest },
        { "surfaceContainerLow", &ColorScheme::surfaceContainerLow },
        { "surfaceContainer", &ColorScheme::surfaceContainer },
        { "surfaceContainerHigh", &ColorScheme::surfaceContainerHigh },
        { "surfaceContainerHighest", &ColorScheme::surfaceContainerHighest },
        { "outline", &ColorScheme::outline },
        { "outlineVariant", &ColorScheme::outlineVariant },
        { "shadow", &ColorScheme::shadow },
        { "scrim", &ColorScheme::scrim },
        { "inverseSurface", &ColorScheme::inverseSurface },
        { "inverseOnSurface", &ColorScheme::inverseOnSurface },
        { "inversePrimary", &ColorScheme::inversePrimary },
        { "surfaceTint", &ColorScheme::surfaceTint },
    };
    return table;
}

// The names are the keys under "palettes" in the reference file. "primary", "secondary",
// "tertiary" and "error" also name roles, but there they stand for a single colour, so the two
// tables are kept apart.
const Named<TonalPalette ColorScheme::*>& palettes()
{
    static const Named<TonalPalette ColorScheme::*> table = {
        { "primary", &ColorScheme::primaryPalette },
        { "secondary", &ColorScheme::secondaryPalette },
        { "tertiary", &ColorScheme::tertiaryPalette },
        { "neutral", &ColorScheme::neutralPalette },
        { "neutralVariant", &ColorScheme::neutralVariantPalette },
        { "error", &ColorScheme::errorPalette },
    };
    return table;
}

// The member of that name, or nullptr.
template <typename Member> Member memberNamed(const Named<Member>& table, const QString& name)
{
    // An exact, case-sensitive comparison from the front. The names are plain ASCII, so reading
    // them as Latin-1 loses nothing.
    for (const auto& [key, member] : table) {
        if (name == QLatin1String(key.c_str()))
            return member;
    }
    // This is a null pointer to member. Applying it with .* is undefined, so callers test the
    // result first.
    return nullptr;
}

QString fromStd(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// Checks the colour system against colours computed by the Material colour
// utilities for the seeds of the application's themes. Every tone and role
// must match to the last bit: a wrong constant, table entry or rounding step
// in the solver shows up as an off-by-one channel somewhere.
class tst_ColorScheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void seedHct_data();
    void seedHct();
    void paletteHueAndChroma_data();
    void paletteHueAndChroma();
    void paletteTone_data();
    void paletteTone();
    void schemeRole_data();
    void schemeRole();

private:
    // One entry per theme, each with "seed", "seedHct", "palettes", "scheme" and "schemeDark".
    // Filled once by initTestCase() and only read afterwards. The ordered JSON type keeps the
    // order of the file, so the rows run in that order too.
    Json m_themes;
};

void tst_ColorScheme::initTestCase()
{
    // The two strings are joined by the compiler, so QUIZMOOR_REFERENCE_DIR has to be defined as a
    // string literal.
    const std::string path = QUIZMOOR_REFERENCE_DIR "/material3-tonal-spot.json";
    std::ifstream in(path);
    QVERIFY2(in.good(), path.c_str());
    m_themes = Json::parse(in).at("themes");
    // With no themes the _data slots would add no rows and nothing would be compared.
    QVERIFY(!m_themes.empty());
    // A reference lacking a role would let that role go unchecked.
    for (const auto& [theme, data] : m_themes.items()) {
        for (const char* scheme : { "scheme", "schemeDark" }) {
            for (const auto& [role, member] : roles())
                QVERIFY2(
                    data.at(scheme).contains(role), qPrintable(fromStd(theme + "/" + scheme + "/" + role)));
        }
    }
}

void tst_ColorScheme::seedHct_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");

    for (const auto& [theme, data] : m_themes.items()) {
        const Json& hct = data.at("seedHct");
        // The row is named after the theme, and the four values must follow the order in which the
        // columns were added.
        QTest::newRow(theme.c_str()) << parseHex(data.at("seed").get<std::string>())
                                     << hct.at("hue").get<double>() << hct.at("chroma").get<double>()
                                     << hct.at("tone").get<double>();
    }
}

void tst_ColorScheme::seedHct()
{
    QFETCH(QRgb, seed);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);

    const Hct hct = Hct::fromArgb(seed);
    // Rounding to four decimals moves a value by at most 0.00005, so a correct result stays within
    // the 0.0001 allowed. The message shows six decimals to make a near miss visible.
    QVERIFY2(qAbs(hct.hue() - hue) <= kFilePrecision, qPrintable(QString::number(hct.hue(), 'f', 6)));
    QVERIFY2(
        qAbs(hct.chroma() - chroma) <= kFilePrecision, qPrintable(QString::number(hct.chroma(), 'f', 6)));
    QVERIFY2(qAbs(hct.tone() - tone) <= kFilePrecision, qPrintable(QString::number(hct.tone(), 'f', 6)));
    // An sRGB colour's own hue, chroma and tone lead back to it.
    QCOMPARE(toHex(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb()), toHex(seed));
}

void tst_ColorScheme::paletteHueAndChroma_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<QString>("palette");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");

    for (const auto& [theme, data] : m_themes.items()) {
        const QRgb seed = parseHex(data.at("seed").get<std::string>());
        // One row for each theme and palette, named like "theme/primary". Hue and chroma are
        // stored once per palette because the tones of a palette share them.
        for (const auto& [name, palette] : data.at("palettes").items()) {
            QTest::addRow("%s/%s", theme.c_str(), name.c_str())
                << seed << fromStd(name) << palette.at("hue").get<double>()
                << palette.at("chroma").get<double>();
        }
    }
}

void tst_ColorScheme::paletteHueAndChroma()
{
    QFETCH(QRgb, seed);
    QFETCH(QString, palette);
    QFETCH(double, hue);
    QFETCH(double, chroma);

    const auto member = memberNamed(palettes(), palette);
    // Has to come before the .* below, which may not be given a null member pointer.
    QVERIFY2(member, "the reference names a palette the scheme does not have");
    // The palettes are taken from the light scheme; the dark one is tested through its roles in
    // schemeRole(). The palette is copied out, so it does not depend on how long the scheme
    // returned here lives.
    const TonalPalette actual = ColorScheme::tonalSpotLight(seed).*member;
    QVERIFY2(qAbs(actual.hue() - hue) <= kFilePrecision, qPrintable(QString::number(actual.hue(), 'f', 6)));
    QVERIFY2(qAbs(actual.chroma() - chroma) <= kFilePrecision,
        qPrintable(QString::number(actual.chroma(), 'f', 6)));
}

void tst_ColorScheme::paletteTone_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("expected");

    for (const auto& [theme, data] : m_themes.items()) {
        const QRgb seed = parseHex(data.at("seed").get<std::string>());
        for (const auto& [name, palette] : data.at("palettes").items()) {
            // Tones are the keys of a JSON object and therefore text. The key goes into the row
            // name as it is, as in "theme/primary/T40", and stoi() turns it into the number that
            // the palette is asked for.
            for (const auto& [tone, hex] : palette.at("tones").items()) {
                QTest::addRow("%s/%s/T%s", theme.c_str(), name.c_str(), tone.c_str())
                    << seed << fromStd(name) << std::stoi(tone) << fromStd(hex.get<std::string>());
            }
        }
    }
}

void tst_ColorScheme::paletteTone()
{
    QFETCH(QRgb, seed);
    QFETCH(QString, palette);
    QFETCH(int, tone);
    QFETCH(QString, expected);

    const auto member = memberNamed(palettes(), palette);
    QVERIFY2(member, "the reference names a palette the scheme does not have");
    const TonalPalette actual = ColorScheme::tonalSpotLight(seed).*member;
    // tone() gives a colour for a whole-number tone. The comparison is exact, with no tolerance as
    // for hue and chroma, so one channel off by one fails the row.
    QCOMPARE(toHex(actual.tone(tone)), expected);
}

void tst_ColorScheme::schemeRole_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("expected");

    for (const auto& [theme, data] : m_themes.items()) {
        const QRgb seed = parseHex(data.at("seed").get<std::string>());
        for (const bool dark : { false, true }) {
            // The same string selects the object in the reference file and goes into the row name,
            // so a failing row tells which of the two schemes it came from.
            const char* scheme = dark ? "schemeDark" : "scheme";
            for (const auto& [name, hex] : data.at(scheme).items()) {
                QTest::addRow("%s/%s/%s", theme.c_str(), scheme, name.c_str())
                    << seed << dark << fromStd(name) << fromStd(hex.get<std::string>());
            }
        }
    }
}

void tst_ColorScheme::schemeRole()
{
    QFETCH(QRgb, seed);
    QFETCH(bool, dark);
    QFETCH(QString, role);
    QFETCH(QString, expected);

    const auto member = memberNamed(roles(), role);
    QVERIFY2(member, "the reference names a role the scheme does not have");
    // The dark flag picks the scheme and the member pointer picks the role within it, so one
    // lookup serves both.
    const QRgb actual = (dark ? ColorScheme::tonalSpotDark(seed) : ColorScheme::tonalSpotLight(seed)).*member;
    // toHex() drops alpha, so a role that came out transparent would otherwise pass.
    QCOMPARE(qAlpha(actual), 0xFF);
    QCOMPARE(toHex(actual), expected);
}

QTEST_GUILESS_MAIN(tst_ColorScheme)
#include "tst_colorscheme.moc"
