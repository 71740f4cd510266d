#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace quizmoor {

// A filled single-line text field with its label above and an optional
// helper text below.
class TextField : public QWidget {
    Q_OBJECT

public:
    TextField(const QString& label, const QString& text, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const;
    void setHelperText(const QString& helper);
    // Space kept below the field when the keyboard auto-scroll brings it into view.
    void setScrollMargin(int pixels);

signals:
    void textEdited(const QString& text);

private:
    QLabel* m_label;
    QLineEdit* m_edit;
    QLabel* m_helper = nullptr;
};

} // namespace quizmoor
