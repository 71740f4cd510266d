/*
 * Shows a titled column with one row per box, or a muted "None yet" when there are none. setBoxes
 * rebuilds the rows from the list it is given and keeps no copy of the boxes. A delete button only
 * calls m_onDelete with its row number; the row stays until setBoxes is called again.
 */
#include "gui/dragdrop/EditorList.h"

#include "core/dragdrop/DragDropBoxes.h"
#include "core/model/JsonValue.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

// One line of text cut with an ellipsis at whatever width the row is given.
class ElidedRowLabel : public QLabel {
public:
    ElidedRowLabel(const QString& text, QWidget* parent)
        : QLabel(parent)
        , m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setToolTip(text);
        // The width hint is ignored, so a long text can shrink to the row instead of forcing the
        // panel wider.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    // Cuts from m_full each time, so a row made wider again gets its lost text back.
    void elide() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width())); }

    QString m_full;
};

} // namespace

EditorList::EditorList(const QString& title, std::function<void(qsizetype)> onDelete, QWidget* parent)
    : QWidget(parent)
    , m_onDelete(std::move(onDelete))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QLabel(title, this);
    heading->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 900;"));
    column->addWidget(heading);
    m_rowsHost = new QWidget(this);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    column->addWidget(m_rowsHost);
    // The stretch takes spare height, keeping the rows at the top.
    column->addStretch(1);
}

QString EditorList::rowText(const Box& box)
{
    QString coords;
    // An array is joined in brackets, another kind of value is shown as its text, and missing
    // coords leave the label followed by two spaces.
    const auto it = box.find("coords");
    if (it != box.end() && it->is_array()) {
        QStringList numbers;
        for (const ordered_json& value : *it)
            numbers << json::textForm(value);
        coords = QStringLiteral("[") + numbers.join(QStringLiteral(", ")) + QStringLiteral("]");
    } else if (it != box.end()) {
        coords = json::textForm(*it);
    }
    return dragdrop::label(box) + QStringLiteral("  ") + coords;
}

void EditorList::setBoxes(const QList<Box>& boxes)
{
    // Rows go at once: a delete button may be what asked for this.
    for (QWidget* row : m_rowsHost->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden rows stay children until the event loop deletes them, so they give up their place
        // in the layout here.
        m_rows->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    if (boxes.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("None yet"), m_rowsHost);
        none->setProperty("role", QStringLiteral("muted"));
        m_rows->addWidget(none);
        return;
    }
    const QColor iconColor = QColor::fromRgba(ThemeController::instance().scheme().onSurfaceVariant);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        auto* row = new QWidget(m_rowsHost);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const QString text = rowText(boxes.at(i));
        auto* label = new ElidedRowLabel(text, row);
        label->setObjectName(QStringLiteral("boxRow"));
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("deleteBox_") + dragdrop::label(boxes.at(i)));
        remove->setProperty("variant", QStringLiteral("icon"));
        remove->setIcon(icons::icon(IconName::Delete, iconColor, 18));
        remove->setIconSize(QSize(18, 18));
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setAccessibleName(QStringLiteral("Delete ") + dragdrop::label(boxes.at(i)));
        // i is the position at build time, so the rows must be rebuilt after a change: with box 0
        // of three deleted, the old second row would still report 1 though its box is now at 0.
        // m_onDelete is called unchecked and must hold a function.
        connect(remove, &QToolButton::clicked, this, [this, i] { m_onDelete(i); });
        line->addWidget(label, 1);
        line->addWidget(remove);
        m_rows->addWidget(row);
    }
}

} // namespace quizmoor
