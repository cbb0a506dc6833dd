// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

// The probe lives in a function-local static, so it exists on first use. An empty function means
// driveExists falls back to the real check.
DriveProbe& probe()
{
    static DriveProbe current;
    return current;
}

bool realDriveExists(QChar drive)
{
#ifdef _WIN32
    return QFileInfo(QString(drive) + QStringLiteral(":/")).isDir();
#else
    (void)drive;
    return false;
#endif
}

}  // namespace

// Moves the old probe out before installing the replacement and returns it, so a test can put it
// back later. Passing an empty function restores realDriveExists.
DriveProbe setDriveProbe(DriveProbe replacement)
{
    DriveProbe previous = std::move(probe());
    probe() = std::move(replacement);
    return previous;
}

bool driveExists(QChar drive) { return probe() ? probe()(drive) : realDriveExists(drive); }

// A drive is recognised only when the path starts with an ASCII letter, a colon and a slash or
// backslash. So "d:/x" gives 'D'. "D:" (too short), "\\host\x" and a non-ASCII first letter all
// give a null QChar.
QChar driveOf(const QString& path)
{
    const bool drive = path.size() >= 3 && path.at(1) == u':' && (path.at(2) == u'\\' || path.at(2) == u'/')
                       && path.at(0).isLetter() && path.at(0).unicode() < 128;
    return drive ? path.at(0).toUpper() : QChar();
}

QString underDocuments(const QString& path)
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    // For "D:\WTG1\STATES.text", mid(3) leaves "WTG1\STATES.text". A path without a drive is
    // joined onto the documents folder whole.
    QString rest = driveOf(path).isNull() ? path : path.mid(3);
    rest.replace(u'\\', u'/');  // a Windows path's separators, on every system
    return QDir::toNativeSeparators(QDir(documents).filePath(rest));
}

QString fixedFileOrDocuments(const QString& path)
{
    // A path with no drive letter, or one whose drive the probe reports present, comes back
    // unchanged without asking.
    const QChar drive = driveOf(path);
    if (drive.isNull() || driveExists(drive))
        return path;
    const QString instead = underDocuments(path);
    const bool yes = dialogs().question(
        QStringLiteral("这台计算机没有驱动器 %1:，无法写入文件 %2。\n是否改为写入“文档”文件夹中的同名文件 %3？")
            .arg(drive)
            .arg(path, instead));
    // An empty result means the user answered No.
    return yes ? instead : QString();
}

QString userFilesFolder()
{
#ifdef _WIN32
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        return documents;
#endif
    return QDir::homePath();
}

bool folderIsWritable(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // QTemporaryFile replaces the six X's with a unique suffix, so an existing file in the folder
    // never spoils the test.
    QTemporaryFile probeFile(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probeFile.open();  // removed again when probeFile goes
}

bool isInstalledCopy(const QString& programFolder, const QString& program)
{
    const QDir folder(programFolder);
    // Either marker is enough. The metainfo path is relative to programFolder, so "/usr/bin" is
    // checked against /usr/share/metainfo.
    return QFileInfo::exists(
               folder.filePath(QStringLiteral("../share/metainfo/org.planeframes.%1.metainfo.xml").arg(program)))
           || QFileInfo::exists(folder.filePath(uninstallerName()));
}

QString uninstallerName() { return QStringLiteral("uninstall.exe"); }

}  // namespace platform
