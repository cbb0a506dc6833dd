// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/solver/beam_steps.h"

#include <vector>

namespace beamwizard {

// text() uses this as the sign-convention line under the report title.
const char* const kBeamStepsSignLine =
    "符号约定：结点力偶、转角、杆端弯矩和杆端剪力均以顺时针为正；单精度计算，数值取6位有效数字。";

namespace {

using common::sig6;

std::string num(int value) { return std::to_string(value); }

// A number as a factor in a formula: negative ones in parentheses.
std::string factor(double value)
{
    const std::string text = sig6(value);
    return value < 0 ? "(" + text + ")" : text;
}

}  // namespace

void BeamStepsReport::couples(const BeamModel& b)
{
    const int n = b.beamNodeCount;
    out_.heading("一、线刚度与等效结点力偶");
    for (int k = 1; k <= n - 1; ++k)
        out_.line("杆 " + num(k) + "：i = EI/L = " + sig6(b.EI.get(k)) + "/" + sig6(b.L.get(k)) + " = "
                  + sig6(b.lineStiffness.get(k)));
    out_.line();
    out_.line("等效结点力偶 = 结点力偶 - 汇交于该结点的杆端固端弯矩：");
    // The end nodes lack one adjacent span: node 1 subtracts only M(1,1) and node n only M(n−1,2).
    // With n = 3, P[2] = couple − M(1,2) − M(2,1).
    for (int j = 1; j <= n; ++j) {
        std::string formula = "P[" + num(j) + "] = " + sig6(b.enteredCouple.get(j));
        if (j > 1)
            formula += " - " + factor(b.M.get(j - 1, 2));
        if (j < n)
            formula += " - " + factor(b.M.get(j, 1));
        // P already holds the equivalent couples at this call, before the support conditions
        // overwrite any of them.
        out_.line(formula + " = " + sig6(b.P.get(j)));
    }
}

void BeamStepsReport::equations(const BeamModel& b)
{
    const int n = b.beamNodeCount;
    out_.heading("二、结点转角方程 Kθ = P（对角 4i 之和，相邻 2i）");
    if (b.leftSupportCode == 1)
        out_.line("左端固定：第 1 个方程换为 θ1 = 0。");
    if (b.rightSupportCode == 1)
        out_.line("右端固定：第 " + num(n) + " 个方程换为 θ" + num(n) + " = 0。");
    const std::vector<long> numbers = common::countingNumbers(static_cast<std::size_t>(n));
    // The matrix cells are indexed from 0 while the model is indexed from 1, hence the +1 on both
    // indexes.
    out_.matrix("K：", numbers, numbers,
                [&](std::size_t i, std::size_t j) { return double(b.stiffnessMatrix.get(int(i) + 1, int(j) + 1)); });
    for (int j = 1; j <= n; ++j)
        out_.entry("P[" + num(j) + "]", b.P.get(j), "");
}

void BeamStepsReport::rotations(const BeamModel& b)
{
    out_.heading("三、解方程得结点转角 θ");
    for (int j = 1; j <= b.beamNodeCount; ++j)
        out_.entry("θ" + num(j), b.P.get(j), "");
}

void BeamStepsReport::span(const BeamModel& b, int k, float t)
{
    // The section heading is written once, before the first span.
    if (k == 1)
        out_.heading("四、杆端弯矩和杆端剪力");
    const std::string i = sig6(b.lineStiffness.get(k));
    const std::string left = factor(b.P.get(k)), right = factor(b.P.get(k + 1));
    out_.line();
    out_.line("杆 " + num(k) + "（i = " + i + "，L = " + sig6(b.L.get(k)) + "）：");
    out_.line("  M左 = 4iθ" + num(k) + " + 2iθ" + num(k + 1) + " + M固左 = 4×" + i + "×" + left + " + 2×" + i + "×"
              + right + " + " + factor(b.M.get(k, 1)) + " = " + sig6(b.endMoment.get(k, 1)));
    out_.line("  M右 = 2iθ" + num(k) + " + 4iθ" + num(k + 1) + " + M固右 = 2×" + i + "×" + left + " + 4×" + i + "×"
              + right + " + " + factor(b.M.get(k, 2)) + " = " + sig6(b.endMoment.get(k, 2)));
    // t is the value the solver passed in, shown rather than recomputed here, so the figure
    // matches the shears it produced.
    out_.line("  t = -(M左 + M右)/L = -(" + sig6(b.endMoment.get(k, 1)) + " + " + factor(b.endMoment.get(k, 2)) + ")/"
              + sig6(b.L.get(k)) + " = " + sig6(t));
    out_.line("  Q左 = t + S0左 = " + sig6(t) + " + " + factor(b.S0.get(k, 1)) + " = " + sig6(b.endShear.get(k, 1)));
    out_.line("  Q右 = t + S0右 = " + sig6(t) + " + " + factor(b.S0.get(k, 2)) + " = " + sig6(b.endShear.get(k, 2)));
}

std::string BeamStepsReport::text() const
{
    return common::joinedReport("计算过程（连续梁，转角位移法）", kBeamStepsSignLine, {&out_});
}

}  // namespace beamwizard
