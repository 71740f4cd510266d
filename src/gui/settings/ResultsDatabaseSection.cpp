/*
 * Lets the user edit, check, keep and try out a database address. Each edit is parsed at once: a
 * refusal is shown and stops the timer, while a valid or empty text restarts it. The timer, the
 * end of editing and the destructor all lead to the same store step, which writes only what
 * differs from the last known stored value. The connection test stands apart from this: it takes
 * whatever the field holds, stored or not, and runs on a worker thread.
 */
#include "gui/settings/ResultsDatabaseSection.h"

#include "core/model/ResultRecord.h"
#include "core/results/DatabaseUri.h"
#include "db/ResultsDatabase.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/TextField.h"
#include "platform/PreferencesStore.h"

#include <QColor>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace quizmoor {

namespace {

// The plain format stays with the label through later setText calls, so parser, storage and
// connection messages are shown literally, even where they contain something like markup.
QLabel* plainLabel(const QString& text, const char* role, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setProperty("role", QString::fromLatin1(role));
    return l;
}

} // namespace

ResultsDatabaseSection::ResultsDatabaseSection(PreferencesStore& preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_storeTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("resultsDatabaseSection"));
    // Each start() begins the wait again, so a burst of typing ends in one store: edits at 0, 200
    // and 500 ms lead to a single call at about 1100 ms.
    m_storeTimer->setSingleShot(true);
    m_storeTimer->setInterval(storeDelayMs);
    connect(m_storeTimer, &QTimer::timeout, this, &ResultsDatabaseSection::store);

    QString current;
    QString unreadable;
    const StoredValue value = m_preferences.read(QString::fromLatin1(results::databaseKey));
    switch (value.state) {
    case StoredValue::State::Absent:
        // An empty string, unlike an unset optional, means the stored value is known to be empty,
        // so an untouched empty field causes no write.
        m_stored = QString();
        break;
    case StoredValue::State::Read:
        current = QString::fromUtf8(value.bytes);
        // Trimmed because store() compares trimmed text; stray spaces around a stored address
        // would otherwise look like a change.
        m_stored = current.trimmed();
        break;
    case StoredValue::State::Unreadable:
        // Unknown: the first change is written whatever it is.
        unreadable = value.error;
        break;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(plainLabel(QStringLiteral("Results database"), "section", this));

    auto* fieldBox = new QVBoxLayout;
    fieldBox->setSpacing(6);
    m_field = new TextField(QStringLiteral("Database address"), current, this);
    m_field->edit()->setObjectName(QStringLiteral("resultsDatabaseField"));
    m_field->edit()->setPlaceholderText(
        QStringLiteral("postgresql://user@host:5432/quizmoor?sslmode=require"));
    m_field->edit()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    fieldBox->addWidget(m_field);
    // Below the field, indented as a field's helper text: why an address is
    // refused or could not be kept.
    m_message = plainLabel(QString(), "helper", this);
    m_message->setObjectName(QStringLiteral("resultsDatabaseMessage"));
    m_message->setContentsMargins(16, 0, 0, 0);
    m_message->hide();
    fieldBox->addWidget(m_message);
    auto* note
        = plainLabel(QStringLiteral("The password is never stored by Quizmoor: PostgreSQL reads it from "
                                    "~/.pgpass, the PGPASSWORD variable or a service file "
                                    "(PGSERVICEFILE)."),
            "helper", this);
    note->setObjectName(QStringLiteral("resultsDatabaseNote"));
    note->setContentsMargins(16, 0, 0, 0);
    fieldBox->addWidget(note);
    layout->addLayout(fieldBox);

    m_test = new QPushButton(QStringLiteral("Test connection"), this);
    m_test->setObjectName(QStringLiteral("testConnectionButton"));
    m_test->setAccessibleName(QStringLiteral("Test connection"));
    m_test->setProperty("variant", QStringLiteral("outlined"));
    m_test->setCursor(Qt::PointingHandCursor);
    m_test->setMinimumHeight(44);
    m_status = plainLabel(QString(), "muted", this);
    m_status->setObjectName(QStringLiteral("databaseStatus"));
    m_status->setAccessibleName(QStringLiteral("Connection status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_test, 0, Qt::AlignTop);
    row->addWidget(m_status, 1, Qt::AlignVCenter);
    layout->addLayout(row);

    connect(m_field, &TextField::textEdited, this, &ResultsDatabaseSection::edited);
    // Enter or leaving the field stores at once, without waiting for the timer.
    connect(m_field->edit(), &QLineEdit::editingFinished, this, &ResultsDatabaseSection::store);
    connect(m_test, &QPushButton::clicked, this, &ResultsDatabaseSection::testConnection);
    connect(
        &ThemeController::instance(), &ThemeController::themeChanged, this, &ResultsDatabaseSection::restyle);
    // The signal only tells of later theme changes, so the first colours are set by hand.
    restyle();

    // A stored address goes through the same check as a typed one, so one that no longer parses
    // shows its refusal as soon as the page opens.
    if (!unreadable.isEmpty())
        showMessage(QStringLiteral("The stored database address cannot be read: ") + unreadable, true);
    else if (!current.trimmed().isEmpty())
        edited(current);
    // Checking a valid stored address has started the timer, but nothing was typed, so no store is
    // due.
    m_storeTimer->stop();
}

// An active timer marks an accepted edit that is still waiting to be stored. After a refusal the
// timer is stopped, so a refused text is not written here.
ResultsDatabaseSection::~ResultsDatabaseSection()
{
    // Nothing of the field reaches this half-gone page while its children go.
    disconnect(m_field->edit(), nullptr, this, nullptr);
    // A change typed just before the page closes is still kept.
    if (m_storeTimer->isActive())
        store();
}

// Runs on each edit. Empty text skips the parser, since it is a valid choice that turns the
// database off. Stopping the timer on a refusal also calls off a store still pending from an
// earlier valid text.
void ResultsDatabaseSection::edited(const QString& text)
{
    const QString address = text.trimmed();
    if (!address.isEmpty()) {
        const databaseuri::Parsed parsed = databaseuri::parse(address);
        if (!parsed.connection) {
            // Refused: the preferences keep what they had.
            m_storeTimer->stop();
            showMessage(parsed.error, true);
            return;
        }
    }
    showMessage(QString(), false);
    m_storeTimer->start();
}

// Reads the field afresh and parses it again, because the end of editing can bring it here with a
// text that edited() has refused.
void ResultsDatabaseSection::store()
{
    // When Enter comes before the timer runs out, this keeps the timer from calling a second time.
    m_storeTimer->stop();
    const QString address = m_field->text().trimmed();
    if (!address.isEmpty() && !databaseuri::parse(address).connection)
        return;
    if (m_stored && *m_stored == address)
        return;
    const QString key = QString::fromLatin1(results::databaseKey);
    // An empty address removes the key instead of writing an empty value.
    const StoreResult result
        = address.isEmpty() ? m_preferences.remove(key) : m_preferences.write(key, address.toUtf8());
    if (!result.ok) {
        // m_stored stays, so the next Enter or edit tries again.
        showMessage(QStringLiteral("The database address could not be saved: ") + result.error, true);
        return;
    }
    m_stored = address;
    showMessage(QString(), false);
}

void ResultsDatabaseSection::testConnection()
{
    const QString address = m_field->text().trimmed();
    if (address.isEmpty()) {
        showStatus(QStringLiteral("Enter the database address first."), true);
        return;
    }
    if (const databaseuri::Parsed parsed = databaseuri::parse(address); !parsed.connection) {
        showStatus(parsed.error, true);
        return;
    }
    // Disabling a focused button makes it lose the focus, so this is noted first and the focus is
    // given back once the answer is in.
    const bool hadFocus = m_test->hasFocus();
    m_test->setEnabled(false);
    showStatus(QStringLiteral("Connecting…"), false);
    // Parented to the page: when the page goes first, the answer has nowhere
    // to go and is dropped with the watcher.
    auto* watcher = new QFutureWatcher<ResultsDatabase::Outcome>(this);
    // Connected before the future is set, so even a very quick answer is noticed. The lambda runs
    // on this page's thread, where widgets may be touched, and the result is ready by then, so
    // result() does not block.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, hadFocus] {
        const ResultsDatabase::Outcome outcome = watcher->result();
        watcher->deleteLater();
        m_test->setEnabled(true);
        if (hadFocus)
            m_test->setFocus(Qt::OtherFocusReason);
        // The outcome's text is shown on success as well; only the tone differs.
        showStatus(outcome.error, !outcome.ok);
    });
    // The address is captured by value, so the worker thread touches neither the field nor the
    // page.
    watcher->setFuture(QtConcurrent::run([address] { return ResultsDatabase::testConnection(address); }));
}

