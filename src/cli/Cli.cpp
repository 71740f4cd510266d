/*
 * Runs the command-line tool: runCli picks a command by its first argument, and each command
 * parses its own options, does its work and returns the process's exit code. Results go to out and
 * messages to err, so out can be piped into a file. Helpers that can fail write the reason to err
 * themselves and return nothing, so their callers only pass on the failure. The import, format and
 * check commands share the application's import code, while the results commands read the local
 * store or the shared database and the outbox.
 */
#include "cli/Cli.h"

#include "core/import/FileReader.h"
#include "core/import/Importer.h"
#include "core/import/QuestionTextAutoFormatter.h"
#include "core/import/TxtParser.h"
#include "core/model/ExamFile.h"
#include "core/model/ImageData.h"
#include "core/model/PreferencesFiles.h"
#include "core/model/ResultRecord.h"
#include "core/session/ResultExport.h"
#include "db/ResultOutbox.h"
#include "db/ResultsDatabase.h"
#include "store/FilePreferencesStore.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>

namespace quizmoor {

namespace {

// Goes to out with exit code 0 when help is asked for, and to err behind an error message when a
// command line is wrong.
const QString usage
    = QStringLiteral("Usage:\n"
                     "  quizmoor-cli import FILE... [-o OUT] [--title TITLE]\n"
                     "      Reads each .exam or .txt file in order, as the application's import does:\n"
                     "      an .exam file replaces the exam built so far, a .txt bank appends its\n"
                     "      questions. Starts from a new exam titled TITLE (default \"Untitled Exam\")\n"
                     "      and writes the result as an .exam file, images embedded, to OUT or to\n"
                     "      standard output.\n"
                     "  quizmoor-cli format FILE\n"
                     "      Writes the tidied form of a .txt bank to standard output.\n"
                     "  quizmoor-cli check FILE\n"
                     "      Lists every question block of a .txt bank with the line it starts on and\n"
                     "      \"ok\" or the reason it is dropped, then a summary.\n"
                     "  quizmoor-cli results export [--answers] [--store FILE] [-o OUT]\n"
                     "      Writes the stored results as CSV, newest first, to OUT or to standard\n"
                     "      output: one row per attempt, or with --answers one row per question of\n"
                     "      every attempt. Reads the application's results store, or FILE, a copy\n"
                     "      of it.\n"
                     "  quizmoor-cli results export --database [--answers] [--preferences FOLDER] [-o OUT]\n"
                     "      The same CSV from the shared results database: every machine's results,\n"
                     "      newest first. Its address is the preference \"results-database\".\n"
                     "  quizmoor-cli results push [--preferences FOLDER]\n"
                     "      Sends the results waiting in the outbox to the shared results database.\n"
                     "      Exits 0 when none wait afterwards, 1 with the reason otherwise.\n"
                     "  FOLDER is the application's preferences folder, by default the one the\n"
                     "  application uses. The database's password comes from ~/.pgpass,\n"
                     "  PGPASSWORD or a service file, never from the address.\n"
                     "  quizmoor-cli --help\n"
                     "      Shows this text.\n");

void write(QIODevice& device, const QString& text)
{
    device.write(text.toUtf8());
}

// Returns the exit code, so a command can end with "return fail(...)". Helpers that return an
// optional or a bool call it for the message alone and drop the 1.
int fail(QIODevice& err, const QString& message)
{
    write(err, message + u'\n');
    return 1;
}

// A command line that names no valid use: what was wrong, then how to use it.
int misuse(QIODevice& err, const QString& message)
{
    write(err, message + QStringLiteral("\n\n") + usage);
    return 2;
}

// Writes bytes to output, or to out when no output is named.
int deliver(const QByteArray& bytes, const QString& output, QIODevice& out, QIODevice& err)
{
    if (output.isEmpty()) {
        out.write(bytes);
        return 0;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(
            err, QStringLiteral("Could not write ") + output + QStringLiteral(": ") + file.errorString());
    return 0;
}

// Reads all the files before it opens any output: the first one that fails ends the run with
// nothing written. Arguments other than the two options are taken as files, in the order given.
int runImport(const QStringList& args, QIODevice& out, QIODevice& err)
{
    QStringList files;
    QString output;
    std::optional<QString> title;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Both options take the next argument whatever it looks like, so its presence is checked
        // before the index moves on. Given twice, the last value wins.
        if (arg == QLatin1String("-o") || arg == QLatin1String("--title")) {
            if (i + 1 >= args.size())
                return fail(err, arg + QStringLiteral(" needs a value\n\n") + usage);
            (arg == QLatin1String("-o") ? output : title.emplace()) = args.at(++i);
        } else {
            files << arg;
        }
    }
    if (files.isEmpty())
        return fail(err, QStringLiteral("import needs at least one file\n\n") + usage);

    Exam exam;
    // The title is optional so that --title "" gives an empty title, while leaving the option out
    // keeps the exam's default.
    if (title)
        exam.title = *title;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        const fileread::Result file = fileread::readWhole(path);
        if (!file.error.isEmpty())
            return fail(err, Importer::unreadableFileMessage(name, file.error));
        ImportResult result = Importer::importFile(name, file.bytes);
        if (result.failed())
            return fail(err, result.message);
        // Progress goes to err because out may be carrying the exam itself. It must be written
        // before the merge below, which moves the result away.
        write(err, result.message + u'\n');
        Importer::merge(exam, std::move(result));
    }

