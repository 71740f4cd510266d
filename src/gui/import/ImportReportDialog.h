#pragma once

#include "core/import/TxtParser.h"
#include "gui/AppExport.h"

#include <QDialog>
#include <QList>

namespace quizmoor {

// Lists the question blocks an import skipped: where each starts, the
// beginning of its text and why it was dropped.
class QUIZMOOR_APP_EXPORT ImportReportDialog : public QDialog {
    Q_OBJECT

public:
    ImportReportDialog(const QString& fileName, const QList<TxtBlockReport>& skipped, QWidget* parent);
};

} // namespace quizmoor
