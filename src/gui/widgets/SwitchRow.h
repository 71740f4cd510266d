#pragma once

#include "gui/AppExport.h"

#include <QWidget>

namespace quizmoor {

class Switch;

// A label at the left and a switch at the right; clicking the row toggles.
class QUIZMOOR_APP_EXPORT SwitchRow : public QWidget {
    Q_OBJECT

public:
    SwitchRow(const QString& label, bool checked, QWidget* parent = nullptr);

    Switch* toggle() const { return m_switch; }
    bool isChecked() const;

signals:
    void toggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Switch* m_switch;
};

} // namespace quizmoor
