/*
 * Draws an exam session as a five-column grid of numbered cells, with a button for flagged
 * questions and a legend below. State flows one way: refresh() reads the session, builds one cell
 * state per position and gives the list to the model, which packs each state into an int that the
 * delegate unpacks and paints through paintCell(). Clicks and keys in the grid flow back out as
 * signals and leave the session alone. The panel therefore shows a change once refresh() is called
 * again.
 */
#include "gui/exam/NavigatorPanel.h"

#include "core/session/ExamSession.h"
#include "core/theme/ColorScheme.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/FocusRing.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

// The cell size is worked out from this count, so a different count changes the cells and leaves
// the panel's width as it is.
constexpr int columns = 5;
// Carries the packed cell state from the model to the delegate; the visible number travels
// separately under Qt::DisplayRole.
constexpr int cellRole = Qt::UserRole + 1;

// One bit per state, so an answered, current cell gives 1 + 4 = 5. The bits must stay in step with
// unpacked().
int packed(const NavigatorCell& cell)
{
    return (cell.answered ? 1 : 0) | (cell.flagged ? 2 : 0) | (cell.current ? 4 : 0);
}

// Reverses packed(): 5 comes back as answered and current but not flagged. The braces fill the
// struct by position, so this relies on its members being declared in the order answered, flagged,
// current.
NavigatorCell unpacked(int bits)
{
    return NavigatorCell { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0 };
}

// The position counts from zero and the text from one: position 2, answered and flagged, reads
// "Question 3, answered, flagged". The model serves it both as tooltip and as accessible
// description.
QString describe(qsizetype position, const NavigatorCell& cell)
{
    QString text = QStringLiteral("Question ") + QString::number(position + 1)
        + (cell.answered ? QStringLiteral(", answered") : QStringLiteral(", unanswered"));
    if (cell.flagged)
        text += QStringLiteral(", flagged");
    if (cell.current)
        text += QStringLiteral(", current");
    return text;
}

// Keys inside the grid: arrows walk the cells, Enter and Space go to the
// focused one, Escape hands the keys back; the exam view's other keys (N,
// A) pass through to it.
class NavigatorGrid : public QListView {
    Q_OBJECT

public:
    using QListView::QListView;

    // Turns off the base class's type-ahead, which would move the current cell to one whose number
    // starts with the typed text.
    void keyboardSearch(const QString&) override { }

signals:
    // The row is passed on as the session position; the two are the same because the model lists
    // the positions in order.
    void chosen(qsizetype position);
    void leave();

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            // Holding the key down chooses once, not again with each repeat. The event is accepted
            // before this test, so the repeats still stop here instead of going up to the parent.
            // Without a current cell nothing is chosen.
            if (!event->isAutoRepeat() && currentIndex().isValid())
                emit chosen(currentIndex().row());
            return;
        case Qt::Key_Escape:
            event->accept();
            emit leave();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The base class moves the current cell and scrolls it into view, but chosen() is not
            // emitted: walking the grid leaves the session where it is until Enter or Space.
            QListView::keyPressEvent(event);
            // At the grid's edge too: an arrow must not reach the exam view
            // and move the question.
            event->accept();
            return;
        default:
            // An ignored key event goes on to the parent widget. The base class is not called, as
            // it could take letters and digits for its own search.
            event->ignore();
        }
    }
};

