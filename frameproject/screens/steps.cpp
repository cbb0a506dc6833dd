// SPDX-License-Identifier: GPL-3.0-or-later
// "计算过程" of Form8 and Form9: the shared steps screen with the report the
// last successful "开始计算" wrote.

#include "frameproject/screens/forms.h"

#include "frameproject/pictures/frame_pictures.h"
#include "platform/stepsscreen.h"

namespace frameproject::screens {

std::optional<std::string>& lastSteps()
{
    static std::optional<std::string> steps;
    return steps;
}

bool stepsAvailable()
{
    // Kept with the pictures' results, so both belong to the project as it is now.
    return lastSteps() && pictures::resultsFor(theProject()) != nullptr;
}

void openSteps(platform::Screen* from, std::function<void()> back)
{
    if (!stepsAvailable()) {
        showMessage(QStringLiteral("工程数据在计算之后有改动，请先重新“开始计算”。"));
        return;
    }
    const QString name = QString::fromStdString(theProject().ProjectName);
    platform::openSteps(from, *lastSteps(),
                        (name.isEmpty() ? QString() : name + QStringLiteral("-")) + QStringLiteral("计算过程"),
                        std::move(back));
}

}  // namespace frameproject::screens
