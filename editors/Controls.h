#pragma once
// The small layer over the Qt controls that every editor rests on.
//
// Handlers are connected to the signals Qt raises for both a user's edit and
// a change made by the program (textChanged, toggled, captionChanged), so
// setting a control from code runs the same handling as a user's edit.
// Setting a control to the value it already holds raises nothing, which is
// what lets controls that update each other come to rest.
#include <QLabel>
#include <QList>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QListView;
class QButtonGroup;
class QLineEdit;
class QWidget;

// A label with a caption-changed notification and, when clickable, a click
// (mouse, or Enter / Space once it has the focus).
class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionLabel(const QString &caption = {}, QWidget *parent = nullptr);

    // Sets the caption; raises captionChanged only when it really changes.
    void setCaption(const QString &caption);
    QString caption() const { return text(); }

    void setClickable(bool clickable);

signals:
    void captionChanged(const QString &caption);
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_clickable = false;
};

// Sets a text box's text only when it differs, so an equal text neither
// raises a change nor moves the cursor.
void setBoxText(QLineEdit *box, const QString &text);

// Unchecks every button of an exclusive group. Auto-exclusive buttons
// refuse a plain setChecked(false), so exclusivity is lifted around it.
void deselectAll(QButtonGroup *group);

// Calls handler with the character code of every key typed into a box,
// before the key is applied; the key itself always goes on to the box.
void onKeyPress(QWidget *box, std::function<void(int charCode)> handler);
// Calls handler when Enter (character code 13) is typed into a box.
void onEnter(QWidget *box, std::function<void()> handler);
// Calls handler when the box is clicked with the mouse.
void onClick(QWidget *box, std::function<void()> handler);

constexpr int kEnterCode = 13;

// A list of texts: a view over a string model, with no object per item, so
// a fleet of thousands lists at once. One item at a time is chosen.
QListView *makeTextList(const QString &name, QWidget *parent);
void setListTexts(QListView *list, const QStringList &texts);
QString listText(const QListView *list, int row);
// The chosen row, or -1.
int selectedRow(const QAbstractItemView *list);
// Makes row (or none, -1) the chosen one without raising selection signals.
void selectRowQuietly(QAbstractItemView *list, int row);
