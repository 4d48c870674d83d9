#pragma once
// Drives the real window as a user would: a fleet file in a fresh folder,
// clicks on the lists and the grid, typing into boxes, answers to the
// questions the window asks, and the bytes on disk.
#include "apps/record-window/KestrixWindow.h"
#include "demo/DemoFleet.h"
#include "record/RecordLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

// Answers modal dialogs in the order the test expects them. A dialog that
// comes with no answer queued is noted as unexpected and cancelled, so a
// test never hangs on a question it did not foresee.
class DialogAnswerer : public QObject
{
public:
    struct Seen {
        QString title;
        QString text;
        QString kind; // "question", "warning", "critical", "information", "file"
    };

    DialogAnswerer()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // Queue an answer for the next modal message box: the button to press.
    void answer(QMessageBox::StandardButton button)
    {
        m_queue.push_back([button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (box && box->button(button))
                box->button(button)->click();
            else if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
    }
    // Queue a file dialog answer: a path to accept, or an empty text to cancel.
    void answerFile(const QString &path)
    {
        m_queue.push_back([path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog) {
                if (auto *other = qobject_cast<QDialog *>(modal))
                    other->reject();
                return;
            }
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (edit)
                edit->setText(path);
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept(); // accept() is protected in QFileDialog
        });
    }

    // Queue any other answer: the handler gets the dialog when it shows.
    void answerWith(std::function<void(QWidget *)> handler) { m_queue.push_back(std::move(handler)); }
    // Queue a choice in the record chooser (the record at index of its list).
    void answerRecord(int index)
    {
        answerWith([index](QWidget *modal) {
            auto *list = modal->findChild<QListWidget *>(QStringLiteral("RecordList"));
            if (list && index < list->count())
                list->setCurrentRow(index);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                list && index < list->count() ? dialog->accept() : dialog->reject();
        });
    }

    QList<Seen> seen;
    QList<Seen> unexpected;
    bool pending() const { return !m_queue.empty(); }

    QStringList texts() const
    {
        QStringList list;
        for (const Seen &s : seen)
            list << s.text;
        return list;
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_handled || !modal->isVisible())
            return;
        // A file dialog answered before is the active one again for a moment
        // after its own replace question, while it closes: only one that
        // stays open is a new question.
        if (modal == m_answeredFile && modal->isVisible()) {
            if (!m_fileBack.isValid())
                m_fileBack.start();
            if (m_fileBack.elapsed() < 300)
                return;
        }
        m_fileBack.invalidate();
        if (auto *files = qobject_cast<QFileDialog *>(modal))
            m_answeredFile = files;
        m_handled = modal;
        // A dialog object shown again (one file dialog for open and save)
        // is a new question once it has closed.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            connect(dialog, &QDialog::finished, this, [this, dialog] {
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
            default: s.kind = "information"; break;
            }
        } else if (qobject_cast<QFileDialog *>(modal)) {
            s.kind = "file";
        }
        seen.append(s);
        if (m_queue.empty()) {
            unexpected.append(s);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                QTimer::singleShot(0, dialog, &QDialog::reject);
            return;
        }
        auto handler = std::move(m_queue.front());
        m_queue.pop_front();
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, this, [target, handler] {
            if (target)
                handler(target);
        });
    }

    QTimer m_timer;
    std::deque<std::function<void(QWidget *)>> m_queue;
    QPointer<QWidget> m_handled;
    QPointer<QFileDialog> m_answeredFile;
    QElapsedTimer m_fileBack;
};

class WindowHarness
{
public:
    // A fresh folder holding the given fleet file; the window starts up there.
    explicit WindowHarness(const QByteArray &fleet = DemoFleet::demoFleet(),
                           const WindowConfig &config = WindowConfig::fleet(),
                           const QString &fileName = QStringLiteral("planes.dat"))
        : m_oldFolder(QDir::currentPath())
    {
        if (!fileName.isEmpty())
            DemoFleet::writeFile(m_dir.filePath(fileName), fleet);
        m_fleetPath = m_dir.filePath(fileName);
        QDir::setCurrent(m_dir.path());
        window = std::make_unique<KestrixWindow>(config);
        startedUp = window->startUp();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not shown");
    }

