/*
 * Shows one answer choice as a clickable tile with a badge, text, an optional picture and room for
 * a right or wrong mark. A click or an assistive action only emits tapped; the tile does not
 * select itself, so the owner decides and calls setSelected. Selection and mark are kept
 * separately, and paintEvent combines them into fill and edge. The accessible wrapper reads the
 * tile's state live, so it holds no copy that could go stale.
 */
#include "gui/exam/ChoiceTile.h"

#include "core/model/Choice.h"
#include "core/model/ImageData.h"
#include "core/session/ExamLayout.h"
#include "core/text/Text.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/PictureLoader.h"
#include "gui/widgets/PictureView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

// What a screen reader hears: a check box or radio button named after the
// choice, checked and selected while picked, pressed by its default action.
class ChoiceTileAccessible : public QAccessibleWidget {
public:
    explicit ChoiceTileAccessible(ChoiceTile* tile)
        : QAccessibleWidget(tile, QAccessible::CheckBox)
    {
        // Tells assistive tools which signal operates this control.
        addControllingSignal(QStringLiteral("tapped()"));
    }

    QAccessible::Role role() const override
    {
        // Asked of the tile each time, so the role follows whether one or several choices may be
        // picked.
        return tile()->isExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = tile()->isSelected();
        state.selectable = true;
        state.selected = tile()->isSelected();
        return state;
    }

    QStringList actionNames() const override { return { pressAction(), toggleAction() }; }
    void doAction(const QString& name) override
    {
        // Press and toggle both take the same route as a mouse click, so the owner handles them
        // alike.
        if (name == pressAction() || name == toggleAction())
            emit tile()->tapped();
    }

private:
    ChoiceTile* tile() const { return static_cast<ChoiceTile*>(widget()); }
};

// Qt asks the installed factories about many kinds of objects. Returning null for everything but
// this class lets it go on to other factories and its own defaults.
QAccessibleInterface* choiceTileAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("quizmoor::ChoiceTile") && object && object->isWidgetType())
        return new ChoiceTileAccessible(static_cast<ChoiceTile*>(object));
    return nullptr;
}

} // namespace

