#pragma once

#include "core/model/Exam.h"

#include <QImage>

namespace quizmoor::test {

// A drag-and-drop exam made from scratch: a picture drawn with QPainter
// (three protocol chips on the left, three port boxes on the right) and one
// question whose sources are the chips and whose targets are the boxes.
// withCoords false leaves the targets without positions, which gives the
// two-panel layout.
QImage dragDropPicture();
Question dragDropQuestion(bool withCoords = true);
Exam dragDropExam(bool withCoords = true);

} // namespace quizmoor::test
