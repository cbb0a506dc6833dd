// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameproject/solver/steps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace frameproject::solver {

// Sign convention that text() prints under the report title; it applies to every matrix and force
// column that follows.
const char* const kStepsSignLine =
    "符号约定：转角和弯矩以由 +x 轴转向 -y 轴为正（y 轴向上时为顺时针，与多数教材相反）；"
    "局部轴 x̄ 由始端指向末端，ȳ = (-sinα, cosα)；杆端力沿局部轴正向为正。";

namespace {

using common::sig6;
using common::StepText;

std::string num(std::size_t value) { return std::to_string(value); }

// Labels displacement direction k: 1 gives u, 2 gives v, and any other value, including 3, gives
// θ.
const char* directionName(std::size_t k)
{
    switch (k) {
    case 1: return "u";
    case 2: return "v";
    default: return "θ";
    }
}

// Index 0 is empty so that the 1-based end component i picks its label directly.
const char* const kEndNames[7] = {"", "1 始端x", "2 始端y", "3 始端转角", "4 末端x", "5 末端y", "6 末端转角"};

// Copies LV[1..6] into a 0-based array, used as the row and column labels of the global element
// matrix.
std::array<long, 6> locationNumbers(const PlaneFrameSolver& s)
{
    std::array<long, 6> lv{};
    for (std::size_t k = 1; k <= 6; ++k)
        lv[k - 1] = s.LV[k];
    return lv;
}

// T of one element: local = T · global, per node (C, S, 0), (-S, C, 0), (0, 0, 1).
double transformation(double C, double S, std::size_t i, std::size_t j)
{
    if (i / 3 != j / 3)
        return 0;
    const std::size_t r = i % 3, c = j % 3;
    if (r == 2 || c == 2)
        return r == c ? 1 : 0;
    if (r == c)
        return C;
    return r == 0 ? S : -S;
}

}  // namespace

// Called first in a run. Besides printing the numbering table, it resets the per-run records that
// nodalLoad and memberLoad check their indices against.
void StepsReport::numbered(const PlaneFrameSolver& s)
{
    const ProjectModel& m = s.model();
    const auto nj = static_cast<std::size_t>(m.NJ);
    // The tie each displacement ended with (the later entry of a node counts).
    std::vector<std::array<std::int32_t, 4>> tie(nj + 1, std::array<std::int32_t, 4>{});
    for (std::size_t e = 1; e <= static_cast<std::size_t>(m.NS); ++e) {
        const auto node = static_cast<std::size_t>(m.JS(e, 1));
        for (std::size_t k = 1; k <= 3; ++k)
            tie[node][k] = m.JS(e, k + 1) > 1 ? m.JS(e, k + 1) : 0;
    }

    StepText& out = numbering_;
    out.heading("一、位移编号（0 表示该位移被约束）");
    out.cell("结点", 8);
    for (std::size_t k = 1; k <= 3; ++k)
        out.cell(directionName(k), 8);
    out.cell("", 4);
    out.cell("说明", 4, false);
    out.endLine();
    for (std::size_t i = 1; i <= nj; ++i) {
        out.cell(num(i), 8);
        std::string note;
        for (std::size_t k = 1; k <= 3; ++k) {
            out.cell(std::to_string(s.JN[i][k]), 8);
            if (tie[i][k] != 0) {
                if (!note.empty())
                    note += "；";
                note += std::string(directionName(k)) + " 与结点 " + num(static_cast<std::size_t>(tie[i][k]))
                        + " 相连，共用编号 " + std::to_string(s.JN[i][k]);
            }
        }
        // The note column is written only for nodes with at least one tie, so untied rows end
        // after the three numbers.
        if (!note.empty()) {
            out.cell("", 4);
            out.cell(note, 0, false);
        }
        out.endLine();
    }
    // Sizes are N+1 and NE+1 so that 1-based equation and element numbers index directly. Records
    // from a previous run are dropped here.
    gathered_.assign(static_cast<std::size_t>(s.N) + 1, {});
    elementLoads_.assign(static_cast<std::size_t>(m.NE) + 1, {});
}

void StepsReport::nodalLoad(std::size_t j, std::size_t, std::size_t, std::int32_t number, double value)
{
    // A load on a fixed displacement (number 0) or beyond the recorded range is not listed.
    if (number <= 0 || static_cast<std::size_t>(number) >= gathered_.size())
        return;
    // Assigned, not added: a later nodal load on the same displacement replaces it.
    auto& list = gathered_[static_cast<std::size_t>(number)];
    // Only earlier nodal-load entries are removed. Member-load contributions already gathered for
    // this equation stay.
    std::erase_if(list, [](const Gathered& g) { return g.nodalLoad != 0; });
    list.push_back(Gathered{j, 0, 0, 0, value});
}

