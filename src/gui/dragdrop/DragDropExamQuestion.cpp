/*
 * Runs a drag-and-drop question in the exam: the sources can be dragged, or held and dropped by
 * keyboard, onto targets. The pictures are decoded on a worker thread, and rebuild() creates the
 * widgets for the current size, either over the picture or as two panels. m_placement holds the
 * answer; the widgets only show it. Both ways of placing end in drop() or remove(), which change
 * m_placement, then call refresh() to bring the widgets in line and report() to hand the answer
 * out. Widgets are not replaced by a rebuild while a drag is active.
 */
#include "gui/dragdrop/DragDropExamQuestion.h"

#include "core/dragdrop/DragDropBoxes.h"
#include "core/dragdrop/DragDropGeometry.h"
#include "core/model/ImageData.h"
#include "gui/Logging.h"
#include "gui/dragdrop/DragDropPlaceholder.h"
#include "gui/dragdrop/DropZone.h"
#include "gui/dragdrop/ExamPanel.h"
#include "gui/dragdrop/FindByLabel.h"
#include "gui/dragdrop/SourceMoveBox.h"
#include "gui/dragdrop/TargetTile.h"
#include "gui/widgets/FocusRing.h"
#include "gui/widgets/PictureView.h"

#include <QApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHash>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace quizmoor {

namespace {

// The question's picture as the lookup finds it: the file when one exists
// (final, even when it is no picture), else the first candidate that decodes.
QImage lookUpPicture(const dragdrop::PictureLookup& lookup)
{
    if (!lookup.filePath.isEmpty()) {
        QFile file(lookup.filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcGui) << "drag-and-drop picture" << lookup.filePath
                             << "cannot be opened:" << file.errorString();
            return QImage();
        }
        return images::decodePicture(file.readAll());
    }
    QImage picture;
    // The callback keeps the image it decodes for the test, so the accepted candidate need not be
    // decoded again. When no candidate decodes, the last failed attempt leaves the picture null.
    dragdrop::firstAcceptedCandidate(lookup.candidates, [&picture](const QByteArray& bytes) {
        picture = images::decodePicture(bytes);
        return !picture.isNull();
    });
    return picture;
}

// Every picture the canvas shows, decoded together on a worker thread.
struct CanvasPictures {
    // Null when the lookup offers nothing or nothing decodes.
    QImage picture;
    QHash<QString, QImage> readyCuts; // by source label, the first source of a label
};

// Works only on its arguments and returns QImages, which unlike QPixmaps may be created away from
// the GUI thread.
CanvasPictures decodeCanvasPictures(const dragdrop::PictureLookup& lookup, const QList<Box>& sources)
{
    CanvasPictures result;
    if (!lookup.filePath.isEmpty() || !lookup.candidates.isEmpty())
        result.picture = lookUpPicture(lookup);
    for (const Box& source : sources) {
        const QString label = dragdrop::label(source);
        if (result.readyCuts.contains(label))
            continue;
        const std::optional<QByteArray> bytes = dragdrop::readyCutPictureBytes(source);
        // A source without a ready-cut picture is entered with a null image, so its label counts
        // as seen. If two sources are labelled "S1" and only the second has a picture, "S1" still
        // stays null.
        result.readyCuts.insert(label, bytes ? images::decodePicture(*bytes) : QImage());
    }
    return result;
}

// Layouts are computed in design units and placed in pixels: a rectangle at (10, 20) of size 100 x
// 50 becomes (15, 30) and 150 x 75 at scale 1.5.
QRect toPixels(const QRectF& design, qreal scale)
{
    return QRectF(design.topLeft() * scale, design.size() * scale).toRect();
}

QScrollArea* plainScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the Tab order, so the keyboard goes from box to box.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which switches the content's background filling on.
    content->setAutoFillBackground(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

} // namespace

