/*
 * Drives the window for tests. DialogAnswerer polls for the active modal widget, notes each new
 * one in seen, and hands it to the next queued handler a turn later. If no handler is queued, it
 * rejects the dialog as unexpected, so answers must be queued before the action that opens a
 * dialog. WindowHarness makes the temporary folder current, builds and shows the window, and reads
 * the grid and lists. Grid rows are counted from 1 while model rows are counted from 0. Teardown
 * clears the dirty flag and restores the old folder.
 */
#include "WindowHarness.h"

DialogAnswerer::DialogAnswerer()
{
    // The timer keeps firing while the code under test waits inside a modal's own event loop, so
    // dialogs are answered without the test's call returning.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
}

void DialogAnswerer::answer(QMessageBox::StandardButton button)
{
    m_queue.push_back([button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // A box lacking the queued button is rejected rather than left open, so a wrong answer
        // ends the dialog instead of hanging the test.
        if (box && box->button(button))
            box->button(button)->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
}

void DialogAnswerer::answerFile(const QString &path)
{
    m_queue.push_back([path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // Any other dialog is rejected, and this file answer is spent anyway because poll has
        // already taken it off the queue.
        if (!dialog) {
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Both the name box and the selection get the path, so the accepted dialog reports it
        // whichever one it reads.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (edit)
            edit->setText(path);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // accept() is protected in QFileDialog
    });
}

void DialogAnswerer::answerRecord(int index)
{
    answerWith([index](QWidget *modal) {
        auto *list = modal->findChild<QListWidget *>(QStringLiteral("RecordList"));
        // An index past the list's end cancels the chooser rather than accepting whatever row is
        // current.
        if (list && index < list->count())
            list->setCurrentRow(index);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            list && index < list->count() ? dialog->accept() : dialog->reject();
    });
}

QStringList DialogAnswerer::texts() const
{
    QStringList list;
    for (const Seen &s : seen)
        list << s.text;
    return list;
}

void DialogAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Each modal is handled once. m_handled is a QPointer, so a destroyed dialog reads as null and
    // never blocks a new one.
    if (!modal || modal == m_handled || !modal->isVisible())
        return;
    // A file dialog answered before is the active one again for a moment
    // after its own replace question, while it closes: only one that
    // stays open is a new question.
    if (modal == m_answeredFile && modal->isVisible()) {
        // The grace period starts on the first poll that finds the answered file dialog on top
        // again. Within 300 ms it is ignored, and after that it counts as a fresh question.
        if (!m_fileBack.isValid())
            m_fileBack.start();
        if (m_fileBack.elapsed() < 300)
            return;
    }
    // Resetting here makes the next return of a file dialog start its own grace period.
    m_fileBack.invalidate();
    if (auto *files = qobject_cast<QFileDialog *>(modal))
        m_answeredFile = files;
    m_handled = modal;
    // A dialog object shown again (one file dialog for open and save)
    // is a new question once it has closed.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        connect(dialog, &QDialog::finished, this, [this, dialog] {
            // The mark is cleared only if it still names this dialog, so a later dialog's mark
            // survives this one finishing.
            if (m_handled == dialog)
                m_handled = nullptr;
        });
    Seen s;
    s.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        s.text = box->text();
        switch (box->icon()) {
        case QMessageBox::Question: s.kind = "question"; break;
        case QMessageBox::Warning: s.kind = "warning"; break;
        case QMessageBox::Critical: s.kind = "critical"; break;
        // Any other icon, including none, counts as information.
        default: s.kind = "information"; break;
        }
    } else if (qobject_cast<QFileDialog *>(modal)) {
        s.kind = "file";
    }
    seen.append(s);
    // With no answer queued, the dialog lands in both seen and unexpected. It is rejected on the
    // next event-loop turn, after poll has returned.
    if (m_queue.empty()) {
        unexpected.append(s);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            QTimer::singleShot(0, dialog, &QDialog::reject);
        return;
    }
    auto handler = std::move(m_queue.front());
    m_queue.pop_front();
    // The handler runs a turn later, outside the timer slot. The QPointer skips it if the dialog
    // was destroyed in between.
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, this, [target, handler] {
        if (target)
            handler(target);
    });
}

