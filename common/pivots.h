// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a pivot of the band Gauss elimination can be trusted. No Qt.
//
// A pivot is a diagonal stiffness less what the freedoms eliminated before it
// take up. Its rounding error is a few units of the last place of the largest
// magnitude that took part in that cancellation, whatever the size of the
// original diagonal, so the pivot is measured against that magnitude: the
// original diagonal or the largest product subtracted from it, whichever is
// larger (for a stable frame the diagonal; a product is only larger when the
// matrix is not positive definite). The ratio tells how many digits survived:
// about log10(ratio / eps) of them.
//
// With eps = 2^-52:
//  - ratio <= 8 eps: nothing but rounding noise is left; the frame is a
//    mechanism at this precision (a floating frame or columns without bending
//    stiffness end here or at 0).
//  - 8 eps < ratio <= 100 eps (2.2e-14): at most one or two digits; a
//    mechanism (the floating portal lands at 63 eps) and a stable frame whose
//    stiffnesses differ by some fifteen orders of magnitude (the portal with
//    EA = 1E18 lands at 64 eps) look the same, so the refusal names both.
//  - 100 eps < ratio <= 1e-8: the elimination still gives an answer (the
//    portal with EA = 1E17 at 630 eps keeps three digits), but fewer than
//    eight digits are sure; the results come with a warning.
//  - larger: nothing to say.
// A negative pivot is refused: a stable frame's stiffness matrix is positive
// definite, so beyond rounding noise it means a negative stiffness.

#include <cfloat>
#include <cmath>

namespace common {

enum class PivotClass {
    Sound,      // compute
    Small,      // compute, with a warning that digits were lost
    Ambiguous,  // refuse: a mechanism or a stable frame too badly conditioned to tell
    Mechanism,  // refuse: zero or rounding noise
    Negative,   // refuse: a negative stiffness beyond rounding noise
    NotFinite,  // refuse: an overflow or a NaN on the way
};

inline constexpr double kPivotNoise = 8 * DBL_EPSILON;
inline constexpr double kPivotAmbiguous = 100 * DBL_EPSILON;
inline constexpr double kPivotWarning = 1e-8;

// `scale`: the largest magnitude in the pivot's cancellation (see above).
inline double pivotRatio(double pivot, double scale) { return scale > 0 ? std::fabs(pivot) / scale : 0.0; }

inline PivotClass classifyPivot(double pivot, double scale)
{
    if (!std::isfinite(pivot) || !std::isfinite(scale))
        return PivotClass::NotFinite;
    const double ratio = pivotRatio(pivot, scale);
    if (pivot == 0 || ratio <= kPivotNoise)
        return PivotClass::Mechanism;
    if (ratio <= kPivotAmbiguous)
        return PivotClass::Ambiguous;
    if (pivot < 0)
        return PivotClass::Negative;
    return ratio <= kPivotWarning ? PivotClass::Small : PivotClass::Sound;
}

// Significant digits a pivot of this ratio leaves, roughly (at least 1).
inline int survivingDigits(double ratio)
{
    const double digits = std::round(std::log10(ratio / DBL_EPSILON));
    return digits < 1 ? 1 : static_cast<int>(digits);
}

}  // namespace common
