// kestrix check FILE: the problems the rules find in a fleet or a single-plane
// file, one a line. It reads the file once and writes nothing.
#include "cli/CodeEscapes.h"
#include "cli/Commands.h"
#include "cli/RecordAddress.h"

#include "check/FileCheck.h"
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
    QStringList names;
    for (const Check::Rule &rule : Check::rules())
        names.append(QLatin1String(rule.name));
    return names.join(QStringLiteral(", "));
}

// The rules --rule and --ignore leave; nothing and why for an unknown id.
std::optional<Check::RuleSet> chosenRules(const Options &options, QString *error)
{
    Check::RuleSet rules = options.rules.isEmpty() ? Check::RuleSet::all() : Check::RuleSet::none();
    for (const bool only : {true, false})
        for (const QString &name : only ? options.rules : options.ignored) {
            const std::optional<RuleId> id = Check::findRule(name);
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
    if (shape.agrees || (shape.promised > shape.listed && shape.looksLikeFleet()))
        return Form::Fleet;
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
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(one)).arg(n == 1 ? "" : "s");
}

} // namespace

QString checkRulesHelp()
{
    QString text = QStringLiteral("Rules (id, severity, what it finds):\n");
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
    if (!rules)
        return io.fail(Usage, error);
    const FleetQuery::Query query = FleetQuery::parse(options.where);
    if (!query.ok())
        return io.fail(Usage, QStringLiteral("--where: %1.").arg(query.error));
    if (arguments.size() != 1)
        return io.fail(Usage, QStringLiteral("check takes one file; see `kestrix check --help`."));
    const QString path = arguments.first();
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
    const std::optional<QByteArray> file = ByteFile::read(path, 0, shape->size, &error);
    if (!file)
        return io.fail(Usage, error);

    Check::FleetCheck check(*rules);
    const qint64 first = *form == Form::Fleet ? FleetFile::recordPosition(0) : SinglePlaneFile::kRecordPosition;
    if (*form == Form::Fleet)
        Check::checkFleetBytes(check, *file);
    else
        Check::checkSinglePlaneBytes(check, *file);

    // Lines go out as they are made: a fleet of random bytes has a million problems.
    int errors = 0;
    int warnings = 0;
    QJsonArray array;
    constexpr int kPiece = 1 << 16;
    QString lines; // converted a piece at a time
    lines.reserve(kPiece + 4096);
    const auto report = [&](int index, const QString &code, const Check::Problem &problem) {
        (problem.severity() == Check::Severity::Error ? errors : warnings) += 1;
        const QString severity = Check::severityName(problem.severity());
        if (options.json) {
            array.append(QJsonObject{{QStringLiteral("index"), index}, {QStringLiteral("code"), code},
                                     {QStringLiteral("severity"), severity},
                                     {QStringLiteral("rule"), Check::ruleName(problem.rule)},
                                     {QStringLiteral("field"), problem.field},
                                     {QStringLiteral("message"), problem.message}});
            return;
        }
        for (const QString &piece : {QString::number(index), code.isEmpty() ? code : escapeCode(code), severity,
                                     Check::ruleName(problem.rule), problem.field}) {
            lines += piece;
            lines += u'\t';
        }
        lines += problem.message;
        lines += u'\n';
        if (lines.size() > kPiece) {
            io.out += lines.toUtf8();
            lines.resize(0); // keeps its room
        }
    };
    for (const Check::Problem &problem : check.fileProblems())
        report(-1, QString(), problem);
    int selected = 0;
    for (int record = 0; record < check.recordCount(); ++record) {
        if (query.isEmpty() && !check.hasProblems(record)) {
            ++selected;
            continue;
        }
        const FieldTable::RowValues rows = Check::rowsAt(*file, first + qint64(record) * Record::kRecordLength);
        if (!query.isEmpty() && !FleetQuery::matches(query, rows))
            continue;
        ++selected;
        const QString code = FieldTable::codeText(rows);
        for (const Check::Problem &problem : check.problems(record))
            report(record, code, problem);
    }
    io.out += options.json ? QJsonDocument(array).toJson() : lines.toUtf8();
    io.err += QStringLiteral("%1: %2 checked, %3, %4.\n")
                  .arg(QFileInfo(path).fileName(), QStringLiteral("%1 aircraft").arg(selected), plural(errors, "error"),
                       plural(warnings, "warning"))
                  .toUtf8();
    return errors > 0 ? Refused : Ok;
}

} // namespace Cli
