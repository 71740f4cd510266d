#pragma once

#include "gui/AppExport.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QAbstractButton;

namespace quizmoor {

// Icons are glyphs of the Material icon font, drawn in the colour asked for.
enum class IconName {
    Dashboard,
    UploadFile,
    FileOpen,
    PlayCircle,
    PlayCircleOutline,
    Assessment,
    AssessmentOutline,
    Settings,
    School,
    Power,
    Delete,
    Edit,
    Save,
    Add,
    Image,
    AddPhotoAlternate,
    ImageSearch,
    CheckCircle,
    Cancel,
    Info,
    Close,
    PlayArrow,
    GridView,
};

namespace icons {

// Loads the text and icon fonts once; a missing font leaves the system font.
void loadFonts();
// Loads the icon font alone, once; whether it is there to draw with.
QUIZMOOR_APP_EXPORT bool loadIconFont();

QString glyph(IconName name);
QFont font(int pixelSize);
QPixmap pixmap(IconName name, const QColor& color, int pixelSize, qreal devicePixelRatio = 1.0);
QIcon icon(IconName name, const QColor& color, int pixelSize = 24);
// An icon that leads a button's text: the glyph with room after it, so the
// gap to the text is the 8 px of a Material button (Qt adds 4 of them).
constexpr int leadingGap = 4;
void setLeadingIcon(QAbstractButton* button, IconName name, const QColor& color, int pixelSize = 20);

} // namespace icons
} // namespace quizmoor
