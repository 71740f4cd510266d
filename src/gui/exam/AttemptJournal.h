#pragma once

#include "core/model/Exam.h"
#include "core/session/AttemptState.h"
#include "gui/AppExport.h"
#include "platform/PreferencesStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace quizmoor {

// The running attempt's place in the preferences store, so that a crash or a
// power cut never costs the candidate the answers given. The attempt's exam
// is stored once when it starts; its state after every change the page
// reports. Steps run on a worker thread one at a time in the order asked,
// and a state waiting to be written gives way to a newer one.
class QUIZMOOR_APP_EXPORT AttemptJournal : public QObject {
    Q_OBJECT

public:
    static constexpr const char* stateKey = "attempt";
    static constexpr const char* examKey = "attempt-exam";

    // An attempt found in the store and ready to go on.
    struct Offer {
        AttemptState state;
        Exam exam;
    };

    // now names the copies of an unreadable attempt; it is read on the UI thread.
    AttemptJournal(PreferencesStore* store, std::function<QDateTime()> now, QObject* parent = nullptr);
    // Finishes every step asked for, so the last state is stored when the
    // program ends normally.
    ~AttemptJournal() override;

    // Looks for an attempt left by an earlier run; offerChanged tells.
    void load();
    const std::optional<Offer>& offer() const { return m_offer; }
    // The offer, gone from here; its stored exam becomes the journal's.
    std::optional<Offer> takeOffer();

    // A new attempt: its exam and its first state.
    void begin(const Exam& exam, const AttemptState& state);
    // The attempt's state now. Ignored until begin or takeOffer.
    void record(const AttemptState& state);
    // The attempt ended: nothing is left to resume. Drops the offer too.
    void clear();
    bool isIdle() const { return !m_running && m_steps.isEmpty(); }

signals:
    void offerChanged();
    // Something the user must hear about, in words.
    void failed(const QString& message);
    void idle();

private:
    enum class Kind { Load, Begin, Record, Clear };
    struct Step {
        Kind kind = Kind::Record;
        Exam exam; // Begin
        AttemptState state; // Begin, Record
    };
    struct Outcome {
        StoreResult result;
        std::optional<Offer> offer; // Load
        QByteArray digest; // Begin: the stored exam's
        QString unreadable; // Load: why the stored attempt was set aside
    };

    void enqueue(Step step);
    void runNext();
    void finish(const Step& step, const Outcome& outcome);
    static Outcome run(
        PreferencesStore* store, const Step& step, const QByteArray& digest, const QDateTime& now);
    static Outcome loadStored(PreferencesStore* store, const QDateTime& now);
    static Outcome beginStored(PreferencesStore* store, const Exam& exam, const AttemptState& state);

    PreferencesStore* m_store = nullptr;
    std::function<QDateTime()> m_now;
    std::optional<Offer> m_offer;
    QByteArray m_digest; // of the current attempt's stored exam; empty when it has none
    bool m_reported = false; // a failed write of this attempt was told once
    bool m_running = false;
    QList<Step> m_steps;
    QFuture<Outcome> m_future;
};

} // namespace quizmoor
