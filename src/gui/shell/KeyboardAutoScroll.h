#pragma once

#include "gui/AppExport.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace quizmoor {

// Keeps the focused element in view: 120, 350 and 700 ms after every focus
// change, each enclosing scroll area, innermost first, scrolls forward just
// far enough that the element's bottom edge (plus the element's own scroll
// margin) is visible. Areas never scroll back.
class QUIZMOOR_APP_EXPORT KeyboardAutoScroll : public QObject {
    Q_OBJECT

public:
    static constexpr int delaysMs[] = { 120, 350, 700 };
    static constexpr int animationMs = 280;

    explicit KeyboardAutoScroll(QObject* parent = nullptr);

    // Extra space kept below widget when it is scrolled into view.
    static void setScrollMargin(QWidget* widget, int pixels);
    static int scrollMargin(const QWidget* widget);

    // Scrolls widget's enclosing areas as one timer does; false when the
    // widget is gone or hidden.
    static bool reveal(QWidget* widget);

signals:
    // After each timer: whether the element was still shown.
    void revealAttempted(bool elementShown);

private:
    void onFocusChanged(QWidget* old, QWidget* now);
};

} // namespace quizmoor
