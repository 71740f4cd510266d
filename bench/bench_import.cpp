// Times the TXT import on generated untidy question banks: the auto-formatter
// on the raw text, then the line parser on the formatted text, and reports
// throughput, the questions read and how the time per megabyte grows with the
// size of the bank.
//
//   bench_import [megabytes ...]      (default 1 5 50; 1 MB = 1,000,000 bytes)
//
// Each size is built twice, once per layout the formatter knows: "QUESTION
// NO: n" blocks, which it rebuilds, and "Q: n" blocks, which it only splits
// and separates. Both carry joined choices, answers and explanations on the
// choice lines, solution-only questions, invalid questions, mixed CRLF and LF
// line breaks, no-break spaces and trailing white space.
//
// Under each bank's row: the floor, one pass that only cuts the text into
// lines and tests each against the question-header pattern, timed on the
// input and on the tidy text, and how many floors the formatter and the parser
// take; then SHA-1 checksums of the tidy text, of the parsed questions as JSON
// and of the traced path (the source line of every tidy line and the bank
// check's reports), which must not change when the import is only made faster.

#include "core/import/QuestionTextAutoFormatter.h"
#include "core/import/TxtParser.h"

#include "BenchTiming.h"

#include "core/text/Text.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <utility>

using namespace quizmoor;

namespace {

enum class Layout { QuestionNo, Q };

const char* layoutName(Layout layout)
{
    return layout == Layout::QuestionNo ? "QUESTION NO:" : "Q:";
}

double megabytes(qint64 bytes)
{
    return double(bytes) / 1e6;
}

// The shortest of a few runs: the least disturbed by the machine. Small
// banks run in milliseconds and are repeated more.
using bench::bestSeconds;

struct Bank {
    QString text;
    qint64 utf8Bytes = 0;
    int blocks = 0; // question blocks written
    int valid = 0; // of which the import should keep
};

// A fixed seed and only the engine's raw output (the standard distributions
// differ between libraries), so every machine builds the same banks.
class BankGenerator {
public:
    explicit BankGenerator(Layout layout)
        : layout_(layout)
    { }

    Bank generate(qint64 targetBytes)
    {
        Bank bank;
        bank.text = QStringLiteral("Networking practice bank\nGenerated for timing the import.\n\n");
        bank.utf8Bytes = bank.text.size();
        while (bank.utf8Bytes < targetBytes) {
            bool valid = false;
            const QString block = questionBlock(bank.blocks + 1, &valid);
            bank.text += block;
            bank.utf8Bytes += block.toUtf8().size();
            ++bank.blocks;
            bank.valid += valid ? 1 : 0;
        }
        return bank;
    }

private:
    quint32 pick(quint32 n) { return quint32(rng_()) % n; }
    bool chance(quint32 percent) { return pick(100) < percent; }

    QString words(quint32 least, quint32 most)
    {
        static const char* const vocabulary[] = { "switch", "router", "frame", "packet", "address", "subnet",
            "gateway", "port", "protocol", "layer", "cable", "fiber", "wireless", "channel", "latency",
            "bandwidth", "firewall", "rule", "session", "host", "domain", "resolver", "lease", "trunk",
            "spanning", "tree", "access", "list", "vlan", "interface", "neighbor", "route", "which", "device",
            "forwards", "based", "on", "the", "of", "to", "configure", "verify", "table", "entry", "default",
            "static", "dynamic", "hello" };
        constexpr quint32 size = sizeof(vocabulary) / sizeof(vocabulary[0]);
        const quint32 count = least + pick(most - least + 1);
        QString out;
        for (quint32 i = 0; i < count; ++i) {
            if (i > 0)
                out += u' ';
            out += QLatin1String(vocabulary[pick(size)]);
        }
        return out;
    }

    // Trailing white space that the formatter has to clean off.
    QString trailing()
    {
        if (!chance(10))
            return QString();
        return chance(50) ? QStringLiteral("  ") : QStringLiteral("\u00A0");
    }

