#pragma once

#include "gui/AppExport.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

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

} // namespace icons
} // namespace quizmoor
