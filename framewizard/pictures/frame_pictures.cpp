// SPDX-License-Identifier: GPL-3.0-or-later
#include "framewizard/pictures/frame_pictures.h"

#include "common/member_statics.h"

#include "common/numbers.h"
#include "drawing/drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace framewizard::pictures {

using engine::FrameAnalysis;

namespace {

constexpr int kSteps = 16;  // equal steps along every member

// Loads by member number as stored; only whole member numbers get an entry,
// since a section (and so a station) matches a load's member exactly.
std::vector<std::vector<std::size_t>> loadsByMember(const FrameModel& model, std::size_t members)
{
    std::vector<std::vector<std::size_t>> on(members + 1);
    const auto loads = static_cast<std::size_t>(model.loadTable.rows());
    for (std::size_t l = 1; l <= loads && l <= static_cast<std::size_t>(model.loadCount); ++l) {
        const double k = model.loadTable(l, 1);
        if (k >= 1 && k <= static_cast<double>(members) && k == std::floor(k))
            on[static_cast<std::size_t>(k)].push_back(l);
    }
    return on;
}

// The section forces at x by the check-section steps (sub15, then sub3, sub11
// and sub14 per load): the engine's own values, used for both ends only, so
// the end values equal the list's.
common::SectionForces checkSection(FrameAnalysis& a, std::size_t k, const std::vector<std::size_t>& loads, double x,
                                   bool before)
{
    a.setStation(k, x, before);
    a.sub9();
    a.sub3();
    a.sub4();
    a.sub5();
    a.sub6();
    a.sub15();
    for (std::size_t l : loads) {
        a.setLoad(l);  // keeps XP and the side of the station
        a.sub3();
        a.sub11();
        a.sub14();
    }
    const double* f = a.sectionForces();
    return {f[1], f[3], f[2]};
}

// A load in the member's own terms (y' up, clockwise couples), as the
// check-section steps read it: the model's P acts along -y' and -x', and a
// positive couple turns clockwise.
bool spanLoadOf(long kind, double P, double at, common::SpanLoad& out)
{
    using K = common::SpanLoad::Kind;
    switch (kind) {
    case 1: out = {K::Transverse, at, at, -P, 0}; return true;
    case 2: out = {K::Distributed, 0, at, -P, -P}; return true;
    case 3: out = {K::Axial, at, at, -P, 0}; return true;
    case 4: out = {K::AxialSpread, 0, at, -P, -P}; return true;
    case 5: out = {K::Distributed, 0, at, 0, -P}; return true;
    case 6: out = {K::Couple, at, at, P, 0}; return true;
    default: return false;  // 7, 8: end pairs, constant along the span
    }
}

// What a member's pictures and sections come from: its statics (the engine's
// values at both ends), its elastic line and its end displacements.
struct MemberState {
    double L = 0, c = 0, s = 0;
    common::MemberStatics statics;
    // Global R, U, V at the small end, then at the large end ([1..6]; 0 where fixed).
    std::array<double, 7> global{};
    // In member axes: u, v and the rotation (counter-clockwise) at the small end, then at the large end.
    std::array<double, 6> ends{};
    common::ElasticLine line;
};

common::EndDisplacements lineEnds(const std::array<double, 6>& e) { return {e[0], e[1], -e[2], e[3], e[4], -e[5]}; }

MemberState memberState(FrameAnalysis& a, std::size_t k, const std::vector<std::size_t>& loads)
{
    const FrameModel& model = a.model();
    a.setMember(k);
    a.sub3();
    const double L = a.length(), c = a.cosine(), s = a.sine();

    std::vector<common::SpanLoad> span;
    span.reserve(loads.size());
    double imposedN = 0, imposedM = 0;  // constant terms of the end pairs (kinds 7, 8)
    for (std::size_t l : loads) {
        a.setLoad(l);
        const long kind = a.loadKind();
        common::SpanLoad sl;
        if (spanLoadOf(kind, a.loadP(), a.loadA(), sl))
            span.push_back(sl);
        if (kind == 7 || kind == 8) {
            a.sub3();
            a.sub11();
            const double* f = a.fixedEndForces();
            imposedN += f[5];
            imposedM += -f[4];
        }
    }
    // The engine's values at both ends, statics from the start in between.
    const common::SectionForces start = checkSection(a, k, loads, 0, true);
    const common::SectionForces end = checkSection(a, k, loads, L, false);
    common::MemberStatics statics(L, start, end, std::move(span));

    // End displacements in member axes, rotation counter-clockwise (the
    // model's positive rotation is clockwise).
    a.setMember(k);
    a.sub9();
    const long* lv = a.locationVector();
    const auto& d = a.loadVector();
    std::array<double, 7> g{};
    for (std::size_t m = 1; m <= 6; ++m)
        g[m] = lv[m] > 0 ? d[static_cast<std::size_t>(lv[m] - 1)] : 0.0;
    const std::array<double, 6> ends{c * g[2] + s * g[3], -s * g[2] + c * g[3], -g[1],
                                     c * g[5] + s * g[6], -s * g[5] + c * g[6], -g[4]};

    // The elastic line from the small end: the end pairs' constant parts
    // strain and bend nothing, so they come off as the member's own.
    const double ei = model.memberEI.value(k), ea = model.memberEA.value(k);
    common::ElasticLine line(statics, lineEnds(ends), ea, ei, ea != 0 ? -imposedN / ea : 0.0,
                             ei != 0 ? -imposedM / ei : 0.0);
    return MemberState{L, c, s, std::move(statics), g, ends, std::move(line)};
}

MemberPicture memberPicture(FrameAnalysis& a, std::size_t k, const std::vector<std::size_t>& loads)
{
    const MemberState st = memberState(a, k, loads);
    MemberPicture mp;
    mp.member = k;
    mp.length = st.L;
    mp.c = st.c;
    mp.s = st.s;
    for (const common::ForceStation& f : st.statics.stations(kSteps))
        mp.stations.push_back({f.x, f.forces.N, f.forces.M, f.forces.Q, f.loadPoint, f.extreme});
    std::copy(st.ends.begin(), st.ends.end(), mp.ends);
    mp.deflection.reserve(mp.stations.size());
    for (const StationForces& station : mp.stations) {
        if (!mp.deflection.empty() && mp.deflection.back().x == station.x)
            continue;
        const common::DeflectionSample p = st.line.at(station.x);
        mp.deflection.push_back({p.x, p.u, p.v});
    }
    const common::DeflectionSample far = st.line.at(st.L);
    mp.landed[0] = far.u;
    mp.landed[1] = far.v;
    mp.landed[2] = -far.theta;
    return mp;
}

drawing::Point node(const FrameModel& m, double number)
{
    const auto i = roundedIndex(number).value_or(0);
    return {m.nodeX.value(i), m.nodeY.value(i)};
}

}  // namespace

