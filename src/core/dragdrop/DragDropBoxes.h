#pragma once

// Drag-and-drop boxes as this program reads them: the label and display text
// of a box, its rectangle in picture pixels, lookups by label, and where the
// exam finds the question's picture and a box's ready-cut picture. Every
// function is pure and leaves its inputs alone.

#include "core/model/Question.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace quizmoor::dragdrop {

// A box's rectangle in whole picture pixels: left, top, right, bottom edge.
struct BoxCoords {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool operator==(const BoxCoords&) const = default;
};

// The text form of "label"; empty when missing or null. Not trimmed.
QString label(const Box& box);

// The first of "text", "title", "name", "value", "answer" that is not blank,
// trimmed; the label when none is.
QString fallbackText(const Box& box);

// The first four "coords" entries unrounded; nothing unless "coords" is a
// list whose first four entries are numbers.
std::optional<std::array<double, 4>> rawCoords(const Box& box);

// The first four "coords" entries rounded, halves away from zero; nothing
// when the box has no position (see rawCoords) or a number is out of range.
std::optional<BoxCoords> coords(const Box& box);

// True when every box has a position.
bool allHavePosition(const QList<Box>& boxes);

// The boxes the exam shows: labels not blank after trimming, order kept.
QList<Box> examBoxes(const QList<Box>& boxes);

// The boxes the mapping editor shows: labels not empty (white space counts).
QList<Box> mappingEditorBoxes(const QList<Box>& boxes);

// The label of a new box: prefix ("S" or "T") and the smallest number from 1
// that no box of the list carries yet, so a deleted box's label is used
// again before a label in use could be repeated.
QString nextBoxLabel(const QList<Box>& boxes, const QString& prefix);

// The first box whose label is exactly label; null when none is.
const Box* boxByLabel(const QList<Box>& boxes, const QString& label);

// The first source labelled label, or a box with only that label when a
// mapping names a source that no longer exists.
Box sourceBoxForLabel(const QList<Box>& sources, const QString& label);

// The target the mapping gives the source, from its first entry for it.
std::optional<QString> targetOf(const BoxMapping& mapping, const QString& source);

// The sources the mapping places on target, in the mapping's order.
QStringList sourcesOn(const BoxMapping& mapping, const QString& target);

// The mapping without the entries whose source label no source carries, or
// whose target label no target carries: a deleted box leaves its entries
// behind, where no one can see, delete or ever meet them. Labels match as
// scoring matches them (trimmed, upper case, not blank), so an entry the exam
// can still meet is kept, as it was written and in its place.
BoxMapping withoutStaleEntries(
    const BoxMapping& mapping, const QList<Box>& sources, const QList<Box>& targets);

// Why the question editor refuses a drag-and-drop question as it is, or
// nothing: there are sources and targets to map (labels not blank) but no
// mapping entry that joins one to the other.
std::optional<QString> missingMappingMessage(const Question& question);

// The boxes, each with "parent_image_data" set to imageData, the picture
// they are drawn on, in place or last; unchanged when imageData is blank.
QList<Box> withParentImage(QList<Box> boxes, const QString& imageData);

// The same while the boxes are being edited, where the picture of several
// megabytes would otherwise be copied into every box at every change:
// "parent_image_data" (in place or last) stands for imageData, which the
// editor holds once, and is only written out by withParentImage. The boxes
// are rebuilt key by key, so their old picture texts are never copied.
QList<Box> withSharedParentImage(const QList<Box>& boxes, const QString& imageData);
Box withSharedParentImage(const Box& box, const QString& imageData);

// The box's "parent_image_data": sharedData when it stands for the shared
// picture (see withSharedParentImage), else its text; empty when missing.
QString parentImageText(const Box& box, const QString& sharedData);

// Where the exam takes a question's picture from. A file that exists is the
// only source, even when it turns out not to be a picture; otherwise the
// candidate base64 texts are tried in order.
struct PictureLookup {
    QString filePath; // empty when no file exists at the image path
    QStringList candidates; // empty whenever filePath is set

    bool operator==(const PictureLookup&) const = default;
};
PictureLookup examPictureLookup(const Question& question);

// The whole-picture text a box carries: the first present key of
// "parent_image_data", "question_image_data", "image_base64", even when
// empty; the empty text when none is present.
QString wholePictureText(const Box& box);

// The index of the first candidate whose cleaned base64 bytes accept takes
// (accept decodes them, so each picture is decoded once); nothing when none.
// Candidates that are empty or not base64 are skipped without calling accept.
std::optional<qsizetype> firstAcceptedCandidate(
    const QStringList& candidates, const std::function<bool(const QByteArray&)>& accept);

// The bytes of the box's ready-cut picture: the first present key of
// "crop_image_data", "block_image_data", "source_image_data",
// "target_image_data", cleaned and decoded; nothing when that key is empty or
// not base64.
std::optional<QByteArray> readyCutPictureBytes(const Box& box);

} // namespace quizmoor::dragdrop
