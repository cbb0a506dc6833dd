// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of frameproject: the project's structure and loads, and after
// a computation its deformed shape and its M, Q and N diagrams, as input for
// the shared drawing layer. No Qt.
//
//   // after a successful "开始计算":
//   pictures::lastResults() = pictures::captureResults(theProject(), solver);
//   // on the picture screen:
//   if (const auto* r = pictures::resultsFor(theProject()))
//       d = pictures::drawPicture(*r, pictures::Picture::Moment, options);
//   else
//       d = pictures::drawStructurePicture(theProject(), options);
//
// Element e (1..NE) is member e - 1 of the drawing and node i is numbered i,
// except in the picture of a model that cannot be computed, where elements
// with a node number out of range are left out.

#include "drawing/drawing.h"
#include "drawing/picture_set.h"
#include "frameproject/model/project.h"
#include "frameproject/pictures/section_forces.h"
#include "frameproject/solver/solver.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace frameproject::pictures {

// What a successful computation leaves for the pictures: the model it was
// computed from and its results.
struct FrameResults {
    ProjectModel model;
    std::vector<std::array<double, 4>> displacement;  // [node 1..NJ][1..3]: x, y, rotation (global, rotation clockwise)
    std::vector<solver::EndForces> endForces;         // [element 1..NE]: F as in the report
};

// The results of a run that has just succeeded.
FrameResults captureResults(const ProjectModel& model, const solver::PlaneFrameSolver& solver);

// The results of the last successful computation of the program (empty after
// a failed one), like ResultText but kept whole for the pictures.
std::optional<FrameResults>& lastResults();

// True when the two models hold the same project: the same control numbers
// and the same entries 1..count of every table.
bool sameProject(const ProjectModel& a, const ProjectModel& b);

// lastResults() when they were computed from a model equal to `model`, else nullptr.
const FrameResults* resultsFor(const ProjectModel& model);

// Members, nodes, supports and ties of any model, also one that cannot be
// computed: elements whose node numbers are out of range are left out, and
// `memberOf` (when given) receives for every element 1..NE its member index
// or npos.
//
// Supports from the codes of the special nodes (the last entry of a node
// counts, as in the computation): x, y and rotation fixed: fixed support;
// x and y: pin; one translation: roller holding it; rotation and one
// translation: sliding support holding it. A rotation held alone is written
// beside the node ("转角约束"), having no symbol of its own. A code k > 1 is a
// dashed link to node k naming the tied displacements.
inline constexpr std::size_t npos = static_cast<std::size_t>(-1);
drawing::Structure frameStructure(const ProjectModel& model, std::vector<std::size_t>* memberOf = nullptr);

// Nodal loads as arrows and couples; member loads of types 1 to 6 on the
// member, types 7 to 12 as markers at the end(s) they act on, labelled with
// the type in a circle and the value (for 11 and 12 the product A·Q).
// Loads naming a missing node or element, and types outside 1..12, are left out.
// `memberOf` as frameStructure gives it.
drawing::Loads frameLoads(const ProjectModel& model, const std::vector<std::size_t>& memberOf);

// Span loads (types 1 to 6) of element e in the order of the table.
std::vector<SpanLoad> spanLoads(const ProjectModel& model, std::size_t element);

// Statics of element e (1..NE) from its end forces.
ElementStatics elementStatics(const FrameResults& results, std::size_t element);

// The diagram of one kind: moment drawn on the tension side, shear and axial
// force positive towards ȳ.
drawing::Diagram frameDiagram(const FrameResults& results, drawing::DiagramKind kind);

// The elastic line of every element in global axes; see integrateDeflection.
// An element whose integration misses its far end (loads of types 7 to 10
// whose codes or forces are not in equilibrium) is bent back onto it by a
// straight correction, so the drawn members stay joined.
std::vector<drawing::DeformedMember> frameDeformed(const FrameResults& results);

// The integration check of element e: local displacement and rotation reached
// at the far end by integrating from the start end, minus those of the far
// end itself (u, v, rotation). Zero up to rounding on every frame whose end
// effects are consistent.
std::array<double, 3> closureError(const FrameResults& results, std::size_t element);

// Local end displacements of element e: the nodes' displacements in the
// element's axes plus the imposed end displacements of its loads of types 8 to 10.
EndDisplacements elementEnds(const FrameResults& results, std::size_t element);

// The section query of "结构图形" after a computation: element e's N, Q, M at
// x from its start node by its statics (at both ends the report's end forces
// as section forces), u and v in global axes from its elastic line as the
// deformed shape draws it (at a node the node's displacement). Refers to
// `results`, which must outlive it.
class ProjectSectionQuery final : public drawing::SectionQuery
{
public:
    explicit ProjectSectionQuery(const FrameResults& results) : results_(results) {}
    std::size_t memberCount() const override;
    drawing::Point memberStart(std::size_t e) const override;
    drawing::Point memberEnd(std::size_t e) const override;
    double memberLength(std::size_t e) const override;
    drawing::SectionValues section(std::size_t e, double x) const override;
    std::string_view memberWord() const override { return "单元"; }
    std::string_view startWord() const override { return "始端结点"; }
    std::string_view signConvention() const override
    {
        return "符号：N 以受拉为正；Q 以使杆段顺时针转动为正；M 以使单元右侧（由始端看向末端）受拉为正；u、v 沿 "
               "+x、+y 为正。";
    }

private:
    const FrameResults& results_;
};

enum class Picture { StructureAndLoads, Deformed, Moment, Shear, Axial };

drawing::Drawing drawStructurePicture(const ProjectModel& model, const drawing::Options& options = {});
drawing::Drawing drawPicture(const FrameResults& results, Picture picture, const drawing::Options& options = {});

// The pictures of a project: with results all five, without them the
// structure and loads only. Keeps its own copies, so it outlives the screen
// that made it and the project may be edited while the pictures are shown.
class ProjectPictureSet final : public drawing::PictureSet
{
public:
    explicit ProjectPictureSet(const ProjectModel& model) : model_(model) {}
    explicit ProjectPictureSet(const FrameResults& results)
        : model_(results.model), results_(results), query_(std::in_place, *results_)
    {}
    // The query refers to the set's own results.
    ProjectPictureSet(const ProjectPictureSet&) = delete;
    ProjectPictureSet& operator=(const ProjectPictureSet&) = delete;
    bool available(drawing::PictureKind kind) const override
    {
        return kind == drawing::PictureKind::StructureAndLoads || results_.has_value();
    }
    drawing::Drawing build(drawing::PictureKind kind, const drawing::Options& options) const override;
    const drawing::SectionQuery* sectionQuery() const override { return query_ ? &*query_ : nullptr; }

private:
    ProjectModel model_;
    std::optional<FrameResults> results_;
    std::optional<ProjectSectionQuery> query_;
};

}  // namespace frameproject::pictures
