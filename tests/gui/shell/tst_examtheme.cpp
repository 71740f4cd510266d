/*
 * Checks how an exam theme turns into colours, from the lookup by name to the pixels of a drawn
 * table header. A name gives a theme with a seed and a page background, the seed gives a tonal
 * scheme, and theme and scheme together give the surfaces from which ThemeController makes a
 * palette or a style sheet. The first tests call these steps directly. The header test goes
 * through the shared ThemeController instance, which holds the applied scheme, so it applies its
 * own theme before it builds the dialog.
 */
#include "core/theme/ColorScheme.h"
#include "core/theme/ExamTheme.h"
#include "gui/import/ImportReportDialog.h"
#include "gui/shell/ThemeController.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

using namespace quizmoor;

class TstExamTheme : public QObject {
    Q_OBJECT

private slots:
    // The lookup is exact. A name it does not know, such as purple, Pink with a capital or a null
    // string, gives the normal theme, whose own name is then reported instead of the one asked
    // for.
    void themesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<uint>("seed");
        QTest::addColumn<uint>("background");
        QTest::newRow("normal") << QStringLiteral("normal") << QStringLiteral("normal") << 0xFF2563EBu
                                << 0xFFEFF3F8u;
        QTest::newRow("pink") << QStringLiteral("pink") << QStringLiteral("pink") << 0xFFE91E63u
                              << 0xFFFFEEF6u;
        QTest::newRow("turquoise") << QStringLiteral("turquoise") << QStringLiteral("turquoise")
                                   << 0xFF00AFAFu << 0xFFE6FFFBu;
        QTest::newRow("orangeBlue") << QStringLiteral("orangeBlue") << QStringLiteral("orangeBlue")
                                    << 0xFF2563EBu << 0xFFFFF3E0u;
        QTest::newRow("unknown") << QStringLiteral("purple") << QStringLiteral("normal") << 0xFF2563EBu
                                 << 0xFFEFF3F8u;
        QTest::newRow("case matters")
            << QStringLiteral("Pink") << QStringLiteral("normal") << 0xFF2563EBu << 0xFFEFF3F8u;
        QTest::newRow("empty") << QString() << QStringLiteral("normal") << 0xFF2563EBu << 0xFFEFF3F8u;
    }
    void themesByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expectedName);
        QFETCH(uint, seed);
        QFETCH(uint, background);
        const ExamTheme theme = examTheme(name);
        QCOMPARE(theme.name, expectedName);
        QCOMPARE(theme.seed, QRgb(seed));
        QCOMPARE(theme.pageBackground, QRgb(background));
    }

    // Both themes have the seed 0xFF2563EB and the scheme is computed from the seed alone, so the
    // primary colours must agree. The page background is orangeBlue's own, 0xFFFFF3E0, and shows
    // up as the palette's window colour.
    void orangeBlueSharesTheNormalPrimaryColours()
    {
        const ColorScheme normal = ColorScheme::tonalSpotLight(examTheme(QStringLiteral("normal")).seed);
        const ColorScheme orangeBlue
            = ColorScheme::tonalSpotLight(examTheme(QStringLiteral("orangeBlue")).seed);
        QCOMPARE(orangeBlue.primary, normal.primary);
        QCOMPARE(orangeBlue.primaryContainer, normal.primaryContainer);
        const QPalette p = ThemeController::paletteFor(
            Surfaces::forTheme(examTheme(QStringLiteral("orangeBlue")), orangeBlue, false), orangeBlue);
        QCOMPARE(p.color(QPalette::Window), QColor(0xFF, 0xF3, 0xE0));
        QCOMPARE(p.color(QPalette::Highlight), QColor::fromRgb(normal.primary));
    }

    // Looks for literal pieces of the sheet, so different spacing or another order of the
    // declarations fails here just as a changed value does. The last piece is turquoise's page
    // background, 0xFFE6FFFB, in style sheet notation.
    void styleSheetCarriesTheSharedShape()
    {
        const ExamTheme theme = examTheme(QStringLiteral("turquoise"));
        const ColorScheme scheme = ColorScheme::tonalSpotLight(theme.seed);
        const QString sheet = ThemeController::styleSheetFor(Surfaces::forTheme(theme, scheme, false), scheme);
        QVERIFY(sheet.contains(QStringLiteral("border-radius: 22px")));
        QVERIFY(sheet.contains(QStringLiteral("background: #f8fafc; border: none; border-radius: 16px")));
        QVERIFY(sheet.contains(QStringLiteral("background: #e6fffb")));
    }

    // The skipped-questions list's header is painted from the theme, not in
    // the style's own light band: its surface is the dialog's, its text the
    // muted one, a thin line parts it from the rows.
    void importReportHeaderTakesTheTheme_data()
    {
        QTest::addColumn<QString>("name");
        // The rows come from the list of themes itself, so a theme added there is tested here
        // without a new row.
        for (const ExamTheme& theme : examThemes())
            QTest::newRow(qPrintable(theme.name)) << theme.name;
    }
    void importReportHeaderTakesTheTheme()
    {
        QFETCH(QString, name);
        ThemeController::instance().apply(name, false, nullptr);
        const ColorScheme& s = ThemeController::instance().scheme();
        ImportReportDialog dialog(QStringLiteral("bank.txt"),
            { TxtBlockReport { 1, 3, QStringLiteral("No choices"), QStringLiteral("Pick") } }, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QHeaderView* header
            = dialog.findChild<QTableWidget*>(QStringLiteral("importReportList"))->horizontalHeader();
        const QImage shot = header->grab().toImage();
        // Both sides of the comparisons get a full alpha byte, so colours that differ in alpha
        // alone count as equal: 0x002563EB and 0xFF2563EB both become 0xFF2563EB.
        const auto pixel = [&](int x, int y) { return shot.pixelColor(x, y).rgb() | 0xFF000000; };
        const QRgb surface = s.surfaceContainerHigh | 0xFF000000;
        // The two upper corners are sampled one pixel in from the edges, and the dividing line in
        // the middle of the lowest row.
        QCOMPARE(pixel(1, 1), surface);
        QCOMPARE(pixel(shot.width() - 2, 1), surface);
        QCOMPARE(pixel(shot.width() / 2, shot.height() - 1), s.outlineVariant | 0xFF000000);
        // The labels' strokes: the muted text colour, never the style's.
        bool muted = false;
        // Text edges are blended with the background, so one pixel of the exact text colour is
        // enough. The lowest row is left out because the dividing line runs there.
        for (int y = 0; y < shot.height() - 1 && !muted; ++y) {
            for (int x = 0; x < shot.width() && !muted; ++x)
                muted = pixel(x, y) == (s.onSurfaceVariant | 0xFF000000);
        }
        QVERIFY(muted);
    }
};

QTEST_MAIN(TstExamTheme)
#include "tst_examtheme.moc"
