/*
 * Turns icon names into glyphs, and those into pixmaps and icons painted with an icon font.
 * loadFonts sets the application's text font and ends in loadIconFont, which can also be called
 * alone; either call records in s_iconFontLoaded whether the glyphs can be drawn. pixmap reads
 * that flag, and icon and setLeadingIcon build on pixmap, so a picture made before the font is
 * loaded is blank and stays so. Fonts need a QGuiApplication, so the loaders are called after its
 * construction.
 */
#include "gui/widgets/Icons.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace quizmoor::icons {

namespace {

const QString iconFamilyName = QStringLiteral("Material Icons");
bool s_iconFontLoaded = false;

void addFontFiles(const QString& dir, const QStringList& patterns)
{
    const QFileInfoList files = QDir(dir).entryInfoList(patterns, QDir::Files);
    for (const QFileInfo& file : files)
        QFontDatabase::addApplicationFont(file.absoluteFilePath());
}

} // namespace

void loadFonts()
{
    // Later calls return at once, so a font set on the application in the meantime is not
    // replaced.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;

    if (!QFontDatabase::families().contains(QStringLiteral("Roboto"))) {
        addFontFiles(QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"),
            { QStringLiteral("Roboto-*.ttf") });
    }
    // Asked again because the files just added may have supplied the family.
    if (QFontDatabase::families().contains(QStringLiteral("Roboto"))) {
        QFont base(QStringLiteral("Roboto"));
        base.setPixelSize(14);
        QGuiApplication::setFont(base);
    }

    loadIconFont();
}

bool loadIconFont()
{
    // The lambda runs on the first call only, and a failed load is not tried again.
    static const bool loaded = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
        // addApplicationFont gives -1 on failure, but the family may still be installed on the
        // system.
        return id >= 0 || QFontDatabase::families().contains(iconFamilyName);
    }();
    s_iconFontLoaded = loaded;
    return loaded;
}

QString glyph(IconName name)
{
    // A name without a case keeps code 0 and yields a string of one null character, not an empty
    // string, so a new IconName needs its case here.
    char16_t code = 0;
    switch (name) {
    case IconName::Dashboard:
        code = 0xe871;
        break;
    case IconName::UploadFile:
        code = 0xe9fc;
        break;
    case IconName::FileOpen:
        code = 0xeaf3;
        break;
    case IconName::PlayCircle:
        code = 0xe038;
        break;
    case IconName::PlayCircleOutline:
        code = 0xe039;
        break;
    case IconName::Assessment:
        code = 0xe85c;
        break;
    case IconName::AssessmentOutline:
        code = 0xe26a;
        break;
    case IconName::Settings:
        code = 0xe8b8;
        break;
    case IconName::School:
        code = 0xe80c;
        break;
    case IconName::Power:
        code = 0xe8ac;
        break;
    case IconName::Delete:
        code = 0xe872;
        break;
    case IconName::Edit:
        code = 0xe3c9;
        break;
    case IconName::Save:
        code = 0xe161;
        break;
    case IconName::Add:
        code = 0xe145;
        break;
    case IconName::Image:
        code = 0xe3f4;
        break;
    case IconName::AddPhotoAlternate:
        code = 0xe43e;
        break;
    case IconName::ImageSearch:
        code = 0xe43f;
        break;
    case IconName::CheckCircle:
        code = 0xe86c;
        break;
    case IconName::Cancel:
        code = 0xe5c9;
        break;
    case IconName::Info:
        code = 0xe88e;
        break;
    case IconName::Close:
        code = 0xe5cd;
        break;
    case IconName::PlayArrow:
        code = 0xe037;
        break;
    case IconName::GridView:
        code = 0xe9b0;
        break;
    }
    return QString(QChar(code));
}

QFont font(int pixelSize)
{
    QFont f(iconFamilyName);
    f.setPixelSize(pixelSize);
    // A glyph the icon font lacks is not borrowed from another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QPixmap pixmap(IconName name, const QColor& color, int pixelSize, qreal devicePixelRatio)
{
    // 20 logical pixels at ratio 2.0 give a 40 by 40 pixmap; once the ratio is set below, painting
    // uses logical coordinates, so the text rectangle stays 20 by 20.
    const int side = qRound(pixelSize * devicePixelRatio);
    QPixmap result(side, side);
    result.fill(Qt::transparent);
    result.setDevicePixelRatio(devicePixelRatio);
    if (!s_iconFontLoaded)
        return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color);
    painter.setFont(font(pixelSize));
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph(name));
    return result;
}

void setLeadingIcon(QAbstractButton* button, IconName name, const QColor& color, int pixelSize)
{
    QIcon padded;
    for (const qreal ratio : { 1.0, 2.0 }) {
        // With pixelSize 20 and leadingGap 4 the pixmaps are 24 by 20 and 48 by 40; the glyph sits
        // at the left and the strip after it stays transparent.
        QPixmap wide(qRound((pixelSize + leadingGap) * ratio), qRound(pixelSize * ratio));
        wide.fill(Qt::transparent);
        wide.setDevicePixelRatio(ratio);
        QPainter painter(&wide);
        painter.drawPixmap(0, 0, pixmap(name, color, pixelSize, ratio));
        painter.end();
        padded.addPixmap(wide);
    }
    button->setIcon(padded);
    // The gap counts in the icon size; at 20 by 20 the wide pixmap would be shrunk to fit.
    button->setIconSize(QSize(pixelSize + leadingGap, pixelSize));
}

QIcon icon(IconName name, const QColor& color, int pixelSize)
{
    // Two densities let QIcon pick a sharp one on high-density screens.
    QIcon result;
    result.addPixmap(pixmap(name, color, pixelSize, 1.0));
    result.addPixmap(pixmap(name, color, pixelSize, 2.0));
    return result;
}

} // namespace quizmoor::icons