    QString questionBlock(int number, bool* valid)
    {
        const QString nl = chance(30) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        const quint32 kind = pick(100); // < 5 solution-only, < 9 invalid, else valid
        const bool solutionOnly = kind < 5;
        const bool invalid = !solutionOnly && kind < 9;
        *valid = !solutionOnly && !invalid;

        // Five choices only on lines of their own: the formatter splits joined
        // choices at A to D alone.
        const bool five = chance(10);
        const quint32 choiceCount = five ? 5 : 4;
        const bool ownLines = five || chance(40);
        const bool parenthesis = layout_ == Layout::Q && ownLines && chance(30);

        QStringList lines;
        const QString text = words(6, 18) + u'?';
        if (layout_ == Layout::QuestionNo) {
            lines << QStringLiteral("QUESTION NO: %1").arg(number) + trailing();
            if (chance(20))
                lines << words(3, 8) << text;
            else
                lines << text;
        } else {
            lines << QStringLiteral("Q: %1 ").arg(number) + text + trailing();
            if (chance(20))
                lines << words(3, 8);
        }

        QStringList choices;
        for (quint32 i = 0; i < choiceCount; ++i) {
            const QChar letter(u'A' + i);
            const QString separator = parenthesis ? QStringLiteral(") ")
                : chance(10)                      ? QStringLiteral(".\u00A0")
                                                  : QStringLiteral(". ");
            choices << letter + separator + words(1, 5);
        }
        if (ownLines) {
            for (const QString& choice : std::as_const(choices))
                lines << choice + trailing();
        } else if (chance(50)) {
            lines.last() += u' ' + choices.join(u' ');
        } else {
            lines << choices.join(u' ');
        }

        QString answer;
        if (solutionOnly) {
            answer = QStringLiteral("Answer: See explanation below.");
        } else if (invalid && chance(50)) {
            answer = QString(); // no answer line at all
        } else if (invalid) {
            answer = QStringLiteral("Answer: F"); // names no choice
        } else if (chance(20)) {
            const quint32 first = pick(choiceCount - 1);
            answer = QStringLiteral("Answer: %1, %2")
                         .arg(QChar(u'A' + first), QChar(u'A' + first + 1 + pick(choiceCount - first - 1)));
        } else {
            answer = QStringLiteral("Answer: ") + QChar(u'A' + pick(choiceCount));
        }
        bool answerJoined = false;
        if (!answer.isEmpty()) {
            answerJoined = !ownLines && chance(40);
            if (answerJoined)
                lines.last() += u' ' + answer;
            else
                lines << answer;
        }

        if (solutionOnly || chance(40)) {
            const QString explanation = QStringLiteral("Explanation: ") + words(8, 30) + u'.';
            if (!answer.isEmpty() && !solutionOnly && chance(50))
                lines.last() += u' ' + explanation;
            else
                lines << explanation;
            for (quint32 extra = pick(3); extra > 0; --extra)
                lines << words(5, 15) + u'.' + trailing();
        }

        QString block = lines.join(nl) + nl;
        // One blank line between blocks, sometimes more, sometimes of spaces.
        block += nl;
        if (chance(10))
            block += QStringLiteral("   ") + nl + nl;
        return block;
    }

    Layout layout_;
    std::mt19937 rng_ { 20240611u };
};

// The question-header test of the formatter, "^\s*(?:Q:\s*\d+|QUESTION\s+NO:\s*\d+)\b",
// on lines cut as the parser cuts them; lines that cannot start a header are
// told apart by their first character, as any line reader would.
qsizetype floorPass(QStringView s)
{
    static const QRegularExpression header = [] {
        QRegularExpression re(
            text::widenSpaceClass(QStringLiteral(R"((?:Q:\s*+\d++|QUESTION\s++NO:\s*+\d++)\b)")),
            QRegularExpression::CaseInsensitiveOption);
        re.optimize();
        return re;
    }();
    qsizetype headers = 0;
    const qsizetype n = s.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && s.at(end) != u'\n' && s.at(end) != u'\r')
            ++end;
        qsizetype first = pos;
        while (first < end && text::isSpace(s.at(first)))
            ++first;
        if (first < end && (s.at(first) == u'Q' || s.at(first) == u'q')
            && header
                   .match(s.sliced(first, end - first), 0, QRegularExpression::NormalMatch,
                       QRegularExpression::AnchorAtOffsetMatchOption
                           | QRegularExpression::DontCheckSubjectStringMatchOption)
                   .hasMatch())
            ++headers;
        pos = end;
        if (pos < n && s.at(pos) == u'\r' && pos + 1 < n && s.at(pos + 1) == u'\n')
            ++pos;
        ++pos;
    }
    return headers;
}

QByteArray sha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

QByteArray questionsChecksum(const QList<Question>& questions)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Question& question : questions) {
        hash.addData(QByteArray::fromStdString(question.toJson().dump()));
        hash.addData("\n");
    }
    return hash.result().toHex();
}

// The path the importer and the bank check take: every tidy line traced to
// the input, and a report per block.
QByteArray tracedChecksum(const QString& text)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const std::optional<QuestionTextAutoFormatter::Converted> tidy
        = QuestionTextAutoFormatter::convertTextWithSourceLines(text);
    if (!tidy)
        return "refused";
    hash.addData(tidy->text.toUtf8());
    for (const int line : tidy->sourceLines)
        hash.addData(QByteArray(QByteArray::number(line) + ' '));
    for (const TxtBlockReport& report : TxtParser::check(tidy->text, tidy->sourceLines)) {
        hash.addData(QByteArray(QByteArray::number(report.number) + ' ' + QByteArray::number(report.line)
            + ' ' + report.message.toUtf8() + ' ' + report.text.toUtf8() + '\n'));
    }
    return hash.result().toHex();
}

struct Row {
    Layout layout;
    qint64 targetMb;
    qint64 inputBytes;
    double formatSeconds;
    qint64 tidyBytes;
    double parseSeconds;
    int blocks;
    int valid;
    qsizetype parsed;
};

} // namespace

