#pragma once

#include "gui/AppExport.h"
#include "gui/widgets/Icons.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QToolButton;
class QLabel;

namespace quizmoor {

// The column of destinations at the left of the shell: a badge on top, one
// button per page, and the exit button at the bottom. Compact shows icons
// only; extended shows each label beside its icon.
class QUIZMOOR_APP_EXPORT NavigationRail : public QWidget {
    Q_OBJECT

public:
    struct Destination {
        QString label;
        IconName icon; // when not selected
        IconName selectedIcon; // when selected
        QString objectName;
    };

    static constexpr int compactWidth = 88;
    static constexpr int extendedWidth = 232;

    explicit NavigationRail(const QList<Destination>& destinations, QWidget* parent = nullptr);

    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    void setExtended(bool extended);
    bool isExtended() const { return m_extended; }

signals:
    void destinationSelected(int index);
    void exitRequested();

private:
    void refreshColors();

    QList<QAbstractButton*> m_buttons;
    QLabel* m_badge = nullptr;
    QToolButton* m_exit = nullptr;
    int m_selected = 0;
    bool m_extended = false;
};

} // namespace quizmoor