WindowHarness::WindowHarness(const QByteArray &fleet, const WindowConfig &config, const QString &fileName)
    : m_oldFolder(QDir::currentPath())
{
    // An empty file name writes no fleet file, so the window starts with none on disk.
    if (!fileName.isEmpty())
        DemoFleet::writeFile(m_dir.filePath(fileName), fleet);
    m_fleetPath = m_dir.filePath(fileName);
    // The folder becomes current before the window is built, so anything opened by a relative name
    // resolves inside it.
    QDir::setCurrent(m_dir.path());
    window = std::make_unique<KestrixWindow>(config);
    // The result is kept rather than asserted, so a test can check a refused start-up.
    startedUp = window->startUp();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not shown");
}

WindowHarness::~WindowHarness()
{
    // A test may already have reset the window, so it is closed only if still held.
    if (window) {
        window->document().clearDirty(); // closing must not ask in teardown
        window->close();
        window.reset();
    }
    QDir::setCurrent(m_oldFolder);
}

QString WindowHarness::cell(int row, int column) const
{
    // Row 1 is model row 0.
    return grid()->model()->index(row - 1, column).data().toString();
}

bool WindowHarness::dirty() const
{
    return window->document().isDirty();
}

int WindowHarness::listCount(const QString &name) const
{
    return list(name)->model()->rowCount();
}

int WindowHarness::listCurrent(const QString &name) const
{
    return list(name)->currentIndex().row();
}

QString WindowHarness::listText(const QString &name, int row) const
{
    return list(name)->model()->index(row, 0).data().toString();
}

QStringList WindowHarness::listTexts(const QString &name) const
{
    QStringList texts;
    for (int row = 0; row < listCount(name); ++row)
        texts << listText(name, row);
    return texts;
}

int WindowHarness::listSelected(const QString &name) const
{
    const QModelIndexList rows = list(name)->selectionModel()->selectedRows();
    // Anything but exactly one selected row gives -1, so no selection and a multiple selection
    // look alike.
    return rows.size() == 1 ? rows.first().row() : -1;
}

void WindowHarness::clickItem(const QString &listName, int index, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemView *view = list(listName);
    const QModelIndex item = view->model()->index(index, 0);
    // Scrolling first puts the item in the viewport so that its visualRect gives a point that can
    // be clicked.
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(item).center());
    QApplication::processEvents();
}

void WindowHarness::clickGridRow(int row, int column)
{
    QTableView *view = grid();
    const QModelIndex index = view->model()->index(row - 1, column);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
}

int WindowHarness::topRow() const
{
    // rowAt gives -1 when no row is at the top, which yields 0.
    return grid()->rowAt(0) + 1;
}

int WindowHarness::currentRow() const
{
    return grid()->currentIndex().row() + 1;
}

void WindowHarness::typeInto(const QString &boxName, const QString &text)
{
    QLineEdit *edit = box(boxName);
    edit->setFocus();
    edit->selectAll();
    // An empty text deletes the selection with one key, since typing nothing would leave the old
    // text.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void WindowHarness::paste(const QString &boxName, const QString &text)
{
    QLineEdit *edit = box(boxName);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
        return;
    }
    // The clipboard keeps this text after the paste.
    QApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
}

void WindowHarness::pressEnter(const QString &widgetName)
{
    QTest::keyClick(find(widgetName), Qt::Key_Return);
}

void WindowHarness::click(const QString &name)
{
    QWidget *widget = find(name);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        // Check boxes and radio buttons are clicked 6 pixels from the left, on their indicator.
        // Other widgets are clicked 3 pixels in, near where their text starts.
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, widget->height() / 2));
    }
    QApplication::processEvents();
}

bool WindowHarness::checked(const QString &name) const
{
    return find<QAbstractButton>(name)->isChecked();
}

void WindowHarness::closeWindow()
{
    window->close();
    QApplication::processEvents();
}

QByteArray WindowHarness::fileBytes(const QString &path) const
{
    // An empty path reads the fleet file. A file that cannot be opened yields empty bytes.
    QFile file(path.isEmpty() ? m_fleetPath : path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QList<QByteArray> demoRecords()
{
    // The records follow the order of DemoFleet::planes.
    QList<QByteArray> records;
    for (const DemoFleet::Plane &plane : DemoFleet::planes())
        records.append(DemoFleet::recordBytes(plane));
    return records;
}