    // Has to follow the last merge and precede the writing, so that pictures from each of the
    // files end up in the output.
    images::embedImagesIntoExam(exam);
    // Streamed: a large exam is never held twice, once as records and once
    // as its file.
    if (output.isEmpty())
        return ExamFile::write(exam, out) ? 0 : 1;
    QSaveFile file(output);
    // The order matters: commit runs only after the whole exam was written, so a half-written file
    // never replaces OUT.
    if (!file.open(QIODevice::WriteOnly) || !ExamFile::write(exam, file) || !file.commit())
        return fail(
            err, QStringLiteral("Could not write ") + output + QStringLiteral(": ") + file.errorString());
    return 0;
}

// The tidied text of a bank with the file line of each of its lines, or a message.
std::optional<QuestionTextAutoFormatter::Converted> formattedBank(const QString& path, QIODevice& err)
{
    const QString name = QFileInfo(path).fileName();
    // Goes by the file name alone and comes before the reading, so a file of another type is
    // refused unopened.
    if (Importer::extensionOf(name) != QLatin1String("txt")) {
        fail(err, Importer::unsupportedTypeMessage);
        return std::nullopt;
    }
    const fileread::Result file = fileread::readWhole(path);
    if (!file.error.isEmpty()) {
        fail(err, Importer::unreadableFileMessage(name, file.error));
        return std::nullopt;
    }
    // Checked on the raw bytes, because fromUtf8 reports no error: it would turn UTF-16 text into
    // garbage that the formatter then takes for a bank.
    if (Importer::looksLikeUtf16(file.bytes)) {
        fail(err, Importer::utf16Message(name));
        return std::nullopt;
    }
    QString error;
    std::optional<QuestionTextAutoFormatter::Converted> tidy
        = QuestionTextAutoFormatter::convertTextWithSourceLines(QString::fromUtf8(file.bytes), &error);
    // Only adds the message; the empty optional is then returned like a good one, and the caller
    // turns it into exit code 1.
    if (!tidy)
        fail(err, Importer::failurePrefix + error);
    return tidy;
}

int runFormat(const QStringList& args, QIODevice& out, QIODevice& err)
{
    if (args.size() != 1)
        return fail(err, QStringLiteral("format needs exactly one file\n\n") + usage);
    const std::optional<QuestionTextAutoFormatter::Converted> tidy = formattedBank(args.first(), err);
    if (!tidy)
        return 1;
    write(out, tidy->text);
    return 0;
}

// Dropped blocks are part of the report and leave the exit code at 0. It is 1 when the arguments
// are wrong or the bank cannot be read or tidied.
int runCheck(const QStringList& args, QIODevice& out, QIODevice& err)
{
    if (args.size() != 1)
        return fail(err, QStringLiteral("check needs exactly one file\n\n") + usage);
    const std::optional<QuestionTextAutoFormatter::Converted> tidy = formattedBank(args.first(), err);
    if (!tidy)
        return 1;
    int accepted = 0;
    int dropped = 0;
    // The parser sees the tidied text, whose lines may have moved; sourceLines lets the report
    // name lines of the user's own file.
    for (const TxtBlockReport& report : TxtParser::check(tidy->text, tidy->sourceLines)) {
        const bool ok = report.message.isEmpty();
        ok ? ++accepted : ++dropped;
        write(out,
            QStringLiteral("%1\tline %2\t%3\n")
                .arg(report.number)
                .arg(report.line)
                .arg(ok ? QStringLiteral("ok") : report.message));
    }
    write(out, QStringLiteral("%1 questions accepted, %2 dropped\n").arg(accepted).arg(dropped));
    return 0;
}

// The stored results, newest first, or nothing after saying why on err.
std::optional<QList<ResultRecord>> readResultsStore(const std::optional<QString>& store, QIODevice& err)
{
    const QString path = store.value_or(preferencesfiles::fileForKey(
        preferencesfiles::defaultFolder(), QString::fromLatin1(results::storeKey)));
    // The application keeps no file until the first result: none yet. A
    // file named on the command line must be there.
    if (!store && !QFileInfo::exists(path))
        return QList<ResultRecord>();
    // Returns std::nullopt, so each check below can report its reason and leave in one statement.
    const auto unreadable = [&](const QString& reason) {
        fail(err, QStringLiteral("The results store ") + path + QStringLiteral(" cannot be read: ") + reason);
        return std::nullopt;
    };
    const fileread::Result file = fileread::readWhole(path);
    if (!file.error.isEmpty())
        return unreadable(file.error);
    // A decoder is used here instead of QString::fromUtf8 because it remembers errors: a damaged
    // store is refused rather than exported with replacement characters in it.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.bytes);
    if (decoder.hasError())
        return unreadable(QStringLiteral("it is not UTF-8 text"));
    std::optional<QList<ResultRecord>> records = results::fromJsonText(text);
    if (!records)
        return unreadable(QStringLiteral("it is not a list of results"));
    return records;
}

// The results database's address from the preferences, or nothing after
// saying why on err.
std::optional<QString> databaseAddress(PreferencesStore& store, const QString& folder, QIODevice& err)
{
    const StoredValue stored = store.read(QString::fromLatin1(results::databaseKey));
    if (stored.state == StoredValue::State::Unreadable) {
        fail(err, QStringLiteral("The results database's address cannot be read: ") + stored.error);
        return std::nullopt;
    }
    // Trimmed because a file edited by hand often ends in a line break; a value of nothing but
    // white space counts as no address.
    const QString uri = QString::fromUtf8(stored.bytes).trimmed();
    if (uri.isEmpty()) {
        fail(err,
            QStringLiteral("The results database is off: the preference \"results-database\" in ") + folder
                + QStringLiteral(" holds no address."));
        return std::nullopt;
    }
    return uri;
}

// A connection to the results database with its tables, or nothing after
// saying why on err.
bool connectDatabase(ResultsDatabase& database, const QString& uri, QIODevice& err)
{
    // One outcome serves both steps: the tables are only looked at once the connection stands, and
    // the message below comes from the step that failed.
    ResultsDatabase::Outcome outcome = database.open(uri);
    if (outcome.ok)
        outcome = database.ensureSchema();
    if (!outcome.ok)
        fail(err, outcome.error);
    return outcome.ok;
}

// Every result in the database, newest first, read page by page.
std::optional<QList<ResultRecord>> readResultsDatabase(const QString& folder, QIODevice& err)
{
    FilePreferencesStore store(folder);
    const std::optional<QString> uri = databaseAddress(store, folder, err);
    ResultsDatabase database;
    // The order protects *uri: without an address the connection is not tried. Either failure has
    // already been reported on err.
    if (!uri || !connectDatabase(database, *uri, err))
        return std::nullopt;
    QList<ResultRecord> records;
    std::optional<ResultsDatabase::PageKey> after;
    // The first request has no key and starts at the newest result; each page then names the key
    // for the next. With two pages, the loop asks with no key, then with the first page's key, and
    // ends when the second page gives none.
    do {
        const ResultsDatabase::Page page = database.page({}, after);
        // A failure on a later page discards the pages already read, so an export is never
        // silently cut short.
        if (!page.ok) {
            fail(err, page.error);
            return std::nullopt;
        }
        records << page.records;
        after = page.next;
    } while (after);
    return records;
}

int runPush(const QStringList& args, QIODevice& out, QIODevice& err)
{
    QString folder = preferencesfiles::defaultFolder();
    // Starts at 1 because the first argument is the word "push" itself. The export options in
    // runResults are read the same way.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg != QLatin1String("--preferences"))
            return misuse(err, QStringLiteral("Unknown option: ") + arg);
        if (i + 1 >= args.size())
            return misuse(err, arg + QStringLiteral(" needs a value"));
        folder = args.at(++i);
    }
    FilePreferencesStore store(folder);
    ResultOutbox outbox(store);
    // Looked at before the address, so an empty outbox succeeds even where no database is set up.
    // A null list means the outbox could not be read, which is not the same as an empty one.
    const ResultOutbox::Contents waiting = outbox.contents();
    if (!waiting.records)
        return fail(err, waiting.error);
    if (waiting.records->isEmpty()) {
        write(out, QStringLiteral("No results wait to be sent.\n"));
        return 0;
    }
    const std::optional<QString> uri = databaseAddress(store, folder, err);
    ResultsDatabase database;
    if (!uri || !connectDatabase(database, *uri, err))
        return 1;
    const ResultOutbox::SendOutcome sent = outbox.sendTo(database);
    // Printed before the outcome is checked, because sending can stop partway: if 3 results went
    // out before an error, the user sees "3 results sent." and then the reason, with exit code 1.
    write(out, QStringLiteral("%1 results sent.\n").arg(sent.sent));
    if (!sent.ok)
        return fail(err, sent.error);
    // Sending can succeed and still leave results that arrived meanwhile. That returns 1, so that
    // exit code 0 keeps meaning that nothing waits.
    if (sent.waiting != 0)
        return fail(err,
            QStringLiteral("%1 results came in while sending and still wait; push again.").arg(sent.waiting));
    return 0;
}

