#pragma once

#include "core/session/ChoiceMark.h"
#include "gui/AppExport.h"

#include <QWidget>

class QLabel;

namespace quizmoor {

struct Choice;
struct ExamLayout;
class PictureView;

// One answer choice in the exam: a round badge with the label, the text and
// an optional picture. A tap on the tile selects; a tap on the picture only
// opens it. While the answer is revealed the tile carries its mark: an icon
// at its end and an edge in the verdict's colour, over the selection it shows.
class QUIZMOOR_APP_EXPORT ChoiceTile : public QWidget {
    Q_OBJECT

public:
    ChoiceTile(const Choice& choice, const ExamLayout& layout, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // One choice of many (a radio button to assistive technology) rather
    // than one of several that may be picked (a check box).
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool isExclusive() const { return m_exclusive; }
    void setMark(ChoiceMark mark);
    ChoiceMark mark() const { return m_mark; }
    QString label() const { return m_label; }
    PictureView* picture() const { return m_picture; }

signals:
    void tapped();
    void pictureTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_label;
    int m_radius;
    int m_iconSide;
    bool m_selected = false;
    bool m_exclusive = false;
    ChoiceMark m_mark = ChoiceMark::None;
    bool m_pressed = false;
    QLabel* m_badge = nullptr;
    QLabel* m_markIcon = nullptr;
    PictureView* m_picture = nullptr;
};

} // namespace quizmoor
