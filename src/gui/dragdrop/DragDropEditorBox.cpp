/*
 * Holds the picture and the two box lists of a drag-and-drop question while they are edited. A
 * pick, a drawn rectangle or a deletion changes the members first, then redraw() pushes them to
 * the labels, the drawing area and the lists, and the change callback gets the new state. Decoding
 * runs apart from this: loadImage() starts it, and until a result lands in m_picture the help text
 * shows in place of the drawing area. A resize changes only the display scale, never the stored
 * boxes.
 */
#include "gui/dragdrop/DragDropEditorBox.h"

#include "core/dragdrop/DragDropBoxes.h"
#include "core/dragdrop/DragDropGeometry.h"
#include "core/model/ImageData.h"
#include "core/text/Text.h"
#include "gui/Logging.h"
#include "gui/dragdrop/DragDropEditorPainter.h"
#include "gui/dragdrop/EditorList.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/PictureLoader.h"
#include "platform/ImagePicker.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

const QString helpText
    = QStringLiteral("Load an image, then drag on the image to draw source and target rectangles.");

// With a path, only the part after the last slash is shown: "/a/b.png" gives "b.png". Without a
// slash lastIndexOf() returns -1, and mid(0) keeps the whole path.
QString fileNameOf(const QString& path, const QString& data)
{
    // A picture that came embedded in an exam file has no path here.
    if (path.isEmpty())
        return text::trimmed(data).isEmpty() ? QStringLiteral("No image selected")
                                             : QStringLiteral("Embedded picture");
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The style sheet set in the constructor selects on the "segment" property, and on the object name
// to round the outer corners of the left and the right button.
QPushButton* segment(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("segment", true);
    return button;
}

} // namespace

