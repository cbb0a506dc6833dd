// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generated frames the frameproject benchmarks share.

#include "frameproject/model/project.h"

#include <cstdint>
#include <cstdlib>

namespace frameproject {

// The frames of the framewizard benchmarks as projects: `bays` bays of span 6 and
// `storeys` storeys of height 3.5, the ground nodes clamped, numbered level by
// level (band 3 x (bays + 1) + 3); a horizontal load at every level and a
// load of type 1 on every beam. Element and node counts are 16-bit numbers
// here, which caps the frames at about 50,000 unknowns.
inline ProjectModel generatedFrame(int bays, int storeys)
{
    const int perLevel = bays + 1;
    ProjectModel m;
    m.NE = static_cast<std::int16_t>(perLevel * storeys + bays * storeys);
    m.NJ = static_cast<std::int16_t>(perLevel * (storeys + 1));
    m.NS = static_cast<std::int16_t>(perLevel);
    m.NPJ = static_cast<std::int16_t>(storeys);
    m.NPF = static_cast<std::int16_t>(bays * storeys);
    if (DimensionTables(m))
        std::abort();
    for (int level = 0; level <= storeys; ++level)
        for (int c = 0; c < perLevel; ++c) {
            const auto node = static_cast<std::size_t>(level * perLevel + c + 1);
            m.X(node) = 6.0 * c;
            m.Y(node) = 3.5 * level;
        }
    for (int c = 1; c <= perLevel; ++c) {
        const auto s = static_cast<std::size_t>(c);
        m.JS(s, 1) = static_cast<std::int16_t>(c);
        m.JS(s, 2) = m.JS(s, 3) = m.JS(s, 4) = 1;
    }
    std::size_t e = 0, load = 0;
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c < perLevel; ++c) {
            ++e;
            m.JE(e, 1) = static_cast<std::int16_t>((level - 1) * perLevel + c + 1);
            m.JE(e, 2) = static_cast<std::int16_t>(level * perLevel + c + 1);
            m.EA(e) = 4.2e6;
            m.EI(e) = 1.1e5;
        }
        for (int c = 0; c < bays; ++c) {
            ++e;
            m.JE(e, 1) = static_cast<std::int16_t>(level * perLevel + c + 1);
            m.JE(e, 2) = static_cast<std::int16_t>(level * perLevel + c + 2);
            m.EA(e) = 5.0e6;
            m.EI(e) = 2.3e5;
            ++load;
            m.PF(load, 1) = static_cast<double>(e);
            m.PF(load, 2) = 1;
            m.PF(load, 3) = 3;
            m.PF(load, 4) = -20;
        }
        const auto j = static_cast<std::size_t>(level);
        m.PJ(j, 1) = level * perLevel + 1 + 0.1;
        m.PJ(j, 2) = 12;
    }
    return m;
}

}  // namespace frameproject
