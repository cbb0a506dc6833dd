// SPDX-License-Identifier: GPL-3.0-or-later
// The one way to write a file and the one way to say why it failed: the
// failure text of every errno and Qt file error the programs meet, and every
// writer of the shared layer (a saved picture, the PDF of a print without a
// printer, the PDF of a picture) over an older file on a full disk.

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/pictureview.h"
#include "platform/printing.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

drawing::Drawing smallPicture()
{
    drawing::Drawing d;
    d.lines.push_back({{{0, 0}, {4, 0}, {4, 3}}});
    d.labels.push_back({{2, 1}, "12.5"});
    d.bounds = {0, 0, 4, 3};
    return d;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Nothing in the folder but the files named: no temporary file was left.
QStringList folderEntries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

const QByteArray kOld = QByteArrayLiteral("the older file, kept byte for byte\r\n");

}  // namespace

class TestFiles final : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir_;
    platform::ScriptedDialogs script_;
    platform::Dialogs* previousDialogs_ = nullptr;

    QString oldFile(const QString& name)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(kOld) != kOld.size())
            qFatal("cannot prepare %s", qPrintable(path));
        return path;
    }

    // The old file is intact, nothing else is in the folder, and the one
    // message is a Chinese sentence naming the path and the reason.
    void expectKept(const QString& path, const QString& message)
    {
        QCOMPARE(readAll(path), kOld);
        QCOMPARE(folderEntries(dir_), QStringList{QFileInfo(path).fileName()});
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("文件超过系统允许的大小")), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("原有文件未改动。")), qPrintable(message));
        // No word of a library's English text.
        QString rest = message;
        rest.remove(QDir::toNativeSeparators(path));
        QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(message));
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Each test starts from an empty folder and no boxes shown.
    void init()
    {
        for (const QString& name : folderEntries(dir_))
            QFile::remove(dir_.filePath(name));
        script_.clear();
        previousDialogs_ = platform::setDialogs(&script_);
    }

    void cleanup() { platform::setDialogs(previousDialogs_); }

    void failureTextNamesPathAndReason_data()
    {
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<int>("fileError");  // used when errnoValue is 0
        QTest::addColumn<QString>("reason");
        QTest::newRow("ENOSPC") << ENOSPC << 0 << QStringLiteral("磁盘空间不足");
#ifdef EDQUOT  // disk quotas are POSIX; Windows' C library has no such error
        QTest::newRow("EDQUOT") << EDQUOT << 0 << QStringLiteral("磁盘配额已满");
#endif
        QTest::newRow("EACCES") << EACCES << 0 << QStringLiteral("没有写入权限");
        QTest::newRow("EPERM") << EPERM << 0 << QStringLiteral("没有写入权限");
        QTest::newRow("EROFS") << EROFS << 0 << QStringLiteral("文件系统只读");
        QTest::newRow("ENOENT") << ENOENT << 0 << QStringLiteral("文件夹不存在");
        QTest::newRow("ENOTDIR") << ENOTDIR << 0 << QStringLiteral("文件夹不存在");
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << 0 << QStringLiteral("路径太长");
        QTest::newRow("ETXTBSY") << ETXTBSY << 0 << QStringLiteral("文件正被其他程序使用");
        QTest::newRow("EISDIR") << EISDIR << 0 << QStringLiteral("同名的文件夹已存在");
        QTest::newRow("EFBIG") << EFBIG << 0 << QStringLiteral("文件超过系统允许的大小");
        QTest::newRow("EIO") << EIO << 0 << QStringLiteral("系统报告了写入错误");
        QTest::newRow("PermissionsError") << 0 << int(QFileDevice::PermissionsError) << QStringLiteral("没有写入权限");
        QTest::newRow("ResourceError") << 0 << int(QFileDevice::ResourceError) << QStringLiteral("磁盘空间不足");
        QTest::newRow("WriteError") << 0 << int(QFileDevice::WriteError) << QStringLiteral("系统报告了写入错误");
        QTest::newRow("OpenError") << 0 << int(QFileDevice::OpenError) << QStringLiteral("系统报告了写入错误");
    }

    void failureTextNamesPathAndReason()
    {
        QFETCH(int, errnoValue);
        QFETCH(int, fileError);
        QFETCH(QString, reason);
        const QString path = QStringLiteral("/数据/WTG1/STATES.text");
        const QString text = errnoValue != 0 ? platform::fileFailureText(path, errnoValue)
                                             : platform::fileFailureText(path, QFileDevice::FileError(fileError));
        QCOMPARE(text, QStringLiteral("无法写入文件 %1：%2。").arg(QDir::toNativeSeparators(path), reason));
    }

    void atomicWriteReplacesOrKeepsTheOldFile()
    {
        const QString path = oldFile(QStringLiteral("a.txt"));
        QVERIFY(!platform::writeFileAtomically(path, QStringLiteral("新的内容\r\n")));
        QCOMPARE(readAll(path), QStringLiteral("新的内容\r\n").toUtf8());

        QFile::remove(path);
        oldFile(QStringLiteral("a.txt"));
        std::optional<QString> failure;
        {
            FullDisk full;
            if (!full.active())
                QSKIP("no file-size limit to fill the disk with here (Windows)");
            failure = platform::writeFileAtomically(path, QByteArray(4096, 'x'));
        }
        QVERIFY(failure);
        expectKept(path, *failure);

        // A new file that cannot be written says so without speaking of an old one.
        const QString missing = dir_.filePath(QStringLiteral("no/such/folder/b.txt"));
        failure = platform::writeFileAtomically(missing, QByteArray("x"));
        QVERIFY(failure);
        QCOMPARE(*failure, QStringLiteral("无法写入文件 %1：文件夹不存在。").arg(QDir::toNativeSeparators(missing)));
    }

    void savedPicturesKeepTheOldFileOnAFullDisk_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << QStringLiteral("p.png");
        QTest::newRow("svg") << QStringLiteral("p.svg");
        QTest::newRow("pdf") << QStringLiteral("p.pdf");
    }

    void savedPicturesKeepTheOldFileOnAFullDisk()
    {
        QFETCH(QString, name);
        const QString path = oldFile(name);
        QString reason;
        bool saved = true;
        {
            FullDisk full;
            if (!full.active())
                QSKIP("no file-size limit to fill the disk with here (Windows)");
            saved = platform::savePicture(smallPicture(), path, QStringLiteral("弯矩图"), &reason);
        }
        QVERIFY(!saved);
        expectKept(path, reason);
        // With room again the same save replaces the file.
        QVERIFY(platform::savePicture(smallPicture(), path, QStringLiteral("弯矩图"), &reason));
        QVERIFY(readAll(path) != kOld);
    }

    void pdfOfAPrintKeepsTheOldFileOnAFullDisk()
    {
        const QString path = oldFile(QStringLiteral("printout.pdf"));
        platform::QtPrinter printer;
        printer.setUseDefaultPrinter(false);
        printer.setPdfPathProvider([&] { return path; });
        script_.queueAnswer(true);
        printer.printText(QStringLiteral("element          N\r\n   1           n1=5\r\n"));
        {
            FullDisk full;
            if (!full.active())
                QSKIP("no file-size limit to fill the disk with here (Windows)");
            printer.endJob();
        }
        QCOMPARE(script_.messages().size(), 1);
        expectKept(path, script_.messages().first());
    }

    void pdfOfAPictureKeepsTheOldFileOnAFullDisk()
    {
        const QString path = oldFile(QStringLiteral("picture.pdf"));
        platform::QtPicturePrinter printer;
        printer.setUseDefaultPrinter(false);
        printer.setPdfPathProvider([&] { return path; });
        script_.queueAnswer(true);
        {
            FullDisk full;
            if (!full.active())
                QSKIP("no file-size limit to fill the disk with here (Windows)");
            printer.printPicture(smallPicture(), QStringLiteral("framewizard  剪力图"));
        }
        QCOMPARE(script_.messages().size(), 1);
        expectKept(path, script_.messages().first());
    }
};

QTEST_MAIN(TestFiles)
#include "test_files.moc"
