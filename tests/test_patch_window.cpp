// Patches in the windows: Apply Patch… previews a plan over the records as
// shown and applies what does not conflict as one undo step, which the save
// writes byte for byte as `kestrix apply` does; Take Patch Out… reverses
// it; Save Changes as Patch… writes a patch from the file to the save.
#include "CliRun.h"
#include "SinglePlaneFiles.h"

#include "apps/common/PatchPreview.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "files/FleetFile.h"

#include <QAction>
#include <QMainWindow>
#include <QSettings>

#include <sys/stat.h>

namespace {

// The item of this window itself: the table, a child of the record window, has its own.
void trigger(QMainWindow *window, const char *name)
{
    for (QAction *action : window->findChildren<QAction *>(QString::fromLatin1(name))) {
        QObject *owner = action->parent();
        while (!qobject_cast<QMainWindow *>(owner))
            owner = owner->parent();
        if (owner == window)
            return action->trigger();
    }
    QFAIL(name);
}

// What the preview showed: title, count, whether Apply was offered, then each row's cells joined by |.
void answerPreview(WindowHarness &h, QStringList &seen, bool apply = true)
{
    h.dialogs.answerWith([&seen, apply](QWidget *modal) {
        auto *preview = qobject_cast<PatchPreview *>(modal);
        const QAbstractItemModel *model = preview->steps()->model();
        seen << preview->windowTitle() << preview->findChild<QLabel *>("PatchSummary")->text()
             << (preview->applyButton()->isEnabled() ? "offered" : "not offered");
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            seen << cells.join(u'|');
        }
        apply ? preview->applyButton()->click() : preview->reject();
    });
}

// Anna's mod of the demo fleet: a speed for 109E and F190, a cannon for HURI.
QString annasPatch(const QString &folder)
{
    const QString anna = folder + "/anna.dat";
    DemoFleet::writeFile(anna, DemoFleet::demoFleet());
    for (const char *set : {":109E max_speed=36540", ":F190 max_speed=42840", ":HURI gun_1.type=12"}) {
        const QStringList words = QString::fromLatin1(set).split(u' ');
        kestrix({"set", anna + words[0], words[1], "--no-backup"});
    }
    DemoFleet::writeFile(folder + "/anna.json", kestrix({"diff", folder + "/planes.dat", anna, "--patch"}).out.toUtf8());
    return folder + "/anna.json";
}

// A fleet as `kestrix apply` leaves a copy of it.
QByteArray appliedByKestrix(const QString &patch, const QByteArray &fleet)
{
    QTemporaryDir dir;
    DemoFleet::writeFile(dir.filePath("copy.dat"), fleet);
    kestrix({"apply", patch, dir.filePath("copy.dat")});
    return bytesOf(dir.filePath("copy.dat"));
}