ChoiceTile::ChoiceTile(const Choice& choice, const ExamLayout& layout, QWidget* parent)
    : QWidget(parent)
    , m_label(choice.label)
    , m_radius(layout.px(18))
    , m_iconSide(layout.px(24))
{
    // A static local is initialised once per process, so the factory is installed with the first
    // tile and not again for each further one.
    static const bool accessible = [] {
        QAccessible::installFactory(choiceTileAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    // The label is upper-cased in the object name alone: label "a" gives "choiceTile_A" while the
    // badge still shows "a".
    setObjectName(QStringLiteral("choiceTile_") + choice.label.toUpper());
    setAccessibleName(choice.label + QStringLiteral(". ") + choice.text);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the tile when the pointer enters or leaves, which the hover edge in
    // paintEvent relies on.
    setAttribute(Qt::WA_Hover);

    auto* row = new QHBoxLayout(this);
    const int margin = layout.px(16);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(layout.px(14));

    m_badge = new QLabel(choice.label, this);
    m_badge->setObjectName(QStringLiteral("choiceBadge"));
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedSize(layout.px(36), layout.px(36));
    row->addWidget(m_badge, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, layout.px(6), 0, 0);
    column->setSpacing(layout.px(8));
    auto* text = new QLabel(choice.text, this);
    text->setObjectName(QStringLiteral("choiceText"));
    text->setWordWrap(true);
    // Choice text is shown as written, with nothing in it taken as markup.
    text->setTextFormat(Qt::PlainText);
    column->addWidget(text);

    // Without picture data neither the view nor the note is created, and m_picture is not assigned
    // here.
    if (!images::isBlank(choice.imageData)) {
        m_picture = new PictureView(PictureView::Mode::Sized, this);
        m_picture->setObjectName(QStringLiteral("choicePicture"));
        m_picture->setPictureScale(layout.scale);
        m_picture->setBounds(QSize(layout.px(600), layout.px(110)));
        m_picture->setCornerRadius(layout.px(10));
        m_picture->setClickable(true);
        // The source function keeps its own handle on the data, so it does not depend on the
        // choice outliving this constructor.
        const QByteArray data = choice.imageData;
        m_picture->setPictureSource([data] { return images::imageBytesFromBase64(data); },
            pictures::declaredSizeOfBase64(data), QSize(layout.px(1200), layout.px(220)));
        // Data that is not a picture: a short note instead, the tile stays usable.
        auto* note = new QLabel(QStringLiteral("Picture unavailable"), this);
        note->setObjectName(QStringLiteral("choicePictureMissing"));
        note->hide();
        column->addWidget(note);
        connect(m_picture, &PictureView::ready, note, [note](bool ok) { note->setVisible(!ok); });
        // A click on the picture has a signal of its own, apart from the tapped signal that
        // answers the question.
        connect(m_picture, &PictureView::clicked, this, &ChoiceTile::pictureTapped);
        column->addWidget(m_picture, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);

    // Its room is kept while hidden, so revealing the answer never wraps
    // the choice's text anew.
    m_markIcon = new QLabel(this);
    m_markIcon->setObjectName(QStringLiteral("choiceMark"));
    m_markIcon->setAlignment(Qt::AlignCenter);
    m_markIcon->setFixedSize(layout.px(36), layout.px(36));
    QSizePolicy keep = m_markIcon->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_markIcon->setSizePolicy(keep);
    m_markIcon->hide();
    row->addWidget(m_markIcon, 0, Qt::AlignTop);
    // Gives the tile and badge their "selected" property from the start, so style rules that test
    // it have a value before the first pick.
    setSelected(false);
}

// Shows, changes or takes away the verdict without touching the selection. Setting the same mark
// again does nothing.
void ChoiceTile::setMark(ChoiceMark mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    setProperty("mark",
        mark == ChoiceMark::Correct     ? QStringLiteral("correct")
            : mark == ChoiceMark::Wrong ? QStringLiteral("wrong")
                                        : QString());
    if (mark == ChoiceMark::None) {
        m_markIcon->hide();
        // Cleared along with the icon, so no old verdict remains in the label's accessible name.
        m_markIcon->setAccessibleName(QString());
    } else {
        const bool correct = mark == ChoiceMark::Correct;
        const QColor color = QColor::fromRgba(correct ? ThemeController::instance().surfaces().success
                                                      : ThemeController::instance().scheme().error);
        // Drawn for the screen's pixel ratio, so the icon stays sharp on high-density displays.
        m_markIcon->setPixmap(icons::pixmap(
            correct ? IconName::CheckCircle : IconName::Cancel, color, m_iconSide, devicePixelRatioF()));
        m_markIcon->setAccessibleName(correct ? QStringLiteral("Correct") : QStringLiteral("Wrong"));
        m_markIcon->show();
    }
    update();
}

void ChoiceTile::setSelected(bool selected)
{
    const bool changed = selected != m_selected;
    // Stored before the accessibility event goes out, because a screen reader may answer it by
    // asking for the state, which is read from this member.
    m_selected = selected;
    setProperty("selected", selected);
    // Announced just on a real change, and only while assistive technology is listening.
    if (changed && QAccessible::isActive()) {
        QAccessible::State states;
        // These flags name which states changed, not their new values, so they are true for
        // deselecting as well.
        states.checked = true;
        states.selected = true;
        QAccessibleStateChangeEvent event(this, states);
        QAccessible::updateAccessibility(&event);
    }
    m_badge->setProperty("selected", selected);
    // Qt does not re-evaluate style sheet rules when a property changes; removing and reapplying
    // the style makes the badge pick up its new look.
    m_badge->style()->unpolish(m_badge);
    m_badge->style()->polish(m_badge);
    update();
}

void ChoiceTile::paintEvent(QPaintEvent*)
{
    const ColorScheme& scheme = ThemeController::instance().scheme();
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 pixel selection pen, so that stroke stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (m_selected) {
        // A container colour of zero is treated as not set, and the primary colour fills in for
        // it.
        const QRgb fill = scheme.primaryContainer ? scheme.primaryContainer : scheme.primary;
        painter.setBrush(QColor::fromRgba(fill));
        painter.setPen(QPen(QColor::fromRgba(scheme.primary), 1.5));
    } else {
        // A correct choice left out is tinted as the results page tints a pass.
        painter.setBrush(
            QColor::fromRgba(m_mark == ChoiceMark::Correct ? surfaces.successContainer : surfaces.examPanel));
        painter.setPen(
            QPen(QColor::fromRgba(underMouse() ? surfaces.hairlineHover : surfaces.hairline), 1.0));
    }
    // The mark replaces the pen but keeps the brush. A picked wrong choice thus keeps the selected
    // fill and gets an error edge, while a correct one that was not picked has both a success fill
    // and a success edge.
    if (m_mark != ChoiceMark::None) {
        const QRgb edge = m_mark == ChoiceMark::Correct ? surfaces.success : scheme.error;
        painter.setPen(QPen(QColor::fromRgba(edge), 2.0));
    }
    painter.drawRoundedRect(box, m_radius, m_radius);
}

void ChoiceTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Remembers that the press began on this tile; accepting the event makes the matching
        // release arrive here too.
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ChoiceTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // Sliding off the tile before letting go cancels the click: the press is forgotten and
        // nothing is emitted.
        if (rect().contains(event->position().toPoint()))
            emit tapped();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace quizmoor
