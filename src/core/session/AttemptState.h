#pragma once

#include "core/model/Exam.h"
#include "core/session/Scoring.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quizmoor {

// Everything a running attempt needs to go on after the program ended
// without a submit: its place, answers, flags and clock. The questions
// themselves are kept apart, as the attempt's own exam file, and found again
// by its digest, so the state stays small enough to write after every change.
struct AttemptState {
    QString candidate;
    QString title;
    QDateTime startedAt; // when the attempt began, for the user's eyes
    qint64 elapsedMs = 0; // clock time used when the state was taken
    qint64 timeLimitMinutes = 0;
    qsizetype position = 0;
    QList<qsizetype> order; // into the exam's questions
    QList<QList<qsizetype>> choiceOrders; // per position, into the question's choices
    SessionAnswers answers;
    QSet<qsizetype> flags;
    QByteArray examDigest; // SHA-256, hex, of the stored exam bytes

    qsizetype total() const { return order.size(); }
    // Equal apart from the clock, which moves on its own.
    bool sameProgress(const AttemptState& other) const;
};

namespace attemptstate {

// A larger stored state is no state this program wrote.
constexpr qsizetype maxStateBytes = 16 * 1024 * 1024;

QByteArray digest(const QByteArray& examBytes);
QByteArray encode(const AttemptState& state);
// Nothing, with why in words, when the bytes are not a state this program writes.
std::optional<AttemptState> decode(const QByteArray& bytes, QString* why);
// Whether state can run on exam: every index in range, every choice order a
// whole order of its question's choices, answers and flags on real positions.
bool fits(const AttemptState& state, const Exam& exam, QString* why);
// "Resume the attempt of <name> on <title> (<answered>/<total> answered, started <time>)"
QString offerText(const AttemptState& state);

} // namespace attemptstate

} // namespace quizmoor
