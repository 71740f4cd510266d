#pragma once

#include "gui/AppExport.h"

#include <QLabel>

namespace quizmoor {

// Shown instead of the drag-and-drop canvas when a question has no labelled
// sources or no labelled targets.
class QUIZMOOR_APP_EXPORT DragDropPlaceholder : public QLabel {
    Q_OBJECT

public:
    static const QString noticeText;

    explicit DragDropPlaceholder(qreal scale = 1.0, QWidget* parent = nullptr);
};

} // namespace quizmoor
