// "Save planes.dat", the question about unsaved edits before another record
// loads or the window closes, and what a save that cannot go through does.
#include "WindowHarness.h"

#include "record/NumberText.h"

#include <unistd.h>

namespace {

constexpr int recordOffset(int index) { return 4 + 216 * index; }

QList<QByteArray> fleetOf(int records)
{
    const QList<QByteArray> demo = demoRecords();
    QList<QByteArray> list;
    for (int i = 0; i < records; ++i)
        list.append(demo.at(i % demo.size()));
    return list;
}

// Types a value into a damage or MB row through the grid's edit box.
void editRow(WindowHarness &h, int row, const QString &text)
{
    h.clickGridRow(row);
    QVERIFY(h.box("Text4")->isVisible());
    h.typeInto("Text4", text);
    h.pressEnter("Text4");
    QCOMPARE(h.value(row), text);
}

// Notes the buttons of the first message box that comes up.
class BoxButtons : public QObject
{
public:
    BoxButtons()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->isVisible() && !seen) {
                seen = true;
                buttons = box->standardButtons();
            }
        });
        m_timer.start();
    }
    bool seen = false;
    QMessageBox::StandardButtons buttons;

private:
    QTimer m_timer;
};

bool columnsAgree(const WindowHarness &h)
{
    for (int row = 1; row <= 168; ++row)
        if (Number::ByteValue(h.value(row)) != Number::ByteValue(h.cell(row, 1)))
            return false;
    return true;
}

const QString kQuestion = QStringLiteral("Save the changes before closing ?");

} // namespace

