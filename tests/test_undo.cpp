// Undo and redo, changed bytes shown, and backups, driven through the real window.
#include "WindowHarness.h"

#include <QAction>
#include <QRandomGenerator>

namespace {

QStringList workingValues(const WindowHarness &h)
{
    QStringList values;
    for (int row = 1; row <= 168; ++row)
        values << h.value(row);
    return values;
}

// What the user sees of the record outside the gun panel.
QStringList shownEditors(const WindowHarness &h)
{
    QStringList shown;
    for (const QString &name : {"Text5", "Text6", "Text7", "Text8"})
        shown << h.box(name)->text();
    for (int i = 0; i < 15; ++i)
        shown << h.box(QStringLiteral("Text3(%1)").arg(i))->text();
    for (int a = 1; a <= 4; ++a)
        for (int bit = 0; bit < 8; ++bit)
            shown << QString::number(h.checked(QStringLiteral("Check%1(%2)").arg(a).arg(bit)));
    for (int row = 165; row <= 168; ++row)
        shown << h.cell(row, 3);
    return shown;
}

QAction *action(const WindowHarness &h, const char *name)
{
    return h.window->findChild<QAction *>(QString::fromLatin1(name));
}

// One user action of a random kind, on a random target.
void randomAction(WindowHarness &h, QRandomGenerator &random)
{
    const auto number = [&random](int low, int high) { return QString::number(random.bounded(low, high + 1)); };
    switch (random.bounded(8)) {
    case 0: h.typeInto(QStringLiteral("Text3(%1)").arg(random.bounded(15)), number(-70000, 70000)); break;
    case 1: h.click(QStringLiteral("Check%1(%2)").arg(random.bounded(1, 5)).arg(random.bounded(8))); break;
    case 2:
        h.clickGridRow(random.bounded(2) ? random.bounded(73, 85) : random.bounded(161, 165));
        h.typeInto("Text4", number(0, 255));
        h.pressEnter("Text4");
        break;
    case 3: h.typeInto(random.bounded(2) ? "Text7" : "Text8", number(0, 3000)); break;
    case 4: h.paste("Text5", random.bounded(2) ? "B17G" : "Me9X"); break;
    case 5:
        h.click(QStringLiteral("Option4(%1)").arg(random.bounded(1, 7)));
        h.click(QStringLiteral("Option2(%1)").arg(FieldTable::gunTypeCodes()[random.bounded(5)]));
        break;
    case 6:
        h.click(QStringLiteral("Option4(%1)").arg(random.bounded(1, 7)));
        h.typeInto("Gundamage", number(0, 30));
        break;
    default: h.typeInto("Text6", number(0, 6)); break;
    }
}

} // namespace

