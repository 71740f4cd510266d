/*
 * Builds a modal, read-only report in one pass through the constructor: a summary sentence, a
 * table with a row per skipped block and a Close button. The texts are copied into labels and
 * table items, so the list passed in is not needed afterwards.
 */
#include "gui/import/ImportReportDialog.h"
#include "gui/widgets/DialogChrome.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

// Counted in QChar units, with the ellipsis included.
constexpr qsizetype shownTextLength = 80;

// The item is made without an owner; setItem() hands it to the table. Leaving out ItemIsEditable
// makes the cell itself read-only, while its row can still be selected.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString shortened(const QString& text)
{
    if (text.size() <= shownTextLength)
        return text;
    // One place is given up for the ellipsis: a text of 80 stays whole, one of 81 becomes its
    // first 79 characters and the ellipsis, 80 in all.
    return text.left(shownTextLength - 1) + QChar(0x2026);
}

} // namespace

ImportReportDialog::ImportReportDialog(
    const QString& fileName, const QList<TxtBlockReport>& skipped, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("importReportDialog"));
    setWindowTitle(QStringLiteral("Skipped questions"));
    setModal(true);
    dialogchrome::apply(this);

    auto* headline = new QLabel(QStringLiteral("Skipped questions"), this);
    headline->setObjectName(QStringLiteral("importReportHeadline"));

    auto* summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("importReportSummary"));
    // A file name that contains markup is shown as typed.
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    summary->setText(fileName + QStringLiteral(": ") + QString::number(skipped.size())
        + (skipped.size() == 1 ? QStringLiteral(" question was skipped.")
                               : QStringLiteral(" questions were skipped.")));

    // The row count is set up front because setItem() needs its row to exist.
    auto* table = new QTableWidget(int(skipped.size()), 3, this);
    table->setObjectName(QStringLiteral("importReportList"));
    table->setHorizontalHeaderLabels(
        { QStringLiteral("Line"), QStringLiteral("Question"), QStringLiteral("Reason") });
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int row = 0; row < skipped.size(); ++row) {
        const TxtBlockReport& report = skipped.at(row);
        table->setItem(row, 0, cell(QString::number(report.line)));
        table->setItem(row, 1, cell(shortened(report.text)));
        table->setItem(row, 2, cell(report.message));
    }
    // Line and reason take the width their contents need, and the question column gets what is
    // left.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("importReportClose"));
    close->setProperty("variant", QStringLiteral("text"));
    close->setIcon(QIcon());
    close->style()->unpolish(close); // the variant is read when the button is polished
    close->style()->polish(close);
    // The standard Close button has the reject role, so a click arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(headline);
    layout->addWidget(summary);
    // The table alone has a stretch factor and so takes the extra height when the dialog grows.
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    resize(720, 420);
}

} // namespace quizmoor
