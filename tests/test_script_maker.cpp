// The ".oaw" script maker of KestrixFPD, driven through the window: the
// record in the grid (unsaved edits included) goes out as a 169-line script
// under the current folder, and nothing else on disk or in the grid changes.
#include "WindowHarness.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

// Every path under a folder with its size, so a test can tell that nothing
// appeared, vanished or changed anywhere in it.
QStringList treeOf(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        entries << QDir(folder).relativeFilePath(path) + (info.isDir() ? QStringLiteral("/")
                                                                       : QStringLiteral(" %1").arg(info.size()));
    }
    entries.sort();
    return entries;
}

QStringList scriptLines(const QByteArray &bytes)
{
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n'))
        lines << QString::fromLatin1(line);
    return lines;
}

// A byte of the grid changed through its edit box, as a user does.
void editByte(WindowHarness &h, int row, int value)
{
    h.clickGridRow(row);
    h.typeInto(QStringLiteral("Text4"), QString::number(value));
    h.pressEnter(QStringLiteral("Text4"));
}

// Types any text, characters outside ASCII included, over a box's text.
void typeText(WindowHarness &h, const QString &boxName, const QString &text)
{
    QLineEdit *box = h.box(boxName);
    box->setFocus();
    box->selectAll();
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class ScriptMakerTest : public QObject
{
    Q_OBJECT

private slots:
    void scriptHoldsTheGridForTheChosenSlot()
    {
        WindowHarness h;
        h.chooseRecord(2);
        editByte(h, 75, 99); // unsaved: the script still carries it
        QVERIFY(h.dirty());
        const QByteArray fleetBefore = h.fileBytes();

        h.click("Command2");
        QVERIFY(h.find("Frame3")->isVisible());
        QCOMPARE(h.listCurrent("List2"), 2);
        QCOMPARE(h.label("Label14")->text(), QString("2"));
        QCOMPARE(h.box("Text9")->text(), QString("109E"));
        QCOMPARE(h.label("Label15")->text(), QString(" 2 109E.oaw"));
        QCOMPARE(h.box("Text11")->text(), QString());
        QCOMPARE(h.box("Text12")->text(), QString("P-"));
        QCOMPARE(h.label("Dir1")->text(), QDir::toNativeSeparators(QDir(h.folder()).absolutePath()));

        // Slot 12, then the name typed one key at a time: the preview follows
        // every keystroke and keeps the slot's leading blank.
        h.clickItem("List2", 12);
        QCOMPARE(h.label("Label14")->text(), QString("12"));
        QCOMPARE(h.box("Text9")->text(), QString("JU88"));
        h.typeInto("Text9", QString());
        QCOMPARE(h.label("Label15")->text(), QString(" 12 .oaw"));
        QString typed;
        for (QChar c : QStringLiteral("ABCD")) {
            QTest::keyClick(h.box("Text9"), c.toLatin1());
            typed += c;
            QCOMPARE(h.label("Label15")->text(), " 12 " + typed + ".oaw");
        }

        // A stale longer file of the same name is emptied, never appended to.
        QDir(h.folder()).mkdir("P-");
        const QString script = h.folder() + "/P-/ABCD.oaw";
        DemoFleet::writeFile(script, QByteArray(5000, 'x'));

        h.click("Command4");
        QVERIFY(h.dialogs.seen.isEmpty());
        QVERIFY(!h.find("Frame3")->isVisible());
        const QByteArray bytes = h.fileBytes(script);
        QCOMPARE(bytes.count("\r\n"), 169);
        QCOMPARE(bytes.count('\n'), 169);
        QCOMPARE(bytes.count('\r'), 169);
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList lines = scriptLines(QByteArray(bytes).replace("\r\n", "\n"));
        QCOMPARE(lines.size(), 170); // the last line end leaves an empty tail
        QCOMPARE(lines[0], QString()); // an empty name line is an empty line
        QCOMPARE(lines[1], QString("12"));
        for (int row = 2; row <= 168; ++row)
            QCOMPARE(lines[row], h.value(row));
        QCOMPARE(lines[75], QString("99")); // line 76 holds row 75

        // Neither the grid nor the fleet file is touched; the edit stays unsaved.
        QCOMPARE(h.value(75), QString("99"));
        QVERIFY(h.dirty());
        QCOMPARE(h.fileBytes(), fleetBefore);

        // Saving the same slot again, into the folder that now exists,
        // rewrites the same file.
        h.click("Command2");
        h.clickItem("List2", 12);
        h.typeInto("Text9", "ABCD");
        h.click("Command4");
        QCOMPARE(h.fileBytes(script), bytes);

        // Another slot: only line 2 and the file name (the slot's code) change.
        h.click("Command2");
        h.clickItem("List2", 5);
        QCOMPARE(h.box("Text9")->text(), QString("P47D"));
        QCOMPARE(h.label("Label15")->text(), QString(" 5 P47D.oaw"));
        h.click("Command4");
        const QStringList other = scriptLines(h.fileBytes(h.folder() + "/P-/P47D.oaw").replace("\r\n", "\n"));
        QCOMPARE(other[1], QString("5"));
        QStringList expected = lines;
        expected[1] = "5";
        QCOMPARE(other, expected);
        QCOMPARE(treeOf(h.folder() + "/P-"), QStringList({"ABCD.oaw " + QString::number(bytes.size()),
                                                          "P47D.oaw " + QString::number(bytes.size() - 1)}));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void nameLineFolderAndReopening()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.click("Command2");
        typeText(h, "Text11", QString::fromUtf8("Spitfire \u00e9 \u20ac"));
        h.typeInto("Text12", "Scripts");
        h.typeInto("Text10", "not written anywhere");
        h.typeInto("Text9", "XYZ");
        h.click("Command5"); // cancel: nothing written
        QVERIFY(!h.find("Frame3")->isVisible());
        QVERIFY(!QFileInfo::exists(h.folder() + "/Scripts"));

        // Reopened: the slot choice runs again, the name line and folder stay.
        h.chooseRecord(3);
        h.click("Command2");
        QCOMPARE(h.listCurrent("List2"), 3);
        QCOMPARE(h.box("Text9")->text(), QString("F190"));
        QCOMPARE(h.label("Label15")->text(), QString(" 3 F190.oaw"));
        QCOMPARE(h.box("Text11")->text(), QString::fromUtf8("Spitfire \u00e9 \u20ac"));
        QCOMPARE(h.box("Text12")->text(), QString("Scripts"));
        h.click("Command4");
        const QByteArray bytes = h.fileBytes(h.folder() + "/Scripts/F190.oaw");
        // The name line in the single-byte code page; the description is not written.
        QVERIFY(bytes.startsWith(QByteArray("Spitfire \xE9 \x80\r\n3\r\n")));
        QVERIFY(!bytes.contains("not written"));
        QCOMPARE(bytes.count("\r\n"), 169);

        // A name line the code page cannot store is refused; the frame stays open.
        h.click("Command2");
        typeText(h, "Text11", QString::fromUtf8("\u041c\u0438\u0413"));
        h.typeInto("Text9", "CYR");
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Command4");
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen[0].kind, QString("warning"));
        QVERIFY(h.find("Frame3")->isVisible());
        QVERIFY(!QFileInfo::exists(h.folder() + "/Scripts/CYR.oaw"));
        QCOMPARE(treeOf(h.folder() + "/Scripts"), QStringList({"F190.oaw " + QString::number(bytes.size())}));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // Opening the maker keeps the edits marked as unsaved.
    void openingTheMakerKeepsEditsUnsaved()
    {
        WindowHarness h;
        h.chooseRecord(4);
        editByte(h, 80, 7);
        h.click("Command2");
        h.click("Command5");
        QVERIFY(h.dirty());
        // Another record: the edits are offered first.
        h.dialogs.answer(QMessageBox::Cancel);
        h.chooseRecord(6);
        QCOMPARE(h.dialogs.texts(), QStringList({"Save the changes before closing ?"}));
        QCOMPARE(h.cell(1, 0), QString::number(4 + 216 * 6 + 1));

        // And on closing, after the script was even saved: OK writes the edit.
        editByte(h, 80, 11);
        h.click("Command2");
        h.click("Command4");
        QVERIFY(h.dirty());
        h.dialogs.answer(QMessageBox::Ok);
        h.closeWindow();
        QCOMPARE(h.dialogs.texts(), QStringList({"Save the changes before closing ?",
                                                 "Save the changes before closing ?"}));
        QCOMPARE(quint8(h.fileBytes().at(4 + 216 * 6 + 80 - 1)), quint8(11));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void badNamesAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        for (const char *box : {"Text12", "Text9"}) {
            for (const char *text : {"../x", "a/b", "", "..", ".", "a\\b", "/tmp/x"})
                QTest::addRow("%s '%s'", box, text) << QString(box) << QString(text);
        }
    }
    void badNamesAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        WindowHarness h;
        // Where a name that escapes the folder would put the script.
        const QStringList outside{h.folder() + "/../x", "/tmp/x", "/tmp/x.oaw"};
        QList<bool> existed;
        for (const QString &path : outside)
            existed << QFileInfo::exists(path);
        const QStringList before = treeOf(h.folder());
        h.chooseRecord(1);
        h.click("Command2");
        h.typeInto(box, text);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Command4");
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen[0].kind, QString("warning"));
        QVERIFY(h.find("Frame3")->isVisible());
        QCOMPARE(treeOf(h.folder()), before);
        for (int i = 0; i < outside.size(); ++i)
            QCOMPARE(QFileInfo::exists(outside[i]), existed[i]);
    }

    // A folder that cannot be made or a script that cannot be written:
    // a warning, the frame stays open, and no file (not even a part of one).
    void unwritableTargets()
    {
        WindowHarness h;
        h.chooseRecord(0);
        DemoFleet::writeFile(h.folder() + "/Taken", "a file, not a folder");
        h.click("Command2");
        h.typeInto("Text12", "Taken");
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Command4");
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen[0].kind, QString("warning"));
        QVERIFY(h.find("Frame3")->isVisible());
        QCOMPARE(h.fileBytes(h.folder() + "/Taken"), QByteArray("a file, not a folder"));

        // The script's own name is taken by a folder.
        QDir(h.folder()).mkpath("P-/SP1A.oaw");
        h.typeInto("Text12", "P-");
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Command4");
        QCOMPARE(h.dialogs.seen.size(), 2);
        QCOMPARE(h.dialogs.seen[1].kind, QString("warning"));
        QVERIFY(h.find("Frame3")->isVisible());
        QCOMPARE(treeOf(h.folder() + "/P-"), QStringList({"SP1A.oaw/"}));

        // A folder the user may not write into (meaningless for root).
        QDir(h.folder()).mkdir("Locked");
        QFile::setPermissions(h.folder() + "/Locked", QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(h.folder() + "/Locked/probe");
        const bool locked = !probe.open(QIODevice::WriteOnly);
        probe.remove();
        if (locked) {
            h.typeInto("Text12", "Locked");
            h.dialogs.answer(QMessageBox::Ok);
            h.click("Command4");
            QCOMPARE(h.dialogs.seen.size(), 3);
            QCOMPARE(h.dialogs.seen[2].kind, QString("warning"));
            QVERIFY(h.find("Frame3")->isVisible());
            QCOMPARE(treeOf(h.folder() + "/Locked"), QStringList());
        }
        QFile::setPermissions(h.folder() + "/Locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // With no record loaded the maker cannot be opened.
    void noRecordNoScript()
    {
        WindowHarness h;
        const QStringList before = treeOf(h.folder());
        QVERIFY(!h.find<QPushButton>("Command2")->isEnabled());
        h.click("Command2");
        QVERIFY(!h.find("Frame3")->isVisible());
        QCOMPARE(treeOf(h.folder()), before);
        QVERIFY(h.dialogs.seen.isEmpty());
        h.chooseRecord(0);
        QVERIFY(h.find<QPushButton>("Command2")->isEnabled());
    }
};

QTEST_MAIN(ScriptMakerTest)
#include "test_script_maker.moc"
