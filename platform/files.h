// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a file in one step and saying in Chinese why a file failed.
//
// Every file the programs write goes through writeFileAtomically(): the new
// content goes to a temporary file beside the old one and takes its place only
// when complete (common/file_replace.h), so a failed write leaves the old file
// exactly as it was and no temporary file behind. Content a Qt paint device
// makes (PNG, SVG, PDF) is rendered into memory first.
//
//   if (auto failure = platform::writeFileAtomically(path, bytes))
//       platform::dialogs().message(*failure);

#include "common/file_replace.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace platform {

// One Chinese sentence naming the path and the reason, for a file that could
// not be written: "无法写入文件 <path>：磁盘空间不足。". The path is shown with
// the platform's separators. No text of the system or of Qt reaches it.
// `oldFileKept` adds "原有文件未改动。" for a write that left an old file as it was.
QString fileFailureText(const QString& path, const common::FileFailure& failure, bool oldFileKept = false);
QString fileFailureText(const QString& path, int errnoValue);
QString fileFailureText(const QString& path, QFileDevice::FileError error);

// Replaces the content of `path` with `content` (a text as UTF-8). nullopt on
// success; otherwise the sentence for the user, ending with "原有文件未改动。"
// when there was a file before.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& content);
std::optional<QString> writeFileAtomically(const QString& path, const QString& text);

}  // namespace platform
