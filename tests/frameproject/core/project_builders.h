// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small builders for project models typed in tests: the control numbers
// with their tables sized, then one row of a table at a time.

#include "frameproject/model/project.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace frameproject::builders {

inline ProjectModel dimensioned(int ne, int nj, int ns, int npj, int npf)
{
    ProjectModel m;
    m.NE = static_cast<std::int16_t>(ne);
    m.NJ = static_cast<std::int16_t>(nj);
    m.NS = static_cast<std::int16_t>(ns);
    m.NPJ = static_cast<std::int16_t>(npj);
    m.NPF = static_cast<std::int16_t>(npf);
    EXPECT_FALSE(DimensionTables(m));
    return m;
}

inline void setNode(ProjectModel& m, std::size_t i, double x, double y)
{
    m.X(i) = x;
    m.Y(i) = y;
}

inline void setSpecial(ProjectModel& m, std::size_t s, int node, int u, int v, int z)
{
    m.JS(s, 1) = static_cast<std::int16_t>(node);
    m.JS(s, 2) = static_cast<std::int16_t>(u);
    m.JS(s, 3) = static_cast<std::int16_t>(v);
    m.JS(s, 4) = static_cast<std::int16_t>(z);
}

inline void setElement(ProjectModel& m, std::size_t e, int a, int b, double ea, double ei)
{
    m.JE(e, 1) = static_cast<std::int16_t>(a);
    m.JE(e, 2) = static_cast<std::int16_t>(b);
    m.EA(e) = ea;
    m.EI(e) = ei;
}

}  // namespace frameproject::builders