// Draws a cell completely, with nothing from the style's usual item look. Sizes are fixed when the
// grid is built, while colours are fetched at each paint, so a new theme needs no new delegate.
class NavigatorDelegate : public QAbstractItemDelegate {
public:
    // gridSide is the slot the view reserves and cellSide the smaller square painted in it, both
    // already in pixels; scale is for the corner radius, line widths and font.
    NavigatorDelegate(int gridSide, int cellSide, qreal scale, QObject* parent)
        : QAbstractItemDelegate(parent)
        , m_gridSide(gridSide)
        , m_cellSide(cellSide)
        , m_scale(scale)
    { }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(m_gridSide, m_gridSide);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ColorScheme& scheme = ThemeController::instance().scheme();
        QRectF cell(0, 0, m_cellSide, m_cellSide);
        // Centring leaves an equal margin on each side of the square, which is where the focus
        // ring is drawn.
        cell.moveCenter(QRectF(option.rect).center());
        // The view uses one painter for its items, and paintCell() leaves pen, brush and font
        // changed, so the state is put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        NavigatorPanel::paintCell(*painter, cell, unpacked(index.data(cellRole).toInt()),
            index.data(Qt::DisplayRole).toString(), scheme, m_scale);
        // Must equal the radius in paintCell(), or the hover layer would not match the cell's
        // corners.
        const qreal radius = 8 * m_scale;
        // A thin layer of the text colour goes over the finished cell, number included, so
        // hovering looks alike on filled and outlined cells.
        if (option.state & QStyle::State_MouseOver) {
            painter->setPen(Qt::NoPen);
            QColor layer = QColor::fromRgba(scheme.onSurface);
            layer.setAlphaF(0.08f);
            painter->setBrush(layer);
            painter->drawRoundedRect(cell, radius, radius);
        }
        // The grid takes focus from the keyboard only, so the focused cell
        // always gets the application's focus ring.
        if (option.state & QStyle::State_HasFocus) {
            // A pen straddles its path, so the path lies half a pen width beyond the gap. With a
            // gap of 2 and a width of 2 it would be 3 outside the cell and the stroke would cover
            // 2 to 4. The radius grows by the same amount to keep the corners concentric.
            const qreal out = FocusRing::gap + FocusRing::width / 2.0;
            painter->setPen(QPen(QColor::fromRgba(scheme.secondary), FocusRing::width));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(cell.adjusted(-out, -out, out, out), radius + out, radius + out);
        }
        painter->restore();
    }

private:
    int m_gridSide;
    int m_cellSide;
    qreal m_scale;
};

} // namespace

// A flat list whose row is the session position. It keeps its own copy of the states and knows
// nothing of the session. It stands outside the unnamed namespace because the header declares it
// for the panel's member.
class NavigatorModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // List items have no children, so a valid parent has no rows.
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(m_cells.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_cells.size())
            return {};
        const NavigatorCell& cell = m_cells.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(index.row() + 1);
        case cellRole:
            return packed(cell);
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            return describe(index.row(), cell);
        default:
            return {};
        }
    }

    // Tells the view as little as possible. A new length needs a reset, which also makes the view
    // drop its current cell; with the same length the keyboard cursor survives. If the current
    // mark moves from row 2 to row 5, first is 2 and last is 5, and one signal covers rows 2 to 5,
    // the unchanged ones between included. Equal lists cause no signal.
    void setCells(QList<NavigatorCell> cells)
    {
        if (cells.size() != m_cells.size()) {
            beginResetModel();
            m_cells = std::move(cells);
            endResetModel();
            return;
        }
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (cells.at(i) == m_cells.at(i))
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
        // The comparison has to come before the move, and the signal after it, because the view
        // reads the new states in response.
        m_cells = std::move(cells);
        if (first >= 0)
            emit dataChanged(index(int(first)), index(int(last)));
    }

private:
    QList<NavigatorCell> m_cells;
};

