#pragma once

#include <QWidget>

class QLabel;

namespace quizmoor {

// A page title in a large headline above a muted subtitle.
class HeaderBar : public QWidget {
    Q_OBJECT

public:
    HeaderBar(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QString title() const;
    QString subtitle() const;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};

} // namespace quizmoor
