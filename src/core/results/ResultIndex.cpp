/*
 * Boils the details texts of stored results down to numbered answers and adds these up into the
 * insights of one exam. New texts are split among a few threads, each numbering questions and tags
 * on its own, and are then renumbered into the index's tables on the calling thread. The insights
 * are counted from these digests, so JSON is parsed again only for the missed questions returned.
 * Both public calls hold the mutex throughout and share one reading step.
 */
#include "core/results/ResultIndex.h"

#include "core/results/DetailFacts.h"

#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <thread>
#include <vector>

namespace quizmoor::stats {

void ResultIndex::update(const QList<ResultRecord>& records)
{
    const QMutexLocker lock(&m_mutex);
    updateLocked(records);
}

// The caller must hold m_mutex, which is not recursive, so examInsights comes here and not through
// update. A title narrows what is read, but the present texts are still gathered from every
// record, so digests of other exams are not dropped.
void ResultIndex::updateLocked(const QList<ResultRecord>& records, const QString* title)
{
    QSet<Key> present;
    present.reserve(records.size());
    QList<const QString*> missing;
    for (const ResultRecord& record : records) {
        const Key key = keyOf(record.details);
        const qsizetype before = present.size();
        present.insert(key);
        if (present.size() != before && (!title || record.examTitle == *title) && !m_digests.contains(key))
            missing.append(&record.details);
    }
    // Without a title each present key is either digested or missing, so the sum exceeds the set
    // only when a digest has lost its record: 5 digests, 2 missing texts and 6 present keys give 7
    // > 6, and one digest goes. This precedes the return below because records can vanish without
    // new ones arriving.
    if (m_digests.size() + missing.size() > present.size())
        m_digests.removeIf([&present](const auto& entry) { return !present.contains(entry.key()); });
    if (missing.isEmpty())
        return;

    // Each reader takes a run of the missing texts with texts of its own;
    // they are named in the index's numbers afterwards, on this thread.
    struct Reader {
        QList<Digest> digests;
        // Views into the records' details or into owned.
        TextIds<QStringView> questions;
        TextIds<QStringView> tags;
        QList<QString> owned;
    };
    // hardware_concurrency may answer 0, which the clamp lifts to 1. The upper bound is at least
    // 1, as std::clamp needs, because missing is not empty here; 16 cores and 3 texts give 3
    // readers.
    const qsizetype count = std::clamp<qsizetype>(
        qsizetype(std::thread::hardware_concurrency()), 1, std::min<qsizetype>(8, missing.size()));
    std::vector<Reader> readers { std::size_t(count) };
    // Runs on several threads at once without a lock: it writes to its own reader alone and leaves
    // m_questions and m_tags untouched.
    const auto read = [&missing](Reader& reader, qsizetype from, qsizetype to) {
        DetailFacts facts;
        for (qsizetype i = from; i < to; ++i) {
            Digest digest;
            digest.details = *missing.at(i);
            const QChar* start = digest.details.constData();
            for (const QStringView line : QStringView(digest.details).tokenize(u'\n')) {
                const QStringView trimmed = line.trimmed();
                if (trimmed.isEmpty() || !readFacts(trimmed, facts))
                    continue;
                // The copy shares the characters of the decoded texts, so the views numbered below
                // outlive the next filling of facts.
                if (!facts.owned.isEmpty())
                    reader.owned.append(facts.owned);
                Answer answer;
                answer.question = reader.questions.idOf(facts.question);
                answer.correct = facts.correct;
                // The tags of a digest's answers lie in one list: with two tags on the first
                // answer and one on the second, the slices start at 0 and at 2.
                answer.firstTag = quint32(digest.tags.size());
                answer.tagCount = quint32(facts.tags.size());
                for (const QStringView tag : facts.tags)
                    digest.tags.append(reader.tags.idOf(tag));
                answer.lineFrom = trimmed.data() - start;
                answer.lineLength = trimmed.size();
                digest.answers.append(answer);
            }
            reader.digests.append(std::move(digest));
        }
    };
    {
        // The threads join when this block ends, so the merge below sees finished readers only.
        std::vector<std::jthread> threads;
        for (qsizetype r = 1; r < count; ++r) {
            // For 10 texts and 3 readers the runs are 0 to 3, 3 to 6 and 6 to 10, ends left out;
            // the first is read on this thread.
            threads.emplace_back(read, std::ref(readers[std::size_t(r)]), missing.size() * r / count,
                missing.size() * (r + 1) / count);
        }
        read(readers.front(), 0, missing.size() / count);
    }

    // A reader's number is a place in its own texts, so the two lists translate by index: if its
    // text 0 is number 57 in the index, each 0 becomes 57. Texts are copied because the views may
    // point into what the reader owns.
    for (Reader& reader : readers) {
        QList<quint32> questionIds;
        questionIds.reserve(reader.questions.texts.size());
        for (const QStringView text : std::as_const(reader.questions.texts))
            questionIds.append(m_questions.idOf(text.toString()));
        QList<quint32> tagIds;
        tagIds.reserve(reader.tags.texts.size());
        for (const QStringView text : std::as_const(reader.tags.texts))
            tagIds.append(m_tags.idOf(text.toString()));
        for (Digest& digest : reader.digests) {
            for (Answer& answer : digest.answers)
                answer.question = questionIds.at(answer.question);
            for (quint32& tag : digest.tags)
                tag = tagIds.at(tag);
            const Key key = keyOf(digest.details);
            m_digests.insert(key, std::move(digest));
        }
    }
}

ExamInsights ResultIndex::examInsights(
    const QList<ResultRecord>& records, const QString& title, int missedLimit)
{
    const QMutexLocker lock(&m_mutex);
    ExamInsights out;
    qint64 passed = 0;
    qint64 timed = 0;
    double seconds = 0;
    QList<const ResultRecord*> attempts; // newest first, so a question's first sight is its last answer
    for (const ResultRecord& record : records) {
        if (record.examTitle != title)
            continue;
        if (out.attempts.isEmpty())
            out.latest = record.percent;
        out.best = out.attempts.isEmpty() ? record.percent : std::max(out.best, record.percent);
        out.attempts.append({ record.percent, record.passed, record.timestamp, record.candidate });
        passed += record.passed ? 1 : 0;
        if (record.durationSeconds >= 0) {
            ++timed;
            seconds += double(record.durationSeconds);
        }
        attempts.append(&record);
    }
    if (out.attempts.isEmpty())
        return out;
    std::reverse(out.attempts.begin(), out.attempts.end());
    out.passRate = 100.0 * double(passed) / double(out.attempts.size());
    if (timed > 0)
        out.averageSeconds = seconds / double(timed);

    updateLocked(records, &title);
    // Must come before tags is sized, since it may add a text to m_tags. A question that really
    // carries this tag lands in the same sum.
    const quint32 untaggedId = m_tags.idOf(QString::fromUtf16(untagged));

    struct TagSum {
        int answered = 0;
        int correct = 0;
        QList<quint32> questions; // first-seen order
        QSet<quint32> seen;
    };
    struct QuestionSum {
        int asked = 0;
        int missed = 0;
        QStringView line; // the newest line that asked it
    };
    QList<TagSum> tags(m_tags.texts.size());
    QList<quint32> tagOrder;
    QList<QuestionSum> questions(m_questions.texts.size());
    QList<quint32> questionOrder;
    const auto count = [&](quint32 tagId, const Answer& answer) {
        TagSum& tag = tags[tagId];
        if (tag.answered == 0)
            tagOrder.append(tagId);
        ++tag.answered;
        tag.correct += answer.correct ? 1 : 0;
        if (!tag.seen.contains(answer.question)) {
            tag.seen.insert(answer.question);
            tag.questions.append(answer.question);
        }
    };
    for (const ResultRecord* record : std::as_const(attempts)) {
        const Digest& digest = m_digests.constFind(keyOf(record->details)).value();
        for (const Answer& answer : digest.answers) {
            // An answer with two tags counts in full under both, so the tag totals can add up to
            // more than the answers given.
            if (answer.tagCount == 0) {
                count(untaggedId, answer);
            } else {
                for (quint32 t = 0; t < answer.tagCount; ++t)
                    count(digest.tags.at(answer.firstTag + t), answer);
            }
            QuestionSum& question = questions[answer.question];
            if (question.asked == 0) {
                questionOrder.append(answer.question);
                question.line = QStringView(digest.details).mid(answer.lineFrom, answer.lineLength);
            }
            ++question.asked;
            question.missed += answer.correct ? 0 : 1;
        }
    }

    out.tags.reserve(tagOrder.size());
    for (const quint32 id : std::as_const(tagOrder)) {
        const TagSum& tag = tags.at(id);
        QStringList texts;
        texts.reserve(tag.questions.size());
        for (const quint32 question : tag.questions)
            texts.append(m_questions.texts.at(question));
        out.tags.append({ m_tags.texts.at(id), tag.answered, tag.correct, texts });
    }
    std::stable_sort(out.tags.begin(), out.tags.end(),
        [](const TagAccuracy& a, const TagAccuracy& b) { return a.accuracy() < b.accuracy(); });

    questionOrder.removeIf([&questions](quint32 id) { return questions.at(id).missed == 0; });
    std::stable_sort(questionOrder.begin(), questionOrder.end(), [&questions](quint32 left, quint32 right) {
        const QuestionSum& a = questions.at(left);
        const QuestionSum& b = questions.at(right);
        if (a.missed != b.missed)
            return a.missed > b.missed;
        // Cross-multiplied to compare rates without dividing: 2 missed of 3 goes before 2 of 5, as
        // 2 * 5 = 10 is more than 2 * 3 = 6.
        return a.missed * b.asked > b.missed * a.asked; // the same count over fewer askings is worse
    });
    // Cut before the loop below, because answerText parses JSON for each question left.
    if (questionOrder.size() > missedLimit)
        questionOrder.resize(missedLimit);
    for (const quint32 id : std::as_const(questionOrder)) {
        const QuestionSum& question = questions.at(id);
        // Copied, as the result outlives the lock that keeps the digest in place.
        const QString line = question.line.toString();
        out.missed.append(
            { m_questions.texts.at(id), question.missed, question.asked, answerText(line), line });
    }
    return out;
}

} // namespace quizmoor::stats
