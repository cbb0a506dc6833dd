// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// Only permission and resource errors get their own problem; every other Qt error, including
// NoError, maps to Other.
common::FileProblem problemOf(QFileDevice::FileError error)
{
    using common::FileProblem;
    switch (error) {
    case QFileDevice::PermissionsError: return FileProblem::NoPermission;
    case QFileDevice::ResourceError: return FileProblem::DiskFull;  // Qt's name for ENOSPC on a write
    default: return FileProblem::Other;
    }
}

}  // namespace

QString fileFailureText(const QString& path, const common::FileFailure& failure, bool oldFileKept)
{
    // Native separators mean that, on Windows, C:/a/b.txt is shown as C:\a\b.txt.
    QString text =
        QStringLiteral("无法写入文件 %1：%2。")
            .arg(QDir::toNativeSeparators(path), QString::fromStdString(common::problemText(failure.problem)));
    if (oldFileKept)
        text += QStringLiteral("原有文件未改动。");
    return text;
}

QString fileFailureText(const QString& path, int errnoValue)
{
    // With this overload and the next one, the note about the old file is never added.
    return fileFailureText(path, common::failureFromErrno(errnoValue));
}

QString fileFailureText(const QString& path, QFileDevice::FileError error)
{
    // Only the problem is filled in; the second member stays value-initialised.
    return fileFailureText(path, common::FileFailure{problemOf(error), {}});
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& content)
{
    // Checked before the replace, because afterwards the path may exist even if there was no old
    // file. The answer decides whether the text says the old file is unchanged.
    const bool existed = QFileInfo::exists(path);
    const auto failure = common::replaceFileContent(std::filesystem::path(path.toStdU16String()),
                                                    std::string_view(content.constData(), size_t(content.size())));
    if (!failure)
        return std::nullopt;
    return fileFailureText(path, *failure, existed);
}

std::optional<QString> writeFileAtomically(const QString& path, const QString& text)
{
    // The text is written as UTF-8.
    return writeFileAtomically(path, text.toUtf8());
}

}  // namespace platform
