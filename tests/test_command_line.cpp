// The programs' command line: a folder or a file to work on, --help and
// --version, and a clear refusal of what cannot be opened.
#include "SinglePlaneFiles.h"

#include <QProcess>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KESTRIX_PROGRAM_DIR "/") + program, arguments);
    Run result;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void helpAndVersion()
    {
        for (const QString program : {"KestrixFPD", "Kestrix2010Z3"}) {
            const Run version = run(program, {"--version"});
            QCOMPARE(version.exitCode, 0);
            QVERIFY2(version.out.startsWith(program + ' ' + QString::number(1)), qPrintable(version.out));
            const Run help = run(program, {"--help"});
            QCOMPARE(help.exitCode, 0);
            QVERIFY(help.out.contains("--version"));
        }
        QVERIFY(run("KestrixFPD", {"--help"}).out.contains("FOLDER|FLEET_FILE"));
    }

    void badArgumentsAreRefused()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("nowhere");
        const Run fleet = run("KestrixFPD", {missing});
        QVERIFY(fleet.exitCode > 0);
        QVERIFY2(fleet.err.contains(missing) && fleet.err.contains("no such file or folder"), qPrintable(fleet.err));
        const Run single = run("Kestrix2010Z3", {dir.path()});
        QVERIFY(single.exitCode > 0);
        QVERIFY2(single.err.contains("is a folder"), qPrintable(single.err));
        QVERIFY(run("Kestrix2010Z3", {missing, missing}).exitCode > 0);
        QVERIFY(run("KestrixFPD", {"--no-such-option"}).exitCode > 0);
    }

    // The window's part: KestrixFPD on a folder other than the current one,
    // or on a fleet file of any name.
    void fleetFromAFolderOrAFile()
    {
        WindowHarness here; // the current folder holds the demo fleet
        QTemporaryDir other;
        QList<QByteArray> records = demoRecords().mid(0, 3);
        QByteArray fleet("\x03\0\0\0", 4);
        for (const QByteArray &record : records)
            fleet += record;
        DemoFleet::writeFile(other.filePath("PLANES.DAT"), fleet);
        DemoFleet::writeFile(other.filePath("my fleet.bin"), fleet);
        for (const QString &path : {other.path(), other.filePath("my fleet.bin")}) {
            KestrixWindow window(WindowConfig::fleet());
            QVERIFY(window.startUp(path));
            QCOMPARE(window.findChild<QListWidget *>("List1")->count(), 3);
            QVERIFY(window.findChild<QLabel *>("statusFile")->text().startsWith(
                QDir::toNativeSeparators(path == other.path() ? other.filePath("PLANES.DAT") : path)));
        }
    }

    void singlePlaneOpensTheFileGiven()
    {
        SinglePlaneHarness h;
        const QString good = h.write("PLANE05.DAT", singlePlaneFile(planeRecord(4, 5)));
        const QString shortFile = h.write("SHORT.DAT", QByteArray(40, '\1'));
        KestrixWindow window(WindowConfig::singlePlane());
        window.startUp(good);
        QCOMPARE(window.findChild<QLabel *>("Label19")->text(), good);
        QCOMPARE(window.findChild<QLineEdit *>("Text5")->text(), DemoFleet::planes().at(4).code);

        // A file "Open a file" refuses is refused with the same message.
        h.open(shortFile);
        QCOMPARE(h.dialogs.seen.size(), 2);
        const QString refusal = h.dialogs.seen.last().text;
        KestrixWindow second(WindowConfig::singlePlane());
        second.startUp(shortFile);
        QCOMPARE(h.dialogs.seen.size(), 3);
        QCOMPARE(h.dialogs.seen.last().text, refusal);
        QCOMPARE(second.findChild<QLabel *>("Label19")->text(), QString());
    }
};

QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