class UndoTest : public QObject
{
    Q_OBJECT
private slots:
    // Random actions on random records: undoing all gives back the record
    // as loaded, unmodified; redoing all gives the edited record again.
    void undoAllAndRedoAll()
    {
        QRandomGenerator random(20261208);
        WindowHarness h;
        const int records = h.listCount("List1");
        for (int round = 0; round < 24; ++round) {
            h.chooseRecord(round % records);
            const QStringList loaded = workingValues(h);
            const QStringList loadedEditors = shownEditors(h);
            const int actions = random.bounded(1, 10);
            for (int k = 0; k < actions; ++k)
                randomAction(h, random);
            h.dialogs.seen.clear();
            const QStringList edited = workingValues(h);
            while (action(h, "actionUndo")->isEnabled())
                action(h, "actionUndo")->trigger();
            QCOMPARE(workingValues(h), loaded);
            QCOMPARE(shownEditors(h), loadedEditors);
            QVERIFY(!h.dirty());
            while (action(h, "actionRedo")->isEnabled())
                action(h, "actionRedo")->trigger();
            QCOMPARE(workingValues(h), edited);
            QCOMPARE(h.dirty(), edited != loaded);
            h.window->document().clearDirty();
        }
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // Ctrl+Z inside a text box undoes the record's step, not characters;
    // typing into one box is one step.
    void ctrlZInsideABoxUndoesTheStep()
    {
        WindowHarness h;
        h.chooseRecord(4);
        h.window->activateWindow();
        const QString speed = h.box("Text3(3)")->text();
        const QStringList loaded = workingValues(h);
        h.typeInto("Text3(3)", "43999");
        QCOMPARE(action(h, "actionUndo")->text(), QStringLiteral("Undo Max speed"));
        QVERIFY(h.label("Label4(3)")->property("changed").toBool());
        QTest::keySequence(h.box("Text3(3)"), QKeySequence::Undo);
        QCOMPARE(h.box("Text3(3)")->text(), speed);
        QCOMPARE(workingValues(h), loaded);
        QVERIFY(!h.dirty());
        QVERIFY(!h.label("Label4(3)")->property("changed").toBool());
        QVERIFY(!action(h, "actionUndo")->isEnabled());
        QTest::keySequence(h.box("Text3(3)"), QKeySequence::Redo);
        QCOMPARE(h.box("Text3(3)")->text(), QStringLiteral("43999"));
        QVERIFY(h.dirty());
    }

    // Changed rows are marked in the grid, byte values compared; a status text counts them.
    void changedBytesShown()
    {
        WindowHarness h;
        h.chooseRecord(2);
        const auto marked = [&h](int row) { return h.grid()->model()->index(row - 1, 2).data(Qt::BackgroundRole).isValid(); };
        QVERIFY(!marked(75));
        h.clickGridRow(75);
        h.typeInto("Text4", QString::number(h.value(75).toInt() ^ 1));
        h.pressEnter("Text4");
        QVERIFY(marked(75) && !marked(74));
        QCOMPARE(h.label("statusChanges")->text(), QStringLiteral("1 byte differs from the file"));
        const QString original = h.cell(76, 1);
        h.clickGridRow(76);
        h.typeInto("Text4", original + ".0"); // the same byte, another text
        h.pressEnter("Text4");
        QVERIFY(!marked(76));
        QCOMPARE(action(h, "actionUndo")->text(), QStringLiteral("Undo row 76"));
    }

    // The first save of a run backs the file up; later saves leave the backup.
    // A backup that cannot be written is asked about.
    void backups()
    {
        const QByteArray fleet = DemoFleet::demoFleet();
        QByteArray saved;
        {
        WindowHarness h(fleet);
        const QString backup = h.fleetPath() + ".bak";
        h.chooseRecord(3);
        h.typeInto("Text8", "1950");
        h.click("Command3");
        QCOMPARE(h.fileBytes(backup), fleet);
        saved = h.fileBytes();
        QVERIFY(saved != fleet);
        QVERIFY(action(h, "actionUndo")->isEnabled()); // a save keeps the history
        action(h, "actionUndo")->trigger();
        QVERIFY(h.dirty());
        h.click("Command3");
        QCOMPARE(h.fileBytes(backup), fleet);
        QCOMPARE(h.fileBytes(), fleet);
        QVERIFY(h.dialogs.unexpected.isEmpty());
        }

        // A second program run into a file whose backup is a folder.
        WindowHarness other(fleet);
        QDir(other.folder()).mkdir("planes.dat.bak");
        other.chooseRecord(3);
        other.typeInto("Text8", "1950");
        other.dialogs.answer(QMessageBox::Cancel);
        other.click("Command3");
        QVERIFY(other.dialogs.seen.value(0).text.startsWith("The backup planes.dat.bak could not be written ("));
        QCOMPARE(other.fileBytes(), fleet);
        QVERIFY(other.dirty());
        other.dialogs.answer(QMessageBox::Ok);
        other.click("Command3");
        QCOMPARE(other.fileBytes(), saved);
        QVERIFY(!other.dirty());
        QVERIFY(other.dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(UndoTest)
#include "test_undo.moc"
