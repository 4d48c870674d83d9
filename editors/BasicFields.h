#pragma once
#include "editors/ChangeMarks.h"

// The plane code (Text5), crew (Text7) and year (Text8) boxes.
#include <QObject>

class CaptionLabel;
class ShownRecord;
class QLabel;
class QLineEdit;
class QWidget;

class BasicFields : public QObject
{
    Q_OBJECT
public:
    BasicFields(ShownRecord &record, QWidget *parent);

    QLineEdit *code() const { return m_codeBox; }
    QLineEdit *crew() const { return m_crewBox; }
    QLineEdit *year() const { return m_yearBox; }
    QLabel *codeLabel() const { return m_codeLabel; }
    QLabel *crewLabel() const { return m_crewLabel; }
    CaptionLabel *yearLabel() const { return m_yearLabel; }
    // The labels and the fields they mark when changed.
    QList<MarkedField> markedFields() const;

private:
    // The box's text through the field table into the record, as one edit.
    void writeField(const char *name, QLineEdit *box);
    // The boxes show the record's code, year and crew; the box being typed
    // into keeps its text.
    void showRows(const QList<int> &rows);
    void showRecord() { showRows({}); }

    ShownRecord &m_record;
    QLineEdit *m_typing = nullptr;
    QLineEdit *m_codeBox;
    QLineEdit *m_crewBox;
    QLineEdit *m_yearBox;
    QLabel *m_codeLabel;
    QLabel *m_crewLabel;
    CaptionLabel *m_yearLabel;
};
