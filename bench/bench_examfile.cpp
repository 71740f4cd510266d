// Writes and reads a generated exam of about 100 MB, mostly embedded pictures,
// and reports throughput and peak memory. A bare simdjson parse of the same
// bytes is timed as the floor no reader can beat.
//
//   bench_examfile [megabytes]      (default 100; 1 MB = 1,000,000 bytes)
//   bench_examfile --write-file FILE megabytes   (writes the generated exam)
//   bench_examfile --file FILE      (times reading and writing that file)
//
// Peak memory is measured in fresh child processes of this program, so that
// memory the allocator kept from earlier steps cannot hide a peak.

#include "core/model/ExamFile.h"
#include "core/model/JsonReader.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifdef QUIZMOOR_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

using namespace quizmoor;

namespace {

constexpr int runs = 5;

double megabytes(qint64 bytes)
{
    return double(bytes) / 1e6;
}

// The shortest of a few runs: the least disturbed by the machine.
double bestSeconds(const std::function<void()>& release, const std::function<void()>& work)
{
    // The parameters are swapped on the way through: callers here pass release first, while the
    // shared function takes the work first. Both have the same type, so a mix-up would compile and
    // time the wrong step.
    return bench::bestSeconds(runs, work, release);
}

// A fixed seed and only the engine's raw output (the standard distributions
// differ between libraries), so every machine builds the same exam.
class Generator {
public:
    // The size is checked before each question, so the exam overshoots the target by at most part
    // of its last question, and any positive target gives at least one question. A target of zero
    // or less gives none.
    Exam exam(qint64 targetBytes)
    {
        Exam exam;
        exam.title = QStringLiteral("Benchmark «Networking» Übungsprüfung");
        exam.description = sentence(40);
        exam.timeLimitMinutes = 120;
        exam.shuffleChoices = true;
        // Pictures make up nearly all of the file; the rest is a few KB per
        // question, counted here as a rough 1.5 KB.
        qint64 estimate = 0;
        while (estimate < targetBytes) {
            exam.questions << question(int(exam.questions.size()) + 1);
            // The picture fields already hold base64 text, so these sizes count encoded
            // characters, not raw picture bytes.
            estimate += pictureBytes(exam.questions.last()) + 1500;
        }
        return exam;
    }

    // Counts the pictures generated, not the copies stored: the parent picture of a dragdrop
    // question counts once, however many sources carry it.
    int pictures = 0;

private:
    // Every draw advances this one engine, so adding, removing or reordering a draw changes
    // everything generated after it. A fresh Generator given the same target builds an equal exam,
    // which the child process of the write measurement relies on.
    std::mt19937_64 m_random { 20240611 };

    static qint64 pictureBytes(const Question& q)
    {
        qint64 bytes = q.imageData.size() + q.answerImageData.size();
        for (const Choice& choice : q.choices)
            bytes += choice.imageData.size();
        // Each source must have this key with a string in it, since get_ref throws on another
        // type. Targets are left out because their picture is empty.
        for (const Box& box : q.sources)
            bytes += qint64(box["parent_image_data"].get_ref<const std::string&>().size());
        return bytes;
    }

    // Gives 0 to n - 1; n must not be zero.
    std::uint64_t below(std::uint64_t n) { return m_random() % n; }
    // Both ends are included: between(3, 5) is 3 + below(3), so 3, 4 or 5.
    std::uint64_t between(std::uint64_t low, std::uint64_t high) { return low + below(high - low + 1); }

