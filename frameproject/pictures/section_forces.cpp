// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameproject/pictures/section_forces.h"

#include <cmath>

namespace frameproject::pictures {

// Floors the member-load type, so 2.7 counts as 2, and fills load with that type's kind and
// fields: types 1, 4 and 6 take 0 and A, types 2, 3 and 5 take A twice, and type 4 puts 0 where
// type 1 repeats Q. Any other type leaves load untouched and returns false.
bool spanLoadOf(double ind, double A, double Q, SpanLoad& load)
{
    const double type = std::floor(ind);
    using K = SpanLoad::Kind;
    if (type == 1)
        load = {K::Distributed, 0, A, Q, Q};
    else if (type == 2)
        load = {K::Transverse, A, A, Q, 0};
    else if (type == 3)
        load = {K::Couple, A, A, Q, 0};
    else if (type == 4)
        load = {K::Distributed, 0, A, 0, Q};
    else if (type == 5)
        load = {K::Axial, A, A, Q, 0};
    else if (type == 6)
        load = {K::AxialSpread, 0, A, Q, Q};
    else
        return false;
    return true;
}

}  // namespace frameproject::pictures
