// Kestrix 2010Z3: its start-up and opening a single-plane file through the
// file dialog, driven through the window as a user would.
#include "SinglePlaneFiles.h"

#include <QListView>

#include <sys/stat.h>

class SinglePlaneTest : public QObject
{
    Q_OBJECT

private slots:
    void startUpShowsItsOwnWindow()
    {
        SinglePlaneHarness h;
        QVERIFY(h.startedUp);
        const QString caption = h.window->windowTitle();
        QCOMPARE(caption, "Kestrix 2010:    Single  Plane Editor" + QString(111, u' ') + "Build:   4th Febuary 2010");
        QCOMPARE(caption.size(), 173);
        QCOMPARE(h.label("Label4(13)")->text(), QString("External default"));
        QCOMPARE(h.find<QRadioButton>("Option3(4)")->text(), QString("Heavy slow"));
        QCOMPARE(h.find<QRadioButton>("Option3(5)")->text(), QString("Heavy very slow"));
        QVERIFY(!h.window->findChild<QWidget *>("Option3(6)"));
        for (const char *fleetOnly : {"Label18", "Command3", "Label7", "Command2", "Frame3", "List2", "Dir1",
                                      "Text9", "Command4"})
            QVERIFY2(!h.window->findChild<QWidget *>(fleetOnly), fleetOnly);

        QCOMPARE(h.label("Label20")->text(), QString("Open a file"));
        QCOMPARE(h.label("Label21")->text(), QString("Save existing"));
        QCOMPARE(h.label("Label22")->text(),
                 QString("Select the name from the list below then click here to save as a new file"));
        QCOMPARE(h.label("Label19")->text(), QString());
        QCOMPARE(h.label("Label23")->text(), QString());
        QStringList names;
        auto *list = h.find<QListWidget>("List1");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        QCOMPARE(names.size(), 30);
        QCOMPARE(names.first(), QString("PLANE00.DAT"));
        QCOMPARE(names.mid(9, 2), QStringList({"PLANE09.DAT", "PLANE10.DAT"}));
        QCOMPARE(names.last(), QString("PLANE29.DAT"));
        for (int n = 0; n < 30; ++n)
            QCOMPARE(names[n], QString::asprintf("PLANE%02d.DAT", n));

        // No record: the grid has its labels and row numbers only.
        QCOMPARE(h.cell(1, 3), QString("Pln No"));
        QCOMPARE(h.cell(168, 4), QString("168"));
        for (int row = 1; row <= 168; ++row)
            QCOMPARE(h.cell(row, 0) + h.cell(row, 1) + h.cell(row, 2), QString());
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    void openingShowsTheFile()
    {
        SinglePlaneHarness h;
        const QByteArray record = planeRecord(2, 42);
        const QByteArray file = singlePlaneFile(record, QByteArray("\x09\x08\x07\x06", 4), QByteArray(100, '\x77'));
        const QString a = h.write("PLANE42.DAT", file);
        h.open(a);
        QCOMPARE(h.kinds(), QStringList({"file"}));
        QCOMPARE(h.label("Label19")->text(), a);
        for (int row = 1; row <= 168; ++row) {
            const int byte = quint8(file.at(row + 3));
            QCOMPARE(h.cell(row, 0), QString::number(row + 4));
            QCOMPARE(h.cell(row, 1), QString::number(byte));
            QCOMPARE(h.value(row).trimmed().toInt(), byte); // the crew box writes " 1"
        }
        QCOMPARE(h.box("Text5")->text(), QString("109E"));
        QCOMPARE(h.box("Text8")->text(), QString(" 1939"));
        QVERIFY(!h.dirty());
        QLabel *label19 = h.label("Label19");
        QCOMPARE(h.label("Label21")->x(), label19->x() + label19->width() + h.saveExistingGap());

        // The dialog: one for both uses, Qt's own, the existing file only,
        // two filter choices with the plane files first.
        auto *dialog = h.window->findChild<QFileDialog *>("CD1");
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters().size(), 2);
        QCOMPARE(dialog->selectedNameFilter(), dialog->nameFilters().first());

        // The header makes no difference; a file of exactly 172 bytes opens.
        const QStringList shown = h.gridTexts();
        const QString b = h.write("other.bin", singlePlaneFile(record).left(172));
        h.open(b);
        QCOMPARE(h.label("Label19")->text(), b);
        QCOMPARE(h.gridTexts(), shown);

        // A fleet file opens as its first record; its count is not looked at.
        const QString fleet = h.write("planes.dat", DemoFleet::demoFleet());
        h.open(fleet);
        QCOMPARE(h.box("Text5")->text(), QString("SP1A"));
        QCOMPARE(h.cell(1, 0), QString("5"));
        QCOMPARE(h.cell(168, 0), QString("172"));
        QCOMPARE(h.cell(165, 1), QString::number('S'));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // With the first filter in force the dialog lists the plane files,
    // whatever the case of their names.
    void openDialogListsPlaneFiles()
    {
        SinglePlaneHarness h;
        for (const char *name : {"PLANE17.DAT", "planes.dat", "Plane3.dat", "notes.txt"})
            h.write(name, QByteArray(300, '\0'));
        h.open(QString()); // cancelled: the dialog has been shown once
        auto *dialog = h.window->findChild<QFileDialog *>("CD1");
        dialog->setDirectory(h.folder());
        auto *view = dialog->findChild<QListView *>("listView");
        QVERIFY(view);
        const auto listed = [view] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int i = 0; i < view->model()->rowCount(root); ++i)
                names << view->model()->index(i, 0, root).data().toString();
            names.sort();
            return names;
        };
        QTRY_COMPARE(listed(), QStringList({"PLANE17.DAT", "Plane3.dat", "planes.dat"}));
    }

    void cancelledOpenChangesNothing()
    {
        SinglePlaneHarness h;
        h.open(QString());
        QCOMPARE(h.label("Label19")->text(), QString());
        QCOMPARE(h.cell(1, 0), QString());

        const QString a = h.write("PLANE01.DAT", singlePlaneFile(planeRecord(0, 1)));
        h.open(a);
        h.editByte(75, 99);
        QVERIFY(h.dirty());
        const QStringList shown = h.gridTexts();
        const QPoint place = h.label("Label21")->pos();
        h.open(QString());
        // A name that names no file: Qt's dialog says so and stays open.
        h.dialogs.answerFile(h.path("missing.dat"));
        h.dialogs.answer(QMessageBox::Ok);
        h.dialogs.answerFile(QString());
        h.click("Label20");
        QCOMPARE(h.kinds(), QStringList({"file", "file", "file", "file", "warning", "file"}));
        QCOMPARE(h.gridTexts(), shown);
        QCOMPARE(h.label("Label19")->text(), a);
        QCOMPARE(h.label("Label21")->pos(), place);
        QVERIFY(h.dirty());
        QCOMPARE(h.fileBytes(a), singlePlaneFile(planeRecord(0, 1)));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // "Save existing" stands 20 twips after a long path, and still saves.
    void saveExistingFollowsALongPath()
    {
        SinglePlaneHarness h;
        const QString deep = h.folder() + "/" + QString(60, u'd') + "/" + QString(60, u'e') + "/" + QString(60, u'f');
        QDir().mkpath(deep);
        const QString a = deep + "/PLANE05.DAT";
        DemoFleet::writeFile(a, singlePlaneFile(planeRecord(5, 5)));
        h.open(a);
        QLabel *label19 = h.label("Label19");
        QLabel *label21 = h.label("Label21");
        QCOMPARE(label19->text(), a);
        QVERIFY(label19->width() >= label19->fontMetrics().horizontalAdvance(a));
        QCOMPARE(label21->x(), label19->x() + label19->width() + h.saveExistingGap());
        QVERIFY(label21->x() > h.window->width() / 2);
        h.editByte(80, 3);
        h.click("Label21");
        QCOMPARE(quint8(h.fileBytes(a).at(80 + 3)), quint8(3));
        QVERIFY(!h.dirty());

        // A shorter path brings it back.
        const QString b = h.write("B.DAT", singlePlaneFile(planeRecord(5, 5)));
        h.open(b);
        QCOMPARE(label21->x(), label19->x() + label19->width() + h.saveExistingGap());
        QVERIFY(label21->x() < h.window->width() / 2);
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // Opening another file with unsaved edits asks once the file is picked.
    void openingAnotherFileOffersTheEdits()
    {
        SinglePlaneHarness h;
        const QByteArray aBytes = singlePlaneFile(planeRecord(0, 1), QByteArray("\x01\0\0\0", 4), QByteArray(60, '\x33'));
        const QString a = h.write("PLANE01.DAT", aBytes);
        const QString b = h.write("PLANE02.DAT", singlePlaneFile(planeRecord(1, 2)));

        // OK: the edit goes into the file that was open, then B shows.
        h.open(a);
        h.editByte(75, 99);
        h.dialogs.answerFile(b);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label20");
        QCOMPARE(h.kinds(), QStringList({"file", "file", "question"}));
        QCOMPARE(h.dialogs.seen[2].text, QString("Save the changes before closing ?"));
        QCOMPARE(h.dialogs.seen[2].title, QString("File closure:"));
        QByteArray expected = aBytes;
        expected[75 + 3] = char(99);
        QCOMPARE(h.fileBytes(a), expected);
        QCOMPARE(h.label("Label19")->text(), b);
        QCOMPARE(h.box("Text5")->text(), QString("HURI"));
        QVERIFY(!h.dirty());

        // Cancel: the edit is dropped, the file that was open keeps its bytes.
        h.editByte(76, 1);
        h.dialogs.answerFile(a);
        h.dialogs.answer(QMessageBox::Cancel);
        h.click("Label20");
        QCOMPARE(h.kinds().mid(3), QStringList({"file", "question"}));
        QCOMPARE(h.fileBytes(b), singlePlaneFile(planeRecord(1, 2)));
        QCOMPARE(h.label("Label19")->text(), a);
        QCOMPARE(h.cell(75, 1), QString("99"));
        QVERIFY(!h.dirty());

        // Opening the same file again after OK shows it as just saved.
        h.editByte(77, 5);
        h.dialogs.answerFile(a);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label20");
        QCOMPARE(h.cell(77, 1), QString("5"));
        QCOMPARE(h.value(77), QString("5"));
        QCOMPARE(quint8(h.fileBytes(a).at(77 + 3)), quint8(5));

        // OK, but the open file has gone: the save fails and B is not opened.
        h.editByte(78, 6);
        QFile::remove(a);
        const QStringList shown = h.gridTexts();
        h.dialogs.answerFile(b);
        h.dialogs.answer(QMessageBox::Ok);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label20");
        QCOMPARE(h.kinds().mid(7), QStringList({"file", "question", "warning"}));
        QVERIFY(!QFileInfo::exists(a));
        QCOMPARE(h.label("Label19")->text(), a);
        QCOMPARE(h.gridTexts(), shown);
        QVERIFY(h.dirty());
        QCOMPARE(h.fileBytes(b), singlePlaneFile(planeRecord(1, 2)));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // A chosen gun group shows the new file's values after an open.
    void chosenGunGroupFollowsTheNewFile()
    {
        SinglePlaneHarness h;
        const QString a = h.write("A.DAT", singlePlaneFile(planeRecord(2, 0)));  // 109E: 2 guns, type 12, 60 rounds
        const QString b = h.write("B.DAT", singlePlaneFile(planeRecord(16, 0))); // B17G: 13 guns, type 4, 500 rounds
        h.open(a);
        h.click("Option4(1)");
        QCOMPARE(h.box("Text1")->text(), QString("2"));
        QCOMPARE(h.box("Text2")->text(), QString("60"));
        QCOMPARE(h.box("Gundamage")->text().trimmed(), QString("12"));
        h.dialogs.answerFile(b);
        if (h.dirty()) // filling the group's editors may count as an edit
            h.dialogs.answer(QMessageBox::Cancel);
        h.click("Label20");
        QCOMPARE(h.label("Label19")->text(), b);
        QVERIFY(h.checked("Option4(1)"));
        QVERIFY(h.find("FGG")->isVisible());
        QCOMPARE(h.box("Text1")->text(), QString("13"));
        QCOMPARE(h.box("Text2")->text(), QString("500"));
        QCOMPARE(h.box("Gundamage")->text().trimmed(), QString("4"));
        QCOMPARE(h.label("Label3")->text(), QString("9"));
        QVERIFY(h.checked("Option3(1)"));
        QVERIFY(!h.dirty());
        for (int row = 89; row <= 100; ++row)
            QCOMPARE(h.value(row), h.cell(row, 1));
        // Saving straight away writes B's own bytes back.
        h.click("Label21");
        QCOMPARE(h.fileBytes(b), singlePlaneFile(planeRecord(16, 0)));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // A short or unreadable file is refused before anything is asked.
    void unreadableFilesAreRefused()
    {
        SinglePlaneHarness h;
        const QString shortFile = h.write("SHORT.DAT", singlePlaneFile(planeRecord(0, 0)).left(171));
        h.dialogs.answerFile(shortFile);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label20");
        QCOMPARE(h.kinds(), QStringList({"file", "warning"}));
        QCOMPARE(h.label("Label19")->text(), QString());
        QCOMPARE(h.cell(1, 0), QString());

        const QString a = h.write("A.DAT", singlePlaneFile(planeRecord(3, 3)));
        h.open(a);
        h.editByte(74, 9);
        const QStringList shown = h.gridTexts();
        h.dialogs.answerFile(shortFile);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Label20");
        QCOMPARE(h.kinds().mid(3), QStringList({"file", "warning"})); // no save question
        QCOMPARE(h.gridTexts(), shown);
        QCOMPARE(h.label("Label19")->text(), a);
        QVERIFY(h.dirty());
        QCOMPARE(h.fileBytes(a), singlePlaneFile(planeRecord(3, 3)));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // A file that cannot be read: a named pipe (which would never deliver
    // its bytes) and, for a user bound by permissions, an unreadable file.
    void fileThatCannotBeReadIsRefused()
    {
        SinglePlaneHarness h;
        const QString a = h.write("A.DAT", singlePlaneFile(planeRecord(3, 3)));
        h.open(a);
        h.editByte(74, 9);
        const QStringList shown = h.gridTexts();
        QStringList refused{h.path("PIPE.DAT")};
        QCOMPARE(::mkfifo(QFile::encodeName(refused[0]).constData(), 0600), 0);
        const QString locked = h.write("LOCKED.DAT", singlePlaneFile(planeRecord(1, 1)));
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        if (!QFile(locked).open(QIODevice::ReadOnly))
            refused << locked;
        for (const QString &path : refused) {
            h.dialogs.seen.clear();
            h.dialogs.answerFile(path);
            h.dialogs.answer(QMessageBox::Ok);
            h.click("Label20");
            QCOMPARE(h.kinds(), QStringList({"file", "warning"})); // no save question
            QCOMPARE(h.gridTexts(), shown);
            QCOMPARE(h.label("Label19")->text(), a);
            QVERIFY(h.dirty());
        }
        QCOMPARE(h.fileBytes(a), singlePlaneFile(planeRecord(3, 3)));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(SinglePlaneTest)
#include "test_single_plane.moc"
