// The fleet table on a small screen: under the offscreen platform with one
// screen of 1024 × 600 (its configuration file), the window opens within
// the screen's available area, and the filter's clear button and the match
// count stay in sight, with a query error shown too.
#include "WindowHarness.h"

#include "apps/fleet-table/FleetTableWindow.h"
#include "apps/fleet-table/FleetTableModel.h"

#include <QAction>
#include <QScreen>
#include <QSettings>
#include <QToolButton>

namespace {

// Whether a widget is shown and lies whole inside its window.
bool inSight(const QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    const QRect at(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return widget->window()->rect().contains(at);
}

} // namespace

class FleetTableScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 600));
    }

    void fitsA1024By600Screen()
    {
        WindowHarness h;
        h.window->findChild<QAction *>(QStringLiteral("actionFleetTable"))->trigger();
        QApplication::processEvents();
        auto *table = h.window->findChild<FleetTableWindow *>(QStringLiteral("FleetTableWindow"));
        QVERIFY(QTest::qWaitForWindowExposed(table));
        const QRect screen = table->screen()->availableGeometry();
        QVERIFY2(screen.contains(table->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(table->x())
                 .arg(table->y()).arg(table->frameGeometry().width()).arg(table->frameGeometry().height())));
        QVERIFY(table->minimumSizeHint().width() <= 1024 && table->minimumSizeHint().height() <= 600);

        auto *filter = table->findChild<QLineEdit *>(QStringLiteral("FleetFilter"));
        auto *count = table->findChild<QLabel *>(QStringLiteral("FleetTableStatus"));
        for (const QString &query : {QStringLiteral("max_speed > 600kph or code ~ /^B/ or german and bomber"),
                                     QStringLiteral("max_speed > 600kph or code ~ /^B(/ or german and bomber")}) {
            filter->setText(query);
            QApplication::processEvents();
            QToolButton *clear = nullptr;
            for (QToolButton *button : filter->findChildren<QToolButton *>())
                if (button->isVisible())
                    clear = button;
            QVERIFY(inSight(clear));
            QVERIFY(inSight(filter));
            QVERIFY(filter->width() >= 200);
            QVERIFY(inSight(count));
            QVERIFY2(count->width() >= count->fontMetrics().horizontalAdvance(count->text()), qPrintable(count->text()));
            // The error in the status line: cut short if it must be, its whole text the tooltip.
            auto *error = table->findChild<QLabel *>(QStringLiteral("FleetQueryError"));
            QCOMPARE(error->text(), FleetQuery::parse(query).error);
            QVERIFY(error->text().isEmpty() || inSight(error));
        }
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

private:
    QTemporaryDir m_settings;
};

// One screen of 1024 × 600, set before the application starts.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96,
                "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    FleetTableScreenTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_fleet_table_screen.moc"