int runResults(const QStringList& args, QIODevice& out, QIODevice& err)
{
    if (args.isEmpty())
        return misuse(err, QStringLiteral("results needs a command: export or push"));
    if (args.first() == QLatin1String("push"))
        return runPush(args, out, err);
    if (args.first() != QLatin1String("export"))
        return misuse(err, QStringLiteral("Unknown results command: ") + args.first());
    bool answers = false;
    bool database = false;
    // Store and folder are optionals because the checks after the loop must know whether an option
    // was given at all, even with an empty value.
    std::optional<QString> store;
    std::optional<QString> folder;
    QString output;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--answers")) {
            answers = true;
        } else if (arg == QLatin1String("--database")) {
            database = true;
        } else if (arg == QLatin1String("--store") || arg == QLatin1String("-o")
            || arg == QLatin1String("--preferences")) {
            // The three options that take a value share this check. The nested condition below
            // picks the variable to fill, and emplace marks the optional as given.
            if (i + 1 >= args.size())
                return misuse(err, arg + QStringLiteral(" needs a value"));
            (arg == QLatin1String("-o")               ? output
                    : arg == QLatin1String("--store") ? store.emplace()
                                                      : folder.emplace())
                = args.at(++i);
        } else {
            return misuse(err, QStringLiteral("Unknown option: ") + arg);
        }
    }
    // Checked after the loop so that the order of the options does not matter.
    if (database && store)
        return misuse(err, QStringLiteral("--store and --database exclude each other"));
    if (!database && folder)
        return misuse(err, QStringLiteral("--preferences goes with --database"));
    // Both sources give the same kind of list, newest first, so the CSV code below need not know
    // where the records came from.
    const std::optional<QList<ResultRecord>> records = database
        ? readResultsDatabase(folder.value_or(preferencesfiles::defaultFolder()), err)
        : readResultsStore(store, err);
    // An empty list is not a failure: with no store yet, the export still goes ahead with no
    // records.
    if (!records)
        return 1;
    return deliver(
        answers ? resultexport::answersCsv(*records) : resultexport::attemptsCsv(*records), output, out, err);
}

} // namespace

// Expects the arguments without the program's name, so the first one is the command. A call with
// none prints the usage on err and returns 1, unlike a request for help, which returns 0.
int runCli(const QStringList& arguments, QIODevice& out, QIODevice& err)
{
    if (arguments.isEmpty())
        return fail(err, usage);
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")
        || command == QLatin1String("help")) {
        write(out, usage);
        return 0;
    }
    // Looked for before any command runs, so --help anywhere on the line wins and nothing is read
    // or written. This holds even where it stands as a value, as in "import --title --help".
    if (rest.contains(QStringLiteral("--help"))) {
        write(out, usage);
        return 0;
    }
    if (command == QLatin1String("import"))
        return runImport(rest, out, err);
    if (command == QLatin1String("format"))
        return runFormat(rest, out, err);
    if (command == QLatin1String("check"))
        return runCheck(rest, out, err);
    if (command == QLatin1String("results"))
        return runResults(rest, out, err);
    return fail(err, QStringLiteral("Unknown command: ") + command + QStringLiteral("\n\n") + usage);
}

} // namespace quizmoor