FramePictures computeFramePictures(FrameAnalysis& solved)
{
    const FrameModel& model = solved.model();
    const auto members = static_cast<std::size_t>(std::max(0.0, model.memberCount));
    const auto on = loadsByMember(model, members);
    FramePictures out;
    out.members.reserve(members);
    for (std::size_t k = 1; k <= members; ++k)
        out.members.push_back(memberPicture(solved, k, on[k]));
    return out;
}

drawing::Structure frameStructure(const FrameModel& model)
{
    drawing::Structure s;
    const std::size_t nodes = std::min<std::size_t>(roundedIndex(model.nodeCount).value_or(0), model.nodeX.size());
    const std::size_t members =
        std::min<std::size_t>(roundedIndex(model.memberCount).value_or(0), model.memberSmallEnd.size());
    const std::size_t fixed = std::min<std::size_t>(roundedIndex(model.fixedNodeCount).value_or(0), nodes);
    s.nodes.reserve(nodes);
    for (std::size_t i = 1; i <= nodes; ++i)
        s.nodes.push_back({{model.nodeX.value(i), model.nodeY.value(i)}, static_cast<int>(i)});
    s.members.reserve(members);
    // Each fixed node's support points away from the members it holds.
    std::vector<drawing::Point> away(fixed + 1, drawing::Point{0, 0});
    for (std::size_t k = 1; k <= members; ++k) {
        const double i = model.memberSmallEnd.value(k), j = model.memberLargeEnd.value(k);
        const drawing::Point a = node(model, i), b = node(model, j);
        s.members.push_back({a, b, static_cast<int>(k)});
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0) || !std::isfinite(len))
            continue;
        const auto ii = roundedIndex(i).value_or(0), jj = roundedIndex(j).value_or(0);
        if (ii >= 1 && ii <= fixed) {
            away[ii].x -= (b.x - a.x) / len;
            away[ii].y -= (b.y - a.y) / len;
        }
        if (jj >= 1 && jj <= fixed) {
            away[jj].x -= (a.x - b.x) / len;
            away[jj].y -= (a.y - b.y) / len;
        }
    }
    for (std::size_t i = 1; i <= fixed; ++i) {
        drawing::Point g = away[i];
        if (std::hypot(g.x, g.y) < 1e-6)
            g = {0, -1};
        s.supports.push_back({{model.nodeX.value(i), model.nodeY.value(i)}, drawing::SupportKind::Fixed, g});
    }
    return s;
}