void ResultsDatabaseSection::showMessage(const QString& text, bool error)
{
    m_message->setText(text);
    m_message->setProperty("tone", error ? QStringLiteral("error") : QString());
    // A style sheet rule on a dynamic property is not evaluated again when the property changes;
    // without this pair the label would keep its former colour.
    m_message->style()->unpolish(m_message);
    m_message->style()->polish(m_message);
    m_message->setVisible(!text.isEmpty());
}

void ResultsDatabaseSection::showStatus(const QString& text, bool error)
{
    m_status->setText(text);
    m_status->setProperty("tone", error ? QStringLiteral("error") : QString());
    // Polished again for the same reason as the message label. Unlike that one, this label is not
    // hidden when its text is empty.
    m_status->style()->unpolish(m_status);
    m_status->style()->polish(m_status);
}

// Set on the page, the rule reaches both labels whose tone changes. name() gives the colour as
// #rrggbb, so any alpha is dropped.
void ResultsDatabaseSection::restyle()
{
    // Refusals and failures in the theme's error colour; the colour is the
    // theme's, never text of the user's.
    setStyleSheet(QStringLiteral("QLabel[tone=\"error\"] { color: ")
        + QColor::fromRgba(ThemeController::instance().scheme().error).name() + QStringLiteral("; }"));
}

} // namespace quizmoor
