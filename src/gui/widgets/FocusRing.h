#pragma once

#include "gui/AppExport.h"

#include <QPointer>
#include <QWidget>

namespace quizmoor {

// The keyboard focus indicator: a ring in the secondary colour just outside
// the focused control, following its corners. It shows only when focus
// came from the keyboard (Tab, Shift+Tab, a shortcut), never after a click,
// and only on buttons and on widgets that ask for it with the property
// "focusRing". A widget may name the shape to surround with the properties
// "focusRect" (QRect, in its own coordinates) and "focusRadius" (int; a
// negative radius makes a pill).
class QUIZMOOR_APP_EXPORT FocusRing : public QWidget {
    Q_OBJECT

public:
    static constexpr int gap = 2;
    static constexpr int width = 3;

    // Starts watching the application's focus; once is enough.
    static void install();
    // The ring that is shown now, if any.
    static FocusRing* current();
    QWidget* target() const { return m_target; }
    static FocusRing* create(QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FocusRing(QWidget* target);
    void place();
    QRectF shape() const; // in the target's coordinates
    qreal radius(const QRectF& shape) const;

    QPointer<QWidget> m_target;
};

} // namespace quizmoor
