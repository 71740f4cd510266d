#pragma once

#include "gui/AppExport.h"

#include <QProxyStyle>

namespace quizmoor {

// The application's base style under its style sheet: what a sheet cannot
// say is drawn here from the theme's scheme. Check boxes are Material check
// boxes, drop-down menus open below their field with rounded corners, and
// the stock dotted focus rectangle is left out (FocusRing draws the
// keyboard focus instead).
class QUIZMOOR_APP_EXPORT MaterialStyle : public QProxyStyle {
    Q_OBJECT

public:
    MaterialStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    static constexpr int menuRadius = 8;
};

} // namespace quizmoor
