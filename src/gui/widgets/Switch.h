#pragma once

#include <QAbstractButton>

namespace quizmoor {

// An on/off switch drawn as a track with a sliding thumb.
class Switch : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 52, 32 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quizmoor