drawing::Loads frameLoads(const FrameModel& model)
{
    drawing::Loads out;
    const std::size_t members =
        std::min<std::size_t>(roundedIndex(model.memberCount).value_or(0), model.memberSmallEnd.size());
    const std::size_t loads = std::min<std::size_t>(roundedIndex(model.loadCount).value_or(0), model.loadTable.rows());
    for (std::size_t l = 1; l <= loads; ++l) {
        const auto k = roundedIndex(model.loadTable(l, 1)).value_or(0);
        if (k < 1 || k > members)
            continue;
        const std::size_t member = k - 1;
        const double P = model.loadTable(l, 2), a = model.loadTable(l, 3);
        const double code = common::roundHalfEven(std::fabs(model.loadTable(l, 4)));
        if (!std::isfinite(P) || !std::isfinite(a) || !(code <= 255))
            continue;
        long kind = static_cast<long>(code);
        if (kind == 0 || kind >= 9)
            kind = 1;
        const std::string text = drawing::valueText(std::abs(P));
        using drawing::MemberLoadKind;
        switch (kind) {
        case 1: out.memberLoads.push_back({member, MemberLoadKind::Force, a, a, -P, 0, text}); break;
        case 2: out.memberLoads.push_back({member, MemberLoadKind::Distributed, 0, a, -P, -P, text}); break;
        case 3: out.memberLoads.push_back({member, MemberLoadKind::Axial, a, a, -P, 0, text}); break;
        case 4: out.memberLoads.push_back({member, MemberLoadKind::AxialDistributed, 0, a, -P, 0, text}); break;
        case 5: out.memberLoads.push_back({member, MemberLoadKind::Distributed, 0, a, 0, -P, text}); break;
        // The model's couples turn clockwise when positive.
        case 6: out.memberLoads.push_back({member, MemberLoadKind::Couple, a, a, -P, 0, text}); break;
        case 7:
        case 8: {
            // End pairs: the loads opposite to the clamped ends' forces, at both ends.
            const double w = a * P;
            const std::string t = drawing::valueText(std::abs(w));
            const auto symbol = kind == 7 ? drawing::MarkerSymbol::Axial : drawing::MarkerSymbol::Couple;
            const double start = kind == 7 ? -w : w;  // N_i = aP along x'; M_i = aP clockwise
            out.markers.push_back({member, false, symbol, start, {1, 0}, t});
            out.markers.push_back({member, true, symbol, -start, {1, 0}, t});
            break;
        }
        default: break;
        }
    }
    return out;
}

