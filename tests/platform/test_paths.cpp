// SPDX-License-Identifier: GPL-3.0-or-later
// Where the programs put their files on Windows and on Linux: a fixed file on a
// drive that may be missing, and whether a program's folder can take files.
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each test swaps in two fakes, the scripted dialogs in init and a drive probe inside the test
// itself, and cleanup puts both back so no fake reaches the next test.
class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Keeps whatever dialogs object was installed before so cleanup can restore it; clearing
        // makes questions() show only what this test asks.
        previous_ = platform::setDialogs(&dialogs_);
        dialogs_.clear();
    }

    void cleanup()
    {
        platform::setDialogs(previous_);
        // An empty function drops the fake probe the test installed.
        platform::setDriveProbe({});
    }

    void driveOfAPath_data()
    {
        // Only a letter, a colon and a slash or backslash give a drive, and the letter comes back
        // in upper case ("d:/..." gives 'D'); drive-relative names, network shares, a digit before
        // the colon and a bare "D:" all give a null QChar.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QChar>("drive");
        QTest::newRow("backslash") << QStringLiteral("D:\\WTG1\\STATES.text") << QChar(u'D');
        QTest::newRow("slash, lower case") << QStringLiteral("d:/WTG1/STATES.text") << QChar(u'D');
        QTest::newRow("Linux path") << QStringLiteral("/home/u/WTG1/STATES.text") << QChar();
        QTest::newRow("drive-relative") << QStringLiteral("D:STATES.text") << QChar();
        QTest::newRow("network share") << QStringLiteral("\\\\server\\share\\x") << QChar();
        QTest::newRow("relative name") << QStringLiteral("1:\\x") << QChar();
        QTest::newRow("short") << QStringLiteral("D:") << QChar();
    }

    void driveOfAPath()
    {
        QFETCH(QString, path);
        QFETCH(QChar, drive);
        QCOMPARE(platform::driveOf(path), drive);
    }

    // With drive D: the fixed file is written where it is named, without a question.
    void aPresentDriveKeepsTheFixedPath()
    {
        QList<QChar> asked;
        // Records each letter the probe is asked about and always answers present, so the test can
        // require exactly one lookup, for D.
        platform::setDriveProbe([&](QChar d) {
            asked << d;
            return true;
        });
        const QString fixed = QStringLiteral("D:\\WTG1\\STATES.text");
        QCOMPARE(platform::fixedFileOrDocuments(fixed), fixed);
        QCOMPARE(asked, QList<QChar>{QChar(u'D')});
        QVERIFY(dialogs_.questions().isEmpty());
    }

    // Without drive D: the user is told so and offered the same name under his documents.
    void aMissingDriveOffersTheDocumentsFolder()
    {
        // Every drive except D counts as present.
        platform::setDriveProbe([](QChar d) { return d != u'D'; });
        const QString fixed = QStringLiteral("D:\\WTG1\\STATES.text");
        // The expected replacement is the documents folder, or the home folder when Qt reports
        // none, plus the part after the drive, in native separators: "D:\WTG1\STATES.text" becomes
        // "<documents>\WTG1\STATES.text".
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty())
            documents = QDir::homePath();
        const QString instead = QDir::toNativeSeparators(documents + QStringLiteral("/WTG1/STATES.text"));

        // The queued yes answers the single question the call must ask.
        dialogs_.queueAnswer(true);
        QCOMPARE(platform::fixedFileOrDocuments(fixed), instead);
        QCOMPARE(dialogs_.questions().size(), 1);
        const QString question = dialogs_.questions().first();
        // The question has to name the missing drive and show both the fixed path and its
        // replacement.
        QVERIFY2(question.contains(QStringLiteral("没有驱动器 D:")), qPrintable(question));
        QVERIFY2(question.contains(fixed) && question.contains(instead), qPrintable(question));

        // A no gives an empty string, and a second call asks again rather than reusing the earlier
        // answer, so two questions are recorded.
        dialogs_.queueAnswer(false);
        QCOMPARE(platform::fixedFileOrDocuments(fixed), QString());
        QCOMPARE(dialogs_.questions().size(), 2);
    }

    // A path without a drive (Linux, or the folder tests set) is never questioned.
    void aPathWithoutDriveIsKept()
    {
        bool asked = false;
        // Any call to the probe is flagged, because a path with no drive letter must never reach
        // it.
        platform::setDriveProbe([&](QChar) {
            asked = true;
            return false;
        });
#ifdef _WIN32
        // Windows' home folder lies on a drive; a network share names none.
        const QString path = QStringLiteral("\\\\server\\share\\WTG1\\STATES.text");
#else
        // A Linux home path starts with a slash, so driveOf finds no letter in it.
        const QString path = QDir::homePath() + QStringLiteral("/WTG1/STATES.text");
#endif
        QCOMPARE(platform::fixedFileOrDocuments(path), path);
        QVERIFY(!asked);
        QVERIFY(dialogs_.questions().isEmpty());
    }

    void theRealDriveProbe()
    {
#ifdef _WIN32
        QVERIFY(platform::driveExists(u'C'));
        // The drive holding the root folder must be found as well; its letter is upper-cased to
        // match how letters are passed elsewhere.
        const QChar system = QDir::rootPath().at(0).toUpper();
        QVERIFY(platform::driveExists(system));
#else
        QVERIFY(!platform::driveExists(u'C'));  // no drives outside Windows
#endif
    }

    void folderIsWritableTriesAFile()
    {
        // A fresh, empty folder, removed when the test ends.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(platform::folderIsWritable(dir.path()));
        // The check must leave nothing behind: even with hidden entries listed, the folder is
        // still empty afterwards.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

        // A missing folder, a plain file and an empty path are each reported as not writable.
        QVERIFY(!platform::folderIsWritable(dir.filePath(QStringLiteral("missing"))));
        QFile file(dir.filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!platform::folderIsWritable(file.fileName()));
        QVERIFY(!platform::folderIsWritable(QString()));

        // Root (and Wine run by root) writes anywhere: only checked for others.
        const QString locked = dir.filePath(QStringLiteral("locked"));
        // The owner may read and enter this folder but not write to it.
        QVERIFY(QDir().mkpath(locked));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile test(locked + QStringLiteral("/t"));
        // A direct write shows whether permission bits bind for the current user; only when it
        // fails is folderIsWritable expected to say no.
        const bool rootWritesAnyway = test.open(QIODevice::WriteOnly);
        test.close();
        QFile::remove(test.fileName());
        if (!rootWritesAnyway)
            QVERIFY(!platform::folderIsWritable(locked));
        // Write permission is restored so QTemporaryDir can delete the folder.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The Linux install (AppStream file) and the Windows install (uninstaller beside the program).
    void installedCopies()
    {
        QTemporaryDir dir;
        // Builds both layouts in a temporary tree: a usr/bin folder with usr/share/metainfo beside
        // it, and a program folder under Program Files.
        const QString bin = dir.filePath(QStringLiteral("usr/bin"));
        const QString windows = dir.filePath(QStringLiteral("Program Files/planeframes"));
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(windows)
                && QDir().mkpath(dir.filePath(QStringLiteral("usr/share/metainfo"))));
        // With no metainfo file and no uninstaller, neither folder counts as an installed copy.
        QVERIFY(!platform::isInstalledCopy(bin, QStringLiteral("frameproject")));
        QVERIFY(!platform::isInstalledCopy(windows, QStringLiteral("frameproject")));

        // The metainfo file name carries the program name, so it marks only that program: the
        // other name stays uninstalled.
        QFile metainfo(dir.filePath(QStringLiteral("usr/share/metainfo/org.planeframes.frameproject.metainfo.xml")));
        QVERIFY(metainfo.open(QIODevice::WriteOnly));
        metainfo.close();
        QVERIFY(platform::isInstalledCopy(bin, QStringLiteral("frameproject")));
        QVERIFY(!platform::isInstalledCopy(bin, QStringLiteral("beamwizard")));

        // For the Windows layout, a file named by uninstallerName() in the program's own folder is
        // enough.
        QFile uninstaller(windows + QLatin1Char('/') + platform::uninstallerName());
        QVERIFY(uninstaller.open(QIODevice::WriteOnly));
        uninstaller.close();
        QVERIFY(platform::isInstalledCopy(windows, QStringLiteral("frameproject")));
    }

private:
    // Fake dialogs that answer questions from queued answers and record each question asked.
    platform::ScriptedDialogs dialogs_;
    // The dialogs object installed before each test; it stays null until init runs.
    platform::Dialogs* previous_ = nullptr;
};

QTEST_MAIN(TestPaths)
#include "test_paths.moc"
