// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the programs keep their files, on Windows and on Linux behind the same
// functions: a fixed file on a drive that may be missing, the user's own folder
// for files the programs suggest, and whether a program's folder can take files.

#include <QChar>
#include <QString>

#include <functional>

namespace platform {

// Whether a Windows drive such as 'D' is present. Tests replace the probe; an
// empty function restores the real one (elsewhere than on Windows: no drives).
// Returns the probe installed before.
using DriveProbe = std::function<bool(QChar drive)>;
DriveProbe setDriveProbe(DriveProbe probe);
bool driveExists(QChar drive);

// The drive letter a path such as "D:\WTG1\STATES.text" starts with, or a null QChar.
QChar driveOf(const QString& path);

// The same path without its drive, under the user's documents folder:
// "D:\WTG1\STATES.text" -> "<documents>\WTG1\STATES.text" (native separators).
QString underDocuments(const QString& path);

// The file to write in place of a fixed `path`: `path` itself when it names no
// drive or its drive is there; when the drive is missing the user is told so and
// offered the same name under the documents folder: that path on Yes, "" on No.
QString fixedFileOrDocuments(const QString& path);

// Folder for files the programs suggest a name for (PDF printouts): the
// documents folder on Windows, the home folder elsewhere.
QString userFilesFolder();

// Whether a file can really be created in `folder`: one is made and removed.
// (Windows reports Program Files as writable by its attributes.)
bool folderIsWritable(const QString& folder);

// Whether `programFolder` holds an installed copy of `program`: the Linux
// install's AppStream file in ../share/metainfo, or beside it the uninstaller
// the Windows installer writes.
bool isInstalledCopy(const QString& programFolder, const QString& program);

// The uninstaller's file name the Windows installer writes into the program folder.
QString uninstallerName();

}  // namespace platform
