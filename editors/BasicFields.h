#pragma once
// The plane code (Text5), crew (Text7) and year (Text8) boxes.
#include <QObject>

class CaptionLabel;
class EditSession;
class QLabel;
class QLineEdit;
class QWidget;

class BasicFields : public QObject
{
    Q_OBJECT
public:
    BasicFields(EditSession &session, QWidget *parent);

    QLineEdit *code() const { return m_text5; }
    QLineEdit *crew() const { return m_text7; }
    QLineEdit *year() const { return m_text8; }
    QLabel *codeLabel() const { return m_codeLabel; }
    QLabel *crewLabel() const { return m_crewLabel; }
    CaptionLabel *yearLabel() const { return m_yearLabel; }

    // The record load: the code from column 1 of rows 165-168, one character
    // at a time; then year and crew from column 2.
    void loadCode();
    void loadYearAndCrew();
    // The code from a grid column's bytes (the working column after an undo).
    void showCode(int column);

private:
    // The box's text through the field table into the record, as one edit.
    void writeField(const char *name, QLineEdit *box);

    EditSession &m_session;
    QLineEdit *m_text5;
    QLineEdit *m_text7;
    QLineEdit *m_text8;
    QLabel *m_codeLabel;
    QLabel *m_crewLabel;
    CaptionLabel *m_yearLabel;
};
