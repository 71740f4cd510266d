/*
 * Reads loosely structured JSON boxes: their labels, rectangles and pictures, and the mappings
 * between source and target labels. Lookups such as targetOf and boxByLabel compare labels
 * exactly, while withoutStaleEntries and missingMappingMessage compare them trimmed and in upper
 * case. For the exam, examPictureLookup gathers candidate texts and firstAcceptedCandidate picks
 * one of them. While boxes are edited, withSharedParentImage puts a small marker where the picture
 * text belongs and parentImageText resolves it; withParentImage must replace the marker with the
 * real text before the boxes are stored as JSON.
 */
#include "core/dragdrop/DragDropBoxes.h"

#include "core/model/ImageData.h"
#include "core/model/JsonValue.h"
#include "core/text/Text.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace quizmoor::dragdrop {

namespace {

// Missing keys and nulls read as the empty text, everything else in its
// text form.
QString textOf(const Box& box, const char* key)
{
    if (!box.is_object())
        return QString();
    const auto it = box.find(key);
    if (it == box.end() || it->is_null())
        return QString();
    return json::textForm(*it);
}

// The text of the first key the box holds, even an empty one: other
// producers mark "no picture" that way, and the search must stop there.
std::optional<QString> firstPresentText(const Box& box, std::initializer_list<const char*> keys)
{
    if (!box.is_object())
        return std::nullopt;
    for (const char* key : keys) {
        // A key holding null counts as present too and gives the empty text, so a null
        // "parent_image_data" hides a filled "image_base64" after it.
        if (box.contains(key))
            return textOf(box, key);
    }
    return std::nullopt;
}

std::optional<int> roundedPixel(double value)
{
    const double rounded = std::round(value); // halves away from zero
    // Converting an out-of-range double to int is undefined, so the range is checked first. The
    // negated comparison also refuses NaN, which compares false with everything.
    if (!(std::abs(rounded) <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    return int(rounded);
}

// The labels as scoring compares them, blank ones left out.
QSet<QString> scoredLabels(const QList<Box>& boxes)
{
    QSet<QString> labels;
    for (const Box& box : boxes) {
        // " s1 " and "S1" become the same entry here. With blank labels left out, a blank mapping
        // entry can never match.
        const QString l = text::trimmed(label(box)).toUpper();
        if (!l.isEmpty())
            labels.insert(l);
    }
    return labels;
}

// keep is a plain function pointer, so only lambdas without captures can be passed.
QList<Box> filtered(const QList<Box>& boxes, bool (*keep)(const QString& label))
{
    QList<Box> kept;
    for (const Box& box : boxes) {
        if (keep(label(box)))
            kept.append(box);
    }
    return kept;
}

} // namespace

QString label(const Box& box)
{
    return textOf(box, "label");
}

QString fallbackText(const Box& box)
{
    for (const char* key : { "text", "title", "name", "value", "answer" }) {
        const QString text = text::trimmed(textOf(box, key));
        if (!text.isEmpty())
            return text;
    }
    // Unlike the texts above, the label comes back untrimmed, and it may be empty.
    return label(box);
}

std::optional<std::array<double, 4>> rawCoords(const Box& box)
{
    if (!box.is_object())
        return std::nullopt;
    const auto it = box.find("coords");
    if (it == box.end() || !it->is_array() || it->size() < 4)
        return std::nullopt;
    std::array<double, 4> values {};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ordered_json& entry = (*it)[i];
        // A number written as a string, such as "12", leaves the whole box without a position;
        // nothing is converted. Entries after the fourth are not looked at.
        if (!entry.is_number())
            return std::nullopt;
        values[i] = entry.get<double>();
    }
    return values;
}

std::optional<BoxCoords> coords(const Box& box)
{
    const auto raw = rawCoords(box);
    if (!raw)
        return std::nullopt;
    std::array<int, 4> rounded {};
    for (std::size_t i = 0; i < rounded.size(); ++i) {
        // [10.5, -2.5, 99.4, 50] becomes 11, -3, 99, 50. The edges are not put in order, so x1 may
        // exceed x2; hasUsableCutOut tests for that.
        const auto pixel = roundedPixel((*raw)[i]);
        if (!pixel)
            return std::nullopt;
        rounded[i] = *pixel;
    }
    return BoxCoords { rounded[0], rounded[1], rounded[2], rounded[3] };
}

bool allHavePosition(const QList<Box>& boxes)
{
    // An empty list gives true, so a caller that needs at least one box must check for that
    // itself.
    for (const Box& box : boxes) {
        if (!coords(box))
            return false;
    }
    return true;
}

QList<Box> examBoxes(const QList<Box>& boxes)
{
    return filtered(boxes, [](const QString& l) { return !text::trimmed(l).isEmpty(); });
}

QList<Box> mappingEditorBoxes(const QList<Box>& boxes)
{
    return filtered(boxes, [](const QString& l) { return !l.isEmpty(); });
}

QString nextBoxLabel(const QList<Box>& boxes, const QString& prefix)
{
    QSet<QString> used;
    for (const Box& box : boxes)
        used.insert(label(box));
    // The loop always ends: n boxes can occupy at most n numbers, so a free one turns up by n + 1.
    // With S1 and S3 in use the result is S2.
    for (qsizetype n = 1;; ++n) {
        QString candidate = prefix + QString::number(n);
        if (!used.contains(candidate))
            return candidate;
    }
}

// The pointer leads into the caller's list, so it is valid only while that list lives and is not
// changed. Don't pass a temporary list.
const Box* boxByLabel(const QList<Box>& boxes, const QString& wanted)
{
    for (const Box& box : boxes) {
        if (label(box) == wanted)
            return &box;
    }
    return nullptr;
}

Box sourceBoxForLabel(const QList<Box>& sources, const QString& wanted)
{
    if (const Box* box = boxByLabel(sources, wanted))
        return *box;
    Box bare = Box::object();
    bare["label"] = json::toStd(wanted);
    return bare;
}

std::optional<QString> targetOf(const BoxMapping& mapping, const QString& source)
{
    for (const auto& [key, value] : mapping) {
        if (key == source)
            return value;
    }
    return std::nullopt;
}

QStringList sourcesOn(const BoxMapping& mapping, const QString& target)
{
    QStringList sources;
    for (const auto& [key, value] : mapping) {
        // Each matching entry adds its key, so a source entered twice for this target is listed
        // twice.
        if (value == target)
            sources.append(key);
    }
    return sources;
}

PictureLookup examPictureLookup(const Question& question)
{
    PictureLookup lookup;
    // A path that names a directory is not a file and falls through to the candidates.
    if (!text::trimmed(question.imagePath).isEmpty() && QFileInfo(question.imagePath).isFile()) {
        lookup.filePath = question.imagePath;
        return lookup;
    }
    // The order is the priority: the question's own picture is candidate 0, then come the sources,
    // then the targets. Empty texts are added as well, so a box without a picture still takes up
    // an index; firstAcceptedCandidate skips them.
    lookup.candidates.append(QString::fromUtf8(question.imageData));
    for (const Box& box : question.sources)
        lookup.candidates.append(wholePictureText(box));
    for (const Box& box : question.targets)
        lookup.candidates.append(wholePictureText(box));
    return lookup;
}

BoxMapping withoutStaleEntries(
    const BoxMapping& mapping, const QList<Box>& sources, const QList<Box>& targets)
{
    const QSet<QString> sourceLabels = scoredLabels(sources);
    const QSet<QString> targetLabels = scoredLabels(targets);
    BoxMapping kept;
    for (const auto& entry : mapping) {
        // Both ends must still exist. An entry from " s1 " to "T1" is kept when boxes S1 and T1
        // exist, and is appended with its spaces untouched.
        if (sourceLabels.contains(text::trimmed(entry.first).toUpper())
            && targetLabels.contains(text::trimmed(entry.second).toUpper()))
            kept.append(entry);
    }
    return kept;
}

std::optional<QString> missingMappingMessage(const Question& question)
{
    // Without a labelled box on both sides nothing could be mapped, so no message is given.
    // Entries left behind by deleted boxes don't count as a mapping, which is why the raw mapping
    // is not tested for emptiness.
    if (examBoxes(question.sources).isEmpty() || examBoxes(question.targets).isEmpty()
        || !withoutStaleEntries(question.mapping, question.sources, question.targets).isEmpty())
        return std::nullopt;
    return QStringLiteral("Map at least one source to a target");
}

QList<Box> withParentImage(QList<Box> boxes, const QString& imageData)
{
    if (text::trimmed(imageData).isEmpty())
        return boxes;
    // Converted once, outside the loop, because the picture text can be large. Each box still
    // receives its own copy of it.
    const std::string data = imageData.toStdString();
    // Overwrites whatever the key held, including the marker from withSharedParentImage.
    for (Box& box : boxes)
        box["parent_image_data"] = data;
    return boxes;
}

namespace {

// A value no JSON text can hold, so no file can ever produce it.
constexpr std::uint64_t sharedPictureSubtype = 0x5150; // "QP"

// is_binary has to come first, since get_binary throws for other types. Binary data with no
// subtype, or with another one, is not the marker.
bool standsForSharedPicture(const ordered_json& value)
{
    return value.is_binary() && value.get_binary().has_subtype()
        && value.get_binary().subtype() == sharedPictureSubtype;
}

} // namespace

Box withSharedParentImage(const Box& box, const QString& imageData)
{
    if (text::trimmed(imageData).isEmpty() || !box.is_object())
        return box;
    // The marker's bytes are empty; only its subtype carries the meaning.
    const ordered_json marker = ordered_json::binary({}, sharedPictureSubtype);
    Box shared = Box::object();
    for (auto it = box.begin(); it != box.end(); ++it) {
        // Copying the whole box and then overwriting this key would duplicate the old picture text
        // first, so its value is passed over during the rebuild.
        if (it.key() == "parent_image_data")
            shared[it.key()] = marker;
        else
            shared[it.key()] = it.value();
    }
    if (!shared.contains("parent_image_data"))
        shared["parent_image_data"] = marker;
    return shared;
}

QList<Box> withSharedParentImage(const QList<Box>& boxes, const QString& imageData)
{
    if (text::trimmed(imageData).isEmpty())
        return boxes;
    QList<Box> shared;
    shared.reserve(boxes.size());
    for (const Box& box : boxes)
        shared.append(withSharedParentImage(box, imageData));
    return shared;
}

QString parentImageText(const Box& box, const QString& sharedData)
{
    if (!box.is_object())
        return QString();
    const auto it = box.find("parent_image_data");
    if (it == box.end())
        return QString();
    // The marker holds no picture itself, so the caller must pass the same picture the boxes were
    // shared with.
    return standsForSharedPicture(*it) ? sharedData : textOf(box, "parent_image_data");
}

// Does not resolve the shared marker, so boxes being edited must go through withParentImage before
// their picture is looked up here.
QString wholePictureText(const Box& box)
{
    return firstPresentText(box, { "parent_image_data", "question_image_data", "image_base64" })
        .value_or(QString());
}

std::optional<qsizetype> firstAcceptedCandidate(
    const QStringList& candidates, const std::function<bool(const QByteArray&)>& accept)
{
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const auto bytes = images::imageBytesFromBase64(candidates.at(i));
        // The order matters: accept sees only decoded, non-empty bytes and is not called again
        // after its first success. If candidate 0 is empty and accept takes candidate 1, the
        // result is 1.
        if (bytes && !bytes->isEmpty() && accept(*bytes))
            return i;
    }
    return std::nullopt;
}

std::optional<QByteArray> readyCutPictureBytes(const Box& box)
{
    // The search ends at the first present key, so an empty "crop_image_data" gives nothing even
    // when "block_image_data" holds a picture.
    const auto text = firstPresentText(
        box, { "crop_image_data", "block_image_data", "source_image_data", "target_image_data" });
    if (!text)
        return std::nullopt;
    auto bytes = images::imageBytesFromBase64(*text);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace quizmoor::dragdrop