    QString sentence(int words)
    {
        // The words mix plain ASCII with umlauts, Japanese, a surrogate pair, quotation marks and
        // a backslash, so that reading and writing have to deal with JSON escapes and multi-byte
        // UTF-8.
        static const char16_t* const vocabulary[] = {
            u"router",
            u"switch",
            u"packet",
            u"frame",
            u"the",
            u"which",
            u"layer",
            u"address",
            u"subnet",
            u"VLAN",
            u"of",
            u"a",
            u"protocol",
            u"port",
            u"TCP",
            u"UDP",
            u"network",
            u"Übertragung",
            u"café",
            u"naïve",
            u"日本語",
            u"«OSI»",
            u"😀",
            u"is",
            u"to",
            u"and",
            u"cable",
            u"gateway",
            u"\"default\"",
            u"C:\\",
            u"mask",
            u"route",
        };
        constexpr std::uint64_t count = sizeof vocabulary / sizeof vocabulary[0];
        QString text;
        for (int i = 0; i < words; ++i) {
            // One gap in 25 is a line break; of the others, one in 30 is a tab. The second draw
            // happens only when the first gives no line break.
            if (i)
                text += below(25) == 0 ? QStringLiteral("\n")
                                       : (below(30) == 0 ? QStringLiteral("\t") : QStringLiteral(" "));
            text += QString::fromUtf16(vocabulary[below(count)]);
        }
        return text + u'?';
    }

    // Compressed pictures look random; only the signature is a real PNG's.
    QByteArray picture(std::uint64_t minBytes, std::uint64_t maxBytes)
    {
        QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
        // The bytes added by resize are not initialized; the loop below fills every one of them.
        // minBytes must be at least 8, or the signature would be cut off.
        bytes.resize(qsizetype(between(minBytes, maxBytes)));
        for (qsizetype i = 8; i < bytes.size(); i += 8) {
            const std::uint64_t word = m_random();
            // Each word is taken apart by shifting, lowest byte first, so the result does not
            // depend on the machine's byte order. The second condition handles a last partial
            // word: with 20 bytes, the pass at i = 16 writes four.
            for (qsizetype k = 0; k < 8 && i + k < bytes.size(); ++k)
                bytes[i + k] = char(word >> (8 * k));
        }
        ++pictures;
        // Base64 makes the data a third larger: 30,000 random bytes become 40,000 characters.
        return bytes.toBase64();
    }

    // Every source box carries its own copy of the picture it was cut from.
    Box box(const QString& label, const QByteArray& parentImage)
    {
        Box box = ordered_json::object();
        box["label"] = label.toStdString();
        box["text"] = sentence(int(between(1, 4))).toStdString();
        // A braced list is evaluated from left to right, so these four draws come in the same
        // order with every compiler. As separate function arguments they would not have to.
        box["coords"] = { between(0, 800), between(0, 600), between(40, 200), between(20, 80) };
        box["parent_image_data"] = parentImage.toStdString();
        return box;
    }

