/*
 * Pastes values into the first record's fifteen Text3 boxes, then logs the label and box widths
 * against the pixel width of their text, plus the geometry and size hints of named widgets;
 * nothing is asserted, so the output is read by eye.
 */
#include "WindowHarness.h"
#include <QClipboard>
class Probe : public QObject { Q_OBJECT private slots:
void widths() {
  WindowHarness h; h.chooseRecord(0);
  // Index 7 gets 99000000, 8 to 14 get 2000 and the rest get 45000; selecting all first makes each
  // paste replace the box's text.
  for (int i=0;i<15;++i) { QLineEdit*e=h.box(QString("Text3(%1)").arg(i)); e->setFocus(); e->selectAll(); QApplication::clipboard()->setText(i==7?"99000000":i>=8?"2000":"45000"); QTest::keySequence(e, QKeySequence::Paste);}
  // Lets pending layout run before any geometry is read.
  QApplication::processEvents();
  // Index 5 is skipped; indexes up to 6 read Label10 and the later ones read Label9.
  for (int i=0;i<15;++i) { if(i==5) continue; QLabel*l=h.label(i<=6?QString("Label10(%1)").arg(i):QString("Label9(%1)").arg(i));
    qDebug() << i << l->text() << l->width() << l->fontMetrics().horizontalAdvance(l->text()) << l->isVisible() << l->geometry() << l->visibleRegion().boundingRect();
    QLineEdit*e=h.box(QString("Text3(%1)").arg(i)); qDebug() << e->width() << e->fontMetrics().horizontalAdvance(e->text());}
  h.click("Option4(1)");
  QApplication::processEvents();
  qDebug() << h.window->size() << h.window->minimumSizeHint();
  for (auto n : {"F1","F2","F3","F4","FramePerformance","List1","G1","Editors","Label4(5)","Label4(14)","Label4(8)","Text3(0)","Text3(8)", "Label4(13)"}) qDebug() << n << h.find(n)->geometry() << h.find(n)->minimumSizeHint() << h.find(n)->sizeHint();
  for (auto n : {"FGG","FGC","FGS","Frame1"}) qDebug() << n << h.find(n)->geometry() << h.find(n)->visibleRegion().boundingRect();
}
};
QTEST_MAIN(Probe)
#include "test_zz_probe_b.moc"