NavigatorPanel::NavigatorPanel(const ExamSession& session, const ExamLayout& layout, QWidget* parent)
    : QFrame(parent)
    , m_session(session)
    , m_layout(layout)
{
    setObjectName(QStringLiteral("examNavigatorPanel"));
    setAttribute(Qt::WA_StyledBackground);
    const int width = layout.px(312);
    const int padding = layout.px(16);
    setFixedWidth(width);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(layout.px(12));

    auto* title = new QLabel(QStringLiteral("Questions"), this);
    title->setObjectName(QStringLiteral("navigatorTitle"));
    column->addWidget(title);

    // Five cells a row whether or not the scroll bar shows; each cell keeps
    // room around it for the focus ring.
    const int scrollBarRoom = layout.px(12);
    // Where px() gives the plain number, this is (312 - 32 - 12) / 5 = 53, rounded down. The
    // scroll bar's room is set aside even while it is hidden; otherwise its appearance could push
    // the fifth cell onto the next row.
    const int gridSide = (width - 2 * padding - scrollBarRoom) / columns;
    // The ring reaches gap plus width beyond the cell, and one more pixel keeps it off the slot's
    // edge. With a room of 6, a slot of 53 holds a cell of 41.
    const int ringRoom = std::max(layout.px(6), FocusRing::gap + FocusRing::width + 1);
    const int cellSide = gridSide - 2 * ringRoom;

    auto* grid = new NavigatorGrid(this);
    m_grid = grid;
    grid->setObjectName(QStringLiteral("examNavigator"));
    grid->setAccessibleName(QStringLiteral("Questions"));
    // Tab reaches the grid, a click does not take the keys from the question.
    grid->setFocusPolicy(Qt::TabFocus);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setFlow(QListView::LeftToRight);
    grid->setWrapping(true);
    grid->setResizeMode(QListView::Adjust);
    // True because sizeHint() gives one size for each index, and it spares the view from measuring
    // the cells singly.
    grid->setUniformItemSizes(true);
    grid->setGridSize(QSize(gridSide, gridSide));
    // The current index alone marks the keyboard's place; the delegate draws no selected state.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tracking and the viewport's hover attribute let the view notice the pointer with no button
    // pressed, which the delegate's hover layer depends on.
    grid->setMouseTracking(true);
    grid->viewport()->setAttribute(Qt::WA_Hover);
    grid->viewport()->setAutoFillBackground(false);
    grid->setCursor(Qt::PointingHandCursor);
    // The view owns neither delegate nor model, so both get the grid as parent and go with it.
    grid->setItemDelegate(new NavigatorDelegate(gridSide, cellSide, layout.scale, grid));
    m_model = new NavigatorModel(grid);
    grid->setModel(m_model);
    // Mouse and keyboard end in the same signal; a click brings a model index, which is turned
    // into a position here.
    connect(grid, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit positionChosen(index.row());
    });
    connect(grid, &NavigatorGrid::chosen, this, &NavigatorPanel::positionChosen);
    connect(grid, &NavigatorGrid::leave, this, &NavigatorPanel::leaveRequested);
    // The stretch gives spare height to the grid; title, button and legend keep theirs.
    column->addWidget(grid, 1);

    // The style sheet sets a button's minimum height anew whenever it
    // polishes it (as enabling does), so the height is held by a row the
    // button fills across.
    auto* buttonRow = new QWidget(this);
    buttonRow->setFixedHeight(layout.px(44));
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_reviewFlagged = new QPushButton(QStringLiteral("Review flagged"), buttonRow);
    m_reviewFlagged->setObjectName(QStringLiteral("examReviewFlagged"));
    m_reviewFlagged->setProperty("examKind", QStringLiteral("outlined"));
    m_reviewFlagged->setFocusPolicy(Qt::TabFocus);
    m_reviewFlagged->setCursor(Qt::PointingHandCursor);
    m_reviewFlagged->setMaximumHeight(layout.px(44));
    connect(m_reviewFlagged, &QPushButton::clicked, this, &NavigatorPanel::reviewFlaggedRequested);
    buttonLayout->addWidget(m_reviewFlagged);
    column->addWidget(buttonRow);

    column->addWidget(buildLegend());
    // Comes last because it uses the model, the grid and the button.
    refresh();
}

QWidget* NavigatorPanel::buildLegend()
{
    // A swatch is a small cell drawn by the grid's own painter, so legend
    // and grid cannot disagree.
    class Swatch : public QWidget {
    public:
        Swatch(NavigatorCell cell, int side, qreal scale, QWidget* parent)
            : QWidget(parent)
            , m_cell(cell)
            , m_scale(scale)
        {
            setFixedSize(side, side);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // With an empty number paintCell() stops before the text and draws the shape alone.
            paintCell(
                painter, QRectF(rect()), m_cell, QString(), ThemeController::instance().scheme(), m_scale);
        }

    private:
        NavigatorCell m_cell;
        qreal m_scale;
    };

    auto* legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("navigatorLegend"));
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(m_layout.px(12));
    grid->setVerticalSpacing(m_layout.px(8));
    const int side = m_layout.px(24);
    // The legend's cells need their own scale, or corners and lines would be too heavy for them.
    // At layout scale 1 this is 0.6, so the corner radius of 8 becomes 4.8.
    const qreal swatchScale = m_layout.scale * 24.0 / 40.0;
    // The three values are answered, flagged and current, in the order packed() uses. Each entry
    // sets at most one, so a swatch shows a single mark.
    const struct {
        NavigatorCell cell;
        const char* text;
    } entries[] = {
        { { true, false, false }, "Answered" },
        { { false, false, false }, "Unanswered" },
        { { false, true, false }, "Flagged" },
        { { false, false, true }, "Current" },
    };
    int i = 0;
    for (const auto& entry : entries) {
        auto* item = new QWidget(legend);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(m_layout.px(8));
        row->addWidget(new Swatch(entry.cell, side, swatchScale, item));
        auto* text = new QLabel(QString::fromLatin1(entry.text), item);
        text->setObjectName(QStringLiteral("navigatorLegendText"));
        row->addWidget(text, 1);
        // Fills two columns row by row: the third entry, i = 2, lands in row 1, column 0.
        grid->addWidget(item, i / 2, i % 2);
        ++i;
    }
    return legend;
}

