// The window at home on a desktop: its menus and shortcuts run what the
// buttons and labels run, the status bar tells the file and its state, the
// window fits the screen and every box has its label.
#include "SinglePlaneFiles.h"

#include "apps/ScreenFit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

namespace {

QAction *action(WindowHarness &h, const char *name)
{
    auto *found = h.window->findChild<QAction *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no action named %s", name);
    return found;
}

QString statusText(WindowHarness &h) { return h.label(QStringLiteral("statusFile"))->text(); }

// Every control the user may need lies inside the scrolled area's content,
// so scrolling reaches it: nothing is cut off.
void verifyAllReachable(WindowHarness &h)
{
    auto *scroll = h.find<QScrollArea>(QStringLiteral("EditorScroll"));
    QWidget *content = scroll->widget();
    QVERIFY(content->width() >= content->minimumSizeHint().width());
    QVERIFY(content->height() >= content->minimumSizeHint().height());
    for (QWidget *control : content->findChildren<QWidget *>()) {
        if (!control->isVisible() || control->objectName().isEmpty())
            continue;
        const QRect placed(control->mapTo(content, QPoint(0, 0)), control->size());
        QVERIFY2(content->rect().contains(placed), qPrintable(control->objectName()));
    }
}

// The window opens no larger than the screen and can be made 800 × 600,
// with a record and a gun group shown.
void verifyFits(WindowHarness &h)
{
    ScreenFit::fitToScreen(h.window.get());
    const QRect available = h.window->screen()->availableGeometry();
    QVERIFY(h.window->width() <= std::max(available.width(), 800));
    QVERIFY(h.window->height() <= std::max(available.height(), 600));
    QCOMPARE(h.window->minimumSize(), QSize(800, 600));
    h.click("Option4(2)");
    // On a 1280 × 800 screen nothing needs scrolling sideways, even beside
    // the vertical scroll bar the gun group brings.
    auto *scroll = h.find<QScrollArea>(QStringLiteral("EditorScroll"));
    QVERIFY(scroll->widget()->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() <= 1280);
    h.window->showNormal();
    h.window->resize(800, 600);
    QTRY_COMPARE(h.window->size(), QSize(800, 600));
    verifyAllReachable(h);
}

} // namespace

class DesktopWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7")); }

    void menusHoldTheirItems()
    {
        WindowHarness h;
        QStringList menus;
        for (QAction *menu : h.window->menuBar()->actions())
            menus << menu->menu()->objectName();
        QCOMPARE(menus, QStringList({"menuFile", "menuEdit", "menuHelp"}));
        QCOMPARE(action(h, "actionSave")->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(action(h, "actionQuit")->shortcut(), QKeySequence(QKeySequence::Quit));
        QVERIFY(action(h, "actionSaveScript"));
        QVERIFY(!h.window->findChild<QAction *>("actionOpen"));

        SinglePlaneHarness single;
        for (const char *name : {"actionOpen", "actionSave", "actionSaveAs", "actionQuit", "actionAbout"})
            QVERIFY2(action(single, name), name);
        QVERIFY(!single.window->findChild<QAction *>("actionSaveScript"));
    }

    void ctrlSSavesTheFleetFile()
    {
        WindowHarness h;
        h.chooseRecord(1);
        h.paste("Text3(3)", "42000");
        QVERIFY(statusText(h).endsWith("unsaved edits") && !statusText(h).contains("no unsaved"));
        QVERIFY(statusText(h).startsWith(QDir::toNativeSeparators(h.fleetPath())));
        h.window->activateWindow();
        QTest::keySequence(h.window.get(), QKeySequence::Save);
        QCOMPARE(h.fileBytes().mid(4 + 216 + 24, 4), QByteArray("\x10\xa4\0\0", 4));
        QVERIFY(!h.dirty());
        QVERIFY(statusText(h).endsWith("no unsaved edits"));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void quitAsksTheSaveQuestion()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.paste("Text3(3)", "42000");
        h.dialogs.answer(QMessageBox::Ok);
        action(h, "actionQuit")->trigger();
        QApplication::processEvents();
        QCOMPARE(h.dialogs.texts(), QStringList({"Save the changes before closing ?"}));
        QVERIFY(!h.window->isVisible());
        QCOMPARE(h.fileBytes().mid(4 + 24, 4), QByteArray("\x10\xa4\0\0", 4));
    }

    void scriptItemOpensTheScriptMaker()
    {
        WindowHarness h;
        action(h, "actionSaveScript")->trigger(); // no record yet: nothing opens
        QVERIFY(!h.find("Frame3")->isVisible());
        h.chooseRecord(0);
        action(h, "actionSaveScript")->trigger();
        QVERIFY(h.find("Frame3")->isVisible());
    }

    void singlePlaneItemsOpenAndSave()
    {
        SinglePlaneHarness h;
        QCOMPARE(statusText(h), QString("No file open"));
        const QString path = h.write("PLANE07.DAT", singlePlaneFile(planeRecord(3, 7)));
        h.dialogs.answerFile(path);
        h.window->activateWindow();
        QTest::keySequence(h.window.get(), QKeySequence::Open);
        QCOMPARE(h.label("Label19")->text(), path);
        QVERIFY(statusText(h).startsWith(QDir::toNativeSeparators(path)));
        h.editByte(60, 77);
        QVERIFY(statusText(h).endsWith(" unsaved edits") && !statusText(h).contains("no unsaved"));
        action(h, "actionSave")->trigger();
        QCOMPARE(quint8(h.fileBytes(path).at(4 + 59)), quint8(77));
        // Save As with no name chosen does what the label does: nothing.
        action(h, "actionSaveAs")->trigger();
        QApplication::processEvents();
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QCOMPARE(h.kinds(), QStringList({"file"}));
    }

    void aboutNamesProgramVersionAndQt()
    {
        SinglePlaneHarness h;
        h.dialogs.answer(QMessageBox::Ok);
        action(h, "actionAbout")->trigger();
        QApplication::processEvents();
        QCOMPARE(h.dialogs.seen.size(), 1);
        const QString text = h.dialogs.seen.first().text;
        for (const QString &part : {QString("Kestrix 2010Z3"), QString("9.8.7"), QString("PLANEnn.DAT"),
                                    QString::fromLatin1(qVersion())})
            QVERIFY2(text.contains(part), qPrintable(part));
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
        for (const WindowConfig &config : {WindowConfig::fleet(), WindowConfig::singlePlane()}) {
            WindowHarness h(DemoFleet::demoFleet(), config);
            QSet<QWidget *> buddies;
            for (QLabel *label : h.window->findChildren<QLabel *>())
                buddies.insert(label->buddy());
            for (QLineEdit *box : h.window->findChildren<QLineEdit *>()) {
                if (box->window() == h.window.get())
                    QVERIFY2(buddies.contains(box), qPrintable(box->objectName()));
            }
        }
    }

    void tabFollowsTheLayout()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.click("Option4(1)");
        h.window->activateWindow();
        QStringList visited;
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        h.find("List1")->setFocus();
        for (int i = 0; i < 120 && !visited.contains(QApplication::focusWidget()->objectName()); ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // From the top left: the lists, the grid, the code, the flags, the
        // performance boxes row by row, the gun group.
        const QStringList reading{"List1", "G1", "Text5", "Command3", "Check1(0)", "Check4(7)", "Text8",
                                  "Text3(0)", "Text3(8)", "Text3(1)", "Text3(7)", "Option4(1)", "Gundamage"};
        qsizetype last = -1;
        for (const QString &name : reading) {
            QVERIFY2(visited.indexOf(name) > last, qPrintable(name + " in " + visited.join(' ')));
            last = visited.indexOf(name);
        }
    }
};

QTEST_MAIN(DesktopWindowTest)
#include "test_desktop_window.moc"
