// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generated multi-storey frames for the benchmarks: `bays` bays of span 6 and
// `storeys` storeys of height 3.5; the bays + 1 base nodes are fixed, the nodes
// are numbered level by level; wind on the left column of every storey, a
// floor load over every beam, one section per member.

#include "framewizard/model/frame_model.h"

#include <cstddef>

namespace {

using framewizard::FrameModel;

// Sizes every table of a model whose counts are set.
inline void dimension(FrameModel& m)
{
    m.updateUnknownCount();
    m.redimensionNodes();
    m.redimensionMembers();
    m.redimensionRigidities();
    m.redimensionLoads();
    m.redimensionSections();
}

inline FrameModel makeFrame(std::size_t bays, std::size_t storeys)
{
    const std::size_t perLevel = bays + 1;
    const std::size_t nodes = perLevel * (storeys + 1);
    const std::size_t members = perLevel * storeys + bays * storeys;
    FrameModel m;
    m.nodeCount = static_cast<double>(nodes);
    m.fixedNodeCount = static_cast<double>(perLevel);
    m.memberCount = static_cast<double>(members);
    m.loadCount = static_cast<double>(bays * storeys + storeys);
    m.sectionCount = static_cast<double>(members);
    dimension(m);
    for (std::size_t level = 0; level <= storeys; ++level)
        for (std::size_t c = 0; c < perLevel; ++c) {
            const std::size_t n = level * perLevel + c + 1;
            m.nodeX(n) = 6.0 * static_cast<double>(c);
            m.nodeY(n) = 3.5 * static_cast<double>(level);
        }
    std::size_t k = 0, l = 0, s = 0;
    auto addMember = [&](std::size_t i, std::size_t j, double ea, double ei) {
        ++k;
        m.memberSmallEnd(k) = static_cast<double>(i);
        m.memberLargeEnd(k) = static_cast<double>(j);
        m.memberEA(k) = ea;
        m.memberEI(k) = ei;
        ++s;
        m.sectionTable(s, 1) = static_cast<double>(k);
        m.sectionTable(s, 2) = 1.0;
    };
    auto addLoad = [&](std::size_t member, double p, double a, double code) {
        ++l;
        m.loadTable(l, 1) = static_cast<double>(member);
        m.loadTable(l, 2) = p;
        m.loadTable(l, 3) = a;
        m.loadTable(l, 4) = code;
    };
    for (std::size_t level = 1; level <= storeys; ++level) {
        for (std::size_t c = 0; c < perLevel; ++c) {
            const std::size_t top = level * perLevel + c + 1;
            addMember(top - perLevel, top, 4.2e6, 1.1e5);
            if (c == 0)
                addLoad(k, 12, 1.75, 1);  // wind on the left column
        }
        for (std::size_t c = 0; c < bays; ++c) {
            const std::size_t left = level * perLevel + c + 1;
            addMember(left, left + 1, 5.0e6, 2.3e5);
            addLoad(k, 20, 6, 2);  // floor load over the whole beam
        }
    }
    return m;
}

}  // namespace
