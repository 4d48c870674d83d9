/*
 * Builds the menu bar for either program. The File items are wired by object name to the window's
 * own buttons and labels, so choosing one runs the same path as clicking. Open Folder and Fleet
 * Table get object names but no connection; the window finds and connects them. Edit starts empty,
 * and buildUndo and addTransferItems fill it later, so build has to run before both.
 */
#include "apps/record-window/MainMenu.h"

#include "editors/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

// An empty key sequence leaves the item without a shortcut. The object name lets the window find
// the item later.
QAction *addAction(QMenu *menu, const char *name, const QString &text, const QKeySequence &keys = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    return action;
}

// The item does what clicking the named button or label does, nothing more.
void runsLikeClicking(QAction *action, QMainWindow *window, const char *controlName)
{
    // A name with no widget, or a widget that is neither a button nor a CaptionLabel, leaves the
    // item unconnected.
    QWidget *control = window->findChild<QWidget *>(QString::fromLatin1(controlName));
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        QObject::connect(action, &QAction::triggered, button, &QAbstractButton::click);
    else if (auto *label = qobject_cast<CaptionLabel *>(control))
        QObject::connect(action, &QAction::triggered, label, &CaptionLabel::clicked);
}

// The text names the program, the version set on QCoreApplication, what the program edits and the
// Qt version at run time.
void showAbout(QMainWindow *window, const WindowConfig &config)
{
    const bool fleet = config.program == WindowConfig::Program::Fleet;
    const QString name = fleet ? QStringLiteral("KestrixFPD") : QStringLiteral("Kestrix 2010Z3");
    const QString edits = fleet ? QStringLiteral("Edits the aircraft of a fleet file planes.dat.")
                                : QStringLiteral("Edits single-aircraft files PLANEnn.DAT.");
    QMessageBox::about(window, QStringLiteral("About %1").arg(name),
                       QStringLiteral("<h3>%1</h3><p>Version %2</p><p>%3</p><p>Qt %4</p>")
                           .arg(name, QCoreApplication::applicationVersion(), edits,
                                QString::fromLatin1(qVersion())));
}

} // namespace

void MainMenu::build(QMainWindow *window, const WindowConfig &config)
{
    QMenuBar *bar = window->menuBar();
    const bool fleet = config.program == WindowConfig::Program::Fleet;

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    // Open and Open Folder exist only in the single-plane program, and Save clicks a different
    // control in each program.
    if (!fleet) {
        runsLikeClicking(addAction(file, "actionOpen", QStringLiteral("&Open…"), QKeySequence::Open), window,
                         "Label20");
        // The window opens the fleet table over the folder it connects to this.
        addAction(file, "actionOpenFolder", QStringLiteral("Open &Folder…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    }
    runsLikeClicking(addAction(file, "actionSave", QStringLiteral("&Save"), QKeySequence::Save), window,
                     fleet ? "Command3" : "Label21");
    if (fleet) {
        QAction *script = addAction(file, "actionSaveScript", QStringLiteral("Save S&cript…"));
        runsLikeClicking(script, window, "Command2");
        // The script maker opens only while a record is loaded; the item says so too.
        auto *button = window->findChild<QAbstractButton *>(QStringLiteral("Command2"));
        // The enabled state is copied from Command2 each time the File menu opens rather than kept
        // in step; with no Command2 the item is disabled.
        QObject::connect(file, &QMenu::aboutToShow, script, [script, button] {
            script->setEnabled(button && button->isEnabled());
        });
    } else {
        QAction *saveAs = addAction(file, "actionSaveAs", QStringLiteral("Save &As…"), QKeySequence::SaveAs);
        saveAs->setStatusTip(QStringLiteral("Saves under the name chosen in the list of new names"));
        runsLikeClicking(saveAs, window, "Label22");
    }
    file->addSeparator();
    // Closing asks the same question about unsaved edits as the window's close button.
    QAction *quit = addAction(file, "actionQuit", QStringLiteral("&Quit"), QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, window, &QWidget::close);

    // Undo and Redo come into this menu.
    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));

    // Only the fleet program has a View menu.
    if (fleet) {
        // The window connects the fleet table to it.
        QMenu *view = bar->addMenu(QStringLiteral("&View"));
        view->setObjectName(QStringLiteral("menuView"));
        addAction(view, "actionFleetTable", QStringLiteral("Fleet &Table"), QKeySequence(Qt::CTRL | Qt::Key_T));
    }

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    QAction *about = addAction(help, "actionAbout", QStringLiteral("&About"));
    // The lambda holds its own copy of config, so the About text does not depend on the caller's
    // object after build returns.
    QObject::connect(about, &QAction::triggered, window, [window, config] { showAbout(window, config); });
}

// Repeated calls stack their groups above Quit in call order. The Edit groups go at the end, each
// after a new separator.
void MainMenu::addTransferItems(QMainWindow *window, const QList<QAction *> &fileItems,
                                const QList<QAction *> &editItems)
{
    auto *file = window->findChild<QMenu *>(QStringLiteral("menuFile"));
    auto *quit = window->findChild<QAction *>(QStringLiteral("actionQuit"));
    if (file && !fileItems.isEmpty()) {
        // The items and then a separator go just before Quit. A first group A gives A, separator,
        // Quit, and a second group B then gives A, separator, B, separator, Quit.
        file->insertActions(quit, fileItems);
        file->insertSeparator(quit);
    }
    auto *edit = window->findChild<QMenu *>(QStringLiteral("menuEdit"));
    if (edit && !editItems.isEmpty()) {
        edit->addSeparator();
        edit->addActions(editItems);
    }
}
