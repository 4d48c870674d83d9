// The fleet table on a small screen: under the offscreen platform with one
// screen of 1024 × 600 (its configuration file), the window opens within
// the screen's available area, and the filter's clear button, the match
// count and a query's error stay in sight.
#include "WindowHarness.h"

#include "apps/fleet-table/FleetTableWindow.h"
#include "document/FleetQuery.h"

#include <QAction>
#include <QScreen>
#include <QSettings>
#include <QToolButton>

class FleetTableScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void fitsA1024By600Screen()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 600));
        WindowHarness h;
        h.window->findChild<QAction *>(QStringLiteral("actionFleetTable"))->trigger();
        auto *table = h.window->findChild<FleetTableWindow *>(QStringLiteral("FleetTableWindow"));
        QVERIFY(QTest::qWaitForWindowExposed(table));
        QVERIFY(table->screen()->availableGeometry().contains(table->frameGeometry()));
        // Shown, and whole inside the window.
        const auto inSight = [table](const QWidget *widget) {
            return widget && widget->isVisible()
                   && table->rect().contains(QRect(widget->mapTo(table, QPoint(0, 0)), widget->size()));
        };
        auto *filter = table->findChild<QLineEdit *>(QStringLiteral("FleetFilter"));
        auto *count = table->findChild<QLabel *>(QStringLiteral("FleetTableStatus"));
        auto *error = table->findChild<QLabel *>(QStringLiteral("FleetQueryError"));
        for (const QString &query : {QStringLiteral("max_speed > 600kph or code ~ /^B/ or german and bomber"),
                                     QStringLiteral("max_speed > 600kph or code ~ /^B(/ or german and bomber")}) {
            filter->setText(query);
            QApplication::processEvents();
            const QList<QToolButton *> buttons = filter->findChildren<QToolButton *>(); // the clear button
            QVERIFY(std::any_of(buttons.begin(), buttons.end(), inSight));
            QVERIFY(inSight(filter) && filter->width() >= 200);
            QVERIFY(inSight(count) && count->width() >= count->fontMetrics().horizontalAdvance(count->text()));
            QCOMPARE(error->text(), FleetQuery::parse(query).error);
            QVERIFY(error->text().isEmpty() || inSight(error));
        }
    }

private:
    QTemporaryDir m_settings;
};

// One screen of 1024 × 600, set before the application starts.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 2;
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    FleetTableScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fleet_table_screen.moc"
