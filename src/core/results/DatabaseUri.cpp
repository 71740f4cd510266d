/*
 * Turns the text of a PostgreSQL connection URI into the host, port, database, user and driver
 * options, or into a sentence saying why it is refused. The text is cut at its separators first
 * and each piece is percent-decoded afterwards, so an escaped separator stays part of its piece.
 * Query parameters are read last and replace what the earlier parts set. The first problem ends
 * the parse, and no half-filled connection is handed out. connectOptions() later writes the
 * remaining parameters in the driver's quoted form.
 */
#include "core/results/DatabaseUri.h"

#include <QSet>

namespace quizmoor::databaseuri {

namespace {

// Shared by the ':' test on the user part and by the password and sslpassword parameters.
const QString passwordRefusal
    = QStringLiteral("The address holds a password. Leave it out: the password is read from ~/.pgpass, "
                     "the PGPASSWORD variable or a service file.");

// libpq's connection parameters that may ride in the query, less the ones
// mapped to fields and the secret ones, which are refused.
const QSet<QString>& knownOptions()
{
    // Built on the first call and kept. parse() refuses a name that is neither here nor handled by
    // its own branch, so a further parameter must be added here before an address may use it.
    static const QSet<QString> known {
        QStringLiteral("application_name"),
        QStringLiteral("channel_binding"),
        QStringLiteral("client_encoding"),
        QStringLiteral("connect_timeout"),
        QStringLiteral("fallback_application_name"),
        QStringLiteral("gssencmode"),
        QStringLiteral("gsslib"),
        QStringLiteral("hostaddr"),
        QStringLiteral("keepalives"),
        QStringLiteral("keepalives_count"),
        QStringLiteral("keepalives_idle"),
        QStringLiteral("keepalives_interval"),
        QStringLiteral("krbsrvname"),
        QStringLiteral("load_balance_hosts"),
        QStringLiteral("options"),
        QStringLiteral("passfile"),
        QStringLiteral("replication"),
        QStringLiteral("require_auth"),
        QStringLiteral("requirepeer"),
        QStringLiteral("requiressl"),
        QStringLiteral("service"),
        QStringLiteral("ssl_max_protocol_version"),
        QStringLiteral("ssl_min_protocol_version"),
        QStringLiteral("sslcert"),
        QStringLiteral("sslcompression"),
        QStringLiteral("sslcrl"),
        QStringLiteral("sslcrldir"),
        QStringLiteral("sslkey"),
        QStringLiteral("sslmode"),
        QStringLiteral("sslrootcert"),
        QStringLiteral("sslsni"),
        QStringLiteral("target_session_attrs"),
        QStringLiteral("tcp_user_timeout"),
    };
    return known;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Percent-decoded as UTF-8, or nothing when a '%' is not followed by two
// hexadecimal digits.
std::optional<QString> decode(QStringView part)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        // Both digits must lie inside the part: in "%4" i is 0 and the size 2, so it is refused,
        // while "%41" passes. The check comes first because fromPercentEncoding() does not report
        // malformed input.
        if (part.at(i) == u'%' && (i + 2 >= part.size() || !isHex(part.at(i + 1)) || !isHex(part.at(i + 2))))
            return std::nullopt;
    }
    // The escapes become bytes before the UTF-8 step, so "%C3%A9" gives one letter. A '+' stays a
    // '+'.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part.toUtf8()));
}

Parsed refuse(const QString& why)
{
    return { std::nullopt, why };
}

std::optional<int> portNumber(const QString& text)
{
    // Five digits reach at most 99999, so toInt() below cannot overflow. Leading zeros count
    // towards the length: "05432" is read as 5432, "005432" is refused.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    // toInt() alone would also take a sign or surrounding spaces.
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int port = text.toInt();
    return port >= 1 && port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

QString badPort(const QString& text)
{
    return QStringLiteral("The port \"") + text + QStringLiteral("\" is not a number from 1 to 65535.");
}

QString badEncoding(const QString& part)
{
    return QStringLiteral("The address has a '%' not followed by two hexadecimal digits in \"") + part
        + QStringLiteral("\".");
}

} // namespace

QString Connection::connectOptions() const
{
    QStringList parts;
    for (const auto& [key, value] : options) {
        QString quoted = value;
        // Backslashes are doubled before quotes are escaped. The value a'b becomes a\'b; in the
        // other order the backslash added for the quote would itself be doubled, and the quote
        // would end the value early.
        quoted.replace(u'\\', QStringLiteral("\\\\"));
        quoted.replace(u'\'', QStringLiteral("\\'"));
        parts << key + QStringLiteral("='") + quoted + u'\'';
    }
    // The joining ';' is also where the driver splits, so no value may contain one. parse()
    // refuses such values; options filled in by other code must keep the same rule.
    return parts.join(u';');
}

Parsed parse(const QString& uri)
{
    // The views below (rest, query, path, authority, host and port) point into this string, so it
    // has to stay alive and unchanged until the end.
    const QString text = uri.trimmed();
    QStringView rest;
    for (const QLatin1String scheme : { QLatin1String("postgresql://"), QLatin1String("postgres://") }) {
        if (text.startsWith(scheme)) {
            rest = QStringView(text).mid(scheme.size());
            break;
        }
    }
    if (rest.data() == nullptr)
        return refuse(QStringLiteral("The address must start with postgresql:// or postgres://."));

    Connection connection;
    QStringView query;
    // The query is cut off first, so that a '/' or '@' in a value such as sslrootcert=/etc/ca.pem
    // is not taken for the start of the path or the end of the user.
    if (const qsizetype mark = rest.indexOf(u'?'); mark >= 0) {
        query = rest.mid(mark + 1);
        rest = rest.left(mark);
    }
    QStringView path;
    QStringView authority = rest;
    // The first '/' ends the host, so a socket folder must be written with %2F or given as the
    // host parameter.
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.left(slash);
        path = rest.mid(slash + 1);
    }

