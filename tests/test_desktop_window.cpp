// The window at home on a desktop: its menus and shortcuts run what the
// buttons and labels run, the status bar tells the file and its state, the
// window fits the screen, every box has its label and Tab reads the layout.
#include "SinglePlaneFiles.h"

#include "apps/common/ScreenFit.h"

#include <QAction>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Finds a QAction by its object name through the harness; the tests trigger it as the menu would.
QAction *action(WindowHarness &h, const char *name) { return h.find<QAction>(QString::fromLatin1(name)); }
// The statusFile label reads the native path, a dash and the edit state, as the checks below spell
// out.
QString status(WindowHarness &h) { return h.label(QStringLiteral("statusFile"))->text(); }

// Opens within the screen, fits 1280 pixels sideways with a gun group shown,
// and at 800 × 600 every control can still be scrolled to.
void verifyFits(WindowHarness &h)
{
    // Fits first, then checks against the available area; std::max lets a screen smaller than 800
    // × 600 still hold a window of that size.
    ScreenFit::fitToScreen(h.window.get());
    const QRect available = h.window->screen()->availableGeometry();
    QVERIFY(h.window->width() <= std::max(available.width(), 800));
    QVERIFY(h.window->height() <= std::max(available.height(), 600));
    h.click("Option4(2)");
    auto *scroll = h.find<QScrollArea>(QStringLiteral("EditorScroll"));
    QWidget *content = scroll->widget();
    // The content's smallest width plus a vertical scroll bar must fit in 1280 pixels, so nothing
    // needs sideways scrolling while the gun group is shown.
    QVERIFY(content->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() <= 1280);
    // Leaving a maximised or full-screen state first lets the resize take; QTRY_COMPARE then
    // waits, since the new size can arrive later.
    h.window->showNormal();
    h.window->resize(800, 600);
    QTRY_COMPARE(h.window->size(), QSize(800, 600));
    // Each visible, named child's rectangle, mapped into the content's coordinates, must lie
    // inside the content, which the scroll area can reach; unnamed helper widgets are skipped.
    for (QWidget *control : content->findChildren<QWidget *>()) {
        if (control->isVisible() && !control->objectName().isEmpty())
            QVERIFY2(content->rect().contains(QRect(control->mapTo(content, QPoint()), control->size())),
                     qPrintable(control->objectName()));
    }
}

} // namespace

class DesktopWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void ctrlSSavesAndTheStatusTells()
    {
        WindowHarness h;
        h.chooseRecord(1);
        QCOMPARE(status(h), QDir::toNativeSeparators(h.fleetPath()) + " — no unsaved edits");
        h.paste("Text3(3)", "42000");
        QCOMPARE(status(h), QDir::toNativeSeparators(h.fleetPath()) + " — unsaved edits");
        // The window is made active so the Ctrl+S key sequence reaches its shortcut.
        h.window->activateWindow();
        QTest::keySequence(h.window.get(), QKeySequence::Save);
        // Record 1 starts after the 4-byte header and one 216-byte record; 24 bytes in lie the
        // four bytes the box wrote: 42000 is 0xA410, stored low byte first as 10 A4 00 00.
        QCOMPARE(h.fileBytes().mid(4 + 216 + 24, 4), QByteArray("\x10\xa4\0\0", 4));
        QVERIFY(status(h).endsWith("no unsaved edits"));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void quitAsksTheSaveQuestion()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.paste("Text3(3)", "42000");
        h.dialogs.answer(QMessageBox::Ok);
        action(h, "actionQuit")->trigger();
        QCOMPARE(h.dialogs.texts(), QStringList({"Save the changes before closing ?"}));
        QVERIFY(!h.window->isVisible());
        // Record 0 starts right after the 4-byte header, so the same 42000 lies at offset 28.
        QCOMPARE(h.fileBytes().mid(4 + 24, 4), QByteArray("\x10\xa4\0\0", 4));
    }

    void singlePlaneItemsOpenAndSave()
    {
        SinglePlaneHarness h;
        QCOMPARE(status(h), QString("No file open"));
        const QString path = h.write("PLANE07.DAT", singlePlaneFile(planeRecord(3, 7)));
        h.dialogs.answerFile(path);
        h.window->activateWindow();
        QTest::keySequence(h.window.get(), QKeySequence::Open);
        QCOMPARE(h.label("Label19")->text(), path);
        // Row 75 is counted from 1, so after the 4-byte header its byte is at file offset 4 + 74.
        h.editByte(75, 77);
        QCOMPARE(status(h), QDir::toNativeSeparators(path) + " — unsaved edits");
        action(h, "actionSave")->trigger();
        QCOMPARE(quint8(h.fileBytes(path).at(4 + 74)), quint8(77));
        action(h, "actionSaveAs")->trigger(); // no name chosen: nothing, as with the label
        QCOMPARE(h.kinds(), QStringList({"file"}));

        // A known version is set so the About text can be checked for it next to the running Qt
        // version.
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
        h.dialogs.answer(QMessageBox::Ok);
        action(h, "actionAbout")->trigger();
        for (const QString &part : {QString("Kestrix 2010Z3"), QString("9.8.7"), QString::fromLatin1(qVersion())})
            QVERIFY2(h.dialogs.seen.last().text.contains(part), qPrintable(part));
    }

    void windowFitsTheScreen()
    {
        WindowHarness fleet;
        fleet.chooseRecord(2);
        verifyFits(fleet);
        SinglePlaneHarness single;
        single.open(single.write("PLANE07.DAT", singlePlaneFile(planeRecord(3, 7))));
        verifyFits(single);
    }

    void everyBoxHasItsLabel()
    {
        // In both layouts every line edit in the main window must be some label's buddy; edits
        // whose top-level window is another one are left out.
        for (const WindowConfig &config : {WindowConfig::fleet(), WindowConfig::singlePlane()}) {
            WindowHarness h(DemoFleet::demoFleet(), config);
            QSet<QWidget *> buddies;
            for (QLabel *label : h.window->findChildren<QLabel *>())
                buddies.insert(label->buddy());
            for (QLineEdit *box : h.window->findChildren<QLineEdit *>())
                QVERIFY2(box->window() != h.window.get() || buddies.contains(box), qPrintable(box->objectName()));
        }
    }

    // From the top left: the list, the grid (Tab leaves it), the code, the
    // flags, the performance boxes row by row, the gun group.
    void tabFollowsTheLayout()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.click("Option4(1)");
        h.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        h.find("List1")->setFocus();
        QStringList visited;
        // Tab until focus comes back to a widget already visited, closing the cycle, or 120 steps
        // have passed.
        while (visited.size() < 120 && !visited.contains(QApplication::focusWidget()->objectName())) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        qsizetype last = -1;
        for (const char *name : {"List1", "G1", "Text5", "Command3", "Check1(0)", "Check4(7)", "Text8", "Text3(0)",
                                 "Text3(8)", "Text3(1)", "Text3(7)", "Option4(1)", "Gundamage"}) {
            // Each name must come later than the one before; a name never reached has index -1 and
            // fails, since last starts at -1.
            QVERIFY2(visited.indexOf(name) > last, qPrintable(name + (" in " + visited.join(' '))));
            last = visited.indexOf(name);
        }
    }
};

QTEST_MAIN(DesktopWindowTest)
#include "test_desktop_window.moc"
