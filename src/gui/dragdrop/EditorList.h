#pragma once

#include "core/model/Question.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace quizmoor {

// The boxes of one kind as the area editor lists them: label and coords,
// each with a delete button.
class EditorList : public QWidget {
    Q_OBJECT

public:
    EditorList(const QString& title, std::function<void(qsizetype)> onDelete, QWidget* parent = nullptr);

    void setBoxes(const QList<Box>& boxes);
    // "S1  [12, 40, 220, 96]"
    static QString rowText(const Box& box);

private:
    std::function<void(qsizetype)> m_onDelete;
    QVBoxLayout* m_rows;
    QWidget* m_rowsHost;
};

} // namespace quizmoor