    if (const qsizetype at = authority.indexOf(u'@'); at >= 0) {
        const QStringView userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        // Tested before decoding: a bare ':' starts a password, while "%3A" is a character of the
        // user name.
        if (userInfo.contains(u':'))
            return refuse(passwordRefusal);
        const std::optional<QString> user = decode(userInfo);
        if (!user)
            return refuse(badEncoding(userInfo.toString()));
        connection.user = *user;
    }

    QStringView host = authority;
    QStringView port;
    // An IPv6 address holds colons itself, hence the brackets. For "[::1]:5433" close is 4, the
    // host is the three characters "::1", and ":5433" is left for the port.
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close < 0)
            return refuse(QStringLiteral("The address has a '[' without its ']' around the host."));
        host = authority.mid(1, close - 1);
        const QStringView after = authority.mid(close + 1);
        if (after.startsWith(u','))
            return refuse(QStringLiteral("The address names several hosts; give one."));
        if (!after.isEmpty() && !after.startsWith(u':'))
            return refuse(QStringLiteral("The address has text after the host's ']' that is not a port."));
        if (!after.isEmpty())
            port = after.mid(1);
    } else {
        if (authority.contains(u','))
            return refuse(QStringLiteral("The address names several hosts; give one."));
        if (const qsizetype colon = authority.lastIndexOf(u':'); colon >= 0) {
            host = authority.left(colon);
            port = authority.mid(colon + 1);
        }
    }
    const std::optional<QString> hostName = decode(host);
    if (!hostName)
        return refuse(badEncoding(host.toString()));
    connection.host = *hostName;
    // A null view means no ':' was found, and the port keeps its -1.
    if (!port.isNull()) {
        const std::optional<int> number = portNumber(port.toString());
        if (!number)
            return refuse(badPort(port.toString()));
        connection.port = *number;
    }
    const std::optional<QString> database = decode(path);
    if (!database)
        return refuse(badEncoding(path.toString()));
    connection.database = *database;

    if (!query.isEmpty()) {
        for (QStringView pair : query.split(u'&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype equals = pair.indexOf(u'=');
            if (equals < 0)
                return refuse(QStringLiteral("The parameter \"") + pair.toString()
                    + QStringLiteral("\" in the address has no '=' and no value."));
            // Decoding after the split lets "%26" and "%3D" stand for a literal '&' and '=' in a
            // value.
            const std::optional<QString> key = decode(pair.left(equals));
            const std::optional<QString> value = decode(pair.mid(equals + 1));
            if (!key || !value)
                return refuse(badEncoding(pair.toString()));
            // Compared in decoded form, so a percent-encoded spelling of the name is refused too.
            if (*key == QLatin1String("password") || *key == QLatin1String("sslpassword"))
                return refuse(passwordRefusal);
            if (*key == QLatin1String("host")) {
                connection.host = *value;
            } else if (*key == QLatin1String("port")) {
                const std::optional<int> number = portNumber(*value);
                if (!number)
                    return refuse(badPort(*value));
                connection.port = *number;
            } else if (*key == QLatin1String("dbname")) {
                connection.database = *value;
            } else if (*key == QLatin1String("user")) {
                connection.user = *value;
            } else if (*key == QLatin1String("ssl")) {
                // libpq's JDBC-compatible spelling.
                if (*value != QLatin1String("true"))
                    return refuse(QStringLiteral("The parameter ssl takes only the value true."));
                connection.options.emplaceBack(QStringLiteral("sslmode"), QStringLiteral("require"));
            } else if (knownOptions().contains(*key)) {
                // The driver splits its options at every ';', whatever the quoting.
                if (value->contains(u';'))
                    return refuse(QStringLiteral("The value of ") + *key
                        + QStringLiteral(" holds a ';', which the database driver cannot pass on."));
                connection.options.emplaceBack(*key, *value);
            } else {
                return refuse(
                    QStringLiteral("The address has an unknown parameter \"") + *key + QStringLiteral("\"."));
            }
        }
    }
    // Checked again on the final host, because decoding "a%2Cb" or a host parameter can bring in a
    // comma that the authority did not show.
    if (connection.host.contains(u','))
        return refuse(QStringLiteral("The address names several hosts; give one."));
    return { connection, QString() };
}

} // namespace quizmoor::databaseuri
