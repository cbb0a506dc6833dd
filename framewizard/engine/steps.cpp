// SPDX-License-Identifier: GPL-3.0-or-later
#include "framewizard/engine/steps.h"

#include <algorithm>
#include <span>

namespace framewizard::engine {

// The sign convention is printed once, under the report title, by text().
const char* const kStepsSignLine =
    "符号约定：结点未知量依次为转角 R、水平位移 U、竖向位移 V；转角和杆端弯矩 y 轴向上时以顺时针为正"
    "（与多数教材相反）；轴力以拉为正；x' 由小端指向大端。";

namespace {

using common::sig6;
using common::StepText;

std::string num(std::size_t value) { return std::to_string(value); }

// Index 0 is unused. Load kinds 1..8 index the names, and load() clamps any other kind to 1 or 8
// for the name while still printing the raw kind number.
const char* const kKindNames[9] = {"",           "集中横向力",   "横向均布荷载",
                                   "集中轴向力", "轴向均布荷载", "线性分布横向荷载",
                                   "集中力偶",   "轴向杆端力对", "杆端力偶对"};

// Unknown numbers as shown: a fixed end's numbers (0 or below) as 0.
std::array<long, 6> shownNumbers(const long* lv)
{
    // lv is read at 1..6; index 0 is skipped. Any value of 0 or below becomes 0, so lv {_, 0, -2,
    // 4, 5, 6, 7} shows as (0, 0, 4, 5, 6, 7).
    std::array<long, 6> numbers{};
    for (std::size_t m = 1; m <= 6; ++m)
        numbers[m - 1] = std::max(0L, lv[m]);
    return numbers;
}

std::string joined(const std::array<long, 6>& numbers)
{
    std::string text = "(";
    for (std::size_t k = 0; k < 6; ++k)
        text += (k ? ", " : "") + std::to_string(numbers[k]);
    return text + ")";
}

}  // namespace

// The table is rebuilt from the model's counts by the numbering rule, not read from the analysis.
// For example, with 2 fixed nodes, node 4 with d = 2 gives 3 × (4 − 2 − 1) + 2 = 5.
void StepsReport::arrays(const FrameAnalysis& a)
{
    const FrameModel& m = a.model();
    const auto nodes = static_cast<std::size_t>(m.nodeCount);
    const auto fixed = static_cast<std::size_t>(m.fixedNodeCount);
    StepText& out = numbering_;
    out.heading("一、未知量编号（固定结点为 0，自由结点按结点号顺序各编 R、U、V）");
    out.cell("结点", 8);
    for (const char* name : {"R", "U", "V"})
        out.cell(name, 8);
    out.endLine();
    for (std::size_t i = 1; i <= nodes; ++i) {
        out.cell(num(i), 8);
        for (std::size_t d = 1; d <= 3; ++d)
            out.cell(i <= fixed ? "0" : num(3 * (i - fixed - 1) + d), 8);
        out.endLine();
    }
    out.line();
    out.line("未知量个数 N = " + num(a.unknowns()) + "，半带宽 = " + num(a.band())
             + "（3 × 杆件两端结点号最大差 + 3，小端固定的杆件不计）");
}

void StepsReport::member(const FrameAnalysis& a)
{
    const FrameModel& m = a.model();
    const std::size_t k = a.currentMember();
    StepText& out = members_;
    // The section heading is written only when member 1 is reported, so members must arrive
    // starting at 1.
    if (k == 1)
        out.heading("二、杆件刚度矩阵");
    out.line();
    out.line("杆件 " + num(k) + "：结点 " + sig6(m.memberSmallEnd(k)) + " → " + sig6(m.memberLargeEnd(k))
             + "   L = " + sig6(a.length()) + "   cosα = " + sig6(a.cosine()) + "   sinα = " + sig6(a.sine())
             + "   EA = " + sig6(m.memberEA(k)) + "   EI = " + sig6(m.memberEI(k)));
    // Fixed ends show as 0 here, and the Ke matrix uses these same numbers as its row and column
    // labels.
    const std::array<long, 6> lv = shownNumbers(a.locationVector());
    out.line("定位向量 λ = " + joined(lv) + "（两端的 R、U、V）");
    const std::vector<long> four = common::countingNumbers(4), six = common::countingNumbers(6);
    const auto& A = a.geometryMatrix();
    const auto& kb = a.basicStiffness();
    const auto& ke = a.elementStiffness();
    // The analysis matrices are numbered from 1, so the lambdas shift the 0-based cell indices by
    // one.
    out.matrix("几何矩阵 A（行：伸长、小端转角、大端转角、横向位移差；列：两端的 R、U、V）：", four, six,
               [&](std::size_t i, std::size_t j) { return A[i + 1][j + 1]; });
    out.matrix("基本刚度矩阵 k̄：", four, four, [&](std::size_t i, std::size_t j) { return kb[i + 1][j + 1]; });
    out.matrix("整体坐标杆件刚度矩阵 Ke = Aᵀk̄A（行、列标为定位向量）：", lv, lv,
               [&](std::size_t i, std::size_t j) { return ke[i + 1][j + 1]; });
}

void StepsReport::load(const FrameAnalysis& a, std::size_t l)
{
    // The fixed-end forces, equivalent loads and location vector are copied, index 0 included, so
    // assembled() can still list each load's contributions after the analysis has moved on to
    // other loads.
    LoadRecord r{l, a.loadKind(), a.loadP(), a.loadA(), {}, {}, {}};
    std::copy(a.fixedEndForces(), a.fixedEndForces() + 7, r.fixedEnd.begin());
    std::copy(a.equivalentLoads(), a.equivalentLoads() + 7, r.equivalent.begin());
    std::copy(a.locationVector(), a.locationVector() + 7, r.lv.begin());
    StepText& out = loads_;
    // The heading is keyed on the first record stored, not on l == 1.
    if (records_.empty())
        out.heading("三、杆件荷载的固端力与等效结点荷载");
    out.line();
    out.line("荷载 " + num(l) + "：杆件 " + num(a.currentMember()) + "，" + kKindNames[std::clamp(r.kind, 1L, 8L)]
             + "（类型 " + std::to_string(r.kind) + "），P = " + sig6(r.P) + "，a = " + sig6(r.a));
    // The spans skip the unused index 0 and show entries 1..6.
    out.vector("  固端力 (Mi, Ni, Qi, Mj, Nj, Qj)", std::span<const double>(r.fixedEnd.data() + 1, 6));
    out.vector("  等效结点荷载 (R, U, V 两端)", std::span<const double>(r.equivalent.data() + 1, 6));
    out.line("  定位向量 λ = " + joined(shownNumbers(r.lv.data())));
    records_.push_back(r);
}

void StepsReport::assembled(const FrameAnalysis& a)
{
    // K and P are copied before solving, because solved() later reads the load vector as Δ and
    // checks KΔ against these copies.
    band_ = a.globalStiffness();
    load_ = a.loadVector();
    const std::size_t n = a.unknowns();
    // P with the loads each entry gathers, then K.
    std::vector<std::string> parts(n + 1);
    // parts is indexed by unknown number 1..n, and fixed or out-of-range numbers are skipped. For
    // example, load 3 with 1.5 at λ = 4 adds "荷载3(1.5)" to P[4], joined with " + " after any
    // earlier load.
    for (const LoadRecord& r : records_)
        for (std::size_t m = 1; m <= 6; ++m)
            if (r.lv[m] > 0 && static_cast<std::size_t>(r.lv[m]) <= n) {
                std::string& p = parts[static_cast<std::size_t>(r.lv[m])];
                p += (p.empty() ? "" : " + ") + std::string("荷载") + num(r.l) + "(" + sig6(r.equivalent[m]) + ")";
            }
    StepText& out = matrix_;
    out.heading("四、结点荷载向量 P（各荷载的等效结点荷载累加）");
    for (std::size_t w = 1; w <= n; ++w)
        out.entry("P[" + num(w) + "]", load_[w - 1], parts[w].empty() ? "无荷载" : parts[w]);
    out.bandMatrix("五、整体刚度矩阵 K", n, a.band(), band_, kFullMatrixLimit);
}

void StepsReport::solved(const FrameAnalysis& a)
{
    const std::size_t n = a.unknowns();
    const std::vector<double>& x = a.loadVector();
    // The check divides the largest residual of KΔ − P by the largest |P|, using the pre-solve
    // copies.
    check_ = common::bandCheckFigure(n, a.band(), band_, x, load_);
    StepText& out = solution_;
    out.heading("六、解方程 KΔ = P 得自由结点位移 Δ");
    out.vector("Δ", std::span<const double>(x.data(), std::min(n, x.size())));
    out.line();
    out.cell("结点", 8);
    for (const char* name : {"R", "U", "V"})
        out.cell(name, common::kStepColumn);
    out.endLine();
    const auto fixed = static_cast<std::size_t>(a.model().fixedNodeCount);
    // Only whole R, U, V triples are printed. Row 3 with 2 fixed nodes is node 2 + 3/3 + 1 = 4.
    for (std::size_t row = 0; row + 2 < std::min(n, x.size()); row += 3) {
        out.cell(num(fixed + row / 3 + 1), 8);
        for (std::size_t d = 0; d < 3; ++d)
            out.number(x[row + d]);
        out.endLine();
    }
    out.line();
    out.line("校核：max|KΔ - P| / max|P| = " + sig6(check_));
    // The copy of K is released once the check figure is stored; load_ is kept.
    band_.clear();
    band_.shrink_to_fit();
}

void StepsReport::memberEnds(const FrameAnalysis&, std::size_t k, const double* basic, const double* smallEnd,
                             const double* largeEnd)
{
    StepText& out = forces_;
    if (k == 1)
        out.heading("七、杆件杆端力（由杆端位移得基本力 k̄AΔe，再加杆上荷载的作用）");
    out.line();
    // basic is read at 1..4, and each end array at 1..3, in the order N, M, Q.
    out.line("杆件 " + num(k) + "：基本力 N = " + sig6(basic[1]) + "，小端 M = " + sig6(basic[2])
             + "，大端 M = " + sig6(basic[3]) + "，横向力 = " + sig6(basic[4]));
    out.cell("", 10, false);
    for (const char* title : {"N", "M", "Q"})
        out.cell(title, common::kStepColumn);
    out.endLine();
    const double* ends[2] = {smallEnd, largeEnd};
    const char* names[2] = {"小端", "大端"};
    for (int e = 0; e < 2; ++e) {
        out.cell(names[e], 10, false);
        for (std::size_t i = 1; i <= 3; ++i)
            out.number(ends[e][i]);
        out.endLine();
    }
}

std::string StepsReport::text() const
{
    // Sections are joined in calculation order: numbering, members, loads, P and K, solution, end
    // forces.
    return common::joinedReport("计算过程（矩阵位移法）", kStepsSignLine,
                                {&numbering_, &members_, &loads_, &matrix_, &solution_, &forces_});
}

}  // namespace framewizard::engine