    ~WindowHarness()
    {
        if (window) {
            window->document().clearDirty(); // closing must not ask in teardown
            window->close();
            window.reset();
        }
        QDir::setCurrent(m_oldFolder);
    }

    QString folder() const { return m_dir.path(); }
    QString fleetPath() const { return m_fleetPath; }

    template <class T = QWidget>
    T *find(const QString &name) const
    {
        T *widget = window->findChild<T *>(name);
        if (!widget)
            qWarning("no widget named %s", qPrintable(name));
        return widget;
    }
    QLineEdit *box(const QString &name) const { return find<QLineEdit>(name); }
    QLabel *label(const QString &name) const { return find<QLabel>(name); }
    QTableView *grid() const { return find<QTableView>(QStringLiteral("G1")); }

    // The text of grid row r (1..168), column c.
    QString cell(int row, int column) const
    {
        return grid()->model()->index(row - 1, column).data().toString();
    }
    QString value(int row) const { return cell(row, 2); }
    bool dirty() const { return window->document().isDirty(); }

    // A list, whether a list widget or a view over a model.
    QAbstractItemView *list(const QString &name) const { return find<QAbstractItemView>(name); }
    int listCount(const QString &name) const { return list(name)->model()->rowCount(); }
    int listCurrent(const QString &name) const { return list(name)->currentIndex().row(); }
    QString listText(const QString &name, int row) const
    {
        return list(name)->model()->index(row, 0).data().toString();
    }
    QStringList listTexts(const QString &name) const
    {
        QStringList texts;
        for (int row = 0; row < listCount(name); ++row)
            texts << listText(name, row);
        return texts;
    }
    int listSelected(const QString &name) const
    {
        const QModelIndexList rows = list(name)->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    // Clicks an item of a list as a user would.
    void clickItem(const QString &listName, int index, Qt::KeyboardModifiers modifiers = {})
    {
        QAbstractItemView *view = list(listName);
        const QModelIndex item = view->model()->index(index, 0);
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(item).center());
        QApplication::processEvents();
    }
    void chooseRecord(int index) { clickItem(QStringLiteral("List1"), index); }

    // Clicks a cell of the grid, scrolling it into view first.
    void clickGridRow(int row, int column = 2)
    {
        QTableView *view = grid();
        const QModelIndex index = view->model()->index(row - 1, column);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
    }
    int topRow() const { return grid()->rowAt(0) + 1; }
    int currentRow() const { return grid()->currentIndex().row() + 1; }

    // Replaces a box's text by typing, as a user selecting all and typing over it.
    void typeInto(const QString &boxName, const QString &text)
    {
        QLineEdit *edit = box(boxName);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    // Replaces a box's whole text in one go, as a user pasting over a selection.
    void paste(const QString &boxName, const QString &text)
    {
        QLineEdit *edit = box(boxName);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
            return;
        }
        QApplication::clipboard()->setText(text);
        QTest::keySequence(edit, QKeySequence::Paste);
    }
    void pressEnter(const QString &widgetName)
    {
        QTest::keyClick(find(widgetName), Qt::Key_Return);
    }
    void click(const QString &name)
    {
        QWidget *widget = find(name);
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            else
                QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, widget->height() / 2));
        }
        QApplication::processEvents();
    }
    bool checked(const QString &name) const { return find<QAbstractButton>(name)->isChecked(); }

    // Closes the window as the user would; the answerer must hold the answers.
    void closeWindow()
    {
        window->close();
        QApplication::processEvents();
    }

    QByteArray fileBytes(const QString &path = {}) const
    {
        QFile file(path.isEmpty() ? m_fleetPath : path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    DialogAnswerer dialogs;
    std::unique_ptr<KestrixWindow> window;
    bool startedUp = false;

private:
    QTemporaryDir m_dir;
    QString m_oldFolder;
    QString m_fleetPath;
};

// A fleet of the demo planes with one record's bytes changed.
inline QList<QByteArray> demoRecords()
{
    QList<QByteArray> records;
    for (const DemoFleet::Plane &plane : DemoFleet::planes())
        records.append(DemoFleet::recordBytes(plane));
    return records;
}
inline void setRow(QByteArray &record, int row, int value)
{
    record[row - 1] = char(quint8(value));
}
