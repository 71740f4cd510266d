#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace quizmoor {

class PreferencesStore;
class TextField;

// The settings' "Results database": the address of the shared PostgreSQL
// database, checked as it is typed and kept in the preferences once valid,
// and a connection test that runs off the UI thread. An empty address turns
// the database off.
class ResultsDatabaseSection : public QWidget {
    Q_OBJECT

public:
    // Typing settles this long before a valid address is kept.
    static constexpr int storeDelayMs = 600;

    ResultsDatabaseSection(PreferencesStore& preferences, QWidget* parent = nullptr);
    ~ResultsDatabaseSection() override;

    TextField* field() const { return m_field; }

private:
    void edited(const QString& text);
    void store();
    void testConnection();
    void showMessage(const QString& text, bool error);
    void showStatus(const QString& text, bool error);
    void restyle();

    PreferencesStore& m_preferences;
    TextField* m_field = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_test = nullptr;
    QTimer* m_storeTimer = nullptr;
    // What the preferences hold as far as this page knows (empty: off);
    // nothing when that is unknown, so the first change is always written.
    std::optional<QString> m_stored;
};

} // namespace quizmoor
