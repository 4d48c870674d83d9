#pragma once
// Choosing one record of a fleet file: the file in a file dialog, then the
// record in a small dialog (RecordChooser) listing its plane codes
// (RecordList) in file order.
#include <QByteArray>
#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

struct ChosenFleetRecord {
    QString path;
    int index = -1;
    QString code;
    QByteArray bytes; // rows 1..168 as read when it was chosen
};

// Asks for a fleet file through files, then for one of its records. A file
// that cannot be read or holds no aircraft is refused with a message under
// title; a cancel anywhere gives nothing.
std::optional<ChosenFleetRecord> chooseFleetRecord(QWidget *parent, QFileDialog *files, const QString &title);

// The record chooser alone, over the codes given; the chosen index, or -1.
int chooseRecord(QWidget *parent, const QString &title, const QString &path, const QStringList &codes);
