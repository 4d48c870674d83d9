// kestrix check FILE: the problems the rules find in a fleet or a single-plane
// file, one a line. It reads the file once and writes nothing.
#include "cli/CodeEscapes.h"
#include "cli/Commands.h"
#include "cli/FolderRecords.h"
#include "cli/RecordAddress.h"

#include "check/FileCheck.h"
#include "document/Document.h"
#include "document/FleetQuery.h"
#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Cli {
namespace {

using Check::RuleId;

QString ruleList()
{
    // Gathered in table order, for the message that rejects an unknown rule id.
    QStringList names;
    for (const Check::Rule &rule : Check::rules())
        names.append(QLatin1String(rule.name));
    return names.join(QStringLiteral(", "));
}

// The rules --rule and --ignore leave; nothing and why for an unknown id.
std::optional<Check::RuleSet> chosenRules(const Options &options, QString *error)
{
    // With any --rule given, the set starts empty and gains only the named rules; without one, it
    // starts with every rule.
    Check::RuleSet rules = options.rules.isEmpty() ? Check::RuleSet::all() : Check::RuleSet::none();
    // The --rule names are applied first and the --ignore names after, so --rule negative --ignore
    // negative leaves nothing to run.
    for (const bool only : {true, false})
        for (const QString &name : only ? options.rules : options.ignored) {
            const std::optional<RuleId> id = Check::findRule(name);
            // The first unknown name ends the whole choice, and the message lists every known id.
            if (!id) {
                *error = QStringLiteral("\"%1\" is no rule; the rules are %2.").arg(name, ruleList());
                return std::nullopt;
            }
            rules = only ? rules.with(*id) : rules.without(*id);
        }
    return rules;
}

enum class Form { Fleet, SinglePlane };

// How check reads a file: as a fleet when its header's count fits its length
// or at least half the promised records lie in it (a fleet cut short, which
// short-fleet reports); else, at 172 bytes or more, as a single-plane file.
std::optional<Form> formOf(const QString &path, const FleetFile::Shape &shape, QString *error)
{
    // A header whose count matches the length is a fleet. A header promising more records than the
    // file lists is still read as a fleet when looksLikeFleet accepts it, so that short-fleet can
    // report it.
    if (shape.agrees || (shape.promised > shape.listed && shape.looksLikeFleet()))
        return Form::Fleet;
    // Otherwise the file needs at least kWrittenLength bytes to be read as a single plane.
    if (shape.size >= SinglePlaneFile::kWrittenLength)
        return Form::SinglePlane;
    *error = QStringLiteral("\"%1\" is neither a fleet file (its header promises %2 aircraft, which %3 bytes do not "
                            "hold) nor a single-plane file (at least %4 bytes).")
                 .arg(ByteFile::shown(path)).arg(shape.promised).arg(shape.size)
                 .arg(SinglePlaneFile::kWrittenLength);
    return std::nullopt;
}

QString plural(int n, const char *one)
{
    // Adds an s for any count but 1: 0 errors, 1 error, 2 errors.
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(one)).arg(n == 1 ? "" : "s");
}

// One line a problem, or the JSON array, written as the problems are met.
class Report
{
public:
    // Reserving room beyond kPiece lets the buffer fill to a flush without growing in most cases.
    Report(const Options &options, Io &io) : m_json(options.json), m_io(io) { m_lines.reserve(kPiece + 4096); }

    // where: the record's index, or a folder's file name.
    void add(const QJsonValue &where, const QString &whereText, const QString &code, const Check::Problem &problem)
    {
        (problem.severity() == Check::Severity::Error ? errors : warnings) += 1;
        const QString severity = Check::severityName(problem.severity());
        if (m_json) {
            // JSON objects are held until finish writes the whole array. The location key is
            // "file" when where is a string (a folder's file name) and "index" otherwise.
            m_array.append(QJsonObject{{where.isString() ? QStringLiteral("file") : QStringLiteral("index"), where},
                                       {QStringLiteral("code"), code}, {QStringLiteral("severity"), severity},
                                       {QStringLiteral("rule"), Check::ruleName(problem.rule)},
                                       {QStringLiteral("field"), problem.field},
                                       {QStringLiteral("message"), problem.message}});
            return;
        }
        // Each text line has the tab-separated location, escaped code, severity, rule and field,
        // then the message and a newline. An empty code stays empty and is not passed to
        // escapeCode.
        for (const QString &piece : {whereText, code.isEmpty() ? code : escapeCode(code), severity,
                                     Check::ruleName(problem.rule), problem.field}) {
            m_lines += piece;
            m_lines += u'\t';
        }
        m_lines += problem.message;
        m_lines += u'\n';
        // Once the text passes 64 KiB it is moved to the output as UTF-8, so a huge report never
        // sits in one string.
        if (m_lines.size() > kPiece) {
            m_io.out += m_lines.toUtf8();
            m_lines.resize(0); // keeps its room
        }
    }

    int finish(const QString &name, int selected)
    {
        // The JSON array goes out only here, in one piece. The text form writes whatever the last
        // flush left behind.
        m_io.out += m_json ? QJsonDocument(m_array).toJson() : m_lines.toUtf8();
        // The summary goes to standard error, so standard output holds only the problems.
        m_io.err += QStringLiteral("%1: %2 checked, %3, %4.\n")
                        .arg(name, QStringLiteral("%1 aircraft").arg(selected), plural(errors, "error"),
                             plural(warnings, "warning"))
                        .toUtf8();
        // Warnings alone leave the exit status Ok.
        return errors > 0 ? Refused : Ok;
    }