DragDropExamQuestion::DragDropExamQuestion(const Question& question, const BoxMapping& mapping,
    ChangeCallback onChange, qreal scale, QWidget* parent)
    : QWidget(parent)
    , m_question(question)
    , m_sources(dragdrop::examBoxes(question.sources))
    , m_targets(dragdrop::examBoxes(question.targets))
    , m_placement(mapping)
    , m_onChange(std::move(onChange))
    , m_scale(scale)
{
    setObjectName(QStringLiteral("dragDropExamQuestion"));
    // Without a source or a target there is nothing to answer. Only the placeholder is built and
    // no picture is loaded; m_placeholder then stops rebuild() and refresh() from being run for
    // boxes that do not exist.
    if (m_sources.isEmpty() || m_targets.isEmpty()) {
        m_placeholder = true;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new DragDropPlaceholder(scale, this));
        column->addStretch(1);
        return;
    }
    loadPicture();
}

void DragDropExamQuestion::loadPicture()
{
    // Decoded once per canvas, off the UI thread: the question's picture,
    // from which every cut-out is painted, and the ready-cut pictures.
    auto* watcher = new QFutureWatcher<CanvasPictures>(this);
    // Connected before setFuture(), so that a future that finishes at once is not missed. The
    // watcher is a child of this widget: if the question is closed first, the watcher goes with it
    // and this code does not run.
    connect(watcher, &QFutureWatcher<CanvasPictures>::finished, this, [this, watcher] {
        CanvasPictures pictures = watcher->result();
        watcher->deleteLater();
        m_picture = pictures.picture;
        m_readyCuts = std::move(pictures.readyCuts);
        const bool anyReadyCut = std::any_of(
            m_readyCuts.cbegin(), m_readyCuts.cend(), [](const QImage& i) { return !i.isNull(); });
        // When nothing decoded, a rebuild would give the same layout again, so the present one is
        // kept.
        if (!m_picture.isNull() || anyReadyCut)
            rebuild();
    });
    // The lookup and the sources are captured by value on the GUI thread, so the worker does not
    // depend on this widget still being alive.
    watcher->setFuture(
        QtConcurrent::run([lookup = dragdrop::examPictureLookup(m_question), sources = m_sources] {
            return decodeCanvasPictures(lookup, sources);
        }));
}

void DragDropExamQuestion::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // During a drag the new size is not acted on; endDrag() compares it with m_builtFor and
    // catches up.
    if (!m_placeholder && size() != m_builtFor && !m_drag.isActive())
        rebuild();
}

// Replaces all widgets with a new set for the current size and picture. It does nothing while a
// drag is active, since the drag works with the present boxes and targets, nor while the widget
// has no area to lay out.
void DragDropExamQuestion::rebuild()
{
    if (m_placeholder || m_drag.isActive() || size().isEmpty())
        return;
    // Keep the keyboard where it was across the new layout.
    QString focusedSource;
    QString focusedTarget;
    // The focus is remembered by label and not by pointer, because the box that has it is about to
    // be replaced.
    if (auto* box = qobject_cast<SourceMoveBox*>(focusWidget()); box && isAncestorOf(box))
        focusedSource = box->label();
    if (auto* target = qobject_cast<DropTarget*>(focusWidget()); target && isAncestorOf(target))
        focusedTarget = target->label();

    // The old content goes from the event loop: this may run from a drop,
    // with the dragged source still inside its own mouse handler.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // These lists point into the old content and must be emptied before the new layout fills them.
    m_sourceBoxes.clear();
    m_dropTargets.clear();
    m_area = nullptr;
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("dragDropContent"));
    m_content->setGeometry(rect());

    // From here on sizes are in design units: 1200 pixels at scale 1.5 are 800 units. The layout
    // functions work in these units, and the results are multiplied by m_scale again.
    const qreal width = this->width() / m_scale;
    const qreal height = this->height() / m_scale;
    m_compact = dragdrop::isCompact(width, height);
    const QSizeF space(width, height);
    // One box without a position is enough to rule out the picture layout, as it could not be
    // placed there. Until the picture has been decoded the two panels are used as well.
    m_pictureCanvas
        = !m_picture.isNull() && dragdrop::allHavePosition(m_sources) && dragdrop::allHavePosition(m_targets);
    if (m_pictureCanvas)
        buildPictureCanvas(space);
    else
        buildTwoPanels(space);

    // Keyboard order: sources, then targets, each in list order.
    QWidget* previous = nullptr;
    // The last source stays in previous when the second loop starts, which links it to the first
    // target.
    for (QWidget* next : m_sourceBoxes) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    for (QWidget* next : m_dropTargets) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    refresh();
    if (m_held)
        hold(*m_held);
    // A child added to a widget that is already visible stays hidden until it is shown.
    m_content->show();
    m_builtFor = size();
    // Only the keyboard focuses these, so the new box is focused as by Tab
    // and keeps the focus ring.
    if (!focusedSource.isEmpty()) {
        if (SourceMoveBox* box = sourceBox(focusedSource))
            box->setFocus(Qt::TabFocusReason);
    } else if (!focusedTarget.isEmpty()) {
        if (DropTarget* target = dropTarget(focusedTarget))
            target->setFocus(Qt::TabFocusReason);
    }
}

