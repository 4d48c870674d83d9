// The programs' command line: a folder or a file to work on, --help and
// --version, and a clear refusal of what cannot be opened.
#include "SinglePlaneFiles.h"

#include <QProcess>

namespace {

// Exit status (-1: crashed or hung) and what the program printed.
std::pair<int, QString> run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KESTRIX_PROGRAM_DIR "/") + program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return {-1, {}};
    }
    return {process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())};
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void helpVersionAndRefusals()
    {
        const auto [versioned, version] = run("KestrixFPD", {"--version"});
        QVERIFY(versioned == 0 && version.startsWith("KestrixFPD " KESTRIX_TEST_VERSION "\n"));
        const auto [helped, help] = run("Kestrix2010Z3", {"--help"});
        QVERIFY(helped == 0 && help.contains("[FILE]") && help.contains("--version"));

        QTemporaryDir dir;
        const QString missing = dir.filePath("nowhere");
        // (Qt may say something about the session first.)
        const auto [noPath, noPathSaid] = run("KestrixFPD", {missing});
        QVERIFY(noPath == 2 && noPathSaid.endsWith("KestrixFPD: " + missing + ": no such file or folder\n"));
        const auto [folder, folderSaid] = run("Kestrix2010Z3", {dir.path()});
        QVERIFY(folder == 2 && folderSaid.endsWith("Kestrix2010Z3: " + dir.path() + ": is a folder, not a file\n"));
        QCOMPARE(run("Kestrix2010Z3", {missing, missing}).first, 2);
        QVERIFY(run("KestrixFPD", {"--no-such-option"}).first > 0);
    }

    // KestrixFPD on a folder other than the current one, or on a fleet file
    // of any name.
    void fleetFromAFolderOrAFile()
    {
        WindowHarness here; // the current folder holds the demo fleet
        QTemporaryDir other;
        const QByteArray fleet = QByteArray("\x03\0\0\0", 4) + demoRecords().mid(0, 3).join();
        DemoFleet::writeFile(other.filePath("PLANES.DAT"), fleet);
        DemoFleet::writeFile(other.filePath("my fleet.bin"), fleet);
        for (const QString &path : {other.path(), other.filePath("my fleet.bin")}) {
            KestrixWindow window(WindowConfig::fleet());
            QVERIFY(window.startUp(path));
            QCOMPARE(window.findChild<QAbstractItemView *>("List1")->model()->rowCount(), 3);
        }
    }

    // Kestrix2010Z3 opens the file given, or refuses it as "Open a file" does.
    void singlePlaneOpensTheFileGiven()
    {
        SinglePlaneHarness h;
        const QString good = h.write("PLANE05.DAT", singlePlaneFile(planeRecord(4, 5)));
        KestrixWindow window(WindowConfig::singlePlane());
        window.startUp(good);
        QCOMPARE(window.findChild<QLabel *>("Label19")->text(), good);
        QCOMPARE(window.findChild<QLineEdit *>("Text5")->text(), DemoFleet::planes().at(4).code);

        const QString tooShort = h.write("SHORT.DAT", QByteArray(40, '\1'));
        h.open(tooShort);
        KestrixWindow refused(WindowConfig::singlePlane());
        refused.startUp(tooShort);
        QCOMPARE(h.dialogs.texts().mid(1), QStringList(2, h.dialogs.texts().at(1)));
        QCOMPARE(refused.findChild<QLabel *>("Label19")->text(), QString());
    }
};

QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
