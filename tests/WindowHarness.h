#pragma once
// Drives the real window as a user would: a fleet file in a fresh folder,
// clicks on the lists and the grid, typing into boxes, answers to the
// questions the window asks, and the bytes on disk. Compiled once into
// kestrix_test_harness (WindowHarness.cpp); the includes stay for the tests.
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

    DialogAnswerer();

    // Queue an answer for the next modal message box: the button to press.
    void answer(QMessageBox::StandardButton button);
    // Queue a file dialog answer: a path to accept, or an empty text to cancel.
    void answerFile(const QString &path);
    // Queue any other answer: the handler gets the dialog when it shows.
    void answerWith(std::function<void(QWidget *)> handler) { m_queue.push_back(std::move(handler)); }
    // Queue a choice in the record chooser (the record at index of its list).
    void answerRecord(int index);

    QList<Seen> seen;
    QList<Seen> unexpected;
    bool pending() const { return !m_queue.empty(); }

    QStringList texts() const;

private:
    void poll();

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
                           const QString &fileName = QStringLiteral("planes.dat"));
    ~WindowHarness();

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
    QString cell(int row, int column) const;
    QString value(int row) const { return cell(row, 2); }
    bool dirty() const;

    // A list, whether a list widget or a view over a model.
    QAbstractItemView *list(const QString &name) const { return find<QAbstractItemView>(name); }
    int listCount(const QString &name) const;
    int listCurrent(const QString &name) const;
    QString listText(const QString &name, int row) const;
    QStringList listTexts(const QString &name) const;
    int listSelected(const QString &name) const;
    // Clicks an item of a list as a user would.
    void clickItem(const QString &listName, int index, Qt::KeyboardModifiers modifiers = {});
    void chooseRecord(int index) { clickItem(QStringLiteral("List1"), index); }

    // Clicks a cell of the grid, scrolling it into view first.
    void clickGridRow(int row, int column = 2);
    int topRow() const;
    int currentRow() const;

    // Replaces a box's text by typing, as a user selecting all and typing over it.
    void typeInto(const QString &boxName, const QString &text);
    // Replaces a box's whole text in one go, as a user pasting over a selection.
    void paste(const QString &boxName, const QString &text);
    void pressEnter(const QString &widgetName);
    void click(const QString &name);
    bool checked(const QString &name) const;

    // Closes the window as the user would; the answerer must hold the answers.
    void closeWindow();

    QByteArray fileBytes(const QString &path = {}) const;

    DialogAnswerer dialogs;
    std::unique_ptr<KestrixWindow> window;
    bool startedUp = false;

private:
    QTemporaryDir m_dir;
    QString m_oldFolder;
    QString m_fleetPath;
};

// A fleet of the demo planes with one record's bytes changed.
QList<QByteArray> demoRecords();
inline void setRow(QByteArray &record, int row, int value)
{
    record[row - 1] = char(quint8(value));
}