    int errors = 0;
    int warnings = 0;

private:
    static constexpr int kPiece = 1 << 16;
    bool m_json;
    Io &m_io;
    QJsonArray m_array;
    QString m_lines;
};

// A folder's plane files checked as one fleet: codes compared across the
// files, each file's plane number with its name, every line naming its file.
int checkFolder(const QString &path, const Check::RuleSet &rules, const FleetQuery::Query &query,
                const Options &options, Io &io)
{
    Document document;
    // openFolder is given io, and its failure ends the check with Usage.
    if (!openFolder(path, document, io))
        return Usage;
    Check::FleetCheck check(rules);
    check.setFileNames([&document](int record) { return document.nameOf(record); });
    // The check gets every record before any filter, so codes are compared across the whole folder
    // even when --where selects only a few.
    check.reset(document.recordCount(), [&document](int record) { return document.values(record); });
    Report report(options, io);
    int selected = 0;
    for (int record = 0; record < check.recordCount(); ++record) {
        const FieldTable::RowValues rows = document.values(record);
        // A record the query rejects is neither counted nor reported.
        if (!query.isEmpty() && !FleetQuery::matches(query, rows))
            continue;
        ++selected;
        for (const Check::Problem &problem : check.problems(record))
            report.add(document.nameOf(record), document.nameOf(record), FieldTable::codeText(rows), problem);
    }
    return report.finish(QFileInfo(path).fileName(), selected);
}

} // namespace

QString checkRulesHelp()
{
    QString text = QStringLiteral("Rules (id, severity, what it finds):\n");
    // The widths -16 and -8 pad the id and severity on the right, so the columns line up.
    for (const Check::Rule &rule : Check::rules())
        text += QStringLiteral("  %1 %2 %3\n")
                    .arg(QLatin1String(rule.name), -16)
                    .arg(Check::severityName(rule.severity), -8)
                    .arg(QLatin1String(rule.finds));
    return text;
}

int checkFile(const QStringList &arguments, const Options &options, Io &io)
{
    QString error;
    const std::optional<Check::RuleSet> rules = chosenRules(options, &error);
    // The rules and the query are checked before the argument count, so a bad rule id or query is
    // reported even when the number of files is wrong.
    if (!rules)
        return io.fail(Usage, error);
    const FleetQuery::Query query = FleetQuery::parse(options.where);
    if (!query.ok())
        return io.fail(Usage, QStringLiteral("--where: %1.").arg(query.error));
    if (arguments.size() != 1)
        return io.fail(Usage, QStringLiteral("check takes one file; see `kestrix check --help`."));
    const QString path = arguments.first();
    // A folder is handled before the address check, so its path is never split.
    if (isFolder(path))
        return checkFolder(path, *rules, query, options, io);
    // A FILE:N or FILE:CODE address is refused. The message splits the argument to show which path
    // to give and which selector to drop.
    if (!splitAddress(path).selector.isEmpty())
        return io.fail(Usage, QStringLiteral("check takes a whole file; give \"%1\" without \":%2\" (--where "
                                             "selects records).")
                                  .arg(splitAddress(path).path, splitAddress(path).selector));
    const std::optional<FleetFile::Shape> shape = readShape(path, &error);
    if (!shape)
        return io.fail(Usage, error);
    const std::optional<Form> form = formOf(path, *shape, &error);
    if (!form)
        return io.fail(Usage, error);
    // Only the shape's size is read, starting at offset 0.
    const std::optional<QByteArray> file = ByteFile::read(path, 0, shape->size, &error);
    if (!file)
        return io.fail(Usage, error);

    Check::FleetCheck check(*rules);
    // Records start after the fleet header, or at the single-plane file's record position.
    const qint64 first = *form == Form::Fleet ? FleetFile::recordPosition(0) : SinglePlaneFile::kRecordPosition;
    if (*form == Form::Fleet)
        Check::checkFleetBytes(check, *file);
    else
        Check::checkSinglePlaneBytes(check, *file);

    // Lines go out as they are made: a fleet of random bytes has a million problems.
    Report report(options, io);
    // Problems with the file itself come first, under index -1 and with no code.
    for (const Check::Problem &problem : check.fileProblems())
        report.add(-1, QStringLiteral("-1"), QString(), problem);
    int selected = 0;
    for (int record = 0; record < check.recordCount(); ++record) {
        // With no query, a record without problems is counted without reading its rows.
        if (query.isEmpty() && !check.hasProblems(record)) {
            ++selected;
            continue;
        }
        // Each record's rows are read from the bytes already in memory, at the first position plus
        // the record's index times the record length.
        const FieldTable::RowValues rows = Check::rowsAt(*file, first + qint64(record) * Record::kRecordLength);
        if (!query.isEmpty() && !FleetQuery::matches(query, rows))
            continue;
        ++selected;
        const QString code = FieldTable::codeText(rows);
        for (const Check::Problem &problem : check.problems(record))
            report.add(record, QString::number(record), code, problem);
    }
    return report.finish(QFileInfo(path).fileName(), selected);
}

} // namespace Cli