drawing::Diagram frameDiagram(const FramePictures& pictures, drawing::DiagramKind kind)
{
    drawing::Diagram d{kind, {}};
    d.members.reserve(pictures.members.size());
    for (std::size_t i = 0; i < pictures.members.size(); ++i) {
        const MemberPicture& mp = pictures.members[i];
        drawing::MemberDiagram md;
        md.member = mp.member - 1;
        md.positiveSide = kind == drawing::DiagramKind::Moment ? -1 : 1;
        md.stations.reserve(mp.stations.size());
        for (const StationForces& s : mp.stations) {
            const double v = kind == drawing::DiagramKind::Moment  ? s.m
                             : kind == drawing::DiagramKind::Shear ? s.q
                                                                   : s.n;
            const bool label = kind == drawing::DiagramKind::Moment && (s.loadPoint || s.extreme);
            md.stations.push_back({s.x, v, label});
        }
        d.members.push_back(std::move(md));
    }
    return d;
}

std::vector<drawing::DeformedMember> frameDeformed(const FramePictures& pictures)
{
    std::vector<drawing::DeformedMember> out;
    out.reserve(pictures.members.size());
    for (const MemberPicture& mp : pictures.members) {
        drawing::DeformedMember dm;
        dm.member = mp.member - 1;
        dm.points.reserve(mp.deflection.size());
        for (const LocalDeflection& p : mp.deflection)
            dm.points.push_back({p.x, {mp.c * p.u - mp.s * p.v, mp.s * p.u + mp.c * p.v}});
        out.push_back(std::move(dm));
    }
    return out;
}

FrameSectionQuery::FrameSectionQuery(const FrameAnalysis& solved)
    : model_(solved.model()), analysis_(model_), members_(static_cast<std::size_t>(std::max(0.0, model_.memberCount))),
      loadsOn_(loadsByMember(model_, members_))
{
    // The steps of a check section read the displacements and the model only.
    analysis_.loadVector() = solved.loadVector();
}

drawing::Point FrameSectionQuery::memberStart(std::size_t k) const
{
    return node(model_, model_.memberSmallEnd.value(k));
}

drawing::Point FrameSectionQuery::memberEnd(std::size_t k) const
{
    return node(model_, model_.memberLargeEnd.value(k));
}

double FrameSectionQuery::memberLength(std::size_t k) const
{
    analysis_.setMember(k);
    analysis_.sub3();
    return analysis_.length();
}

drawing::SectionValues FrameSectionQuery::section(std::size_t k, double x) const
{
    const std::vector<std::size_t>& loads = loadsOn_[k];
    drawing::SectionValues out;
    // The check section's own steps: its value is the side beyond a load at x.
    out.before = checkSection(analysis_, k, loads, x, true);
    out.after = checkSection(analysis_, k, loads, x, false);
    const MemberState st = memberState(analysis_, k, loads);
    if (x <= 0 || x >= st.L) {
        // At a node the node's own U and V.
        const std::size_t at = x <= 0 ? 0 : 3;
        out.u = st.global[at + 2];
        out.v = st.global[at + 3];
    } else {
        const common::DeflectionSample p = st.line.at(x);
        out.u = st.c * p.u - st.s * p.v;
        out.v = st.s * p.u + st.c * p.v;
    }
    return out;
}

FramePictureSet::FramePictureSet(FrameAnalysis& solved)
    : structure_(frameStructure(solved.model())), loads_(frameLoads(solved.model())),
      results_(computeFramePictures(solved)), deformed_(frameDeformed(results_)), query_(solved)
{}

drawing::Drawing FramePictureSet::build(drawing::PictureKind kind, const drawing::Options& options) const
{
    using K = drawing::PictureKind;
    switch (kind) {
    case K::StructureAndLoads: return drawing::drawStructure(structure_, loads_, options);
    case K::Deformed: return drawing::drawDeformed(structure_, deformed_, options);
    case K::Moment:
        return drawing::drawDiagram(structure_, frameDiagram(results_, drawing::DiagramKind::Moment), options);
    case K::Shear:
        return drawing::drawDiagram(structure_, frameDiagram(results_, drawing::DiagramKind::Shear), options);
    case K::Axial:
        return drawing::drawDiagram(structure_, frameDiagram(results_, drawing::DiagramKind::Axial), options);
    }
    return {};
}

}  // namespace framewizard::pictures
