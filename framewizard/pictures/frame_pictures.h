// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What framewizard's pictures show, computed from a solved analysis: section
// forces at stations along every member (the end values by the same steps
// sub3..sub6, sub15, sub11 and sub14 that give the check sections, so the
// picture and the results list agree; the stations between by the shared
// member statics, linear in loads plus stations), the exact interior extremes
// of M, and the deformed shape integrated from the curvature. Also the
// translation of the frame model and these results into the drawing layer's
// input. No Qt.
//
//   engine::FrameAnalysis analysis(model);
//   if (analysis.run().ok()) {
//       const auto pictures = pictures::computeFramePictures(analysis);
//       auto d = drawing::drawDiagram(pictures::frameStructure(model),
//                                     pictures::frameDiagram(pictures, drawing::DiagramKind::Moment));
//   }

#include "drawing/drawing.h"
#include "drawing/picture_set.h"
#include "framewizard/engine/analysis.h"
#include "framewizard/model/frame_model.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace framewizard::pictures {

using engine::FrameAnalysis;

// Section forces at one station, in the sign convention of the results list.
struct StationForces {
    double x = 0;            // distance from the small end
    double n = 0;            // axial force, tension positive
    double m = 0;            // bending moment
    double q = 0;            // shear force
    bool loadPoint = false;  // at a concentrated force or couple
    bool extreme = false;    // an interior extreme of M (Q changes sign)
};

// Displacement of the point at x, in member axes: u along x', v along y'.
struct LocalDeflection {
    double x = 0;
    double u = 0;
    double v = 0;
};

struct MemberPicture {
    std::size_t member = 0;  // member number, 1..memberCount
    double length = 0;
    double c = 0, s = 0;  // direction cosines
    // Sorted by x. Both ends, both sides of every concentrated load and
    // couple (the value before, then the value after), the ends of every
    // distributed load, 16 equal steps and the interior extremes of M.
    std::vector<StationForces> stations;
    std::vector<LocalDeflection> deflection;  // at every station position
    // End displacements from the solution, in member axes:
    // u, v and the rotation (counter-clockwise) at the small end, then at the large end.
    double ends[6] = {};
    // Where integrating the curvature and the axial strain from the small end
    // lands at the large end: u, v, rotation (to compare with ends[3..5]).
    double landed[3] = {};
};

struct FramePictures {
    std::vector<MemberPicture> members;  // member 1 first
};

// Needs an analysis whose run() succeeded: its loadVector holds the
// displacements. Work is linear in members plus loads. The loads of a member are those whose member number
// equals it exactly, as for the check sections.
FramePictures computeFramePictures(FrameAnalysis& solved);

// Drawing-layer input: nodes and members with their numbers, the fixed nodes
// as clamped supports, every load by its kind.
drawing::Structure frameStructure(const FrameModel& model);
drawing::Loads frameLoads(const FrameModel& model);

// A diagram of N, M or Q. M is drawn on the tension side: a positive M
// stretches the member's -y' side.
drawing::Diagram frameDiagram(const FramePictures& pictures, drawing::DiagramKind kind);

// The deformed shape in global displacements.
std::vector<drawing::DeformedMember> frameDeformed(const FramePictures& pictures);

// The section query of "结构图形": N, M, Q at x from a member's small end by
// the very steps of the check sections (so they equal the results list in
// every digit), u and v in global axes from the elastic line of the
// deformed shape (at a node its U and V). Keeps its own copy of the model and
// the displacements.
class FrameSectionQuery final : public drawing::SectionQuery
{
public:
    explicit FrameSectionQuery(const FrameAnalysis& solved);
    FrameSectionQuery(const FrameSectionQuery&) = delete;  // the analysis refers to model_
    FrameSectionQuery& operator=(const FrameSectionQuery&) = delete;
    std::size_t memberCount() const override { return members_; }
    drawing::Point memberStart(std::size_t k) const override;
    drawing::Point memberEnd(std::size_t k) const override;
    double memberLength(std::size_t k) const override;
    drawing::SectionValues section(std::size_t k, double x) const override;
    std::string_view memberWord() const override { return "杆件"; }
    std::string_view startWord() const override { return "小端"; }
    std::string_view signConvention() const override
    {
        return "符号：N 以受拉为正；M、Q 为截面小端一侧杆段作用于大端一侧的弯矩（顺时针为正）和沿 y' 的力；u、v 沿 "
               "+x、+y 为正。";
    }

private:
    FrameModel model_;
    mutable FrameAnalysis analysis_;  // work variables of the steps, on model_
    std::size_t members_ = 0;
    std::vector<std::vector<std::size_t>> loadsOn_;  // load rows by member
};

// The five pictures of a solved frame, computed once from the analysis
// (which must have run successfully) and kept: the set outlives the screen
// that made it, and the model may be edited while the pictures are shown.
class FramePictureSet final : public drawing::PictureSet
{
public:
    explicit FramePictureSet(FrameAnalysis& solved);
    bool available(drawing::PictureKind) const override { return true; }
    drawing::Drawing build(drawing::PictureKind kind, const drawing::Options& options) const override;
    const drawing::SectionQuery* sectionQuery() const override { return &query_; }

private:
    drawing::Structure structure_;
    drawing::Loads loads_;
    FramePictures results_;
    std::vector<drawing::DeformedMember> deformed_;
    FrameSectionQuery query_;
};

}  // namespace framewizard::pictures