class SaveTest : public QObject
{
    Q_OBJECT
private slots:
    // One edited byte changes exactly that byte of the file; the view then
    // shows the file as written.
    void editedByteIsTheOnlyChange_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("record 3, fuselage") << 21 << 3 << 75 << "40";
        QTest::newRow("first record, hydraulics to 0") << 21 << 0 << 73 << "0";
        QTest::newRow("last record, MB 4 to 255") << 21 << 20 << 164 << "255";
        QTest::newRow("record 152, engine 4") << 153 << 152 << 84 << "7";
    }
    void editedByteIsTheOnlyChange()
    {
        QFETCH(int, records);
        QFETCH(int, index);
        QFETCH(int, row);
        QFETCH(QString, text);
        const QByteArray fleet = DemoFleet::fleetBytes(fleetOf(records));
        WindowHarness h(fleet);
        h.chooseRecord(index);
        editRow(h, row, text);
        QVERIFY(h.dirty());
        h.click("Command3");

        QByteArray expected = fleet;
        expected[recordOffset(index) + row - 1] = char(text.toInt());
        QCOMPARE(h.fileBytes(), expected);
        QCOMPARE(h.cell(row, 1), text);
        QVERIFY(columnsAgree(h));
        QVERIFY(!h.dirty());
        QCOMPARE(h.listCurrent("List1"), index);
        QVERIFY(h.dialogs.seen.isEmpty());

        // Nothing left to save: closing asks nothing and writes nothing.
        h.closeWindow();
        QVERIFY(!h.window->isVisible());
        QVERIFY(h.dialogs.seen.isEmpty());
        QCOMPARE(h.fileBytes(), expected);
    }

    // Saves of several records keep the header, the other records and the
    // 48 bytes behind each record's known part; a file whose last record
    // ends with its known bytes does not grow.
    void savesKeepEverythingElse()
    {
        QList<QByteArray> records = fleetOf(6);
        QByteArray fleet = DemoFleet::fleetBytes(records);
        fleet.chop(216 - 168);
        WindowHarness h(fleet);
        QCOMPARE(h.listCount("List1"), 6);
        QByteArray expected = fleet;
        int value = 10;
        for (int index : {5, 2, 5, 0}) {
            h.chooseRecord(index);
            editRow(h, 161, QString::number(value));
            h.click("Command3");
            expected[recordOffset(index) + 160] = char(value);
            QCOMPARE(h.fileBytes(), expected);
            ++value;
        }
        h.chooseRecord(3);
        h.click("Command3"); // nothing edited: the same bytes again
        QCOMPARE(h.fileBytes(), expected);
        QCOMPARE(h.fileBytes().size(), fleet.size());
        QCOMPARE(h.fileBytes().mid(2, 2), fleet.mid(2, 2));
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // A column-2 text is read as one number and rounded half to even.
    void textsBecomeBytes_data()
    {
        QTest::addColumn<QString>("crew");
        QTest::addColumn<int>("byte");
        QTest::newRow("152.5") << "152.5" << 152;
        QTest::newRow("153.5") << "153.5" << 154;
        QTest::newRow("0.5") << "0.5" << 0;
        QTest::newRow("254.5") << "254.5" << 254;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("below half") << "99.49" << 99;
    }
    void textsBecomeBytes()
    {
        QFETCH(QString, crew);
        QFETCH(int, byte);
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        h.chooseRecord(6);
        h.typeInto("Text7", crew); // the crew box writes its text into row 11 as typed
        QCOMPARE(h.value(11), crew);
        h.click("Command3");
        QByteArray expected = fleet;
        expected[recordOffset(6) + 10] = char(byte);
        QCOMPARE(h.fileBytes(), expected);
        QCOMPARE(h.box("Text7")->text(), QStringLiteral(" %1").arg(byte));
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // A row that makes no byte stops the whole save: a warning names the
    // row, its label and its text; nothing is written, the edits and the
    // flag stay, and closing still asks.
    void rowThatMakesNoByteStopsTheSave_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("cellText");
        QTest::newRow("letters") << "Text7" << "abc" << 11 << "Crew" << "abc";
        QTest::newRow("256") << "Text6" << "256" << 85 << "Gun Groups" << "256";
        QTest::newRow("rounds to 256") << "Text7" << "255.5" << 11 << "Crew" << "255.5";
        QTest::newRow("negative") << "Text7" << "-1" << 11 << "Crew" << "-1";
        QTest::newRow("empty") << "Text7" << "" << 11 << "Crew" << "";
    }
    void rowThatMakesNoByteStopsTheSave()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(QString, cellText);
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        h.chooseRecord(3);
        editRow(h, 75, QStringLiteral("40")); // a good edit, which must not reach the file either
        h.typeInto(box, typed);
        QCOMPARE(h.value(row), cellText);

        h.dialogs.answer(QMessageBox::Ok);
        h.click("Command3");
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen[0].kind, QStringLiteral("warning"));
        const QString warning = h.dialogs.seen[0].text;
        QVERIFY2(warning.contains(QString::number(row)) && warning.contains(label)
                     && warning.contains(QStringLiteral("\"%1\"").arg(cellText)),
                 qPrintable(warning));
        QCOMPARE(h.fileBytes(), fleet);
        QVERIFY(h.dirty());
        QCOMPARE(h.value(row), cellText); // no reload
        QCOMPARE(h.value(75), QStringLiteral("40"));
        QCOMPARE(h.cell(75, 1), QStringLiteral("50"));

        // Closing asks; Cancel closes without writing.
        h.dialogs.answer(QMessageBox::Cancel);
        h.closeWindow();
        QCOMPARE(h.dialogs.seen.size(), 2);
        QCOMPARE(h.dialogs.seen[1].text, kQuestion);
        QVERIFY(!h.window->isVisible());
        QCOMPARE(h.fileBytes(), fleet);
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // OK at closing runs the save; when it fails the user is told, and the
    // window stays open with the edits.
    void closingWithAFailingSaveTellsAndStaysOpen()
    {
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        h.chooseRecord(1);
        h.typeInto("Text7", "abc");
        h.dialogs.answer(QMessageBox::Ok); // the question
        h.dialogs.answer(QMessageBox::Ok); // the warning
        h.closeWindow();
        QCOMPARE(h.dialogs.seen.size(), 2);
        QCOMPARE(h.dialogs.seen[0].text, kQuestion);
        QCOMPARE(h.dialogs.seen[1].kind, QStringLiteral("warning"));
        QVERIFY(h.dialogs.seen[1].text.contains("window stays open"));
        QVERIFY(h.window->isVisible());
        QCOMPARE(h.box("Text7")->text(), QStringLiteral("abc"));
        QVERIFY(h.dirty());
        QCOMPARE(h.fileBytes(), fleet);

        // Mended, the save goes through at the next closing.
        h.typeInto("Text7", "3");
        h.dialogs.answer(QMessageBox::Ok);
        h.closeWindow();
        QVERIFY(!h.window->isVisible());
        QCOMPARE(quint8(h.fileBytes().at(4 + 216 + 10)), quint8(3));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // Before any record is open there is nothing to save.
    void saveBeforeAnyRecord()
    {
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        auto *save = h.find<QPushButton>("Command3");
        if (save->isEnabled()) {
            h.dialogs.answer(QMessageBox::Ok);
            h.click("Command3");
            QCOMPARE(h.dialogs.seen.size(), 1);
            QCOMPARE(h.dialogs.seen[0].kind, QStringLiteral("warning"));
        }
        QCOMPARE(h.fileBytes(), fleet);
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // The file cannot take the bytes: a warning, nothing changed on disk, no
    // reload, the flag still set. Once the file is back, the kept edits save.
    void fileThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("removed") << "removed";
        QTest::newRow("folder in its place") << "folder";
        QTest::newRow("takes no bytes") << "device full";
        QTest::newRow("cut short since the load") << "cut short";
    }
    void fileThatCannotBeWritten()
    {
        QFETCH(QString, obstacle);
        if (obstacle == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("file permissions do not hold back root");
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        h.chooseRecord(3);
        editRow(h, 75, QStringLiteral("40"));
        const QString path = h.fleetPath();
        if (obstacle == QLatin1String("read-only")) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        } else if (obstacle == QLatin1String("cut short")) {
            QVERIFY(QFile::resize(path, recordOffset(3) + 100));
        } else {
            QVERIFY(QFile::remove(path));
            if (obstacle == QLatin1String("folder"))
                QVERIFY(QDir(h.folder()).mkdir(QStringLiteral("planes.dat")));
            else if (obstacle == QLatin1String("device full"))
                QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
        }

        h.dialogs.answer(QMessageBox::Ok);
        h.click("Command3");
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen[0].kind, QStringLiteral("warning"));
        QVERIFY(h.dirty());
        QCOMPARE(h.value(75), QStringLiteral("40"));
        QCOMPARE(h.cell(75, 1), QStringLiteral("50"));
        if (obstacle == QLatin1String("read-only"))
            QCOMPARE(h.fileBytes(), fleet);
        else if (obstacle == QLatin1String("removed"))
            QVERIFY(QDir(h.folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        else if (obstacle == QLatin1String("folder"))
            QVERIFY(QFileInfo(path).isDir());
        else if (obstacle == QLatin1String("cut short"))
            QCOMPARE(h.fileBytes(), fleet.left(recordOffset(3) + 100)); // not padded out

        // The file back as it was: the same edits save now.
        if (obstacle == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        else if (obstacle == QLatin1String("cut short"))
            QVERIFY(DemoFleet::writeFile(path, fleet));
        else {
            if (obstacle == QLatin1String("folder"))
                QVERIFY(QDir(h.folder()).rmdir(QStringLiteral("planes.dat")));
            else if (obstacle == QLatin1String("device full"))
                QVERIFY(QFile::remove(path));
            QVERIFY(DemoFleet::writeFile(path, fleet));
        }
        h.click("Command3");
        QByteArray expected = fleet;
        expected[recordOffset(3) + 74] = char(40);
        QCOMPARE(h.fileBytes(), expected);
        QVERIFY(!h.dirty());
        QCOMPARE(h.dialogs.seen.size(), 1);
    }

    // Closing: nothing edited closes at once; with edits the question comes,
    // OK writes and closes, Cancel closes without writing.
    void closing_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");
        QTest::newRow("no edits") << false << 0;
        QTest::newRow("edits, OK") << true << int(QMessageBox::Ok);
        QTest::newRow("edits, Cancel") << true << int(QMessageBox::Cancel);
    }
    void closing()
    {
        QFETCH(bool, edit);
        QFETCH(int, answer);
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        h.chooseRecord(8);
        if (edit)
            editRow(h, 162, QStringLiteral("9"));
        BoxButtons question;
        if (answer)
            h.dialogs.answer(QMessageBox::StandardButton(answer));
        h.closeWindow();
        QVERIFY(!h.window->isVisible());
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QByteArray expected = fleet;
        if (!edit) {
            QVERIFY(h.dialogs.seen.isEmpty());
        } else {
            QCOMPARE(h.dialogs.seen.size(), 1);
            QCOMPARE(h.dialogs.seen[0].text, kQuestion);
            QCOMPARE(h.dialogs.seen[0].title, QStringLiteral("File closure:"));
            QVERIFY(question.seen);
            QCOMPARE(question.buttons, QMessageBox::Ok | QMessageBox::Cancel);
            if (answer == QMessageBox::Ok)
                expected[recordOffset(8) + 161] = char(9);
        }
        QCOMPARE(h.fileBytes(), expected);
    }

    // Another record chosen with unsaved edits: OK writes the old record to
    // its own place, then the new record shows; Cancel drops the edits.
    void recordChangeAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(QMessageBox::Ok);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel);
    }
    void recordChangeAsks()
    {
        QFETCH(int, answer);
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        h.chooseRecord(3);
        editRow(h, 75, QStringLiteral("40"));
        h.typeInto("Text3(3)", "42000");
        h.dialogs.answer(QMessageBox::StandardButton(answer));
        h.chooseRecord(7);

        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen[0].text, kQuestion);
        QByteArray expected = fleet;
        if (answer == QMessageBox::Ok) {
            const int at = recordOffset(3);
            expected[at + 74] = char(40);
            expected[at + 24] = char(16); // 42000 = 16 + 164 x 256
            expected[at + 25] = char(164);
            expected[at + 26] = char(0);
            expected[at + 27] = char(0);
        }
        QCOMPARE(h.fileBytes(), expected);
        // Record 7 shows, loaded from the file.
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("A6M2"));
        QCOMPARE(h.label("Label7")->text(), QStringLiteral(" 7.oaw"));
        QCOMPARE(h.listCurrent("List1"), 7);
        QCOMPARE(h.cell(1, 0), QString::number(recordOffset(7) + 1));
        for (int row = 1; row <= 168; ++row)
            QCOMPARE(h.cell(row, 1), QString::number(quint8(expected.at(recordOffset(7) + row - 1))));
        QVERIFY(columnsAgree(h));
        QVERIFY(!h.dirty());

        // Record 3 comes back as the file holds it.
        h.chooseRecord(3);
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.value(75), answer == QMessageBox::Ok ? QStringLiteral("40") : QStringLiteral("50"));
        QCOMPARE(h.box("Text3(3)")->text(), answer == QMessageBox::Ok ? QStringLiteral("42000")
                                                                      : QStringLiteral("40800"));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // OK, but the save fails: the record change is called off. The list goes
    // back to the record on screen, which keeps its edits and the flag.
    void recordChangeWithAFailingSave_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("click") << false;
        QTest::newRow("keyboard") << true;
    }
    void recordChangeWithAFailingSave()
    {
        QFETCH(bool, byKeyboard);
        const int next = byKeyboard ? 4 : 7;
        const QString nextCode = byKeyboard ? QStringLiteral("P51D") : QStringLiteral("A6M2");
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        QAbstractItemView *list = h.list("List1");
        auto choose = [&] {
            if (byKeyboard) {
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Down);
                QApplication::processEvents();
            } else {
                h.chooseRecord(next);
            }
        };
        h.chooseRecord(3);
        editRow(h, 75, QStringLiteral("40"));
        h.typeInto("Text7", "abc");
        h.dialogs.answer(QMessageBox::Ok); // the question
        h.dialogs.answer(QMessageBox::Ok); // the warning
        choose();
        QCOMPARE(h.dialogs.seen.size(), 2);
        QCOMPARE(h.dialogs.seen[0].text, kQuestion);
        QCOMPARE(h.dialogs.seen[1].kind, QStringLiteral("warning"));
        QCOMPARE(h.fileBytes(), fleet);
        QCOMPARE(list->currentIndex().row(), 3);
        QCOMPARE(h.listSelected("List1"), 3);
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("F190"));
        QCOMPARE(h.label("Label7")->text(), QStringLiteral(" 3.oaw"));
        QCOMPARE(h.cell(1, 0), QString::number(recordOffset(3) + 1));
        QCOMPARE(h.value(75), QStringLiteral("40"));
        QCOMPARE(h.value(11), QStringLiteral("abc"));
        QVERIFY(h.dirty());

        // Asked again on the next choice; Cancel drops the edits this time.
        h.dialogs.answer(QMessageBox::Cancel);
        choose();
        QCOMPARE(h.dialogs.seen.size(), 3);
        QCOMPARE(h.dialogs.seen[2].text, kQuestion);
        QCOMPARE(h.box("Text5")->text(), nextCode);
        QCOMPARE(list->currentIndex().row(), next);
        QCOMPARE(h.fileBytes(), fleet);
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // A new plane code is saved, while the lists keep the codes of start-up.
    void newCodeIsSavedListsKeepTheOldOne()
    {
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        h.chooseRecord(2);
        h.typeInto("Text5", "ABCD");
        h.click("Command3");
        QByteArray expected = fleet;
        for (int k = 0; k < 4; ++k)
            expected[recordOffset(2) + 164 + k] = "ABCD"[k];
        QCOMPARE(h.fileBytes(), expected);
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("ABCD"));
        QCOMPARE(h.listText("List1", 2), QStringLiteral("109E"));
        QCOMPARE(h.listText("List2", 2), QStringLiteral("109E"));
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.seen.isEmpty());
    }
};

QTEST_MAIN(SaveTest)
#include "test_save.moc"