// Creates the sources to drag, the copies on the tiles and the copy under the pointer, so all are
// cut from the same pictures. Fixed sizes are in design units; without them the box is given no
// size here. The box is neither draggable nor connected yet: the builders do that for the real
// sources only.
SourceMoveBox* DragDropExamQuestion::makeSourceBox(const Box& box, const std::optional<QString>& tag,
    bool dragging, QWidget* parent, std::optional<double> fixedWidth, std::optional<double> fixedHeight) const
{
    SourceMoveBox::Look look;
    look.dragging = dragging;
    look.compact = m_compact;
    look.fixedWidth = fixedWidth;
    look.fixedHeight = fixedHeight;
    look.scale = m_scale;
    return new SourceMoveBox(box, m_picture, m_readyCuts.value(dragdrop::label(box)), dragdrop::coords(box),
        dragdrop::fallbackText(box), tag, look, parent);
}

void DragDropExamQuestion::buildPictureCanvas(QSizeF space)
{
    const dragdrop::PictureCanvasLayout layout
        = dragdrop::pictureCanvasLayout(space, QSizeF(m_picture.size()));
    // Takes box coordinates to design units and is used for targets, source sizes and source
    // positions alike; m_scale then leads on to pixels.
    m_boxScale = layout.scale * layout.fit;
    auto* area = new PictureView(PictureView::Mode::Filling, m_content);
    area->setObjectName(QStringLiteral("dragDropPicture"));
    area->setPictureScale(1e6); // stretched over the area, whatever its size
    area->setImage(m_picture);
    area->setGeometry(toPixels(layout.placed, m_scale));
    m_area = area;

    // The outline is at least 2 before the fit is applied. With a layout scale of 0.5, 3 * 0.5 =
    // 1.5 is raised to 2; a fit of 0.8 and a screen scale of 1.5 then give 2.4 pixels.
    const qreal outline = std::max(3 * layout.scale, 2.0) * layout.fit * m_scale;
    for (const Box& target : std::as_const(m_targets)) {
        const QString label = dragdrop::label(target);
        auto* zone = new DropZone(label, dragdrop::fallbackText(target), outline, m_scale, area);
        zone->setObjectName(QStringLiteral("dropTarget_") + label);
        const std::optional<QRectF> rect = dragdrop::scaledRect(target, m_boxScale);
        // The zone is a child of the picture view, so its position counts from the picture's
        // corner and needs no offset.
        zone->setGeometry(toPixels(rect.value_or(QRectF()), m_scale));
        wireTarget(zone);
        m_dropTargets << zone;
    }
    // Sources lie above the picture, not inside it: one centred on a target
    // near the picture's edge reaches past it and must not be cut there.
    for (const Box& source : std::as_const(m_sources)) {
        // Only the size is used here; placeSources() sets the position once refresh() runs.
        const QSizeF size = dragdrop::scaledRect(source, m_boxScale).value_or(QRectF()).size();
        SourceMoveBox* box
            = makeSourceBox(source, std::nullopt, false, m_content, size.width(), size.height());
        box->setObjectName(QStringLiteral("dragSource_") + box->label());
        box->setDraggable(true);
        wireSource(box);
        m_sourceBoxes << box;
    }
}

