// Kestrix 2010Z3 saving: in place ("Save existing"), under a new name
// (List1 and the save-as label) and on closing, checked against the bytes
// on disk.
#include "SinglePlaneFiles.h"

namespace {

const QByteArray kOddHeader("\x09\x08\x07\x06", 4);

// What the open file should hold after the grid is saved into it in place.
QByteArray withByte(QByteArray file, int row, int value)
{
    file[row + 3] = char(quint8(value));
    return file;
}

// The file dialog as it first shows, seen before any answer is given.
struct DialogLook {
    QString name;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool seen = false;
};
void lookAtNextDialog(DialogLook *look)
{
    // Posted before the dialog opens, so it runs as the dialog's first event
    // and before the queued answer.
    QTimer::singleShot(0, [look] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            look->name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            look->mode = dialog->acceptMode();
            look->seen = true;
        }
    });
}

} // namespace

class SinglePlaneSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void saveExistingWritesRowsInPlace()
    {
        SinglePlaneHarness h;
        const QByteArray original = singlePlaneFile(planeRecord(3, 3), kOddHeader, QByteArray(100, '\x5E'));
        const QString a = h.write("PLANE03.DAT", original);
        h.open(a);
        const QString loaded75 = h.cell(75, 1);
        h.editByte(75, 99);
        h.typeInto("Text3(3)", "42000"); // max speed, rows 25-28: 16, 164, 0, 0
        QVERIFY(h.dirty());
        h.click("Label21");
        QByteArray expected = withByte(original, 75, 99);
        for (const auto &[row, value] : {std::pair{25, 16}, {26, 164}, {27, 0}, {28, 0}})
            expected = withByte(expected, row, value);
        QCOMPARE(h.fileBytes(a), expected); // header and bytes from 172 on untouched
        QVERIFY(!h.dirty());
        // No reload: column 1 keeps what was opened.
        QCOMPARE(h.cell(75, 1), loaded75);
        QCOMPARE(h.value(75), QString("99"));
        QCOMPARE(h.label("Label19")->text(), a);

        // A file of exactly 172 bytes stays 172 bytes.
        const QString b = h.write("B.DAT", singlePlaneFile(planeRecord(3, 3)).left(172));
        h.open(b);
        h.editByte(73, 1);
        h.click("Label21");
        QCOMPARE(h.fileBytes(b), withByte(singlePlaneFile(planeRecord(3, 3)).left(172), 73, 1));

        // Closing after a save asks nothing.
        h.closeWindow();
        QCOMPARE(h.kinds(), QStringList({"file", "file"}));
    }

    void saveAsWritesAFreshFile()
    {
        SinglePlaneHarness h;
        const QByteArray original = singlePlaneFile(planeRecord(4, 99), kOddHeader, QByteArray(48, '\x21'));
        const QString a = h.write("mine.dat", original);
        h.open(a);
        h.clickItem("List1", 17);
        QCOMPARE(h.label("Label23")->text(), QString("PLANE17.DAT"));
        QVERIFY(!h.dirty()); // choosing a name is no edit
        h.editByte(76, 5);

        DialogLook look;
        lookAtNextDialog(&look);
        const QString target = h.path("PLANE17.DAT");
        h.dialogs.answerFile(target);
        h.click("Label22");
        QVERIFY(look.seen);
        QCOMPARE(look.name, QString("PLANE17.DAT"));
        QCOMPARE(look.mode, QFileDialog::AcceptSave);

        // 1, 0, 0, 0, the list's number 17 whatever row 1 holds, rows 2-168.
        const QByteArray written = h.fileBytes(target);
        QCOMPARE(written.size(), 172);
        QCOMPARE(written.left(5), QByteArray("\x01\x00\x00\x00\x11", 5));
        QCOMPARE(written.mid(5), withByte(original, 76, 5).mid(5, 167));
        QVERIFY(!h.dirty());
        // The open file stays the one that was opened, unchanged so far.
        QCOMPARE(h.label("Label19")->text(), a);
        QCOMPARE(h.value(1), QString("99"));
        QCOMPARE(h.fileBytes(a), original);

        // "Save existing" goes on writing the opened file.
        h.editByte(77, 6);
        h.click("Label21");
        QCOMPARE(h.fileBytes(a), withByte(withByte(original, 76, 5), 77, 6));
        QCOMPARE(h.fileBytes(target), written);
        QCOMPARE(h.label("Label23")->text(), QString("PLANE17.DAT"));

        // The first and the last name; a typed other name keeps the list's number.
        for (const auto &[index, name] : {std::pair{0, "PLANE00.DAT"}, {29, "PLANE29.DAT"}, {5, "other.bin"}}) {
            h.clickItem("List1", index);
            h.dialogs.answerFile(h.path(name));
            h.click("Label22");
            const QByteArray bytes = h.fileBytes(h.path(name));
            QCOMPARE(bytes.size(), 172);
            QCOMPARE(quint8(bytes.at(4)), quint8(index));
        }
        QVERIFY(!QFileInfo::exists(h.path("PLANE05.DAT")));

        // The one dialog opens files again after saving, and the new file
        // opens with its number in row 1.
        DialogLook openLook;
        lookAtNextDialog(&openLook);
        h.open(target);
        QCOMPARE(openLook.mode, QFileDialog::AcceptOpen);
        QCOMPARE(openLook.name, QString());
        QCOMPARE(h.window->findChild<QFileDialog *>("CD1")->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(h.label("Label19")->text(), target);
        QCOMPARE(h.cell(1, 1), QString("17"));
        h.closeWindow();
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QCOMPARE(h.dialogs.seen.size(), 6);
    }

    // The dialog asks before an existing file is replaced; a longer file
    // keeps its bytes from 172 on.
    void saveAsOverAnExistingFile()
    {
        SinglePlaneHarness h;
        const QString a = h.write("A.DAT", singlePlaneFile(planeRecord(6, 6)));
        QByteArray old(300, '\0');
        for (int i = 0; i < old.size(); ++i)
            old[i] = char(i * 7 + 1);
        const QString target = h.write("PLANE03.DAT", old);
        h.open(a);
        h.editByte(80, 2);
        h.clickItem("List1", 3);

        // No: the dialog stays open, and is then cancelled.
        h.dialogs.answerFile(target);
        h.dialogs.answer(QMessageBox::No);
        h.dialogs.answerFile(QString());
        h.click("Label22");
        QCOMPARE(h.kinds(), QStringList({"file", "file", "warning", "file"}));
        QVERIFY(h.dialogs.seen[2].text.contains("already exists"));
        QCOMPARE(h.fileBytes(target), old);
        QVERIFY(h.dirty());

        // Yes: 172 bytes written over it, the rest kept.
        h.dialogs.answerFile(target);
        h.dialogs.answer(QMessageBox::Yes);
        h.click("Label22");
        const QByteArray now = h.fileBytes(target);
        QCOMPARE(now.size(), 300);
        QCOMPARE(now.left(5), QByteArray("\x01\x00\x00\x00\x03", 5));
        QCOMPARE(now.mid(5, 167), withByte(singlePlaneFile(planeRecord(6, 6)), 80, 2).mid(5, 167));
        QCOMPARE(now.mid(172), old.mid(172));
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // No name, a cancelled dialog, a folder that does not exist: nothing is written.
    void saveAsWritesNothingUnasked()
    {
        SinglePlaneHarness h;
        const QString a = h.write("A.DAT", singlePlaneFile(planeRecord(7, 7)));
        h.open(a);
        h.editByte(81, 4);
        const QStringList before = QDir(h.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        h.click("Label22"); // no name chosen
        QCOMPARE(h.kinds(), QStringList({"file"}));

        h.clickItem("List1", 8);
        h.dialogs.answerFile(QString());
        h.click("Label22");
        QCOMPARE(h.kinds(), QStringList({"file", "file"}));
        QVERIFY(h.dirty());

        h.dialogs.answerFile(h.folder() + "/nowhere/PLANE08.DAT");
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label22");
        QCOMPARE(h.kinds(), QStringList({"file", "file", "file", "warning"}));
        QVERIFY(!QFileInfo::exists(h.folder() + "/nowhere"));
        QVERIFY(h.dirty());

        QCOMPARE(QDir(h.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(h.fileBytes(a), singlePlaneFile(planeRecord(7, 7)));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // The name shown in Label23 is the name saved under, even when the
    // list's selection was taken away (Ctrl+click).
    void saveAsFollowsTheShownName()
    {
        SinglePlaneHarness h;
        const QString a = h.write("A.DAT", singlePlaneFile(planeRecord(7, 7)));
        h.open(a);
        h.clickItem("List1", 12);
        auto *list = h.find<QListWidget>("List1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(12)).center());
        QCOMPARE(h.label("Label23")->text(), QString("PLANE12.DAT"));
        h.dialogs.answerFile(h.path("PLANE12.DAT"));
        h.click("Label22");
        QCOMPARE(h.kinds(), QStringList({"file", "file"}));
        QCOMPARE(h.fileBytes(h.path("PLANE12.DAT")).mid(4, 1), QByteArray(1, 12));
    }

    // Saving with no file open says why and writes nothing.
    void nothingOpenNothingSaved()
    {
        SinglePlaneHarness h;
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label21");
        QCOMPARE(h.kinds(), QStringList({"warning"}));
        h.clickItem("List1", 1);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label22");
        QCOMPARE(h.kinds(), QStringList({"warning", "warning"})); // before any dialog
        QCOMPARE(QDir(h.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // The close question's OK reaches the same refusal; the window stays
        // open until the edits are dropped with Cancel.
        h.window->document().setDirty(0);
        h.dialogs.answer(QMessageBox::Ok);
        h.dialogs.answer(QMessageBox::Ok);
        h.closeWindow();
        QCOMPARE(h.kinds(), QStringList({"warning", "warning", "question", "warning"}));
        QVERIFY(h.window->isVisible());
        h.dialogs.answer(QMessageBox::Cancel);
        h.closeWindow();
        QVERIFY(!h.window->isVisible());
        QCOMPARE(QDir(h.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // A row that makes no byte stops both saves before anything is written
    // or asked; a failed write keeps the edits marked.
    void badRowsAndFailedWrites()
    {
        SinglePlaneHarness h;
        const QByteArray original = singlePlaneFile(planeRecord(8, 8));
        const QString a = h.write("A.DAT", original);
        h.open(a);
        h.typeInto("Text7", "abc"); // the crew box puts its text into row 11
        QCOMPARE(h.value(11), QString("abc"));
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label21");
        QCOMPARE(h.kinds(), QStringList({"file", "warning"}));
        QCOMPARE(h.fileBytes(a), original);
        QVERIFY(h.dirty());

        h.clickItem("List1", 9);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label22");
        QCOMPARE(h.kinds(), QStringList({"file", "warning", "warning"})); // no file dialog
        QVERIFY(!QFileInfo::exists(h.path("PLANE09.DAT")));
        QVERIFY(h.dirty());

        // The open file has gone: the save says so, makes no new file, and
        // the edits are still offered on closing.
        h.typeInto("Text7", "2");
        QFile::remove(a);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label21");
        QCOMPARE(h.kinds().mid(3), QStringList({"warning"}));
        QVERIFY(!QFileInfo::exists(a));
        QVERIFY(h.dirty());
        h.dialogs.answer(QMessageBox::Cancel);
        h.closeWindow();
        QCOMPARE(h.kinds().mid(4), QStringList({"question"}));
        QVERIFY(!QFileInfo::exists(a));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void closeQuestionSavesInPlace_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void closeQuestionSavesInPlace()
    {
        QFETCH(bool, ok);
        SinglePlaneHarness h;
        const QByteArray original = singlePlaneFile(planeRecord(9, 9), kOddHeader, QByteArray(10, '\x44'));
        const QString a = h.write("A.DAT", original);
        h.open(a);
        h.editByte(162, 3);
        h.dialogs.answer(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        h.closeWindow();
        QCOMPARE(h.kinds(), QStringList({"file", "question"}));
        QCOMPARE(h.dialogs.seen[1].text, QString("Save the changes before closing ?"));
        QCOMPARE(h.dialogs.seen[1].title, QString("File closure:"));
        QVERIFY(!h.window->isVisible());
        QCOMPARE(h.fileBytes(a), ok ? withByte(original, 162, 3) : original);
    }
};

QTEST_MAIN(SinglePlaneSaveTest)
#include "test_single_plane_save.moc"