QString speed(Document &document, int id)
{
    return FieldTable::decode(*FieldTable::find(u"max_speed"), document.values(id));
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

    // From the table, over the record the record window shows too: one
    // undo step; undo, redo, and the save writes what kestrix apply writes.
    void applyIsOneUndoStepAndSavesAsKestrixApply()
    {
        WindowHarness h;
        const QString patch = annasPatch(h.folder());
        const QByteArray original = h.fileBytes(), expected = appliedByKestrix(patch, original);
        Document &document = h.window->document();
        h.chooseRecord(2);
        trigger(h.window.get(), "actionFleetTable");
        auto *table = h.window->findChild<FleetTableWindow *>();
        const auto tableSpeed = [table](int id) {
            return table->model()->index(table->model()->rowOf(id), FleetTableModel::columnOf("max_speed")).data(Qt::EditRole);
        };
        const int speedRow = FieldTable::find(u"max_speed")->row;
        const QString shownBefore = h.value(speedRow);
        QStringList seen;
        h.dialogs.answerFile(patch);
        answerPreview(h, seen);
        trigger(table, "actionApplyPatch");
        QCOMPARE(seen.mid(0, 4), (QStringList{"Apply Patch — anna.json", "4 changes, 0 conflicts, 0 already applied",
                                              "offered", "Change|1|HURI|gun_1.type|2|12|2"}));
        QCOMPARE(seen.size(), 7);
        const auto applied = [&] {
            QCOMPARE(tableSpeed(3).toString(), QStringLiteral("42840"));
            QVERIFY(h.value(speedRow) != shownBefore); // the record window follows
            for (int id : {1, 2, 3})
                QCOMPARE(document.bytesToSave(id).bytes,
                         expected.mid(FleetFile::recordPosition(id), Record::kKnownLength));
        };
        applied();
        QCOMPARE(document.undoName(), QStringLiteral("Apply anna.json"));
        trigger(h.window.get(), "actionUndo");
        QCOMPARE(tableSpeed(3).toString(), QStringLiteral("40800"));
        QCOMPARE(h.value(speedRow), shownBefore);
        QVERIFY(!document.canUndo() && !h.dirty() && document.changedRecords().isEmpty());
        trigger(h.window.get(), "actionRedo");
        applied();
        QCOMPARE(h.fileBytes(), original); // the apply itself writes nothing
        trigger(h.window.get(), "actionSave");
        QCOMPARE(h.fileBytes(), expected);
        QVERIFY(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending());
    }

    // Ben's own F190 speed is a conflict, shown with his value and left;
    // Cancel, a bad patch and a pipe change nothing.
    void conflictsAndRefusals()
    {
        WindowHarness h;
        const QString patch = annasPatch(h.folder()), bad = h.folder() + "/bad.json", pipe = h.folder() + "/pipe.json";
        Document &document = h.window->document();
        QVERIFY(document.applyAll({{3, FieldTable::find(u"max_speed"), "41500"}}, "Ben's F190").ok());
        DemoFleet::writeFile(bad, R"({"kestrix-patch": 1, "records": [{"code": "109E", "fields": {"max_sped": {"from": 1, "to": 2}}}]})");
        QCOMPARE(mkfifo(qPrintable(pipe), 0600), 0);
        QStringList cancelled, seen;
        h.dialogs.answerFile(patch);
        answerPreview(h, cancelled, false);
        trigger(h.window.get(), "actionApplyPatch");
        QCOMPARE(speed(document, 2), QStringLiteral("34800"));
        for (const QString &path : {bad, pipe}) {
            h.dialogs.answerFile(path);
            h.dialogs.answer(QMessageBox::Ok);
            trigger(h.window.get(), "actionApplyPatch");
        }
        h.dialogs.answerFile(patch);
        answerPreview(h, seen);
        trigger(h.window.get(), "actionApplyPatch");
        QVERIFY(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending());
        const QStringList said = h.dialogs.texts();
        QVERIFY2(said[3].contains("no patch Kestrix can apply") && said[3].contains("max_sped")
                     && said[3].contains("Nothing was changed"), qPrintable(said[3]));
        QVERIFY2(said[5].contains("pipe.json") && said[5].contains("Nothing was changed"), qPrintable(said[5]));
        QCOMPARE(seen.mid(1, 3), (QStringList{"3 changes, 1 conflict, 0 already applied", "offered",
                                              "Conflict|3|F190|max_speed|40800|42840|41500"}));
        QCOMPARE(speed(document, 3), QStringLiteral("41500"));
        QCOMPARE(speed(document, 2), QStringLiteral("36540"));
        document.undo();
        QCOMPARE(speed(document, 2), QStringLiteral("34800"));
        QCOMPARE(speed(document, 3), QStringLiteral("41500"));
    }

    // Edits of several records (every flag bit and a row no field covers
    // among them) saved as a patch over an older file: kestrix apply of it to
    // a copy of the file as read gives the saved file. No edits: nothing written.
    void savedChangesApplyToTheOriginal()
    {
        WindowHarness h;
        const QString patch = h.folder() + "/changes.json";
        Document &document = h.window->document();
        h.dialogs.answer(QMessageBox::Ok);
        trigger(h.window.get(), "actionSavePatch");
        QVERIFY(h.dialogs.texts().value(0).contains("no patch to save") && !QFile::exists(patch));

        const QByteArray original = h.fileBytes();
        QVERIFY(document.applyAll({{1, FieldTable::find(u"year"), "1941"}, {4, FieldTable::find(u"code"), "XP47"},
                                   {4, FieldTable::find(u"gun_2.type"), "24"}}, "edits").ok());
        document.open(6);
        QVERIFY(document.setRow(6, Record::kFlagRow1, "255") && document.setRow(6, 2, "77"));
        QVERIFY(DemoFleet::writeFile(patch, "an older patch"));
        h.dialogs.answerFile(patch);
        h.dialogs.answer(QMessageBox::Yes); // replace it?
        trigger(h.window.get(), "actionSavePatch");
        const QString text = QString::fromUtf8(bytesOf(patch));
        QVERIFY2(text.contains(R"("to": "XP47"})") && text.contains(R"("row_2": {"from": 0, "to": 77})"), qPrintable(text));
        QVERIFY(!QFile::exists(patch + ".bak"));
        trigger(h.window.get(), "actionSave");
        QVERIFY(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending());
        QVERIFY(h.fileBytes() != original);
        QCOMPARE(appliedByKestrix(patch, original), h.fileBytes());
    }

    // The patch taken out of a fleet it was applied to gives the demo fleet
    // back; then everything is already out and nothing is offered.
    void takeOut()
    {
        QTemporaryDir dir;
        DemoFleet::writeFile(dir.filePath("planes.dat"), DemoFleet::demoFleet());
        const QString patch = annasPatch(dir.path());
        WindowHarness h(appliedByKestrix(patch, DemoFleet::demoFleet()));
        QStringList seen, again;
        h.dialogs.answerFile(patch);
        answerPreview(h, seen);
        trigger(h.window.get(), "actionReversePatch");
        QCOMPARE(seen.mid(0, 2), (QStringList{"Take Patch Out — anna.json", "4 changes, 0 conflicts, 0 already out"}));
        QCOMPARE(h.window->document().undoName(), QStringLiteral("Take out anna.json"));
        h.dialogs.answerFile(patch);
        answerPreview(h, again, false);
        trigger(h.window.get(), "actionReversePatch");
        QCOMPARE(again.mid(1, 2), (QStringList{"0 changes, 0 conflicts, 4 already out", "not offered"}));
        QVERIFY(again[3].startsWith("Already out|1|HURI|gun_1.type|12|2|2"));
        trigger(h.window.get(), "actionSave");
        QVERIFY(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending());
        QCOMPARE(h.fileBytes(), DemoFleet::demoFleet());
    }

    // Kestrix 2010Z3: the record of a plane file takes a patch made between
    // two plane files, and its save writes what kestrix apply writes.
    void singlePlaneFile()
    {
        SinglePlaneHarness h;
        QByteArray changed = planeRecord(2, 7);
        setRow(changed, 30, 99);
        const QString plane = h.write("PLANE07.DAT", ::singlePlaneFile(planeRecord(2, 7)));
        const QString other = h.write("other.dat", ::singlePlaneFile(changed)), copy = h.write("copy.dat", bytesOf(plane));
        DemoFleet::writeFile(h.path("mod.json"), kestrix({"diff", plane, other, "--patch"}).out.toUtf8());
        QCOMPARE(kestrix({"apply", h.path("mod.json"), copy}).status, 0);
        h.open(plane);
        QStringList seen;
        h.dialogs.answerFile(h.path("mod.json"));
        answerPreview(h, seen);
        trigger(h.window.get(), "actionApplyPatch");
        QVERIFY2(seen.value(1).startsWith("1 change, 0 conflicts"), qPrintable(seen.join('\n')));
        QCOMPARE(h.value(30).trimmed(), QStringLiteral("99"));
        h.click("Label21");
        QVERIFY(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending());
        QCOMPARE(bytesOf(plane), bytesOf(copy));
    }
};

QTEST_MAIN(PatchWindowTest)
#include "test_patch_window.moc"