int main(int argc, char** argv)
{
    // --write-bank FILE MB: the "QUESTION NO:" bank of that size, for timing
    // other programs on the same text.
    if (argc == 4 && qstrcmp(argv[1], "--write-bank") == 0) {
        const qint64 mb = std::atoll(argv[3]);
        QFile file(QString::fromLocal8Bit(argv[2]));
        const QByteArray bytes = BankGenerator(Layout::QuestionNo).generate(mb * 1000000).text.toUtf8();
        if (mb <= 0 || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "usage: bench_import --write-bank FILE MB (and FILE must be writable)\n");
            return 2;
        }
        return 0;
    }
    QList<qint64> sizes;
    for (int i = 1; i < argc; ++i) {
        const qint64 mb = std::atoll(argv[i]);
        if (mb <= 0) {
            std::fprintf(stderr, "usage: bench_import [megabytes ...]\n");
            return 2;
        }
        sizes << mb;
    }
    if (sizes.isEmpty())
        sizes = { 1, 5, 50 };

    std::printf("%-12s %6s %9s %10s %11s %9s %10s %10s %8s %8s %8s\n", "layout", "size", "input MB",
        "format ms", "format MB/s", "tidy MB", "parse ms", "parse MB/s", "blocks", "valid", "parsed");
    QList<Row> rows;
    for (const Layout layout : { Layout::QuestionNo, Layout::Q }) {
        for (const qint64 mb : std::as_const(sizes)) {
            const Bank bank = BankGenerator(layout).generate(mb * 1000000);
            const int runs = mb <= 1 ? 5 : mb <= 5 ? 3 : 2;

            std::optional<QString> tidy;
            QString error;
            const double formatSeconds = bestSeconds(
                runs, [&] { tidy = QuestionTextAutoFormatter::convertText(bank.text, &error); },
                [&] { tidy.reset(); });
            if (!tidy) {
                std::fprintf(stderr, "convertText failed: %s\n", qPrintable(error));
                return 1;
            }
            std::optional<QList<Question>> questions;
            const double parseSeconds = bestSeconds(
                runs, [&] { questions = TxtParser::parseTxt(*tidy, &error); }, [&] { questions.reset(); });
            if (!questions) {
                std::fprintf(stderr, "parseTxt failed: %s\n", qPrintable(error));
                return 1;
            }

            qsizetype inputHeaders = 0;
            const double inputFloorSeconds = bestSeconds(
                runs, [&] { inputHeaders = floorPass(bank.text); }, [] {});
            qsizetype tidyHeaders = 0;
            const double tidyFloorSeconds = bestSeconds(
                runs, [&] { tidyHeaders = floorPass(*tidy); }, [] {});

            const Row row { layout, mb, bank.utf8Bytes, formatSeconds, tidy->toUtf8().size(), parseSeconds,
                bank.blocks, bank.valid, questions->size() };
            rows << row;
            std::printf("%-12s %3lld MB %9.2f %10.1f %11.1f %9.2f %10.1f %10.1f %8d %8d %8lld\n",
                layoutName(layout), static_cast<long long>(mb), megabytes(row.inputBytes),
                row.formatSeconds * 1e3, megabytes(row.inputBytes) / row.formatSeconds,
                megabytes(row.tidyBytes), row.parseSeconds * 1e3, megabytes(row.tidyBytes) / row.parseSeconds,
                row.blocks, row.valid, static_cast<long long>(row.parsed));
            std::printf("  floor: input %.1f ms (%lld headers), tidy %.1f ms (%lld headers); "
                        "format x%.1f floor, parse x%.1f floor\n",
                inputFloorSeconds * 1e3, static_cast<long long>(inputHeaders), tidyFloorSeconds * 1e3,
                static_cast<long long>(tidyHeaders), row.formatSeconds / inputFloorSeconds,
                row.parseSeconds / tidyFloorSeconds);
            std::printf("  sha1: tidy %s, questions %s, traced %s\n", sha1(tidy->toUtf8()).constData(),
                questionsChecksum(*questions).constData(), tracedChecksum(bank.text).constData());
            std::fflush(stdout);
        }
    }

    // Time per megabyte of the largest bank against the smallest: about 1 when
    // the import is linear in the size of the text.
    std::printf("\ngrowth of time per MB, largest vs smallest bank (1.0 = linear):\n");
    for (const Layout layout : { Layout::QuestionNo, Layout::Q }) {
        const Row* smallest = nullptr;
        const Row* largest = nullptr;
        for (const Row& row : std::as_const(rows)) {
            if (row.layout != layout)
                continue;
            if (!smallest || row.targetMb < smallest->targetMb)
                smallest = &row;
            if (!largest || row.targetMb > largest->targetMb)
                largest = &row;
        }
        if (!smallest || smallest == largest)
            continue;
        const auto perMb = [](double seconds, qint64 bytes) { return seconds / megabytes(bytes); };
        std::printf("  %-12s %lld MB vs %lld MB: format x%.2f, parse x%.2f\n", layoutName(layout),
            static_cast<long long>(largest->targetMb), static_cast<long long>(smallest->targetMb),
            perMb(largest->formatSeconds, largest->inputBytes)
                / perMb(smallest->formatSeconds, smallest->inputBytes),
            perMb(largest->parseSeconds, largest->tidyBytes)
                / perMb(smallest->parseSeconds, smallest->tidyBytes));
    }
    return 0;
}