void DragDropExamQuestion::buildTwoPanels(QSizeF space)
{
    const dragdrop::TwoPanelLayout layout = dragdrop::twoPanelLayout(space, m_compact);
    auto px = [this](double v) { return int(std::lround(v * m_scale)); };

    auto* sourcesPanel = new ExamPanel(QStringLiteral("Sources - drag these boxes"), m_scale);
    sourcesPanel->setObjectName(QStringLiteral("sourcesPanel"));
    sourcesPanel->setFixedWidth(px(layout.sourcesPanelWidth));
    // Takes the targets panel's height on purpose, so both panels are equally high and a long
    // source list scrolls inside its own.
    sourcesPanel->setFixedHeight(px(layout.targetsPanelHeight));
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(px(8));
    for (const Box& source : std::as_const(m_sources)) {
        SourceMoveBox* box = makeSourceBox(source, std::nullopt, false, list);
        box->setObjectName(QStringLiteral("dragSource_") + box->label());
        box->setDraggable(true);
        wireSource(box);
        m_sourceBoxes << box;
        listColumn->addWidget(box, 0, Qt::AlignLeft);
    }
    listColumn->addStretch(1);
    sourcesPanel->contentLayout()->addWidget(plainScroll(list, sourcesPanel), 1);

    auto* targetsPanel = new ExamPanel(QStringLiteral("Targets - drop onto the correct box"), m_scale);
    targetsPanel->setObjectName(QStringLiteral("targetsPanel"));
    targetsPanel->setFixedSize(px(layout.targetsPanelWidth), px(layout.targetsPanelHeight));
    for (const Box& target : std::as_const(m_targets)) {
        const QString label = dragdrop::label(target);
        auto* tile = new TargetTile(label, dragdrop::fallbackText(target), m_compact, m_scale, targetsPanel);
        connect(tile, &TargetTile::removeRequested, this, [this, tile](const QString& source) {
            // The close button goes with the box: the keyboard, when it was
            // there, stays on the tile; a click leaves the focus alone.
            if (QWidget* focused = QApplication::focusWidget(); focused && tile->isAncestorOf(focused))
                tile->setFocus(Qt::OtherFocusReason);
            remove(source);
        });
        wireTarget(tile);
        m_dropTargets << tile;
        // The equal stretch shares the panel's height among the tiles.
        targetsPanel->contentLayout()->addWidget(tile, 1);
    }

    auto* outer = new QVBoxLayout(m_content);
    outer->setContentsMargins(0, px(4), 0, 0);
    if (layout.sideBySide) {
        auto* row = new QHBoxLayout;
        row->setSpacing(px(layout.panelGap));
        row->addStretch(1);
        row->addWidget(sourcesPanel, 0, Qt::AlignTop);
        row->addWidget(targetsPanel, 0, Qt::AlignTop);
        row->addStretch(1);
        outer->addLayout(row);
        outer->addStretch(1);
    } else {
        // Too narrow for a row: one panel under the other, scrolled.
        auto* column = new QWidget;
        auto* lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(px(layout.lineGap));
        lines->addWidget(sourcesPanel, 0, Qt::AlignHCenter);
        lines->addWidget(targetsPanel, 0, Qt::AlignHCenter);
        lines->addStretch(1);
        outer->addWidget(plainScroll(column, m_content));
    }
}

// Connects a source for both ways of answering: the drag signals lead to startDrag(), moveDrag()
// and endDrag(), the keyboard ones to hold(), cancelHold() and remove(). Copies are not passed
// through here, so a drag starts from a box in m_sourceBoxes.
void DragDropExamQuestion::wireSource(SourceMoveBox* box)
{
    connect(box, &SourceMoveBox::dragStarted, this,
        [this, box](QPoint offset, QPoint global) { startDrag(box, offset, global); });
    connect(box, &SourceMoveBox::dragMoved, this, &DragDropExamQuestion::moveDrag);
    connect(box, &SourceMoveBox::dragReleased, this, &DragDropExamQuestion::endDrag);
    connect(box, &SourceMoveBox::activated, this, [this, box] { hold(box->label()); });
    connect(box, &SourceMoveBox::cancelRequested, this, &DragDropExamQuestion::cancelHold);
    connect(box, &SourceMoveBox::takeBackRequested, this, [this, box] {
        cancelHold();
        remove(box->label());
    });
}

// Activating a target drops the held source on it, and does nothing when no source is held.
void DragDropExamQuestion::wireTarget(DropTarget* target)
{
    connect(target, &DropTarget::activated, this, [this, target] { dropHeldOn(target->label()); });
    connect(target, &DropTarget::cancelRequested, this, &DragDropExamQuestion::cancelHold);
}

SourceMoveBox* DragDropExamQuestion::sourceBox(const QString& label) const
{
    return findByLabel(m_sourceBoxes, label);
}

