// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: framewizard's frame model filled from arbitrary typed
// values (counts, coordinates, member ends, EA and EI, loads, sections), each
// read from a short text by the lenient number parse as the entry screens
// read what is typed, then the analysis and, when it succeeds, the pictures.
//
// Checked beyond not crashing: a run either fails with a message and no
// results or gives finite results, and every display list of the five
// pictures holds finite coordinates only.

#include "common/numbers.h"
#include "finite_drawing.h"
#include "framewizard/engine/analysis.h"
#include "framewizard/model/frame_model.h"
#include "framewizard/pictures/frame_pictures.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Keeps the frames small: the fuzzer looks for faults, not for big frames.
constexpr double kMaxCount = 24;

double typed(FuzzedDataProvider& input) { return common::parseLenient(input.ConsumeRandomLengthString(24)); }

void fill(framewizard::Series& series, FuzzedDataProvider& input)
{
    for (std::size_t i = 1; i <= series.size(); ++i)
        series(i) = typed(input);
}

template <std::size_t Columns> void fill(framewizard::Table<Columns>& table, FuzzedDataProvider& input)
{
    for (std::size_t r = 1; r <= table.rows(); ++r)
        for (std::size_t c = 1; c <= Columns; ++c)
            table(r, c) = typed(input);
}

void checkPictures(framewizard::engine::FrameAnalysis& analysis)
{
    // The five pictures of the results screen's "图形显示", with and without values.
    const framewizard::pictures::FramePictureSet set(analysis);
    for (int k = 0; k < drawing::kPictureKinds; ++k) {
        const auto kind = static_cast<drawing::PictureKind>(k);
        for (bool values : {true, false}) {
            drawing::Options options;
            options.showValues = values;
            fuzzcheck::checkDrawing(set.build(kind, options));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    framewizard::FrameModel model;
    model.nodeCount = typed(input);
    model.fixedNodeCount = typed(input);
    model.memberCount = typed(input);
    model.loadCount = typed(input);
    model.sectionCount = typed(input);
    for (double count : {model.nodeCount, model.memberCount, model.loadCount, model.sectionCount})
        if (!(std::abs(count) <= kMaxCount))
            return 0;
    model.updateUnknownCount();

    // The entry screens size the arrays on opening; a count they refuse
    // leaves them as they are (empty here), which the analysis must refuse.
    model.redimensionNodes();
    model.redimensionMembers();
    model.redimensionRigidities();
    model.redimensionLoads();
    model.redimensionSections();
    fill(model.nodeX, input);
    fill(model.nodeY, input);
    fill(model.memberSmallEnd, input);
    fill(model.memberLargeEnd, input);
    fill(model.memberEA, input);
    fill(model.memberEI, input);
    fill(model.loadTable, input);
    fill(model.sectionTable, input);

    framewizard::engine::FrameAnalysis analysis(model);
    const framewizard::engine::AnalysisOutcome outcome = analysis.run();
    if (!outcome.ok()) {
        if (outcome.error->message.empty() || !outcome.results.nodes.empty() || !outcome.inputWarnings.empty())
            std::abort();
        return 0;
    }
    for (const auto& node : outcome.results.nodes)
        fuzzcheck::requireFinite(std::isfinite(node.r) && std::isfinite(node.u) && std::isfinite(node.v),
                                 "displacement");
    for (const auto& section : outcome.results.sections)
        fuzzcheck::requireFinite(std::isfinite(section.n) && std::isfinite(section.m) && std::isfinite(section.q),
                                 "section force");
    checkPictures(analysis);
    return 0;
}
