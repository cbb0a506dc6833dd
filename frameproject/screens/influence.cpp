// SPDX-License-Identifier: GPL-3.0-or-later
// "影响线" of Form8 and Form9: the shared influence-line screen fed from the
// last successful "开始计算".

#include "frameproject/screens/forms.h"

#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/influence.h"
#include "platform/influencescreen.h"

namespace frameproject::screens {

namespace {

// Copies of the computed project and its reduced band: the screen outlives
// the one that opened it, and the project may be edited meanwhile.
class ProjectInfluence final : public platform::InfluenceSource
{
public:
    ProjectInfluence(const ProjectModel& model, std::shared_ptr<const solver::Factorization> band)
        : model_(model), band_(std::move(band)), structure_(pictures::frameStructure(model_))
    {}
    common::influence::Outcome compute(const common::influence::Request& request) const override
    {
        return solver::InfluenceLine(model_, *band_, request);
    }
    std::string defaultPath() const override { return solver::DefaultInfluencePath(model_); }
    drawing::Structure structure() const override { return structure_; }

private:
    ProjectModel model_;
    std::shared_ptr<const solver::Factorization> band_;
    drawing::Structure structure_;
};

}  // namespace

std::shared_ptr<const solver::Factorization>& lastFactorization()
{
    static std::shared_ptr<const solver::Factorization> band;
    return band;
}

bool influenceAvailable() { return lastFactorization() && pictures::resultsFor(theProject()) != nullptr; }

void openInfluence(platform::Screen* from, std::function<void()> back)
{
    const pictures::FrameResults* results = pictures::resultsFor(theProject());
    if (!results || !lastFactorization()) {
        showMessage(QStringLiteral("工程数据在计算之后有改动，请先重新“开始计算”。"));
        return;
    }
    platform::openInfluence(from, std::make_shared<const ProjectInfluence>(results->model, lastFactorization()),
                            std::move(back));
}

}  // namespace frameproject::screens