DragDropEditorBox::DragDropEditorBox(const QString& imagePath, const QString& imageData,
    const QList<Box>& sources, const QList<Box>& targets, ImagePicker* picker, ChangeCallback onChange,
    QWidget* parent)
    : QWidget(parent)
    , m_imagePath(imagePath)
    , m_imageData(imageData)
    // Every box stands for the one picture text held here, however large.
    , m_sources(dragdrop::withSharedParentImage(sources, imageData))
    , m_targets(dragdrop::withSharedParentImage(targets, imageData))
    , m_picker(picker)
    , m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("dragDropEditorBox"));
    const ColorScheme& scheme = ThemeController::instance().scheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* pickRow = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("Load drag/drop image"), this);
    load->setObjectName(QStringLiteral("loadDragDropImageButton"));
    // Outlined, as the editor's other picture buttons.
    load->setProperty("variant", QStringLiteral("outlined"));
    icons::setLeadingIcon(load, IconName::Image, QColor::fromRgba(scheme.primary));
    load->setCursor(Qt::PointingHandCursor);
    connect(load, &QPushButton::clicked, this, &DragDropEditorBox::pickImage);
    m_fileName = new QLabel(this);
    m_fileName->setObjectName(QStringLiteral("dragDropImageName"));
    // Plain text, so a file name that looks like markup is shown as it is written.
    m_fileName->setTextFormat(Qt::PlainText);
    m_fileName->setProperty("role", QStringLiteral("muted"));
    // Ignoring the width hint keeps a long name from widening the editor; the name is elided to
    // the width the label gets.
    m_fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pickRow->addWidget(load);
    pickRow->addWidget(m_fileName, 1);
    column->addLayout(pickRow);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(0);
    m_markSource = segment(QStringLiteral("Mark Source"), QStringLiteral("markSourceButton"), this);
    m_markTarget = segment(QStringLiteral("Mark Target"), QStringLiteral("markTargetButton"), this);
    // A button group is exclusive by default, so one of the two modes stays checked. The source
    // button starts checked to match m_markingSources, which starts as true.
    auto* group = new QButtonGroup(this);
    group->addButton(m_markSource);
    group->addButton(m_markTarget);
    m_markSource->setChecked(true);
    connect(m_markSource, &QPushButton::clicked, this, [this] { setMarkingSources(true); });
    connect(m_markTarget, &QPushButton::clicked, this, [this] { setMarkingSources(false); });
    setStyleSheet(QStringLiteral(
        "QPushButton[segment=\"true\"] { background: transparent; color: %1; border: 1px solid %2;"
        " border-radius: 0; padding: 8px 18px; }"
        "QPushButton[segment=\"true\"]:checked { background: %3; color: %4; }"
        "QPushButton#markSourceButton { border-top-left-radius: 18px; border-bottom-left-radius: 18px; }"
        "QPushButton#markTargetButton { border-top-right-radius: 18px; border-bottom-right-radius: 18px;"
        " border-left: none; }")
                      .arg(QColor::fromRgba(scheme.onSurface).name(), QColor::fromRgba(scheme.outline).name(),
                          QColor::fromRgba(scheme.secondaryContainer).name(),
                          QColor::fromRgba(scheme.onSecondaryContainer).name()));
    modes->addWidget(m_markSource);
    modes->addWidget(m_markTarget);
    modes->addStretch(1);
    column->addLayout(modes);

    m_help = new QLabel(helpText, this);
    m_help->setObjectName(QStringLiteral("dragDropEditorHelp"));
    m_help->setWordWrap(true);
    m_help->setProperty("role", QStringLiteral("muted"));
    column->addWidget(m_help);
    m_areaHost = new QWidget(this);
    auto* areaRow = new QHBoxLayout(m_areaHost);
    areaRow->setContentsMargins(0, 0, 0, 0);
    m_area = new DragDropEditorPainter(m_areaHost);
    connect(m_area, &DragDropEditorPainter::drawn, this, &DragDropEditorBox::finishDraw);
    areaRow->addWidget(m_area, 0, Qt::AlignLeft | Qt::AlignTop);
    areaRow->addStretch(1);
    column->addWidget(m_areaHost);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(16);
    // A list reports only the position of the box to delete; the flag bound here tells deleteBox()
    // which of the two lists it means.
    m_sourceList = new EditorList(
        QStringLiteral("Sources"), [this](qsizetype i) { deleteBox(true, i); }, this);
    m_sourceList->setObjectName(QStringLiteral("sourceList"));
    m_targetList = new EditorList(
        QStringLiteral("Targets"), [this](qsizetype i) { deleteBox(false, i); }, this);
    m_targetList->setObjectName(QStringLiteral("targetList"));
    lists->addWidget(m_sourceList, 1);
    lists->addWidget(m_targetList, 1);
    column->addLayout(lists);

    // Must come after all the widgets exist, because redraw() touches each of them. Name and boxes
    // are handed over at once, and the picture follows when its load succeeds.
    redraw();
    loadImage();
}

double DragDropEditorBox::displayScale() const
{
    return m_area->scale();
}

void DragDropEditorBox::pickImage()
{
    if (!m_picker)
        return;
    // The answer may come after this editor is gone, so the callback holds a guarded pointer and
    // not a bare this. An empty answer leaves everything as it was.
    const QPointer<DragDropEditorBox> self(this);
    m_picker->pickImage([self](std::optional<PickedImage> picked) {
        if (!self || !picked)
            return;
        self->m_imagePath = picked->path;
        // Bytes that do not look like a picture leave the data empty, but the path is still kept
        // and reported.
        self->m_imageData = images::looksLikePicture(picked->bytes)
            ? QString::fromLatin1(picked->bytes.toBase64())
            : QString();
        // The old boxes were marked on the old picture, so they go with it. The empty lists are
        // reported before the new picture is decoded.
        self->m_sources.clear();
        self->m_targets.clear();
        self->m_picture = QImage();
        self->redraw();
        if (self->m_onChange)
            self->m_onChange(self->m_imagePath, self->m_imageData, {}, {});
        self->loadImage();
    });
}

