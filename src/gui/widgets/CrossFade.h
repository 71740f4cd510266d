#pragma once

#include <QPixmap>
#include <QPoint>

class QWidget;

namespace quizmoor {

// Replaces old content by new without a hard cut: a snapshot of the old
// content, laid over the new, fades out (ease-in) while the new content
// fades in (ease-out). The old widget may be deleted as soon as its snapshot
// is taken.
// The snapshot is laid at position, in the container's coordinates.
void crossFade(
    QWidget* container, const QPixmap& oldSnapshot, QPoint position, QWidget* newContent, int durationMs);

} // namespace quizmoor
