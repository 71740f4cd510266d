#pragma once

#include "core/theme/ColorScheme.h"
#include "core/theme/ExamTheme.h"

#include <QByteArray>
#include <QRgb>

namespace quizmoor {

// Whether the application looks light or dark: chosen by the user, or
// following the desktop.
enum class DarkMode { Off, On, FollowSystem };

namespace darkmode {

// The preferences key the choice is stored under, and its stored words.
inline constexpr const char* storeKey = "dark-mode";
QByteArray toStored(DarkMode mode);
// Anything unknown follows the desktop, the default.
DarkMode fromStored(const QByteArray& bytes);
bool resolve(DarkMode mode, bool desktopPrefersDark);

} // namespace darkmode

// The colours that are not roles of the scheme: the page, card and field
// surfaces, the exam's own canvas and answer panel, the verdict colours and
// the drag-and-drop editor's inks. The light set keeps the application's
// long-standing fixed colours; the dark set draws every one of them from the
// dark scheme or from a dark tone of the same hue, so each stays legible.
struct Surfaces {
    bool dark = false;

    QRgb page = 0; // the theme's page background
    QRgb card = 0;
    QRgb field = 0;

    // The exam and review pages.
    QRgb examCanvas = 0;
    QRgb examPanel = 0; // choice tiles and the navigator panel
    QRgb examInk = 0;
    QRgb answerFill = 0;
    QRgb answerBorder = 0;
    QRgb answerInk = 0;
    QRgb hairline = 0; // a tile's edge; carries alpha
    QRgb hairlineHover = 0; // carries alpha
    QRgb subtitleInk = 0; // carries alpha

    // Verdicts: ink for text and icons, container behind them.
    QRgb success = 0;
    QRgb onSuccess = 0; // text on a success fill
    QRgb successContainer = 0;
    QRgb failure = 0;
    QRgb failureContainer = 0;
    QRgb neutralInk = 0; // an unanswered question
    QRgb strongInk = 0;

    // The drag-and-drop editor and exam panels.
    QRgb slateInk = 0;
    QRgb slateMuted = 0;
    QRgb slatePanel = 0; // a panel's fill
    QRgb slateBorder = 0;
    QRgb slateCanvas = 0; // behind a picture that does not fill its box
    QRgb slateBadge = 0; // a dark badge with white text in the light set
    QRgb onSlateBadge = 0;
    QRgb chipFill = 0;
    QRgb chipBorder = 0;
    QRgb chipFillRaised = 0; // a source being dragged
    QRgb sourceFill = 0;
    QRgb sourceAccent = 0;
    QRgb amber = 0; // an empty target's edge
    QRgb amberStrong = 0;
    QRgb amberTile = 0; // a target tile on the picture
    QRgb amberContainer = 0;
    QRgb amberContainerHover = 0;
    QRgb onAmberContainer = 0;
    QRgb onAmberMuted = 0;
    QRgb hintFill = 0; // the pad behind text over a picture; alpha given where used

    static Surfaces forTheme(const ExamTheme& theme, const ColorScheme& scheme, bool dark);
};

} // namespace quizmoor
