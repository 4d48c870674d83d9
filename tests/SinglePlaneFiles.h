#pragma once
// Kestrix 2010Z3 under test: a window with no fleet file, single-plane files
// written into its folder, and the user's ways of opening and editing them.
#include "WindowHarness.h"

#include <QFileInfo>

// A single-plane file: a 4-byte header, the 216-byte record, then a tail.
inline QByteArray singlePlaneFile(const QByteArray &record, const QByteArray &header = QByteArray("\x01\0\0\0", 4),
                                  const QByteArray &tail = {})
{
    return header + record + tail;
}

// The record of demo plane n with its plane number (row 1) set.
inline QByteArray planeRecord(int n, int planeNumber)
{
    QByteArray record = DemoFleet::recordBytes(DemoFleet::planes().at(n));
    setRow(record, Record::kPlaneNumberRow, planeNumber);
    return record;
}

struct SinglePlaneHarness : WindowHarness {
    SinglePlaneHarness()
        : WindowHarness(QByteArray(), WindowConfig::singlePlane(), QString())
    {
    }

    QString path(const QString &name) const { return folder() + u'/' + name; }

    // Writes a file into the folder and returns its full path.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        DemoFleet::writeFile(path(name), bytes);
        return path(name);
    }

    // "Open a file", picking the path in the dialog (empty: cancel).
    void open(const QString &path)
    {
        dialogs.answerFile(path);
        click(QStringLiteral("Label20"));
    }

    // A byte of the grid changed through its edit box.
    void editByte(int row, int value)
    {
        clickGridRow(row);
        typeInto(QStringLiteral("Text4"), QString::number(value));
        pressEnter(QStringLiteral("Text4"));
    }

    // Columns 0..2 of every row, to tell that the grid did not change. The
    // crew box writes its text (" 1") into row 11 only when that text
    // changes, so blanks around a value are not told apart.
    QStringList gridTexts() const
    {
        QStringList texts;
        for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
            texts << cell(row, 0) + u'|' + cell(row, 1) + u'|' + cell(row, 2).trimmed();
        return texts;
    }

    QStringList kinds() const
    {
        QStringList list;
        for (const DialogAnswerer::Seen &s : dialogs.seen)
            list << s.kind;
        return list;
    }

    // Where "Save existing" must stand: 20 twips after the file name's end.
    int saveExistingGap() const
    {
        return int(std::lround(20.0 * label(QStringLiteral("Label19"))->logicalDpiX() / 1440.0));
    }
};
