#pragma once

#include "core/model/Question.h"
#include "gui/AppExport.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace quizmoor {

class DragDropEditorPainter;
class EditorList;
class ImagePicker;

// Where the author of a drag-and-drop question loads its picture and marks
// source and target rectangles on it by dragging. Its own state is the truth
// while it exists; every change is reported with the picture path and data
// and both box lists, each box carrying the picture data as a stand-in for
// the one reported text (dragdrop::parentImageText reads it; the dialog
// writes the text itself into every box on save).
class QUIZMOOR_APP_EXPORT DragDropEditorBox : public QWidget {
    Q_OBJECT

public:
    using ChangeCallback = std::function<void(const QString& imagePath, const QString& imageData,
        const QList<Box>& sources, const QList<Box>& targets)>;

    static constexpr int maxDrawingWidth = 820;
    static constexpr int maxDrawingHeight = 420;

    DragDropEditorBox(const QString& imagePath, const QString& imageData, const QList<Box>& sources,
        const QList<Box>& targets, ImagePicker* picker, ChangeCallback onChange, QWidget* parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }
    double displayScale() const;
    DragDropEditorPainter* drawingArea() const { return m_area; }
    const QList<Box>& sources() const { return m_sources; }
    const QList<Box>& targets() const { return m_targets; }
    bool isMarkingSources() const { return m_markingSources; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pickImage();
    void loadImage();
    void setMarkingSources(bool sources);
    void finishDraw(QPointF start, QPointF current);
    void deleteBox(bool source, qsizetype index);
    void notify();
    void redraw();
    void relayout();

    QString m_imagePath;
    QString m_imageData;
    QList<Box> m_sources;
    QList<Box> m_targets;
    ImagePicker* m_picker;
    ChangeCallback m_onChange;
    bool m_markingSources = true;
    QImage m_picture;
    int m_loadGeneration = 0;

    QLabel* m_fileName = nullptr;
    QPushButton* m_markSource = nullptr;
    QPushButton* m_markTarget = nullptr;
    QLabel* m_help = nullptr;
    QWidget* m_areaHost = nullptr;
    DragDropEditorPainter* m_area = nullptr;
    EditorList* m_sourceList = nullptr;
    EditorList* m_targetList = nullptr;
};

} // namespace quizmoor
