#pragma once

#include "core/model/ResultRecord.h"
#include "core/results/ResultStats.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <utility>

namespace quizmoor::stats {

// The answers of stored results boiled down to numbers and kept between
// uses, so that the insights of a long history are worked out in
// milliseconds. A record's details are read once, the first time the index
// sees the record, on every core; records no longer in the list are
// forgotten. Safe to use from any thread: callers take turns.
class ResultIndex {
public:
    // Reads the records not yet known and forgets those no longer given.
    void update(const QList<ResultRecord>& records);

    // The insights of the attempts whose title is title; reads what update
    // has not read yet first.
    ExamInsights examInsights(const QList<ResultRecord>& records, const QString& title, int missedLimit = 10);

private:
    struct Answer {
        quint32 question = 0; // into m_questions
        quint32 firstTag = 0; // into Digest::tags
        quint32 tagCount = 0; // none: untagged
        bool correct = false;
        qsizetype lineFrom = 0; // the line within the details
        qsizetype lineLength = 0;
    };
    struct Digest {
        QString details; // holds the text alive, so its address names it
        QList<Answer> answers;
        QList<quint32> tags; // into m_tags
    };
    // A details text by the address and length of its characters: records
    // share their texts, and a text kept here cannot be freed and reused.
    using Key = std::pair<const QChar*, qsizetype>;
    static Key keyOf(const QString& details) { return { details.constData(), details.size() }; }

    // Texts named by number in the order first met: views while a reader
    // works, owned texts in the index.
    template <typename Text> struct TextIds {
        QList<Text> texts;
        QHash<Text, quint32> ids;

        quint32 idOf(const Text& text)
        {
            const auto found = ids.constFind(text);
            if (found != ids.cend())
                return *found;
            const auto id = quint32(texts.size());
            texts.append(text);
            ids.insert(text, id);
            return id;
        }
    };
    using Texts = TextIds<QString>;

    // Reads only the records of title when it is given.
    void updateLocked(const QList<ResultRecord>& records, const QString* title = nullptr);

    QMutex m_mutex;
    QHash<Key, Digest> m_digests;
    Texts m_questions;
    Texts m_tags;
};

} // namespace quizmoor::stats
