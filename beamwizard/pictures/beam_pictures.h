// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of beamwizard: the beam with its supports and nodal couples,
// and the end moments and end shears of its spans, as input for the shared
// drawing layer. No Qt; nothing here changes the model.
//
// The beam lies along x from node 1 at 0; span k is member k - 1 of the
// drawing, node j is numbered j. The beam knows its span loads only through
// the fixed-end moments and simple-beam shears typed in, so a diagram shows
// the end values of every span as ordinates at its ends (shears marked ⊕ / ⊖)
// and nothing inside the span it cannot know.

#include "beamwizard/model/beam_model.h"
#include "drawing/drawing.h"
#include "drawing/picture_set.h"

namespace beamwizard::pictures {

// Spans as far as their lengths are known and positive (a span without one
// ends the drawing), supports under every node drawn (node 1 and node n
// clamped or hinged by their codes, hinged between), nodes and spans numbered.
drawing::Structure beamStructure(const BeamModel& model);

// The couples as entered (clockwise positive) at the nodes drawn; zero couples are left out.
drawing::Loads beamLoads(const BeamModel& model);

// True when the end moments and end shears of every drawn span exist.
bool hasResults(const BeamModel& model);

// Values whose magnitude is at most this fraction of the diagram's largest
// are rounding traces of single precision and drawn as 0.
inline constexpr double kSinglePrecisionNoise = 1e-5;

// End moments on the tension side (positive: clockwise on the span's end), or
// the end shears with their sign, every span by its end values only; the
// moments carry kMidSpanNote, the shears kMidSpanShearNote. No members when hasResults() is false.
drawing::Diagram beamDiagram(const BeamModel& model, drawing::DiagramKind kind);

// The notes on the moment and shear pictures.
inline constexpr const char* kMidSpanNote = "跨中弯矩需叠加简支梁弯矩";
inline constexpr const char* kMidSpanShearNote = "跨中剪力需叠加简支梁剪力";

enum class Picture { StructureAndLoads, Moment, Shear };

// "结构与荷载" with every span's length and EI under it, or a diagram.
drawing::Drawing drawPicture(const BeamModel& model, Picture picture, const drawing::Options& options = {});

// The pictures of a beam: the structure, and the moments and shears once
// there are results (no axial force in a beam, no deflected shape from end
// values alone). Keeps a copy: the beam may be changed while they are shown.
class BeamPictureSet final : public drawing::PictureSet
{
public:
    explicit BeamPictureSet(const BeamModel& model) : model_(model), results_(hasResults(model)) {}
    bool available(drawing::PictureKind kind) const override;
    drawing::Drawing build(drawing::PictureKind kind, const drawing::Options& options) const override;

private:
    BeamModel model_;
    bool results_;
};

}  // namespace beamwizard::pictures
