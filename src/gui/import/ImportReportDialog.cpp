#include "gui/import/ImportReportDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

constexpr qsizetype shownTextLength = 80;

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

    auto* summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("importReportSummary"));
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    summary->setText(fileName + QStringLiteral(": ") + QString::number(skipped.size())
        + (skipped.size() == 1 ? QStringLiteral(" question was skipped.")
                               : QStringLiteral(" questions were skipped.")));

    auto* table = new QTableWidget(int(skipped.size()), 3, this);
    table->setObjectName(QStringLiteral("importReportList"));
    table->setHorizontalHeaderLabels(
        { QStringLiteral("Line"), QStringLiteral("Question"), QStringLiteral("Reason") });
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    for (int row = 0; row < skipped.size(); ++row) {
        const TxtBlockReport& report = skipped.at(row);
        table->setItem(row, 0, cell(QString::number(report.line)));
        table->setItem(row, 1, cell(shortened(report.text)));
        table->setItem(row, 2, cell(report.message));
    }
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("importReportClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    resize(720, 420);
}

} // namespace quizmoor
