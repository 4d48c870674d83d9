// Patches in the windows: File ▸ Apply Patch… previews a plan over the
// records as shown and applies what does not conflict as one undo step,
// which the normal save writes byte for byte as `kestrix apply` does; Take
// Patch Out… reverses it; Save Changes as Patch… writes the unsaved changes
// as a patch that turns the file as read into the file as saved.
#include "CliRun.h"
#include "SinglePlaneFiles.h"

#include "apps/common/PatchPreview.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "files/FleetFile.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>

#include <sys/stat.h>

namespace {

// The item of one window (the table is a child of the record window, with items of its own).
QAction *item(QMainWindow *window, const char *name)
{
    for (QAction *action : window->findChildren<QAction *>(QString::fromLatin1(name))) {
        QObject *owner = action->parent();
        while (owner && !qobject_cast<QMainWindow *>(owner))
            owner = owner->parent();
        if (owner == window)
            return action;
    }
    qWarning("no item %s", name);
    return nullptr;
}

FleetTableWindow *openTable(WindowHarness &h)
{
    item(h.window.get(), "actionFleetTable")->trigger();
    QApplication::processEvents();
    return h.window->findChild<FleetTableWindow *>(QStringLiteral("FleetTableWindow"));
}

QString shown(FleetTableWindow *table, int record, const QString &field)
{
    return table->model()->index(table->model()->rowOf(record), FleetTableModel::columnOf(field)).data(Qt::EditRole).toString();
}

// What the preview showed, and the answer given to it.
struct Preview {
    QString title;
    QString summary;
    bool applyEnabled = false;
    QStringList rows; // "Status|Record|Code|Field|From|To|Now"
};

void answerPreview(WindowHarness &h, Preview &seen, bool apply)
{
    h.dialogs.answerWith([&seen, apply](QWidget *modal) {
        auto *preview = qobject_cast<PatchPreview *>(modal);
        if (!preview) {
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        seen.title = preview->windowTitle();
        seen.summary = preview->findChild<QLabel *>(QStringLiteral("PatchSummary"))->text();
        seen.applyEnabled = preview->applyButton()->isEnabled();
        const QAbstractItemModel *model = preview->steps()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            seen.rows << cells.join(u'|');
        }
        apply && preview->applyButton()->isEnabled() ? preview->applyButton()->click() : preview->reject();
    });
}

// Anna's mod of the demo fleet as a patch file: a speed for 109E and F190, a cannon for HURI.
QString annasPatch(const QString &folder)
{
    const QString anna = folder + "/anna.dat", patch = folder + "/anna.json";
    DemoFleet::writeFile(anna, DemoFleet::demoFleet());
    kestrix({"set", anna + ":109E", "max_speed=36540", "--no-backup"});
    kestrix({"set", anna + ":F190", "max_speed=42840", "--no-backup"});
    kestrix({"set", anna + ":HURI", "gun_1.type=12", "--no-backup"});
    const CliResult diff = kestrix({"diff", folder + "/planes.dat", anna, "--patch"});
    DemoFleet::writeFile(patch, diff.out.toUtf8());
    return patch;
}

// The demo fleet as `kestrix apply` leaves it, in a copy.
QByteArray appliedByKestrix(const QString &patch, const QByteArray &fleet, const QStringList &options = {})
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.dat");
    DemoFleet::writeFile(copy, fleet);
    const CliResult applied = kestrix(QStringList{"apply", patch, copy} + options);
    if (applied.status != 0)
        qWarning("kestrix apply: %s", qPrintable(applied.err));
    return bytesOf(copy);
}

QByteArray record(const QByteArray &fleet, int index)
{
    return fleet.mid(FleetFile::recordPosition(index), Record::kKnownLength);
}

QString said(const DialogAnswerer &dialogs)
{
    QStringList lines;
    for (const DialogAnswerer::Seen &seen : dialogs.seen)
        lines << seen.kind + ": " + seen.title + ": " + seen.text;
    return lines.join(" | ") + (dialogs.pending() ? " (answers left)" : "");
}

} // namespace

class PatchWindowTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    // Applied from the table: one undo step over three records, the record
    // window's open record too; undo, redo, and the save writes what kestrix apply writes.
    void applyIsOneUndoStepAndSavesAsKestrixApply()
    {
        WindowHarness h;
        const QString patch = annasPatch(h.folder());
        const QByteArray original = h.fileBytes(), expected = appliedByKestrix(patch, original);
        h.chooseRecord(2);
        FleetTableWindow *table = openTable(h);
        Document &document = h.window->document();
        const QString speedBefore = h.value(FieldTable::find(u"max_speed")->row);

        Preview seen;
        h.dialogs.answerFile(patch);
        answerPreview(h, seen, true);
        item(table, "actionApplyPatch")->trigger();
        QVERIFY2(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending(), qPrintable(said(h.dialogs)));
        QCOMPARE(seen.title, QStringLiteral("Apply Patch — anna.json"));
        QCOMPARE(seen.summary, QStringLiteral("4 changes, 0 conflicts, 0 already applied"));
        QCOMPARE(seen.rows.first(), QStringLiteral("Change|1|HURI|gun_1.type|2|12|2"));
        QCOMPARE(seen.rows.size(), 4);

        const auto applied = [&] {
            QCOMPARE(shown(table, 2, "max_speed"), QStringLiteral("36540"));
            QCOMPARE(shown(table, 3, "max_speed"), QStringLiteral("42840"));
            QCOMPARE(shown(table, 1, "gun_1.type"), QStringLiteral("12"));
            for (int index : {1, 2, 3})
                QCOMPARE(document.bytesToSave(index).bytes, record(expected, index));
            QVERIFY(h.value(FieldTable::find(u"max_speed")->row) != speedBefore); // the record window follows
        };
        applied();
        QCOMPARE(document.undoName(), QStringLiteral("Apply anna.json"));
        item(h.window.get(), "actionUndo")->trigger();
        QCOMPARE(shown(table, 2, "max_speed"), QStringLiteral("34800"));
        QCOMPARE(shown(table, 1, "gun_1.type"), QStringLiteral("2"));
        QCOMPARE(h.value(FieldTable::find(u"max_speed")->row), speedBefore);
        QVERIFY(!document.canUndo() && !h.dirty() && document.changedRecords().isEmpty());
        item(h.window.get(), "actionRedo")->trigger();
        applied();
        QCOMPARE(h.fileBytes(), original); // nothing is written until the save

        item(h.window.get(), "actionSave")->trigger();
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QCOMPARE(h.fileBytes(), expected);
    }

    // Ben changed F190 himself: the preview marks the conflict with the
    // value he holds, and Apply leaves it while it applies the rest.
    void conflictIsShownAndNotApplied()
    {
        WindowHarness h;
        const QString patch = annasPatch(h.folder());
        Document &document = h.window->document();
        QVERIFY(document.applyAll({{3, FieldTable::find(u"max_speed"), "41500"}}, "Ben's F190").ok());
        Preview seen;
        h.dialogs.answerFile(patch);
        answerPreview(h, seen, true);
        item(h.window.get(), "actionApplyPatch")->trigger();
        QVERIFY2(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending(), qPrintable(said(h.dialogs)));
        QCOMPARE(seen.summary, QStringLiteral("3 changes, 1 conflict, 0 already applied"));
        QCOMPARE(seen.rows.first(), QStringLiteral("Conflict|3|F190|max_speed|40800|42840|41500"));
        QCOMPARE(document.decode(3, *FieldTable::find(u"max_speed")), QStringLiteral("41500"));
        QCOMPARE(document.decode(2, *FieldTable::find(u"max_speed")), QStringLiteral("36540"));
        document.undo();
        QCOMPARE(document.decode(2, *FieldTable::find(u"max_speed")), QStringLiteral("34800"));
        QCOMPARE(document.decode(3, *FieldTable::find(u"max_speed")), QStringLiteral("41500"));
    }

    // Cancel in the preview, a bad patch and an unreadable one change nothing.
    void cancelAndBadPatchesChangeNothing()
    {
        WindowHarness h;
        const QString patch = annasPatch(h.folder()), bad = h.folder() + "/bad.json";
        DemoFleet::writeFile(bad, R"({"kestrix-patch": 1, "records": [{"code": "109E", "fields": {"max_sped": {"from": 1, "to": 2}}}]})");
        Preview seen;
        h.dialogs.answerFile(patch);
        answerPreview(h, seen, false);
        h.dialogs.answerFile(bad);
        h.dialogs.answer(QMessageBox::Ok);
        const QString pipe = h.folder() + "/pipe.json";
        QCOMPARE(mkfifo(qPrintable(pipe), 0600), 0);
        h.dialogs.answerFile(pipe);
        h.dialogs.answer(QMessageBox::Ok);
        for (int k = 0; k < 3; ++k)
            item(h.window.get(), "actionApplyPatch")->trigger();
        QVERIFY2(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending(), qPrintable(said(h.dialogs)));
        QCOMPARE(seen.summary, QStringLiteral("4 changes, 0 conflicts, 0 already applied"));
        const QStringList said = h.dialogs.texts();
        QVERIFY2(said[3].contains("is no patch Kestrix can apply") && said[3].contains("max_sped")
                     && said[3].contains("Nothing was changed"),
                 qPrintable(said[3]));
        QVERIFY2(said[5].contains("pipe.json") && said[5].contains("Nothing was changed"), qPrintable(said[5]));
        QVERIFY(!h.window->document().canUndo() && !h.dirty() && h.window->document().changedRecords().isEmpty());
    }

    // Edits of several records (a flag pair's both bits among them) saved as
    // a patch: kestrix apply of it to a copy of the file as read gives the
    // file the window saves, byte for byte. No edits: nothing is written.
    void savedChangesApplyToTheOriginal()
    {
        WindowHarness h;
        const QString patch = h.folder() + "/changes.json";
        Document &document = h.window->document();
        h.dialogs.answer(QMessageBox::Ok);
        item(h.window.get(), "actionSavePatch")->trigger();
        QVERIFY(h.dialogs.texts().value(0).contains("no patch to save"));
        QVERIFY(!QFile::exists(patch));

        const QByteArray original = h.fileBytes();
        QVERIFY(document.applyAll({{1, FieldTable::find(u"year"), "1941"},
                                   {4, FieldTable::find(u"code"), "XP47"},
                                   {4, FieldTable::find(u"gun_2.type"), "24"}},
                                  "edits")
                    .ok());
        document.open(6);
        QVERIFY(document.setRow(6, Record::kFlagRow1, "255")); // every bit: no cascade in the patch either
        QVERIFY(document.setRow(6, 2, "77"));                   // a row no field covers
        QVERIFY(DemoFleet::writeFile(patch, "an older patch"));
        h.dialogs.answerFile(patch);
        h.dialogs.answer(QMessageBox::Yes); // replace it?
        item(h.window.get(), "actionSavePatch")->trigger();
        QVERIFY2(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending(), qPrintable(said(h.dialogs)));
        const QString text = QString::fromUtf8(bytesOf(patch));
        QVERIFY2(text.contains(R"("to": "XP47"})") && text.contains(R"("row_2": {"from": 0, "to": 77})"), qPrintable(text));
        QVERIFY(!QFile::exists(patch + ".bak"));

        item(h.window.get(), "actionSave")->trigger();
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QVERIFY(h.fileBytes() != original);
        QCOMPARE(appliedByKestrix(patch, original), h.fileBytes());
    }

    // A fleet with the patch applied: Take Patch Out gives the demo fleet
    // back; a second time everything is already out and nothing can be applied.
    void takeOut()
    {
        QTemporaryDir dir;
        DemoFleet::writeFile(dir.filePath("planes.dat"), DemoFleet::demoFleet());
        const QString patch = annasPatch(dir.path());
        WindowHarness h(appliedByKestrix(patch, DemoFleet::demoFleet()));
        Preview seen, again;
        h.dialogs.answerFile(patch);
        answerPreview(h, seen, true);
        item(h.window.get(), "actionReversePatch")->trigger();
        QCOMPARE(seen.title, QStringLiteral("Take Patch Out — anna.json"));
        QCOMPARE(seen.summary, QStringLiteral("4 changes, 0 conflicts, 0 already out"));
        QCOMPARE(h.window->document().undoName(), QStringLiteral("Take out anna.json"));
        h.dialogs.answerFile(patch);
        answerPreview(h, again, true);
        item(h.window.get(), "actionReversePatch")->trigger();
        QCOMPARE(again.summary, QStringLiteral("0 changes, 0 conflicts, 4 already out"));
        QVERIFY(!again.applyEnabled && again.rows.first().startsWith("Already out|"));
        item(h.window.get(), "actionSave")->trigger();
        QVERIFY2(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending(), qPrintable(said(h.dialogs)));
        QCOMPARE(h.fileBytes(), DemoFleet::demoFleet());
    }

    // Kestrix 2010Z3: the one record of a plane file takes a patch made
    // between two plane files, and saves what kestrix apply writes.
    void singlePlaneFile()
    {
        SinglePlaneHarness h;
        QByteArray changed = planeRecord(2, 7);
        setRow(changed, 30, 99);
        const QString plane = h.write("PLANE07.DAT", ::singlePlaneFile(planeRecord(2, 7)));
        const QString other = h.write("other.dat", ::singlePlaneFile(changed));
        DemoFleet::writeFile(h.path("mod.json"), kestrix({"diff", plane, other, "--patch"}).out.toUtf8());
        const QString copy = h.write("copy.dat", bytesOf(plane));
        QCOMPARE(kestrix({"apply", h.path("mod.json"), copy, "--no-backup"}).status, 0);
        h.open(plane);
        Preview seen;
        h.dialogs.answerFile(h.path("mod.json"));
        answerPreview(h, seen, true);
        item(h.window.get(), "actionApplyPatch")->trigger();
        QVERIFY2(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending(), qPrintable(said(h.dialogs)));
        QVERIFY2(seen.summary.startsWith("1 change,"), qPrintable(seen.summary));
        QCOMPARE(h.value(30).trimmed(), QStringLiteral("99"));
        h.click("Label21");
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QCOMPARE(bytesOf(plane), bytesOf(copy));
    }
};

QTEST_MAIN(PatchWindowTest)
#include "test_patch_window.moc"