void NavigatorPanel::refresh()
{
    // Once the session no longer runs, the panel keeps what it last showed.
    if (!m_session.isRunning())
        return;
    QList<NavigatorCell> cells;
    cells.reserve(m_session.count());
    // The list is built afresh on each call; setCells() finds out which rows really differ.
    for (qsizetype p = 0; p < m_session.count(); ++p)
        cells << navigator::cell(p, m_session.position(), m_session.answers(), m_session.flags());
    m_model->setCells(std::move(cells));
    m_reviewFlagged->setEnabled(!m_session.flags().isEmpty());
    // The keyboard cursor starts from the question shown, and the grid keeps
    // that question in sight; moves inside the grid stay the candidate's.
    if (m_shownPosition != m_session.position()) {
        // It starts at -1, so the first refresh of a running session sets the cursor too. The
        // model must already hold the new cells, or index() could give an invalid index for this
        // row.
        m_shownPosition = m_session.position();
        const QModelIndex current = m_model->index(int(m_shownPosition));
        m_grid->setCurrentIndex(current);
        m_grid->scrollTo(current);
    }
}

// Paints in layers: fill, outline or ring, flag corner, number. Later layers cover earlier ones,
// so the flag lies over the ring. Pen, brush and font stay changed afterwards, and smoothing is
// left to the caller, who sets it on the painter first.
void NavigatorPanel::paintCell(QPainter& painter, const QRectF& rect, const NavigatorCell& cell,
    const QString& number, const ColorScheme& scheme, qreal scale)
{
    const qreal radius = 8 * scale;
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);

    // Answered: a filled square; unanswered: an outlined one.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(
        cell.answered ? scheme.primaryContainer : ThemeController::instance().surfaces().examPanel));
    painter.drawPath(shape);

    // Current: a ring three times the outline's width, inside the edge so
    // the cell keeps its size.
    const qreal line = cell.current ? std::max(3 * scale, 2.0) : std::max(1.5 * scale, 1.0);
    // An answered cell that is not current gets no line, as its fill already sets it apart.
    if (cell.current || !cell.answered) {
        const QColor color = QColor::fromRgba(cell.current ? scheme.primary : scheme.outline);
        painter.setPen(QPen(color, line));
        painter.setBrush(Qt::NoBrush);
        // Half the line width inward puts the whole stroke inside rect: a line of 3 on a path 1.5
        // inside covers 0 to 3.
        const qreal in = line / 2;
        painter.drawRoundedRect(rect.adjusted(in, in, -in, -in), radius - in, radius - in);
    }

    // Flagged: a triangle folded over the top right corner.
    if (cell.flagged) {
        // For a cell 41 wide this is 17.22, rounded to 17.
        const qreal side = std::round(rect.width() * 0.42);
        QPolygonF corner;
        corner << QPointF(rect.right() - side, rect.top()) << rect.topRight()
               << QPointF(rect.right(), rect.top() + side);
        // The clip trims the triangle to the rounded corner. It must be undone here, since the
        // delegate later draws its focus ring outside this shape and would lose it.
        painter.save();
        painter.setClipPath(shape);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(scheme.tertiary));
        painter.drawPolygon(corner);
        painter.restore();
    }

    if (number.isEmpty())
        return;
    QFont font = painter.font();
    // 15 pixels at scale 1 and never below 8, which keeps the number legible in small layouts.
    font.setPixelSize(std::max(8, int(std::lround(15 * scale))));
    font.setWeight(cell.answered || cell.current ? QFont::Bold : QFont::Normal);
    painter.setFont(font);
    // Answered is tested before current because the number then stands on the filled colour and
    // needs the matching text colour, even in the current cell.
    QRgb text = scheme.onSurfaceVariant;
    if (cell.answered)
        text = scheme.onPrimaryContainer;
    else if (cell.current)
        text = scheme.primary;
    painter.setPen(QColor::fromRgba(text));
    painter.drawText(rect, Qt::AlignCenter, number);
}

} // namespace quizmoor

#include "NavigatorPanel.moc"
