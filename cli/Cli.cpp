/*
 * Dispatches the kestrix command line. The first argument names a command or a tool-wide switch;
 * the rest is parsed against one shared set of options, and the command's function receives the
 * positional arguments together with an Options struct. Each command's help text also serves as
 * its usage: its first line is what toolHelp lists and what a usage error quotes, and words in it
 * (RECORD, --backup, --plane-number) decide which extra help and options apply. run checks that
 * every option given belongs to the command before anything runs, so a command function never sees
 * an option meant for another command.
 */
#include "cli/Cli.h"

#include "cli/Commands.h"

#include "check/Rules.h"
#include "record/FieldTable.h"
#include "Version.h"

#include <QCommandLineParser>

#include <array>

namespace Cli {
namespace {

// One entry of the command table: the name typed, the function run calls with the positional
// arguments, options and io, and the help text with its usage line first.
struct Command {
    const char *name;
    int (*run)(const QStringList &, const Options &, Io &);
    const char *help; // usage line first
};

// Appended to the --help output of any command whose usage text contains RECORD in capitals.
const char *const kRecordForms =
    "RECORD is FILE (a single-plane file), FILE:N (record N of a fleet file, as `kestrix list` numbers it)\n"
    "or FILE:CODE (the one record of a fleet file with that plane code); in a FOLDER of plane files\n"
    "PLANEnn.DAT, FOLDER:PLANE07.DAT (that file) or FOLDER:CODE (the one file with that code).\n"
    "A FLEET may be a folder of plane files wherever the usage says FLEET: each file a record, named by\n"
    "its file name where a fleet's record shows its index.\n";

// Appended to the --help output of any command whose usage text mentions --backup; run also allows
// the write options only for those commands.
const char *const kBackupOptions =
    "  --backup      replace NAME.bak with the file as it is now\n"
    "  --no-backup   write without a backup\n"
    "  --dry-run     print the changes instead of writing\n"
    "Without --backup, an existing NAME.bak is kept, so a loop of writes leaves the state from before it.\n";

// toolHelp lists the commands in this order.
const std::array<Command, 10> kCommands{{
    {"list", listFleet,
     "Usage: kestrix list FLEET [--where QUERY]\n"
     "One line per record the window lists: index, plane code and file offset, separated by tabs; for a\n"
     "folder of plane files: file name, plane code and the plane number of row 1.\n"
     "  --where QUERY   only the records the query selects, as the fleet table's filter does (QUERIES in\n"
     "                  man kestrix): a word names a flag that is set (german fighter) or else a piece of the code;\n"
     "                  FIELD OP VALUE compares a field's stored value, OP one of < <= > >= = != (year < 1943);\n"
     "                  a field by name or by its column label in quotes (\"Max speed\"), a value in the unit\n"
     "                  the table shows (max_speed > 600kph, empty_weight < 3000kg, max_range >= 800km);\n"
     "                  flags = true/false/yes/no; code = 109E, code ~ /^B/ (a regular expression; !~ does not\n"
     "                  match; /i any case);\n"
     "                  and, or, not (&&, ||, !) and parentheses; terms side by side must all hold.\n"
     "                  A query that makes no sense exits 2 naming the place and the reason, printing nothing.\n"},
    {"show", showRecord,
     "Usage: kestrix show RECORD [--json]\n"
     "Every field with its value as stored and, where the window shows one, its unit text.\n"
     "  --json   one JSON object (the export format plus the unit texts under \"units\")\n"},
    {"diff", diffRecords,
     "Usage: kestrix diff RECORD RECORD | kestrix diff FLEET FLEET [--patch]\n"
     "The fields that differ, as CODE FIELD: OLD -> NEW; fleets are matched record by record by index.\n"
     "Exit status 0 when equal, 1 when they differ.\n"
     "  --patch   print the differences as a patch file (JSON) that `kestrix apply` applies: per record, named\n"
     "            by its code in the first file, each changed field's stored value before and after\n"},
    {"set", setFields,
     "Usage: kestrix set RECORD FIELD=VALUE... [--backup | --no-backup] [--dry-run]\n"
     "Applies the values as typed into the window's editors, then saves the record's 168 bytes in place.\n"
     "Flags take true or false, code four characters, row_1 .. row_168 one byte 0 to 255.\n"
     "All values are checked first; one refused value (exit status 1) writes nothing.\n"},
    {"export", exportRecord,
     "Usage: kestrix export RECORD | kestrix export FLEET --csv [--where QUERY]\n"
     "The record as JSON on standard output: every field, and the rows no field covers under \"rows\".\n"
     "  --csv           every record of the fleet as CSV (a header of field names, then index, code and the\n"
     "                  stored values), for a spreadsheet; import --csv reads it back\n"
     "  --where QUERY   with --csv: only the records the query selects, as in `kestrix list` (see\n"
     "                  `kestrix list --help`); a query that makes no sense exits 2 and prints nothing\n"},
    {"import", importRecord,
     "Usage: kestrix import RECORD [--backup | --no-backup] [--dry-run] < FILE.json | kestrix import FLEET --csv\n"
     "       [--backup | --no-backup] [--dry-run] < FILE.csv\n"
     "Writes the record's 168 bytes as the JSON of `kestrix export` gives them, unchanged otherwise.\n"
     "  --csv   reads a fleet's CSV (comma or semicolon; columns in any order or missing; index required):\n"
     "          a code column must match each record's code, flags are true/false or 1/0, an empty cell\n"
     "          leaves its field alone. Every value is checked first; one refused value (exit status 1)\n"
     "          writes nothing. Only records that change are written; --dry-run prints CODE FIELD: OLD -> NEW.\n"},
    {"copy", copyRecord,
     "Usage: kestrix copy SOURCE DESTINATION [--backup | --no-backup] [--dry-run] [--plane-number N]\n"
     "Rows 2 to 168 of the SOURCE record, byte for byte, into the DESTINATION record, which keeps its row 1\n"
     "(plane number) and every byte after row 168; prints the fields that change, as diff does.\n"
     "SOURCE and DESTINATION are records (RECORD below). A DESTINATION that does not exist and ends in .DAT\n"
     "is created as a plane file: header 1, 0, 0, 0 and the plane number of its name PLANEnn.DAT.\n"
     "  --plane-number N   the plane number (0 to 255) of a new plane file; needed when its name has none\n"},
    {"apply", applyPatch,
     "Usage: kestrix apply PATCH FILE [--reverse] [--backup | --no-backup] [--dry-run]\n"
     "Applies a patch of `kestrix diff A B --patch` to a fleet file or single-plane file. Each record is found by\n"
     "its plane code (the index in the patch chooses among records sharing a code). A field holding the patch's\n"
     "value before gets its value after; one holding the value after is already applied; any other value is a\n"
     "conflict. One conflict (exit status 1) writes nothing and every conflict is listed; otherwise all changes\n"
     "go in one write. Values are written as stored, with no cascade.\n"
     "  --reverse   take the patch back out: the values after become the values before\n"},
    {"textconv", textconv,
     "Usage: kestrix textconv FILE\n"
     "Every record's fields, one a line (CODE FIELD VALUE), then the rows no field covers (CODE row_N VALUE):\n"
     "text for git. With `planes.dat diff=kestrix` in .gitattributes and\n"
     "`git config diff.kestrix.textconv \"kestrix textconv\"`, git diff and git log -p show changed fields.\n"},
    {"check", checkFile,
     "Usage: kestrix check FILE [--where QUERY] [--json] [--rule ID]... [--ignore ID]...\n"
     "FILE may be a folder of plane files: its files are checked as one fleet, each line naming its file.\n"
     "The problems the rules below find in a fleet file or a single-plane file, one a line: index, plane code\n"
     "(escaped as list prints it), severity, rule, field and a message saying what to do, separated by tabs;\n"
     "index -1 is the file itself. A count follows on standard error. It reads the file and writes nothing.\n"
     "Exit status 0 when no error is found (warnings allowed), 1 when one is, 2 a usage or file error.\n"
     "  --where QUERY   only the records the query selects, as in `kestrix list` (codes are still compared\n"
     "                  with the whole fleet's)\n"
     "  --json          one JSON array of objects with the keys index, code, severity, rule, field, message\n"
     "  --rule ID       only this rule; give it again for more\n"
     "  --ignore ID     leave this rule out; give it again for more\n"},
}};

QString toolHelp()
{
    QString text = QStringLiteral("Usage: kestrix COMMAND ARGUMENTS...\n"
                                  "Reads and edits the aircraft records of planes.dat and PLANEnn.DAT files.\n\n"
                                  "Commands:\n");
    // Each command contributes its first help line without the 7-character "Usage: " prefix, for
    // example "kestrix list FLEET [--where QUERY]".
    for (const Command &command : kCommands)
        text += QStringLiteral("  %1\n").arg(QString::fromLatin1(command.help).section(QLatin1Char('\n'), 0, 0).mid(7));
    text += QStringLiteral("\n%1\n`kestrix COMMAND --help` describes a command. Exit status: 0 done, 1 a value "
                           "refused (diff: they differ; apply: a conflict; check: an error found), 2 a usage or file error.\n"
                           "`kestrix --fields` lists the field names of show, set and the JSON, one per line;\n"
                           "`kestrix --rules` the rule ids of check.\n")
                .arg(QString::fromLatin1(kRecordForms));
    return text;
}

} // namespace

int run(const QStringList &arguments, Io &io)
{
    const QString name = arguments.value(0);
    // No argument at all prints the tool help but exits with Usage, while an explicit request for
    // help exits Ok.
    if (name.isEmpty() || name == u"--help" || name == u"-h" || name == u"help") {
        io.out += toolHelp().toUtf8();
        return name.isEmpty() ? Usage : Ok;
    }
    if (name == u"--version") {
        io.print(QStringLiteral("kestrix %1").arg(QLatin1String(KESTRIX_VERSION)));
        return Ok;
    }
    // Prints each field name on its own line, with no other text.
    if (name == u"--fields") { // for scripts and the shell completion
        for (const FieldTable::Field &field : FieldTable::fields())
            io.print(field.name);
        return Ok;
    }
    if (name == u"--rules") { // the ids check --rule and --ignore take
        for (const Check::Rule &rule : Check::rules())
            io.print(QLatin1String(rule.name));
        return Ok;
    }
    const Command *command = nullptr;
    // The command name must match exactly, including case; no match is a usage error that quotes
    // the word.
    for (const Command &candidate : kCommands)
        if (name == QLatin1String(candidate.name))
            command = &candidate;
    if (!command)
        return io.fail(Usage, QStringLiteral("\"%1\" is no command; `kestrix --help` lists them.").arg(name));

    // One parser holds every option for every command; which options a command accepts is decided
    // later, in allowed.
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption json(QStringLiteral("json")), csv(QStringLiteral("csv")), dryRun(QStringLiteral("dry-run")),
        backup(QStringLiteral("backup")), noBackup(QStringLiteral("no-backup")), patch(QStringLiteral("patch")),
        reverse(QStringLiteral("reverse"));
    const QCommandLineOption where(QStringLiteral("where"), QString(), QStringLiteral("QUERY"));
    const QCommandLineOption planeNumber(QStringLiteral("plane-number"), QString(), QStringLiteral("N"));
    const QCommandLineOption rule(QStringLiteral("rule"), QString(), QStringLiteral("ID")),
        ignore(QStringLiteral("ignore"), QString(), QStringLiteral("ID"));
    parser.addOptions({help, json, csv, dryRun, backup, noBackup, where, planeNumber, patch, reverse, rule, ignore});
    const QString usage = QString::fromLatin1(command->help);
    // parse treats the first element as the program name, so "kestrix" is put in front of the
    // arguments that follow the command name.
    if (!parser.parse(QStringList{QStringLiteral("kestrix")} + arguments.mid(1)))
        return io.fail(Usage, parser.errorText().chopped(parser.errorText().endsWith(QLatin1Char('.')) ? 1 : 0) + QStringLiteral("; see `kestrix %1 --help`.").arg(name));
    // --help is answered before any other check, even when no file is given.
    if (parser.isSet(help)) {
        io.out += usage.toUtf8();
        if (usage.contains(QLatin1String("RECORD")))
            io.out += kRecordForms;
        if (usage.contains(QLatin1String("--backup")))
            io.out += kBackupOptions;
        if (name == u"check")
            io.out += checkRulesHelp().toUtf8();
        return Ok;
    }
    // The values must follow the order of the Options fields: json, dry run, backup, no backup,
    // where, plane number, csv, patch, reverse, rules and ignored.
    const Options options{parser.isSet(json),    parser.isSet(dryRun),   parser.isSet(backup),
                          parser.isSet(noBackup), parser.value(where),   parser.value(planeNumber),
                          parser.isSet(csv),      parser.isSet(patch),   parser.isSet(reverse),
                          parser.values(rule),    parser.values(ignore)};
    // Each term ties an option to its commands: --json to show and check, --where to list, check
    // and export --csv, --rule and --ignore to check, --csv to export and import, --patch to diff
    // and --reverse to apply. Export --csv takes no dry-run or backup option. --plane-number and
    // the write options are allowed by the usage text, and --backup together with --no-backup is
    // refused.
    const bool allowed = (!options.json || name == u"show" || name == u"check")
                         && (!parser.isSet(where) || name == u"list" || name == u"check" || (name == u"export" && options.csv))
                         && ((options.rules.isEmpty() && options.ignored.isEmpty()) || name == u"check")
                         && (!options.csv || name == u"export" || name == u"import")
                         && (!options.patch || name == u"diff") && (!options.reverse || name == u"apply")
                         && !(options.csv && name == u"export" && (options.dryRun || options.replaceBackup || options.skipBackup))
                         && (!parser.isSet(planeNumber) || usage.contains(QLatin1String("--plane-number")))
                         && (!(options.dryRun || options.replaceBackup || options.skipBackup)
                             || usage.contains(QLatin1String("--backup")))
                         && !(options.replaceBackup && options.skipBackup);
    // A refused option or a missing file prints the usage line. For example, `kestrix show --csv
    // x` gets "Usage: kestrix show RECORD [--json]; see `kestrix show --help`."
    if (!allowed || parser.positionalArguments().isEmpty())
        return io.fail(Usage, QStringLiteral("%1; see `kestrix %2 --help`.").arg(usage.section(QLatin1Char('\n'), 0, 0), name));
    // With --csv, export and import go to their fleet CSV functions instead of the entries in the
    // table.
    if (options.csv)
        return (name == u"export" ? exportFleetCsv : importFleetCsv)(parser.positionalArguments(), options, io);
    return command->run(parser.positionalArguments(), options, io);
}

} // namespace Cli