void StepsReport::memberLoad(const PlaneFrameSolver& s, std::size_t j)
{
    const ProjectModel& m = s.model();
    if (s.IE < elementLoads_.size())
        elementLoads_[s.IE].push_back(LoadRecord{j, m.PF(j, 2), m.PF(j, 3), m.PF(j, 4), s.FO, s.FE});
    for (std::size_t i = 1; i <= 6; ++i) {
        const auto w = static_cast<std::size_t>(s.LV[i]);
        // Positions with LV 0 are fixed and add nothing to P, so they get no entry.
        if (s.LV[i] > 0 && w < gathered_.size())
            gathered_[w].push_back(Gathered{0, j, s.IE, i, s.FE[i]});
    }
}

void StepsReport::loadVector(const PlaneFrameSolver& s)
{
    StepText& out = loads_;
    out.heading("三、结点荷载向量 P（结点荷载直接赋值，等效结点荷载累加）");
    // One line per equation 1..N. The breakdown joins the gathered contributions with " + ", or
    // says "无荷载" when nothing was gathered.
    for (std::size_t w = 1; w < s.P.size(); ++w) {
        std::string parts;
        const auto& list = w < gathered_.size() ? gathered_[w] : std::vector<Gathered>{};
        for (const Gathered& g : list) {
            if (!parts.empty())
                parts += " + ";
            if (g.nodalLoad != 0)
                parts += "结点荷载" + num(g.nodalLoad);
            else
                parts += "单元" + num(g.element) + "杆上荷载" + num(g.memberLoad) + "第" + num(g.position) + "分量";
            parts += "(" + sig6(g.value) + ")";
        }
        out.entry("P[" + num(w) + "]", s.P[w], list.empty() ? "无荷载" : parts);
    }
}

void StepsReport::bandWidth(const PlaneFrameSolver& s)
{
    // Appended to the numbering section, so N and NW appear there although this call comes after
    // the load vector.
    numbering_.line();
    numbering_.line("未知量个数 N = " + std::to_string(s.N) + "，半带宽 NW = " + std::to_string(s.NW)
                    + "（单元位移编号最大差 + 1，含对角元）");
}

void StepsReport::element(const PlaneFrameSolver& s)
{
    const ProjectModel& m = s.model();
    StepText& out = elements_;
    // The section heading is written only for element 1, which assumes elements are reported in
    // ascending order starting at 1.
    if (s.IE == 1)
        out.heading("二、单元刚度矩阵与等效结点荷载");
    const std::size_t e = s.IE;
    out.line();
    out.line("单元 " + num(e) + "：结点 " + std::to_string(m.JE(e, 1)) + " → " + std::to_string(m.JE(e, 2))
             + "   L = " + sig6(s.L) + "   cosα = " + sig6(s.C) + "   sinα = " + sig6(s.S) + "   EA = " + sig6(m.EA(e))
             + "   EI = " + sig6(m.EI(e)));
    const std::array<long, 6> lv = locationNumbers(s);
    std::string vector = "定位向量 λ = (";
    for (std::size_t k = 0; k < 6; ++k)
        vector += (k ? ", " : "") + std::to_string(lv[k]);
    out.line(vector + ")");

    // LocalStiffness is 1-based, while the matrix callbacks receive 0-based indices; hence the +1.
    const auto local = LocalStiffness(m.EA(e), m.EI(e), s.L);
    const std::vector<long> six = common::countingNumbers(6);
    out.matrix("局部坐标单元刚度矩阵 k̄：", six, six, [&](std::size_t i, std::size_t j) { return local[i + 1][j + 1]; });
    out.matrix("坐标转换矩阵 T（局部 = T·整体）：", six, six,
               [&](std::size_t i, std::size_t j) { return transformation(s.C, s.S, i, j); });
    out.matrix("整体坐标单元刚度矩阵 k = Tᵀk̄T（行、列标为定位向量）：", lv, lv,
               [&](std::size_t i, std::size_t j) { return s.KE[i + 1][j + 1]; });

    // Member loads were recorded by memberLoad before assembly, so each element's loads print
    // under its matrices.
    if (e >= elementLoads_.size())
        return;
    for (const LoadRecord& r : elementLoads_[e]) {
        out.line("杆上荷载 " + num(r.j) + "（类型 " + sig6(std::floor(r.type)) + "，A = " + sig6(r.A)
                 + "，Q = " + sig6(r.Q) + "）：");
        out.vector("  固端力 F̄ᴾ（局部）", std::span<const double>(r.FO.data() + 1, 6));
        out.vector("  等效结点荷载 -TᵀF̄ᴾ（整体）", std::span<const double>(r.FE.data() + 1, 6));
    }
}