    Question question(int number)
    {
        // Of ten kinds, 0 to 5 give single, 6 and 7 multiple, 8 truefalse and 9 dragdrop.
        const std::uint64_t kind = below(10);
        const QString qtype = kind < 6 ? QStringLiteral("single")
            : kind < 8                 ? QStringLiteral("multiple")
            : kind < 9                 ? QStringLiteral("truefalse")
                                       : QStringLiteral("dragdrop");
        Question q(qtype, sentence(int(between(15, 60))));
        q.qnum = number;
        q.explanation = sentence(int(between(20, 80)));
        // n is drawn once, before the loop starts. The tags are drawn independently, so a question
        // can carry the same one twice.
        for (std::uint64_t i = 0, n = between(1, 3); i < n; ++i)
            q.tags << QStringLiteral("topic-%1").arg(below(40));

        if (qtype == QLatin1String("truefalse")) {
            q.choices = { Choice { QStringLiteral("A"), QStringLiteral("True"), QString(), QByteArray() },
                Choice { QStringLiteral("B"), QStringLiteral("False"), QString(), QByteArray() } };
            q.correct = { below(2) ? QStringLiteral("A") : QStringLiteral("B") };
        } else if (qtype == QLatin1String("dragdrop")) {
            // Drawn once and copied into every source, which makes these the heaviest questions: a
            // parent of 60,000 raw bytes is 80,000 characters, and five sources store 400,000.
            const QByteArray parent = picture(20'000, 80'000);
            const std::uint64_t count = between(3, 5);
            for (std::uint64_t i = 1; i <= count; ++i) {
                q.sources << box(QStringLiteral("S%1").arg(i), parent);
                q.targets << box(QStringLiteral("T%1").arg(i), QByteArray());
                // The pairs run in opposite directions, so that no mapping is simply S1 to T1
                // throughout: with four boxes S1 goes to T4, S2 to T3, S3 to T2 and S4 to T1.
                q.mapping.append({ QStringLiteral("S%1").arg(i), QStringLiteral("T%1").arg(count + 1 - i) });
            }
        } else {
            for (char16_t label = u'A'; label <= u'D'; ++label) {
                Choice choice { QString(QChar(label)), sentence(int(between(2, 12))), QString(),
                    QByteArray() };
                // About one choice in five gets a picture; the others keep an empty path and empty
                // data.
                if (below(5) == 0) {
                    choice.imagePath = QStringLiteral("images/q%1%2.png").arg(number).arg(QChar(label));
                    choice.imageData = picture(5'000, 30'000);
                }
                q.choices << choice;
            }
            q.correct = { QString(QChar(u'A' + char16_t(below(4)))) };
            if (qtype == QLatin1String("multiple"))
                q.correct << QStringLiteral("D");
        }
        // Half of the questions have a picture of their own and, drawn separately, a quarter have
        // one for the answer, whatever their type.
        if (below(2) == 0) {
            q.imagePath = QStringLiteral("images/q%1.png").arg(number);
            q.imageData = picture(20'000, 120'000);
        }
        if (below(4) == 0) {
            q.answerImagePath = QStringLiteral("images/a%1.png").arg(number);
            q.answerImageData = picture(10'000, 60'000);
        }
        return q;
    }
};

// Returns the number after the field's name, or -1 when the file cannot be opened, as on systems
// without /proc, or has no such field. A line such as "VmRSS:   1234 kB" gives 1234.
qint64 statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole name match, so a longer field name with the same beginning is
    // passed over.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets the high-water mark of resident memory back to the current size.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Child modes print "baseline peak" in KB: resident memory before the step
// and its high-water mark after it, with the step's result still alive.
int measureReadPeak(const QString& path)
{
    // Taken before the file is loaded, so that the parent can also work out the peak with the
    // loaded bytes included.
    const qint64 empty = statusKilobytes("VmRSS");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const qint64 baseline = statusKilobytes("VmRSS");
    resetPeak();
    // The result stays in a named variable so that it is still allocated when the peak is read and
    // the exit code chosen.
    const std::optional<Exam> exam = ExamFile::read(bytes);
    const qint64 peak = statusKilobytes("VmHWM");
    // childFigures accepts exactly three numbers: memory before loading, memory with the bytes
    // loaded, and the peak.
    std::printf("%lld %lld %lld\n", static_cast<long long>(empty), static_cast<long long>(baseline),
        static_cast<long long>(peak));
    return exam ? 0 : 1;
}

// Takes bytes, not megabytes. The exam is built before the baseline is read, so its records are
// not charged to the writer.
int measureWritePeak(qint64 targetBytes)
{
    const Exam exam = Generator().exam(targetBytes);
    const qint64 baseline = statusKilobytes("VmRSS");
    if (!resetPeak())
        return 1; // generating the exam set the mark; nothing to learn
    const QByteArray bytes = ExamFile::serialize(exam);
    const qint64 peak = statusKilobytes("VmHWM");
    // The leading 0 only fills the place of the figure that measureReadPeak prints first; the
    // caller does not read it.
    std::printf("0 %lld %lld\n", static_cast<long long>(baseline), static_cast<long long>(peak));
    return bytes.isEmpty() ? 1 : 0;
}

// Runs this program in a child mode; nothing when it fails.
std::optional<QList<qint64>> childFigures(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 waits without a time limit, since a large exam can take longer than the default of 30
    // seconds. A child that could not be started also ends up here.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    QList<qint64> figures;
    // simplified() drops the line break and joins runs of white space, so the split gives just the
    // numbers. Empty output still gives one word, read as 0, and is turned down by the size check.
    for (const QByteArray& word : child.readAllStandardOutput().simplified().split(' '))
        figures << word.toLongLong();
    if (figures.size() != 3)
        return std::nullopt;
    return figures;
}

void printRow(const char* step, double seconds, qint64 bytes)
{
    std::printf("  %-30s %9.1f ms %9.1f MB/s\n", step, seconds * 1e3, megabytes(bytes) / seconds);
}

// Reading and writing a given file, timed apart, with its tree alone for
// comparison: the costs per question of files unlike the generated one.
int timeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    std::optional<Exam> read;
    // Freeing the previous exam is left to the untimed release step. The exam of the last run
    // stays in read and is the one written below.
    const double readSeconds = bestSeconds([&] { read.reset(); },
        [&] {
            QString error;
            read = ExamFile::read(bytes, &error);
            if (!read)
                std::fprintf(stderr, "read failed: %s\n", qPrintable(error));
        });
    // Only the last run decides; a failure in an earlier run is printed but does not end the
    // program.
    if (!read)
        return 1;
    // Written to a device that keeps nothing: the writer's own cost, as the
    // file system would add the same to any writer.
    QFile sink(QStringLiteral("/dev/null"));
    if (!sink.open(QIODevice::WriteOnly))
        return 1;
    const double writeSeconds = bestSeconds([] {}, [&] { ExamFile::write(*read, sink); });
    // The null device does not tell how much was written, so the exam is serialized once more,
    // untimed, to get the size for the throughput.
    const qint64 writtenBytes = ExamFile::serialize(*read).size();
    std::optional<ordered_json> document;
    const double treeSeconds
        = bestSeconds([&] { document.reset(); }, [&] { document = json::parseFileBytes(bytes); });
    // At least 1, so that an exam without questions does not divide by zero in the last column.
    const auto questions = double(std::max<qsizetype>(read->questions.size(), 1));
    std::printf("%s: %lld questions, %.1f MB\n\n", qPrintable(path),
        static_cast<long long>(read->questions.size()), megabytes(bytes.size()));
    std::printf("  %-30s %12s %14s %10s\n", "step", "time", "throughput", "per quest.");
    const auto row = [&](const char* step, double seconds, qint64 size) {
        // The last column spreads the whole time over the questions: 0.5 s for 1,000 questions is
        // 500,000 ns each.
        std::printf("  %-30s %9.1f ms %9.1f MB/s %7.0f ns\n", step, seconds * 1e3, megabytes(size) / seconds,
            seconds * 1e9 / questions);
    };
    row("read: ExamFile::read", readSeconds, bytes.size());
    row("  JSON tree alone", treeSeconds, bytes.size());
    row("write: ExamFile::write", writeSeconds, writtenBytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Each mode needs its exact number of arguments. Anything else falls through to the size
    // below, so "--file" without a path reads as 0 megabytes and ends in the usage message.
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--read-peak"))
        return measureReadPeak(arguments.at(2));
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--write-peak"))
        return measureWritePeak(arguments.at(2).toLongLong());
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--file"))
        return timeFile(arguments.at(2));
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--write-file")) {
        // The generated exam as a file, for timing other programs on it.
        QFile file(arguments.at(2));
        return file.open(QIODevice::WriteOnly)
                && ExamFile::write(Generator().exam(qint64(arguments.at(3).toDouble() * 1e6)), file)
            ? 0
            : 1;
    }

