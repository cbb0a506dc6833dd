// SPDX-License-Identifier: GPL-3.0-or-later
#include "framewizard/model/frame_model.h"

#include "common/numbers.h"

#include <cmath>

namespace framewizard {

// Rounding happens before the range check, so 2.5 gives 2, 3.5 gives 4, and −0.4 rounds to zero
// and is accepted as 0.
std::optional<std::size_t> roundedIndex(double number)
{
    const double rounded = common::roundHalfEven(number);
    if (!std::isfinite(rounded) || rounded < 0 || rounded > static_cast<double>(kMaxModelItems))
        return std::nullopt;
    return static_cast<std::size_t>(rounded);
}

bool isWholeCount(double count)
{
    // Unlike roundedIndex, nothing is rounded here, so 2.5 is refused.
    return std::isfinite(count) && count >= 0 && count <= static_cast<double>(kMaxModelItems)
           && std::floor(count) == count;
}

bool Series::set(std::size_t i, double v)
{
    if (!contains(i))
        return false;
    values_[i] = v;
    return true;
}

// One extra slot keeps index 0 unused; a count of 0 empties the vector so size() is 0.
void Series::resize(std::size_t count) { values_.resize(count == 0 ? 0 : count + 1, 0.0); }

namespace {

// Every array is resized only after the count passes, so a refused count leaves all of them
// untouched.
template <typename... Arrays> bool redimension(double count, Arrays&... arrays)
{
    const auto size = roundedIndex(count);
    if (!size)
        return false;
    (arrays.resize(*size), ...);
    return true;
}

}  // namespace

bool FrameModel::redimensionNodes() { return redimension(nodeCount, nodeX, nodeY); }
bool FrameModel::redimensionMembers() { return redimension(memberCount, memberSmallEnd, memberLargeEnd); }
// EA and EI are sized by memberCount, the same count as the member ends.
bool FrameModel::redimensionRigidities() { return redimension(memberCount, memberEA, memberEI); }
bool FrameModel::redimensionLoads() { return redimension(loadCount, loadTable); }
bool FrameModel::redimensionSections() { return redimension(sectionCount, sectionTable); }

}  // namespace framewizard
