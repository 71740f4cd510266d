#pragma once

#include "gui/AppExport.h"

#include <QWidget>

namespace quizmoor {

// Wrapped text cut with an ellipsis after a number of lines, or earlier when
// its height holds fewer; the full text is the tooltip once anything is cut.
class QUIZMOOR_APP_EXPORT ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lines of the text wrapped at width, at most m_maxLines.
    QStringList wrappedLines(int width, int maxLines, bool* cut) const;

    QString m_text;
    int m_maxLines;
    bool m_elided = false;
};

} // namespace quizmoor