    const double targetMegabytes = arguments.size() > 1 ? arguments.at(1).toDouble() : 100.0;
    if (targetMegabytes <= 0) {
        std::fprintf(stderr, "usage: bench_examfile [megabytes]\n");
        return 2;
    }
    // Fractions are allowed: 0.5 gives 500,000 bytes.
    const qint64 target = qint64(targetMegabytes * 1e6);

    // Kept as a variable, unlike in the other modes, because its picture count is printed in the
    // report.
    Generator generator;
    const Exam exam = generator.exam(target);

    QByteArray written;
    const double writeSeconds
        = bestSeconds([&] { written.clear(); }, [&] { written = ExamFile::serialize(exam); });
    const qint64 size = written.size();

    // The directory is deleted when this object goes out of scope, so it has to live until the
    // child process near the end has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.exam"));
    {
        // The block closes the file, and so flushes it, before it is opened again for reading.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(written) != size) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The text is freed before the file is loaded, so that two copies of it are not held at once.
    written.clear();
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        bytes = file.readAll();
    }

    std::optional<Exam> read;
    const double readSeconds = bestSeconds([&] { read.reset(); },
        [&] {
            QString error;
            read = ExamFile::read(bytes, &error);
            if (!read)
                std::fprintf(stderr, "read failed: %s\n", qPrintable(error));
        });
    // No figures are printed unless the exam survives the round trip unchanged, so a reader or
    // writer that is fast because it drops data cannot pass.
    if (!read || *read != exam) {
        std::fprintf(stderr, "the exam read back differs from the one written\n");
        return 1;
    }
    // The exam is freed before the next step, so that the tree is not timed with a second large
    // structure in memory.
    read.reset();
    std::optional<ordered_json> document;
    const double treeSeconds = bestSeconds([&] { document.reset(); },
        [&] {
            document = json::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
            if (!document)
                std::fprintf(stderr, "JSON parse failed\n");
        });
    document.reset();

