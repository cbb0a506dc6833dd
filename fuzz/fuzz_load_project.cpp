// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the project-file reader on arbitrary text.
//
// Besides not crashing, a project that was read whole must write back to a
// text that reads into the same project, and the echo and the computation
// must run on whatever was read without touching memory they do not own;
// so must influence lines on what a successful computation leaves. A
// project that computes goes on through the section forces, the elastic
// line and all five pictures (display lists only), each of which must hold
// finite coordinates only.

#include "finite_drawing.h"
#include "frameproject/model/project.h"
#include "frameproject/model/project_file.h"
#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/influence.h"
#include "frameproject/solver/reports.h"
#include "frameproject/solver/solver.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class NullSink final : public frameproject::solver::ReportSink
{
public:
    void line(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    frameproject::ProjectModel model;
    const frameproject::LoadReport report = frameproject::ParseProject(model, text);
    if (report.complete != report.message.empty())
        std::abort();
    if (!report.complete)
        return 0;

    const std::string written = frameproject::ProjectText(model);
    frameproject::ProjectModel again;
    if (!frameproject::ParseProject(again, written).complete)
        std::abort();
    if (frameproject::ProjectText(again) != written)
        std::abort();

    // Keep the band matrix small: the fuzzer looks for faults, not for big frames.
    if (model.NJ <= 200) {
        NullSink sink;
        frameproject::solver::EchoBlock(model, sink);
        frameproject::solver::PlaneFrameSolver solver(model);
        namespace pictures = frameproject::pictures;
        fuzzcheck::checkDrawing(pictures::drawStructurePicture(model));
        if (solver.Run(sink).ok()) {
            const pictures::FrameResults results = pictures::captureResults(model, solver);
            for (std::size_t e = 1; e <= static_cast<std::size_t>(model.NE); ++e)
                pictures::elementStatics(results, e);
            for (auto picture : {pictures::Picture::StructureAndLoads, pictures::Picture::Deformed,
                                 pictures::Picture::Moment, pictures::Picture::Shear, pictures::Picture::Axial})
                fuzzcheck::checkDrawing(pictures::drawPicture(results, picture));
            for (const auto& member : pictures::frameDeformed(results))
                for (const auto& point : member.points)
                    fuzzcheck::requireFinite(std::isfinite(point.x) && fuzzcheck::finite(point.d), "elastic line");

            namespace inf = common::influence;
            const frameproject::solver::Factorization f = solver.TakeFactorization();
            std::string all;
            for (int e = 1; e <= model.NE; ++e)
                all += std::to_string(e) + " ";
            frameproject::solver::InfluenceLine(model, f, {inf::Quantity::Moment, "1", "0.5", "", all});
            frameproject::solver::InfluenceLine(model, f, {inf::Quantity::Shear, "1", "0", "", all});
            const std::string beams = frameproject::solver::DefaultInfluencePath(model);
            for (std::size_t j = 1; j <= static_cast<std::size_t>(model.NS); ++j)
                frameproject::solver::InfluenceLine(
                    model, f, {inf::Quantity::ReactionV, "", "", std::to_string(model.JS(j, 1)), beams});
        }
    }
    return 0;
}
