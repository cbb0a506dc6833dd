// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameproject/screens/forms.h"
#include "frameproject/screens/widgets.h"

#include "common/numbers.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace frameproject::screens {

namespace {

// Decides which folder holds the project files, checks project names before they become file
// names, and gathers the message, navigation, number-text and font helpers the screens share. The
// default folder is the program's own folder when that copy is not an installed one and can be
// written, else the per-user data folder, and it is worked out once on first use. setProjectFolder
// can replace it with a folder and flag of its own, which projectFolder and
// projectFolderIsDataFolder then return instead.
struct FolderOverride {
    QString folder;
    bool dataFolder = false;
};

// One override for the whole program, held in a function-local static so it is built on first use;
// an empty folder means no override is set.
FolderOverride& folderOverride()
{
    static FolderOverride folder;
    return folder;
}

// Computed on the first call only; later changes to the program folder or to whether it can be
// written do not move it.
QString defaultProjectFolder()
{
    static const QString folder = chooseProjectFolder(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return folder;
}

// Longest project name in UTF-8 bytes: with ".txt" and the suffix of the
// temporary file a save writes beside it, the name stays within the 255 bytes
// common file systems allow for one file name.
constexpr qsizetype kMaxNameBytes = 200;

}  // namespace

QString chooseProjectFolder(const QString& programFolder, const QString& dataFolder)
{
    const bool installed = platform::isInstalledCopy(programFolder, QStringLiteral("frameproject"));
    // The program folder wins when it is not an installed copy and can be written, or when no data
    // folder is known at all (an empty dataFolder); otherwise the data folder is created if needed
    // and returned.
    if ((!installed && platform::folderIsWritable(programFolder)) || dataFolder.isEmpty())
        return programFolder;
    QDir().mkpath(dataFolder);
    return dataFolder;
}

QString projectFolder()
{
    if (!folderOverride().folder.isEmpty())
        return folderOverride().folder;
    return defaultProjectFolder();
}

bool projectFolderIsDataFolder()
{
    if (!folderOverride().folder.isEmpty())
        return folderOverride().dataFolder;
    // Without an override, the answer is whether the default differs from the program folder, so
    // it is false whenever chooseProjectFolder kept the program folder.
    return defaultProjectFolder() != QCoreApplication::applicationDirPath();
}

// Passing an empty folder switches the override off again, since both readers test for an empty
// folder first.
void setProjectFolder(const QString& folder, bool dataFolder) { folderOverride() = {folder, dataFolder}; }

// Checks run in order and the first one that fails gives the message; an empty name passes every
// check, so callers refuse it themselves.
std::optional<QString> checkProjectName(const QString& name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("工程名称不能含有路径分隔符“/”或“\\”！");
    // Only names that could leave the folder or that a file system cannot
    // hold are refused; "v1..2" or "框架[1]" are ordinary names.
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("工程名称不能是“.”或“..”！");
    for (const QChar c : name) {
        // Refuses the range below 0x20 and anything else Qt files under Other_Control, such as
        // DEL.
        if (c.unicode() < 0x20 || c.category() == QChar::Other_Control)
            return QStringLiteral("工程名称不能含有控制字符！");
    }
    // These are the characters Windows does not allow in file names.
    for (const QChar c : QStringLiteral("<>:\"|?*")) {
        if (name.contains(c))
            return QStringLiteral("工程名称不能含有字符“<”、“>”、“:”、“\"”、“|”、“?”或“*”！");
    }
    // Counted in UTF-8 bytes, not characters: a Chinese character takes 3 bytes, so 66 of them
    // (198 bytes) pass and 67 (201 bytes) are refused.
    if (name.toUtf8().size() > kMaxNameBytes)
        return QStringLiteral("工程名称太长（最多 %1 字节），文件系统无法保存！").arg(kMaxNameBytes);
    return std::nullopt;
}

void showMessage(const QString& text) { platform::dialogs().message(text); }

void returnToForm1(platform::Screen* screen)
{
    // The start screen is opened before the calling screen closes.
    platform::open<Form1>();
    platform::close(screen);
}

QString plain(double value) { return toQ(common::plainText(value)); }

QFont labelFont() { return platform::font(QStringLiteral("宋体"), 14.25); }
QFont fieldFont() { return platform::font(QStringLiteral("Times New Roman"), 14.25); }
QFont pictureButtonFont() { return platform::font(QStringLiteral("宋体"), 12); }

platform::ControlStyle labelStyle(bool centred)
{
    // Captions are top-aligned, either centred across the label or flush left.
    return {.font = labelFont(), .alignment = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop};
}

platform::ControlStyle buttonStyle() { return {.font = labelFont()}; }

platform::ControlStyle fieldStyle() { return {.font = fieldFont()}; }

}  // namespace frameproject::screens