    std::printf("exam: %lld questions, %d pictures, %.1f MB (%lld bytes)\n\n",
        static_cast<long long>(exam.questions.size()), generator.pictures, megabytes(size),
        static_cast<long long>(size));
    std::printf("  %-30s %12s %14s\n", qPrintable(QStringLiteral("step (best of %1)").arg(runs)), "time",
        "throughput");
    printRow("write: ExamFile::serialize", writeSeconds, size);
    printRow("read: ExamFile::read", readSeconds, size);
    // The tree is timed in runs of its own, not inside ExamFile::read, so the two rows can be
    // compared but their difference is only an estimate.
    printRow("  of which JSON tree only", treeSeconds, size);

#ifdef QUIZMOOR_HAVE_SIMDJSON
    {
        // simdjson reads a little past the end of its input and needs padding there. The copy that
        // adds it is made outside the timing.
        const simdjson::padded_string padded(bytes.constData(), std::size_t(bytes.size()));
        simdjson::dom::parser parser;
        bool ok = parser.parse(padded).error() == simdjson::SUCCESS; // sizes the parser's buffers
        // After a failure the remaining runs skip the parse, which would give a meaninglessly
        // short time; the check below then exits before it is used.
        const double floorSeconds
            = bestSeconds([] {}, [&] { ok = ok && parser.parse(padded).error() == simdjson::SUCCESS; });
        if (!ok) {
            std::fprintf(stderr, "simdjson refused the file\n");
            return 1;
        }
        const std::string kernel = simdjson::get_active_implementation()->name();
        printRow(("floor: simdjson dom, " + kernel).c_str(), floorSeconds, size);
        std::printf("  %-30s %9.1f x\n", "read time / floor", readSeconds / floorSeconds);
    }
#else
    std::printf("  floor: simdjson not found at build time (install libsimdjson-dev)\n");
#endif

    std::printf("\npeak resident memory, each step in a fresh process:\n");
    if (const auto figures = childFigures({ QStringLiteral("--read-peak"), path })) {
        const qint64 empty = figures->at(0), baseline = figures->at(1), peak = figures->at(2);
        // The child's figures are in units of 1,024 bytes, so the file size is converted to match.
        // For a file of 100,000,000 bytes this is 97,656.25, and a rise of 195,312 gives 2.00 x
        // file and 200.0 MB.
        const double file = double(size) / 1024.0;
        std::printf("  read: %.1f MB above the loaded bytes = %.2f x file; with the bytes %.2f x file\n",
            megabytes((peak - baseline) * 1024), double(peak - baseline) / file, double(peak - empty) / file);
    } else {
        std::printf("  read: could not be measured\n");
    }
    // The child gets the target in bytes and builds an equal exam from the same seed, so its peak
    // can be divided by the size measured here.
    if (const auto figures = childFigures({ QStringLiteral("--write-peak"), QString::number(target) })) {
        const qint64 baseline = figures->at(1), peak = figures->at(2);
        std::printf("  write: %.1f MB above the exam's records = %.2f x file\n",
            megabytes((peak - baseline) * 1024), double(peak - baseline) / (double(size) / 1024.0));
    } else {
        std::printf("  write: could not be measured (/proc/self/clear_refs not writable)\n");
    }
    return 0;
}