void StepsReport::assembled(const PlaneFrameSolver& s)
{
    // Copies KB and P before the elimination overwrites them; solved() needs the originals for its
    // residual check.
    band_ = s.KB;
    load_ = s.P;
    matrix_.bandMatrix("四、整体刚度矩阵 K", static_cast<std::size_t>(s.N), static_cast<std::size_t>(s.NW), band_,
                       kFullMatrixLimit);
}

void StepsReport::solved(const PlaneFrameSolver& s)
{
    const auto n = static_cast<std::size_t>(s.N);
    // Residual of the solved displacements against the saved matrix and load. It stays 0 if
    // assembled() did not run first and load_ is too short.
    check_ = load_.size() > n ? common::bandCheckFigure(n, static_cast<std::size_t>(s.NW), band_,
                                                        std::span<const double>(s.P).subspan(1),
                                                        std::span<const double>(load_).subspan(1))
                              : 0;
    StepText& out = solution_;
    out.heading("五、解方程 KΔ = P 得结点位移 Δ");
    out.vector("Δ", std::span<const double>(s.P.data() + 1, n));
    out.line();
    out.cell("结点", 8);
    for (std::size_t k = 1; k <= 3; ++k)
        out.cell(directionName(k), common::kStepColumn);
    out.endLine();
    for (std::size_t i = 1; i < s.JN.size(); ++i) {
        out.cell(num(i), 8);
        for (std::size_t k = 1; k <= 3; ++k)
            out.number(s.JN[i][k] == 0 ? 0.0 : s.P[static_cast<std::size_t>(s.JN[i][k])]);
        out.endLine();
    }
    out.line();
    out.line("校核：max|KΔ - P| / max|P| = " + sig6(check_));
    // The copied band is needed only for the check, so its memory is released here.
    band_.clear();
    band_.shrink_to_fit();
}

void StepsReport::endForces(const PlaneFrameSolver& s, const EndForces& fromDisplacements, const EndForces& forces)
{
    StepText& out = forces_;
    // The heading is written once per report, before the first element's forces.
    if (!forcesStarted_) {
        out.heading("六、单元杆端位移与杆端力 F̄ = k̄δ̄ + F̄ᴾ（局部坐标）");
        forcesStarted_ = true;
    }
    // Sum of the local fixed-end forces of every load on this element, which is the F̄ᴾ column.
    EndForces fixedEnd{};
    if (s.IE < elementLoads_.size())
        for (const LoadRecord& r : elementLoads_[s.IE])
            for (std::size_t i = 1; i <= 6; ++i)
                fixedEnd[i] += r.FO[i];
    out.line();
    out.line("单元 " + num(s.IE) + "：");
    out.cell("分量", 10, false);
    for (const char* title : {"δ(整体)", "δ̄ = Tδ", "k̄δ̄", "F̄ᴾ", "F̄"})
        out.cell(title, common::kStepColumn);
    out.endLine();
    for (std::size_t i = 1; i <= 6; ++i) {
        // Each local component uses only the 3x3 block of its own end. For example, i = 1 gives
        // C·DE[1] + S·DE[2], and i = 5 gives -S·DE[4] + C·DE[5].
        const std::size_t base = i <= 3 ? 0 : 3;
        double localDisplacement = 0;
        for (std::size_t k = 1; k <= 3; ++k)
            localDisplacement += transformation(s.C, s.S, i - 1, base + k - 1) * s.DE[base + k];
        out.cell(kEndNames[i], 10, false);
        out.number(s.DE[i]);
        out.number(localDisplacement);
        out.number(fromDisplacements[i]);
        out.number(fixedEnd[i]);
        out.number(forces[i]);
        out.endLine();
    }
}

std::string StepsReport::text() const
{
    // Sections are joined in numbering, element, load-vector, matrix, solution, force order. This
    // differs from the order the calls fill them, since the load vector is gathered before the
    // elements are printed.
    return common::joinedReport("计算过程（矩阵位移法）", kStepsSignLine,
                                {&numbering_, &elements_, &loads_, &matrix_, &solution_, &forces_});
}

}  // namespace frameproject::solver
