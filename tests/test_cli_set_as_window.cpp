// Property: for random records and random edits, `kestrix set` writes the
// same bytes as typing the same values into the window and saving, and
// refuses exactly what the window's save refuses.
#include "CliRun.h"
#include "WindowHarness.h"

#include "record/FieldTable.h"

#include <QRandomGenerator>

namespace {

struct Edit {
    QString field;
    QString value;
    std::function<void(WindowHarness &)> type; // the same value, typed into the window
};

// Clicks a check box until it shows the state; the smoke box may start half checked.
void setCheck(WindowHarness &h, const QString &name, bool on)
{
    auto *box = h.find<QCheckBox>(name);
    for (int click = 0; click < 3 && box->checkState() != (on ? Qt::Checked : Qt::Unchecked); ++click)
        h.click(name);
}

QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    qsizetype k = 0;
    while (k < a.size() && a[k] == b[k])
        ++k;
    return k == a.size() ? QString() : QStringLiteral("row %1: window %2, kestrix %3").arg((k - 4) % 216 + 1).arg(quint8(a[k])).arg(quint8(b[k]));
}

Edit randomEdit(QRandomGenerator &random)
{
    const auto number = [&](int low, int high) { return QString::number(random.bounded(low, high)); };
    const auto typed = [](const QString &box, const QString &text) -> std::function<void(WindowHarness &)> {
        // The whole text at once: typed key by key, a prefix such as the "2" of
        // "27447" is a gun type of its own and presets the sound on the way.
        return [=](WindowHarness &h) { h.paste(box, text); };
    };
    const FieldTable::Field *field = nullptr;
    do // plane_number has no editor in the window; the many flags and bytes come less often
        field = &FieldTable::fields()[random.bounded(FieldTable::fields().size())];
    while (field->name == u"plane_number"
           || ((field->kind == FieldTable::Kind::Flag || field->kind == FieldTable::Kind::Byte) && random.bounded(3)));
    const QString name = field->name;
    QString v;
    switch (field->kind) {
    case FieldTable::Kind::Int32:
        v = QString::number(qint32(random.generate()));
        return {name, v, typed(QStringLiteral("Text3(%1)").arg(field->box), v)};
    case FieldTable::Kind::Flag: {
        v = random.bounded(2) ? QStringLiteral("true") : QStringLiteral("false");
        const QString box = QStringLiteral("Check%1(%2)").arg(field->row - 4).arg(field->bit);
        return {name, v, [=](WindowHarness &h) { setCheck(h, box, v == u"true"); }};
    }
    case FieldTable::Kind::Year:
        return {name, v = number(-300, 70000), typed(QStringLiteral("Text8"), v)};
    case FieldTable::Kind::Crew:
        return {name, v = number(-3, 66000), typed(QStringLiteral("Text7"), v)};
    case FieldTable::Kind::Code:
        for (int k = 0; k < 4; ++k)
            v += QStringLiteral("AZP9 -x")[random.bounded(7)];
        return {name, v, typed(QStringLiteral("Text5"), v)};
    case FieldTable::Kind::Byte: // damage bytes and MB 1-4: the grid's edit box
        v = number(0, 256);
        return {name, v, [=, row = field->row](WindowHarness &h) {
                    h.clickGridRow(row);
                    h.typeInto(QStringLiteral("Text4"), v);
                    h.pressEnter(QStringLiteral("Text4"));
                }};
    case FieldTable::Kind::Count:
        v = number(-2, 300) + (random.bounded(4) ? QString() : QStringLiteral("x"));
        return {name, v, typed(name.contains(u'.') ? QStringLiteral("Text1") : QStringLiteral("Text6"), v)};
    case FieldTable::Kind::Ammunition:
        return {name, v = number(0, 70000), typed(QStringLiteral("Text2"), v)};
    case FieldTable::Kind::GunType:
        v = random.bounded(2) ? QString::number(FieldTable::gunTypeCodes()[random.bounded(5)]) : number(0, 70000);
        return {name, v, typed(QStringLiteral("Gundamage"), v)};
    case FieldTable::Kind::GunPosition:
        v = number(0, 14);
        return {name, v, [=](WindowHarness &h) { h.click(QStringLiteral("Option1(%1)").arg(v)); }};
    case FieldTable::Kind::GunSound: // the fleet window has four sound buttons
        v = number(0, 4);
        return {name, v, [=](WindowHarness &h) { h.click(QStringLiteral("Option3(%1)").arg(v)); }};
    case FieldTable::Kind::Smoke:
        v = number(0, 2);
        return {name, v, [=](WindowHarness &h) { setCheck(h, QStringLiteral("smoke"), v == u"1"); }};
    }
    return {};
}

} // namespace

class CliSetAsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void setWritesWhatTheWindowSaves()
    {
        QRandomGenerator random(20261208);
        int refusals = 0;
        for (int round = 0; round < 80; ++round) {
            QList<QByteArray> records(2, QByteArray(Record::kRecordLength, '\0'));
            for (QByteArray &record : records)
                for (char &byte : record)
                    byte = char(random.bounded(256));
            const QByteArray fleet = DemoFleet::fleetBytes(records);
            const int index = random.bounded(2);
            QList<Edit> edits;
            QStringList arguments{QStringLiteral("set"), QString(), QStringLiteral("--no-backup")};
            while (edits.size() < 3) { // distinct fields, so no value typed later hides a refused one
                const Edit edit = randomEdit(random);
                if (std::none_of(edits.begin(), edits.end(), [&](const Edit &e) { return e.field == edit.field; })) {
                    edits.append(edit);
                    arguments.append(edit.field + u'=' + edit.value);
                }
            }
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("planes.dat"));
            DemoFleet::writeFile(path, fleet);
            arguments[1] = QStringLiteral("%1:%2").arg(path).arg(index);
            const CliResult cli = kestrix(arguments);
            const QString what = arguments.mid(3).join(u' ') + u' ' + cli.err;
            // "118x": the window reads the leading number, the command line refuses what is no number.
            if (std::any_of(edits.begin(), edits.end(), [](const Edit &e) { return e.field != u"code" && e.value.endsWith(u'x'); })) {
                QVERIFY2(cli.status == Cli::Refused && bytesOf(path) == fleet, qPrintable(what));
                continue;
            }

            WindowHarness h(fleet);
            h.chooseRecord(index);
            for (const Edit &edit : edits) {
                if (edit.field.contains(u'.')) // gun_2.type: its group first
                    h.click(QStringLiteral("Option4(%1)").arg(edit.field.mid(4, 1)));
                edit.type(h);
            }
            QVERIFY2(cli.status == Cli::Ok || (cli.status == Cli::Refused && bytesOf(path) == fleet), qPrintable(what));
            if (cli.status == Cli::Refused && ++refusals)
                h.dialogs.answer(QMessageBox::Ok); // the save's refusal
            h.click("Command3");
            QVERIFY2(h.fileBytes() == bytesOf(path), qPrintable(what + firstDifference(h.fileBytes(), bytesOf(path))));
            QVERIFY2(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending(), qPrintable(what));
        }
        QVERIFY2(refusals >= 3 && refusals < 60, qPrintable(QString::number(refusals)));
    }
};

QTEST_MAIN(CliSetAsWindowTest)
#include "test_cli_set_as_window.moc"