void DragDropEditorBox::loadImage()
{
    const QString path = m_imagePath;
    const QString data = m_imageData;
    // An existing file wins over the embedded data. The data is used when the path is blank or
    // names no file; with neither there is nothing to load.
    const bool hasFile = !text::trimmed(path).isEmpty() && QFileInfo(path).isFile();
    if (!hasFile && text::trimmed(data).isEmpty())
        return;
    // A later pick makes an earlier load's result stale.
    const int generation = ++m_loadGeneration;
    // The byte source captures copies of path and data and not this, so it reads nothing from the
    // widget when it runs. A file that exists but cannot be opened gives no picture; the embedded
    // data is not tried then.
    pictures::decodeAsync(pictures::ByteSource([path, data, hasFile]() -> std::optional<QByteArray> {
        if (hasFile) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                return file.readAll();
            qCWarning(lcGui) << "drag-and-drop picture" << path << "cannot be opened:" << file.errorString();
            return std::nullopt;
        }
        return images::imageBytesFromBase64(data);
    }),
        this, [this, generation](const QImage& picture) {
            // If loads 1 and 2 were started, a late result of load 1 finds the counter at 2 and is
            // dropped. A null picture is dropped too, so the help text stays visible.
            if (generation != m_loadGeneration || picture.isNull())
                return;
            m_picture = picture;
            redraw();
        });
}

// Sets the flag, both buttons and the drawing area together, so the colour shown during a drag
// matches the list that finishDraw() adds to.
void DragDropEditorBox::setMarkingSources(bool sources)
{
    m_markingSources = sources;
    m_markSource->setChecked(sources);
    m_markTarget->setChecked(!sources);
    m_area->setMarkingSources(sources);
}

void DragDropEditorBox::finishDraw(QPointF start, QPointF current)
{
    if (m_picture.isNull())
        return;
    // The corners arrive in display coordinates, so the current scale and the picture's size go
    // along to turn them into stored ones. Without a result the drag leaves no box and no change
    // is reported.
    const std::optional<dragdrop::BoxCoords> coords
        = dragdrop::drawnBoxCoords(start, current, displayScale(), QSizeF(m_picture.size()));
    if (!coords)
        return;
    QList<Box>& list = m_markingSources ? m_sources : m_targets;
    Box box = Box::object();
    box["label"] = dragdrop::nextBoxLabel(list, m_markingSources ? QStringLiteral("S") : QStringLiteral("T"))
                       .toStdString();
    box["coords"] = { coords->x1, coords->y1, coords->x2, coords->y2 };
    list.append(dragdrop::withSharedParentImage(box, m_imageData));
    redraw();
    notify();
}

void DragDropEditorBox::deleteBox(bool source, qsizetype index)
{
    QList<Box>& list = source ? m_sources : m_targets;
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    redraw();
    notify();
}

void DragDropEditorBox::notify()
{
    // The boxes already stand for the picture data: reported as they are,
    // without a copy of the picture per box.
    if (m_onChange)
        m_onChange(m_imagePath, m_imageData, m_sources, m_targets);
}

// Brings every widget in line with the members and can be called after any change. The drawing
// area must have its picture before relayout() runs, because setScale() derives the widget's size
// from that picture.
void DragDropEditorBox::redraw()
{
    // The floor of 80 pixels keeps part of the name when the label is still very narrow; the
    // tooltip has the full path.
    m_fileName->setText(m_fileName->fontMetrics().elidedText(
        fileNameOf(m_imagePath, m_imageData), Qt::ElideMiddle, qMax(80, m_fileName->width())));
    m_fileName->setToolTip(m_imagePath);
    m_help->setVisible(m_picture.isNull());
    m_areaHost->setVisible(!m_picture.isNull());
    m_area->setPicture(m_picture);
    m_area->setBoxes(m_sources, m_targets);
    m_sourceList->setBoxes(m_sources);
    m_targetList->setBoxes(m_targets);
    relayout();
}

void DragDropEditorBox::relayout()
{
    if (m_picture.isNull())
        return;
    // Uses the editor's own width and not the drawing area's, whose fixed size is itself a result
    // of this scale.
    m_area->setScale(dragdrop::editorScale(width(), QSizeF(m_picture.size())));
}

void DragDropEditorBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
    // The name was elided for the old width, so it is cut afresh from the full path.
    m_fileName->setText(m_fileName->fontMetrics().elidedText(
        fileNameOf(m_imagePath, m_imageData), Qt::ElideMiddle, qMax(80, m_fileName->width())));
}

} // namespace quizmoor
