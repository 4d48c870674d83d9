// First look at the window: start-up lists the demo fleet and a record loads.
#include "WindowHarness.h"

class SmokeWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void startsAndLoads()
    {
        WindowHarness h;
        QVERIFY(h.startedUp);
        QCOMPARE(h.listCount("List1"), 21);
        h.chooseRecord(2);
        QCOMPARE(h.cell(1, 0), QString::number(4 + 216 * 2 + 1));
        QCOMPARE(h.box("Text5")->text(), QString("109E"));
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(SmokeWindowTest)
#include "test_smoke_window.moc"
