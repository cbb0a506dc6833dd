// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/pictures/beam_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace beamwizard::pictures {

namespace {

// Spans whose lengths are known, from span 1 on.
int drawnSpans(const BeamModel& m)
{
    // Counts the leading spans that have a usable length. The first missing, zero, negative, NaN
    // or infinite length stops the count, so L = 4, 0, 5 draws only one span.
    int spans = 0;
    for (int k = 1; k <= m.beamNodeCount - 1; ++k) {
        const std::optional<float> L = m.L.at(k);
        // Written as !(*L > 0) so that a NaN length fails as well.
        if (!L || !(*L > 0) || !std::isfinite(*L))
            break;
        spans = k;
    }
    return spans;
}

std::vector<double> nodePositions(const BeamModel& m)
{
    const int spans = drawnSpans(m);
    std::vector<double> x;
    if (spans == 0)
        return x;
    // Positions are running sums of the lengths from 0, one more than the drawn spans: L = 4, 6
    // gives x = 0, 4, 10.
    x.push_back(0);
    for (int k = 1; k <= spans; ++k)
        x.push_back(x.back() + static_cast<double>(*m.L.at(k)));
    return x;
}

double textHeight(const drawing::Drawing& d) { return 0.9 * d.unit; }

}  // namespace

drawing::Structure beamStructure(const BeamModel& m)
{
    drawing::Structure s;
    const std::vector<double> x = nodePositions(m);
    const int nodes = static_cast<int>(x.size());
    for (int j = 1; j <= nodes; ++j) {
        const drawing::Point at{x[static_cast<std::size_t>(j - 1)], 0};
        s.nodes.push_back({at, j});
        // Each node but the last starts member j, which ends at the next node.
        if (j < nodes)
            s.members.push_back({at, {x[static_cast<std::size_t>(j)], 0}, j});
        // The end codes hold at node 1 and node n; a beam cut short by a
        // missing length is hinged where it ends.
        const bool fixed =
            (j == 1 && m.leftSupportCode == 1) || (j == nodes && j == m.beamNodeCount && m.rightSupportCode == 1);
        // Every drawn node gets exactly one support. A clamp carries direction (-1, 0) at node 1
        // and (1, 0) at the right end; a hinge carries (0, -1).
        if (fixed)
            s.supports.push_back({at, drawing::SupportKind::Fixed, {j == 1 ? -1.0 : 1.0, 0}});
        else
            s.supports.push_back({at, drawing::SupportKind::Pin, {0, -1}});
    }
    return s;
}

drawing::Loads beamLoads(const BeamModel& m)
{
    drawing::Loads loads;
    const std::vector<double> x = nodePositions(m);
    for (std::size_t j = 1; j <= x.size(); ++j) {
        // Reads enteredCouple rather than P, because after a computation P holds rotations. A
        // missing, zero or non-finite couple draws nothing.
        const std::optional<float> couple = m.enteredCouple.at(static_cast<int>(j));
        if (couple && *couple != 0 && std::isfinite(*couple))
            // Clockwise positive here, counter-clockwise in the drawing.
            loads.couples.push_back({{x[j - 1], 0}, -static_cast<double>(*couple), {}});
    }
    return loads;
}

bool hasResults(const BeamModel& m)
{
    // extent1 and extent2 are 0 for arrays not yet created. Results made before the beam changed
    // count only while they still cover every drawn span.
    const int spans = drawnSpans(m);
    return spans >= 1 && m.endMoment.extent1() >= spans && m.endMoment.extent2() >= 2 && m.endShear.extent1() >= spans
           && m.endShear.extent2() >= 2;
}