DropTarget* DragDropExamQuestion::dropTarget(const QString& label) const
{
    return findByLabel(m_dropTargets, label);
}

void DragDropExamQuestion::setAnswerShown(bool shown)
{
    if (m_answerShown == shown)
        return;
    m_answerShown = shown;
    if (!m_placeholder)
        refresh();
}

// No value means no mark, so refreshing after the answer is hidden takes the marks off again.
// Otherwise the current placement is judged against the question's own mapping.
std::optional<dragdrop::Reveal> DragDropExamQuestion::revealOf(const QString& source) const
{
    if (!m_answerShown)
        return std::nullopt;
    return dragdrop::revealFor(source, m_placement.mapping(), m_question.mapping);
}

// Shows the placement and the marks on the existing source boxes without creating new ones, so it
// can run while a source is still inside its mouse handler. Over the picture the boxes themselves
// move; in the two panels they stay in the list, get a tag naming their target, and appear as
// copies on the tiles.
void DragDropExamQuestion::refresh()
{
    for (SourceMoveBox* box : std::as_const(m_sourceBoxes))
        box->setReveal(revealOf(box->label()));
    if (m_pictureCanvas) {
        placeSources();
        return;
    }
    for (SourceMoveBox* box : std::as_const(m_sourceBoxes))
        box->setTag(m_placement.targetOf(box->label()));
    fillTiles();
}

void DragDropExamQuestion::placeSources()
{
    // The sources on each target in the mapping's order (a source by its
    // first entry, as positionForSource reads it), so they can be stacked.
    QHash<QString, QList<SourceMoveBox*>> stacks;
    QSet<QString> seen;
    // For the entries S1 to T1, S2 to T1 and S1 to T2, the last is skipped as S1 was seen already.
    // T1 gets the stack S1, S2, and T2 gets none.
    for (const auto& [source, target] : m_placement.mapping()) {
        if (seen.contains(source))
            continue;
        seen.insert(source);
        if (!dragdrop::boxByLabel(m_targets, target))
            continue; // the source stays at its own place
        for (SourceMoveBox* box : std::as_const(m_sourceBoxes)) {
            if (box->label() == source)
                stacks[target] << box;
        }
    }

    const QRectF canvas(QPointF(0, 0), QSizeF(m_content->size()));
    for (qsizetype i = 0; i < m_sourceBoxes.size(); ++i) {
        // Box i was built from source i, so the two lists must keep the same order and length.
        const std::optional<QPointF> place
            = dragdrop::positionForSource(m_sources.at(i), m_targets, m_placement.mapping(), m_boxScale);
        if (!place)
            continue;
        // Where the mapping puts it on the picture, a step further for each
        // source before it on the same target, and pushed back inside the
        // canvas when the picture fills it and the box would reach past it.
        SourceMoveBox* box = m_sourceBoxes.at(i);
        const QList<SourceMoveBox*> stack
            = stacks.value(m_placement.targetOf(box->label()).value_or(QString()));
        // A source in no stack is treated as the only one of a stack: indexOf() gives -1, which is
        // raised to 0, and the size 0 is raised to 1 below.
        const qsizetype index = std::max<qsizetype>(stack.indexOf(box), 0);
        // The sources are children of the content and not of the picture, so the picture's own
        // position is added first. Step and position are turned into pixels, as the canvas and the
        // box size already are.
        const QPointF at
            = dragdrop::stackedPosition(QPointF(m_area->pos()) + *place * m_scale, QSizeF(box->size()), index,
                std::max<qsizetype>(stack.size(), 1), dragdrop::sourceStackStep * m_scale, canvas);
        box->move(at.toPoint());
    }
    // Each stack drawn in its order, a later source above the one before.
    for (const QList<SourceMoveBox*>& stack : std::as_const(stacks)) {
        for (SourceMoveBox* box : stack)
            box->raise();
    }
    // Raising the boxes may have covered the focus ring, so it goes back on top if it belongs to
    // this content.
    if (FocusRing* ring = FocusRing::current(); ring && ring->parentWidget() == m_content)
        ring->raise();
}

