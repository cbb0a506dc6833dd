// SPDX-License-Identifier: GPL-3.0-or-later
#include "framewizard/screens/program.h"

#include "framewizard/engine/results_text.h"

#include <QDir>

namespace framewizard {

namespace {
QString& homeOverride()
{
    static QString folder;
    return folder;
}
}  // namespace

FrameModel& frameModel()
{
    static FrameModel model;
    return model;
}

void setResultsHome(const QString& folder) { homeOverride() = folder; }

QString resultsHome() { return homeOverride().isEmpty() ? QDir::homePath() : homeOverride(); }

QString resultsFilePath()
{
    // A folder set by tests stands for drive D: on Windows as it stands for the home folder elsewhere.
    if (!homeOverride().isEmpty())
        return QDir::toNativeSeparators(homeOverride() + QStringLiteral("/WTG1/STATES.text"));
    return QString::fromStdString(engine::resultsFilePath(QDir::toNativeSeparators(QDir::homePath()).toStdString()));
}

}  // namespace framewizard