drawing::Diagram beamDiagram(const BeamModel& m, drawing::DiagramKind kind)
{
    drawing::Diagram d;
    d.kind = kind;
    // The note is set before the results check, so an empty diagram still carries it.
    if (kind == drawing::DiagramKind::Moment)
        d.note = kMidSpanNote;
    else if (kind == drawing::DiagramKind::Shear)
        d.note = kMidSpanShearNote;
    if (!hasResults(m))
        return d;
    const int spans = drawnSpans(m);
    for (int k = 1; k <= spans; ++k) {
        const double L = static_cast<double>(*m.L.at(k));
        drawing::MemberDiagram md;
        md.member = static_cast<std::size_t>(k - 1);
        md.dashed = true;  // nothing inside the span is known
        if (kind == drawing::DiagramKind::Shear) {
            md.positiveSide = 1;
            // Shears are plotted with their own sign: (k,1) at x = 0 and (k,2) at x = L.
            md.stations = {{0, static_cast<double>(*m.endShear.at(k, 1)), true},
                           {L, static_cast<double>(*m.endShear.at(k, 2)), true}};
        } else {
            // Clockwise end moments: sagging is +M at the left end and -M at
            // the right one, and sagging stretches the underside.
            md.positiveSide = -1;
            // End moments of 12 at the left and 8 at the right of a span give ordinates 12 and -8.
            md.stations = {{0, static_cast<double>(*m.endMoment.at(k, 1)), true},
                           {L, -static_cast<double>(*m.endMoment.at(k, 2)), true}};
        }
        d.members.push_back(std::move(md));
    }
    // Single precision leaves traces such as 2E-06 where the exact value is
    // 0 (a hinged end): below what single precision resolves against the
    // largest value they are written as 0.
    double largest = 0;
    // largest is the biggest magnitude over every station of every span.
    for (const auto& md : d.members)
        for (const auto& st : md.stations)
            largest = std::max(largest, std::abs(st.value));
    // With largest = 50, anything up to 5E-04 in magnitude becomes 0. When every value is 0,
    // largest is 0 and nothing changes.
    for (auto& md : d.members)
        for (auto& st : md.stations)
            if (std::abs(st.value) <= kSinglePrecisionNoise * largest)
                st.value = 0;
    return d;
}

drawing::Drawing drawPicture(const BeamModel& m, Picture picture, const drawing::Options& options)
{
    const drawing::Structure s = beamStructure(m);
    if (picture == Picture::StructureAndLoads) {
        drawing::Drawing d = drawing::drawStructure(s, beamLoads(m), options);
        const double h = textHeight(d);
        // s.members holds exactly the drawn spans, so L.at(span) always has a value here. EI may
        // not exist or may be shorter, and its label is then left out.
        for (std::size_t k = 0; k < s.members.size(); ++k) {
            const auto& member = s.members[k];
            const double mid = 0.5 * (member.start.x + member.end.x);
            const int span = static_cast<int>(k) + 1;
            drawing::addLabel(d, {{mid, -1.2 * d.unit},
                                  "L=" + drawing::valueText(static_cast<double>(*m.L.at(span))),
                                  drawing::Anchor::Top,
                                  h,
                                  drawing::TextStyle::LoadValue});
            // The EI label sits 1.3 text heights under the length label, which is 1.2 units below
            // the beam line.
            if (const std::optional<float> ei = m.EI.at(span))
                drawing::addLabel(d, {{mid, -1.2 * d.unit - 1.3 * h},
                                      "EI=" + drawing::valueText(static_cast<double>(*ei)),
                                      drawing::Anchor::Top,
                                      h,
                                      drawing::TextStyle::LoadValue});
        }
        return d;
    }
    // StructureAndLoads has already returned above, so anything other than Moment here is drawn as
    // the shear diagram.
    const drawing::DiagramKind kind =
        picture == Picture::Moment ? drawing::DiagramKind::Moment : drawing::DiagramKind::Shear;
    return drawing::drawDiagram(s, beamDiagram(m, kind), options);
}

bool BeamPictureSet::available(drawing::PictureKind kind) const
{
    using K = drawing::PictureKind;
    // results_ is fixed when the set copies the model, so later changes to the beam neither add
    // nor remove diagrams. Kinds other than these three are never available.
    return kind == K::StructureAndLoads || (results_ && (kind == K::Moment || kind == K::Shear));
}

drawing::Drawing BeamPictureSet::build(drawing::PictureKind kind, const drawing::Options& options) const
{
    using K = drawing::PictureKind;
    // Kinds other than Moment and Shear fall back to the structure picture.
    const Picture picture = kind == K::Moment  ? Picture::Moment
                            : kind == K::Shear ? Picture::Shear
                                               : Picture::StructureAndLoads;
    return drawPicture(model_, picture, options);
}

}  // namespace beamwizard::pictures