// Gives each tile new copies of the sources placed on it, with the marks of the answer if it is
// shown. The originals remain in the sources panel.
void DragDropExamQuestion::fillTiles()
{
    for (DropTarget* target : std::as_const(m_dropTargets)) {
        // The cast holds because refresh() comes here only for the two panels, where every drop
        // target was created as a TargetTile.
        auto* tile = static_cast<TargetTile*>(target);
        QList<SourceMoveBox*> placed;
        for (const QString& label : m_placement.sourcesOn(tile->label())) {
            SourceMoveBox* box
                = makeSourceBox(dragdrop::sourceBoxForLabel(m_sources, label), std::nullopt, false, tile);
            box->setObjectName(QStringLiteral("placedBox_") + label);
            box->setReveal(revealOf(label));
            placed << box;
        }
        tile->setPlaced(placed);
    }
}

void DragDropExamQuestion::startDrag(SourceMoveBox* box, QPoint grabOffset, QPoint globalPos)
{
    // A drag ends a keyboard hold, so only one source is on its way at a time.
    cancelHold();
    // Finds the source's record by the box's position, so the box must be one of m_sourceBoxes and
    // not a copy.
    const Box& record = m_sources.at(m_sourceBoxes.indexOf(box));
    std::optional<double> fixedWidth;
    std::optional<double> fixedHeight;
    // Over the picture the copy must be as large as the box it stands for. Pixels go back to
    // design units because makeSourceBox() expects those: 120 pixels at scale 1.5 are passed as
    // 80.
    if (m_pictureCanvas) {
        fixedWidth = box->width() / m_scale;
        fixedHeight = box->height() / m_scale;
    }
    // The copy that follows the pointer, without a tag.
    SourceMoveBox* copy = makeSourceBox(record, std::nullopt, true, this, fixedWidth, fixedHeight);
    copy->setObjectName(QStringLiteral("draggedCopy"));
    m_drag.begin(box, copy, this, grabOffset, globalPos, m_dropTargets);
}

void DragDropExamQuestion::moveDrag(QPoint globalPos)
{
    m_drag.move(globalPos);
}

// Ends the drag before it changes anything, because a rebuild is refused while a drag is active.
// The label is read first, while the drag still has its item. Last comes the rebuild for a resize
// that resizeEvent() had to leave alone.
void DragDropExamQuestion::endDrag(QPoint globalPos)
{
    const QString source = m_drag.item() ? m_drag.item()->label() : QString();
    DropTarget* target = m_drag.end(globalPos);
    if (target && !source.isNull())
        drop(source, target->label());
    else if (m_pictureCanvas && !source.isNull())
        remove(source); // off every target: back to its own place, if it was placed
    // In the two panels the list keeps every source where it is: dropped
    // outside every tile, nothing changes.
    if (size() != m_builtFor)
        rebuild();
}

void DragDropExamQuestion::hold(const QString& source)
{
    // Activating the held source a second time, with the focus still on it, lets go of it.
    if (m_held == source && sourceBox(source) && focusWidget() == sourceBox(source)) {
        cancelHold();
        return;
    }
    cancelHold();
    m_held = source;
    for (SourceMoveBox* box : std::as_const(m_sourceBoxes))
        box->setHeld(box->label() == source);
}

// Clears the mark on every box, so it may be called at any time, also when nothing is held.
void DragDropExamQuestion::cancelHold()
{
    m_held.reset();
    for (SourceMoveBox* box : std::as_const(m_sourceBoxes))
        box->setHeld(false);
}

void DragDropExamQuestion::dropHeldOn(const QString& target)
{
    if (!m_held)
        return;
    // A copy is needed, because cancelHold() empties m_held before the drop uses the label.
    const QString source = *m_held;
    cancelHold();
    drop(source, target);
}

// The placement changes first, since refresh() and report() both read it. Existing sources are
// moved or tagged and not replaced.
void DragDropExamQuestion::drop(const QString& source, const QString& target)
{
    m_placement.drop(source, target);
    refresh();
    report();
}

void DragDropExamQuestion::remove(const QString& source)
{
    // A source that was not placed leaves the answer as it is, so dragging it from its own place
    // to nowhere reports no change.
    if (!m_placement.remove(source))
        return;
    refresh();
    report();
}

void DragDropExamQuestion::report()
{
    // The receiver gets a mapping object of its own and not a reference into m_placement.
    if (m_onChange)
        m_onChange(BoxMapping(m_placement.mapping()));
}

} // namespace quizmoor
