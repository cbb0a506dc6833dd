// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameproject/solver/solver.h"

#include "common/band_solver.h"
#include "common/frame_element.h"
#include "common/numbers.h"
#include "common/pivots.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace frameproject::solver {

namespace {

// Signed number text, used for most report lines.
std::string B(double value) { return common::signedText(value); }
std::string Pl(double value) { return common::plainText(value); }
std::string num(std::size_t value) { return std::to_string(value); }

// Direction 1 is x and 2 is y. Any other value, including 3, names the rotation.
const char* directionName(std::size_t k)
{
    switch (k) {
    case 1: return "x方向位移";
    case 2: return "y方向位移";
    default: return "转角位移";
    }
}

const char* codeName(std::size_t k)
{
    switch (k) {
    case 1: return "U";
    case 2: return "V";
    default: return "Z";
    }
}

SolveError error(SolveErrorKind kind, std::size_t item, std::string message)
{
    return SolveError{kind, item, std::move(message)};
}

// Integer part (largest integer not above) of a stored double, when it lies
// in lo..hi; nullopt otherwise (also for values that are not finite).
std::optional<std::int64_t> integerPartIn(double value, std::int64_t lo, std::int64_t hi)
{
    // NaN survives floor and fails both comparisons, and an infinity floors to itself and falls
    // outside lo..hi, so neither is accepted. For example, -0.5 floors to -1.
    const double part = std::floor(value);
    if (!(part >= static_cast<double>(lo) && part <= static_cast<double>(hi)))
        return std::nullopt;
    return static_cast<std::int64_t>(part);
}

struct NodalLoadTarget {
    std::size_t node;
    std::size_t direction;
};

// Node and direction digit of a nodal-load datum such as 2.1 (node 2, x).
std::optional<NodalLoadTarget> nodalLoadTarget(double datum, std::size_t nj)
{
    const auto node = integerPartIn(datum, 1, static_cast<std::int64_t>(nj));
    if (!node)
        return std::nullopt;
    // For 2.1 the difference is about 0.0999…, and times 10 it lies just below 1. The added 0.0001
    // lifts it to 1.0000…, so floor gives 1. The datum 2.0 gives direction 0 and is refused, while
    // 2.35 gives 3.
    const auto direction = integerPartIn((datum - static_cast<double>(*node)) * 10 + 0.0001, 1, 3);
    if (!direction)
        return std::nullopt;
    return NodalLoadTarget{static_cast<std::size_t>(*node), static_cast<std::size_t>(*direction)};
}

using NumberTable = std::vector<std::array<std::int32_t, 4>>;

// Displacement numbering: codes of the special nodes (the last entry of a
// node counts), free displacements numbered node by node, x before y before
// rotation. Then, only when some node's codes hold a tie, the tie pass reads
// every entry in table order, an earlier entry of a node listed twice
// included (a later tie of the same displacement overrides it), and every
// tie is resolved to the number at the end of its chain.
// Needs node numbers and tie codes in range (checked by the caller).
std::optional<SolveError> numberDisplacements(const ProjectModel& m, NumberTable& JN, std::int32_t& N)
{
    const auto nj = static_cast<std::size_t>(m.NJ);
    // JN has rows 0..NJ and columns 0..3. Row 0 and column 0 stay unused so the 1-based numbers
    // index directly.
    JN.assign(nj + 1, std::array<std::int32_t, 4>{});
    for (std::size_t s = 1; s <= static_cast<std::size_t>(m.NS); ++s) {
        // A node listed again overwrites its earlier codes, so its last entry counts here.
        const auto node = static_cast<std::size_t>(m.JS(s, 1));
        for (std::size_t k = 1; k <= 3; ++k)
            JN[node][k] = m.JS(s, k + 1);
    }

    // numbered[i][k]: the displacement got its own number here (its code was
    // 0 or negative).
    NumberTable numbered(nj + 1, std::array<std::int32_t, 4>{});
    bool tied = false;
    N = 0;
    for (std::size_t i = 1; i <= nj; ++i) {
        for (std::size_t k = 1; k <= 3; ++k) {
            std::int32_t& code = JN[i][k];
            // Code 1 fixes the displacement (number 0), codes from 2 to NJ name a node to tie to,
            // and 0 or negative leaves it free. A node with codes (1,1,1) and two free nodes after
            // it give 0,0,0 / 1,2,3 / 4,5,6, with N = 6.
            if (code > 0) {
                if (code == 1)
                    code = 0;
                else
                    tied = true;
            } else {
                // N counts only free displacements, so tied ones add no equations.
                ++N;
                code = N;
                numbered[i][k] = 1;
            }
        }
    }
    if (!tied)
        return std::nullopt;

    // tieTarget[i][k]: node whose displacement k node i shares (0: not tied).
    NumberTable tieTarget(nj + 1, std::array<std::int32_t, 4>{});
    for (std::size_t s = 1; s <= static_cast<std::size_t>(m.NS); ++s) {
        const auto node = static_cast<std::size_t>(m.JS(s, 1));
        for (std::size_t k = 1; k <= 3; ++k) {
            const std::int32_t code = m.JS(s, k + 1);
            // Codes 0 and 1 and negative codes are not ties.
            if (code <= 1)
                continue;
            // An earlier entry tying a displacement that the node's last entry
            // leaves free: its number would belong to no displacement at all,
            // and the equations could not be solved.
            if (numbered[node][k] != 0)
                return error(SolveErrorKind::TieCode, s,
                             "特殊结点第 " + num(s) + " 项把结点 " + num(node) + " 的" + codeName(k) + "位移与结点 "
                                 + num(static_cast<std::size_t>(code))
                                 + " 相连，而该结点后面的一项使这一位移自由（编号 "
                                 + num(static_cast<std::size_t>(JN[node][k]))
                                 + "），这个编号将不属于任何位移，无法计算！请删除或修改其中一项。");
            // A later tie of the same node and direction replaces the earlier target.
            tieTarget[node][k] = code;
        }
    }

    // Each chain of ties is followed once; state 1 marks a node on the chain
    // being followed (meeting it again is a cycle), state 2 a resolved one.
    std::vector<std::uint8_t> state(nj + 1);
    std::vector<std::size_t> chain;
    for (std::size_t k = 1; k <= 3; ++k) {
        // The states are reset per direction, because x, y and rotation ties form separate chains.
        std::fill(state.begin(), state.end(), std::uint8_t{0});
        for (std::size_t start = 1; start <= nj; ++start) {
            if (tieTarget[start][k] == 0 || state[start] == 2)
                continue;
            chain.clear();
            std::size_t node = start;
            // The walk follows ties until it reaches a node without a tie or one already visited.
            while (tieTarget[node][k] != 0 && state[node] == 0) {
                state[node] = 1;
                chain.push_back(node);
                node = static_cast<std::size_t>(tieTarget[node][k]);
            }
            // A stop on a node marked 1 means the chain came back to itself. For example 2→3→2, or
            // a node tied to itself, which gives the path "2→2".
            if (tieTarget[node][k] != 0 && state[node] == 1) {
                std::string path;
                for (std::size_t n : chain)
                    path += num(n) + "→";
                path += num(node);
                return error(SolveErrorKind::TieCycle, start,
                             "结点 " + num(start) + " 的" + codeName(k) + "位移约束代码形成循环（" + path
                                 + "），无法确定位移编号！");
            }
            // node is free, fixed, or already resolved: its number is final.
            const std::int32_t number = JN[node][k];
            for (std::size_t n : chain) {
                JN[n][k] = number;
                state[n] = 2;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<SolveError> PlaneFrameSolver::Validate() const
{
    const ProjectModel& m = model_;
    // The first failed check is returned. The count and size checks come first because the loops
    // below index every table up to its count.
    if (auto counts = CheckControlNumbers(m))
        return error(SolveErrorKind::BadCounts, 0, counts->message);
    if (auto sizes = CheckTableSizes(m))
        return error(SolveErrorKind::BadCounts, 0, sizes->message);

    const auto nj = static_cast<std::size_t>(m.NJ);
    const auto ne = static_cast<std::size_t>(m.NE);
    for (std::size_t i = 1; i <= nj; ++i) {
        if (!std::isfinite(m.X(i)) || !std::isfinite(m.Y(i)))
            return error(SolveErrorKind::NotFinite, i, "结点 " + num(i) + " 的坐标不是有效数值！");
    }
    for (std::size_t s = 1; s <= static_cast<std::size_t>(m.NS); ++s) {
        const std::int16_t node = m.JS(s, 1);
        if (node < 1 || node > m.NJ)
            return error(SolveErrorKind::NodeNumber, s,
                         "特殊结点第 " + num(s) + " 项的结点号 " + Pl(node) + " 不在 1～" + num(nj) + " 之内！");
        for (std::size_t k = 1; k <= 3; ++k) {
            const std::int16_t code = m.JS(s, k + 1);
            // Negative codes pass, since they only mean free. Codes 2 to NJ are ties, and any code
            // above NJ would name no node.
            if (code > m.NJ)
                return error(SolveErrorKind::TieCode, s,
                             "特殊结点第 " + num(s) + " 项（结点 " + Pl(node) + "）的" + codeName(k) + "约束代码 "
                                 + Pl(code) + " 大于结点总数 " + num(nj) + "！");
        }
    }
    for (std::size_t e = 1; e <= ne; ++e) {
        const std::int16_t a = m.JE(e, 1);
        const std::int16_t b = m.JE(e, 2);
        if (a < 1 || a > m.NJ || b < 1 || b > m.NJ)
            return error(SolveErrorKind::NodeNumber, e,
                         "单元 " + num(e) + " 的结点号（" + Pl(a) + "，" + Pl(b) + "）不在 1～" + num(nj) + " 之内！");
        if (!std::isfinite(m.EA(e)) || !std::isfinite(m.EI(e)))
            return error(SolveErrorKind::NotFinite, e, "单元 " + num(e) + " 的 EA 或 EI 不是有效数值！");
        const double dx = m.X(static_cast<std::size_t>(b)) - m.X(static_cast<std::size_t>(a));
        const double dy = m.Y(static_cast<std::size_t>(b)) - m.Y(static_cast<std::size_t>(a));
        // NaN coordinates were refused above, so a NaN length can't reach here. An overflowing
        // difference gives an infinite length, which is reported separately.
        const double length = std::sqrt(dy * dy + dx * dx);
        if (!(length > 0))
            return error(SolveErrorKind::ZeroLength, e, "单元 " + num(e) + " 的长度为0（两端结点重合）！");
        if (!std::isfinite(length))
            return error(SolveErrorKind::NotFinite, e, "单元 " + num(e) + " 的长度不是有效数值！");
    }
    for (std::size_t j = 1; j <= static_cast<std::size_t>(m.NPJ); ++j) {
        if (!std::isfinite(m.PJ(j, 2)))
            return error(SolveErrorKind::NotFinite, j, "结点荷载第 " + num(j) + " 项的荷载值不是有效数值！");
        // Refused when the integer part is not a node 1..NJ or the tenths digit is not 1, 2 or 3.
        if (!nodalLoadTarget(m.PJ(j, 1), nj))
            return error(SolveErrorKind::NodalLoad, j,
                         "结点荷载第 " + num(j) + " 项的位置与方位数据 " + Pl(m.PJ(j, 1)) + " 有误：结点号应在 1～"
                             + num(nj) + " 之内，方位数字应为1、2或3！");
    }
    for (std::size_t j = 1; j <= static_cast<std::size_t>(m.NPF); ++j) {
        if (!integerPartIn(m.PF(j, 1), 1, static_cast<std::int64_t>(ne)))
            return error(SolveErrorKind::LoadElement, j,
                         "杆上荷载第 " + num(j) + " 项的单元号 " + Pl(m.PF(j, 1)) + " 不在 1～" + num(ne) + " 之内！");
        if (!std::isfinite(m.PF(j, 3)) || !std::isfinite(m.PF(j, 4)))
            return error(SolveErrorKind::NotFinite, j, "杆上荷载第 " + num(j) + " 项的A值或荷载值不是有效数值！");
        // This repeats the code check of FixedEndForces, so Run never meets BadCode.
        if (integerPartIn(m.PF(j, 2), 8, 10) && !integerPartIn(m.PF(j, 3), 1, 6))
            return error(SolveErrorKind::DisplacementCode, j,
                         "杆上荷载第 " + num(j) + " 项（类型 " + Pl(std::floor(m.PF(j, 2))) + "）的位移代码 "
                             + Pl(m.PF(j, 3)) + " 不在 1～6 之内！");
    }

    // The numbering runs here on a scratch table so tie errors and N = 0 are found before any
    // output. Run numbers again into JN.
    NumberTable jn;
    std::int32_t n = 0;
    if (auto tie = numberDisplacements(m, jn, n))
        return tie;
    if (n == 0)
        return error(SolveErrorKind::NoUnknowns, 0, "所有结点位移都被约束，没有需要求解的位移（N=0）！");
    // An element whose six displacements are all fixed would add nothing to the equations, and the
    // run stops on it.
    for (std::size_t e = 1; e <= ne; ++e) {
        const auto a = static_cast<std::size_t>(m.JE(e, 1));
        const auto b = static_cast<std::size_t>(m.JE(e, 2));
        bool numbered = false;
        for (std::size_t k = 1; k <= 3; ++k)
            numbered = numbered || jn[a][k] != 0 || jn[b][k] != 0;
        if (!numbered)
            return error(SolveErrorKind::ElementUnnumbered, e,
                         "单元 " + num(e) + " 两端的位移全部被约束，该单元没有位移编号！");
    }
    return std::nullopt;
}

void PlaneFrameSolver::ElementGeometry()
{
    // Reads the element IE, which the caller sets first. Validate guarantees L > 0, so C and S are
    // the finite direction cosines.
    const auto a = static_cast<std::size_t>(model_.JE(IE, 1));
    const auto b = static_cast<std::size_t>(model_.JE(IE, 2));
    const double dx = model_.X(b) - model_.X(a);
    const double dy = model_.Y(b) - model_.Y(a);
    L = std::sqrt(dy * dy + dx * dx);
    C = dx / L;
    S = dy / L;
}

void PlaneFrameSolver::LocationVector()
{
    const auto a = static_cast<std::size_t>(model_.JE(IE, 1));
    const auto b = static_cast<std::size_t>(model_.JE(IE, 2));
    for (std::size_t k = 1; k <= 3; ++k) {
        // LV[1..3] hold the start node's x, y and rotation numbers, and LV[4..6] the end node's. A
        // 0 marks a fixed displacement.
        LV[k] = JN[a][k];
        LV[k + 3] = JN[b][k];
    }
}

void PlaneFrameSolver::ElementBandWidth()
{
    // Sorts LV descending in place, which destroys the location order. Any later use of LV must
    // call LocationVector again.
    for (std::size_t i = 1; i <= 6; ++i)
        for (std::size_t j = i + 1; j <= 6; ++j)
            if (LV[i] < LV[j])
                std::swap(LV[i], LV[j]);
    std::size_t m = 0;
    for (std::size_t i = 1; i <= 6; ++i)
        if (LV[i] != 0)
            m = i;
    // The band is the spread of nonzero numbers: LV {4,5,6,0,0,1} sorts to 6,5,4,1,0,0, so m = 4
    // and the band is 6 − 1 + 1 = 6.
    ElementBand = m == 0 ? 0 : LV[1] - LV[m] + 1;
}

namespace {

// KE of an element with axes C, S, 1-based; with C = 1, S = 0 it is k̄.
void stiffnessInAxes(std::array<std::array<double, 7>, 7>& KE, double ea, double ei, double L, double C, double S)
{
    const auto K = common::elementStiffness(ea, ei, L, C, S);
    // Shifts the 0-based matrix of elementStiffness into rows and columns 1..6.
    for (std::size_t i = 1; i <= 6; ++i)
        for (std::size_t j = 1; j <= 6; ++j)
            KE[i][j] = K[i - 1][j - 1];
}

}  // namespace

std::array<std::array<double, 7>, 7> LocalStiffness(double ea, double ei, double length)
{
    std::array<std::array<double, 7>, 7> k{};
    stiffnessInAxes(k, ea, ei, length, 1, 0);
    return k;
}

void PlaneFrameSolver::ElementStiffness() { stiffnessInAxes(KE, model_.EA(IE), model_.EI(IE), L, C, S); }

void PlaneFrameSolver::FixedEndForces(std::size_t j)
{
    // Uses L of the current IE, so ElementGeometry must run first for the load's element. Only
    // BadType sends a message; the other statuses leave FO zero silently.
    const FixedEndResult result =
        solver::FixedEndForces(model_.PF(j, 2), model_.PF(j, 3), model_.PF(j, 4), L, model_.EA(IE), model_.EI(IE));
    FO = result.FO;
    if (result.status == FixedEndStatus::BadType && sink_)
        sink_->message(kBadLoadTypeMessage);
}

// First node and direction that carry displacement number `number`.
std::pair<std::size_t, std::size_t> PlaneFrameSolver::nodeOf(std::size_t number) const
{
    // A linear scan. Tied displacements share one number, so the first node in order is reported.
    // Number 0 or an unused number gives {0, 0}.
    for (std::size_t i = 1; i < JN.size(); ++i)
        for (std::size_t d = 1; d <= 3; ++d)
            if (static_cast<std::size_t>(JN[i][d]) == number)
                return {i, d};
    return {0, 0};
}

std::string PlaneFrameSolver::where(std::size_t number) const
{
    const auto [node, d] = nodeOf(number);
    if (node == 0)
        return "位移编号 " + num(number);
    return "结点 " + num(node) + " 的" + directionName(d) + "（位移编号 " + num(number) + "）";
}

void PlaneFrameSolver::Assemble()
{
    const auto ne = static_cast<std::size_t>(model_.NE);
    // KB holds N rows of NW entries, all zeroed before any element adds to it.
    KB.assign(static_cast<std::size_t>(N) * static_cast<std::size_t>(NW), 0.0);
    for (IE = 1; IE <= ne; ++IE) {
        ElementGeometry();
        ElementStiffness();
        LocationVector();
        for (std::size_t j = 1; j <= 6; ++j) {
            const std::int32_t b = LV[j];
            if (b == 0)
                continue;
            for (std::size_t col = 1; col <= 6; ++col) {
                // Only the diagonal and the entries to its right are stored. Column offset LV[col]
                // − b + 1 is at most NW, because NW is the largest element band. A fixed partner
                // (0) never passes since b ≥ 1.
                if (LV[col] >= b) {
                    double& entry = kb(static_cast<std::size_t>(b), static_cast<std::size_t>(LV[col] - b + 1));
                    // Two positions of one element carrying the same tied number both add into the
                    // same entry.
                    entry = entry + KE[j][col];
                }
            }
        }
        if (observer_)
            observer_->element(*this);
    }
}

std::string PlaneFrameSolver::brief(std::size_t number) const
{
    const auto [node, d] = nodeOf(number);
    if (node == 0)
        return "位移编号 " + num(number) + " ";
    return "结点 " + num(node) + " 的" + directionName(d);
}

std::optional<SolveError> PlaneFrameSolver::Solve()
{
    const auto n = static_cast<std::size_t>(N);
    const auto nw = static_cast<std::size_t>(NW);
    warning_.reset();

    // Largest magnitude in each diagonal's cancellation: the diagonal before
    // elimination, raised by any larger product subtracted from it.
    std::vector<double> scale(n);
    // The scale starts at each diagonal's own magnitude before elimination.
    for (std::size_t k = 1; k <= n; ++k)
        scale[k - 1] = std::abs(kb(k, 1));
    std::size_t smallest = 0;
    // Starting at 1 records only pivots whose ratio falls below 1.
    double smallestRatio = 1;

    auto checkPivot = [&](std::size_t k) -> std::optional<SolveError> {
        const double pivot = kb(k, 1);
        const common::PivotClass kind = common::classifyPivot(pivot, scale[k - 1]);
        // Only Small and Sound pivots let elimination go on. A Small one is remembered by its
        // ratio for the warning, and any other class stops the solve with its error.
        if (kind == common::PivotClass::Sound)
            return std::nullopt;
        const std::size_t node = nodeOf(k).first;
        switch (kind) {
        case common::PivotClass::NotFinite:
            return error(SolveErrorKind::NotFinite, node, where(k) + "的刚度超出数值范围，无法求解！");
        case common::PivotClass::Mechanism:
            return error(SolveErrorKind::Singular, node, "结构几何可变或约束不足：" + where(k) + "刚度为0，无法求解！");
        case common::PivotClass::Ambiguous:
            return error(SolveErrorKind::Singular, node,
                         where(k)
                             + "消元后的刚度与舍入误差相当，无法求解：可能结构几何可变或约束不足，"
                               "也可能各单元刚度相差过于悬殊（如EA与EI/L²），双精度计算无法区分！");
        case common::PivotClass::Negative:
            return error(SolveErrorKind::Singular, node,
                         where(k) + "消元后的刚度为负，无法求解：请检查各单元的EA和EI是否有负值！");
        case common::PivotClass::Small:
        case common::PivotClass::Sound: break;
        }
        const double ratio = common::pivotRatio(pivot, scale[k - 1]);
        if (ratio < smallestRatio) {
            smallestRatio = ratio;
            smallest = k;
        }
        return std::nullopt;
    };

    // Elimination and back substitution (common/band_solver.h); a row whose
    // multiplier is 0 is skipped, as subtracting 0 leaves it as it is.
    std::optional<SolveError> failure;
    // P is passed from index 1, so row 0 of the solver is displacement 1. The callback gets each
    // 0-based pivot row. Returning false stops the solve, and failure keeps the reason.
    const bool solved = common::band::solve({KB.data(), P.data() + 1, n, nw}, scale.data(), true, [&](std::size_t row) {
        failure = checkPivot(row + 1);
        return !failure;
    });
    if (!solved)
        return failure;
    // Sound pivots can still give displacements beyond the doubles (a frame
    // of astronomical size); they are no results.
    for (std::size_t k = 1; k <= n; ++k)
        if (!std::isfinite(P[k]))
            return error(SolveErrorKind::NotFinite, nodeOf(k).first, where(k) + "的位移超出数值范围，无法求解！");
    // Only the smallest surviving pivot is warned about, with its estimated digits.
    if (smallest != 0) {
        warning_ = SolveWarning{nodeOf(smallest).first, smallest, smallestRatio,
                                "注意：" + brief(smallest) + "主元很小，刚度悬殊（如EA与EI/L²），约剩"
                                    + std::to_string(common::survivingDigits(smallestRatio)) + "位有效数字。"};
    }
    return std::nullopt;
}

SolveOutcome PlaneFrameSolver::Run(ReportSink& sink)
{
    ProjectModel& m = model_;
    // The sink is kept so FixedEndForces can send its message. It is used only during this run.
    sink_ = &sink;
    // Results are cleared first, so a failed run leaves neither old forces nor a factorization for
    // TakeFactorization.
    factored_ = false;
    ElementForces.clear();
    m.ResultText.clear();
    m.F.fill(0);
    if (auto invalid = Validate())
        return SolveOutcome{std::move(invalid)};

    const auto nj = static_cast<std::size_t>(m.NJ);
    const auto ne = static_cast<std::size_t>(m.NE);
    const auto npj = static_cast<std::size_t>(m.NPJ);
    const auto npf = static_cast<std::size_t>(m.NPF);

    // 1. Displacement numbering.
    if (auto tie = numberDisplacements(m, JN, N))
        return SolveOutcome{std::move(tie)};
    if (observer_)
        observer_->numbered(*this);
    sink.line("NODAL DISPLAICEMENTS NUMBER  N=" + B(N));
    sink.line("NODAL    XX    YY    ZZ");
    for (std::size_t i = 1; i <= nj; ++i)
        sink.line("  " + B(static_cast<double>(i)) + "      " + B(JN[i][1]) + "    " + B(JN[i][2]) + "    "
                  + B(JN[i][3]));

    // 2. Load vector: nodal loads are assigned (the later of two on one
    // displacement counts), member loads added as equivalent nodal loads.
    const auto n = static_cast<std::size_t>(N);
    P.assign(n + 1, 0.0);
    for (std::size_t j = 1; j <= npj; ++j) {
        // Validate already refused every datum nodalLoadTarget can't read, so the dereference has
        // a value.
        const NodalLoadTarget target = *nodalLoadTarget(m.PJ(j, 1), nj);
        const std::int32_t w = JN[target.node][target.direction];
        // A load on a fixed displacement (number 0) goes into no equation. A second load on the
        // same number replaces the first.
        if (w != 0)
            P[static_cast<std::size_t>(w)] = m.PJ(j, 2);
        if (observer_)
            observer_->nodalLoad(j, target.node, target.direction, w, m.PJ(j, 2));
    }
    for (std::size_t j = 1; j <= npf; ++j) {
        // IE must be set before ElementGeometry, since FixedEndForces reads the L it leaves.
        IE = static_cast<std::size_t>(std::floor(m.PF(j, 1)));
        ElementGeometry();
        FixedEndForces(j);
        LocationVector();
        for (std::size_t base : {std::size_t{0}, std::size_t{3}}) {
            // Rotates FO into global axes (x̄ = (C, S), ȳ = (−S, C)) and negates it. The
            // equivalent nodal loads act against the fixed-end forces.
            FE[base + 1] = -FO[base + 1] * C + FO[base + 2] * S;
            FE[base + 2] = -FO[base + 1] * S - FO[base + 2] * C;
            FE[base + 3] = -FO[base + 3];
        }
        for (std::size_t i = 1; i <= 6; ++i)
            if (LV[i] != 0)
                P[static_cast<std::size_t>(LV[i])] = P[static_cast<std::size_t>(LV[i])] + FE[i];
        if (observer_)
            observer_->memberLoad(*this, j);
    }
    if (observer_)
        observer_->loadVector(*this);
    sink.line("toal node load vector");
    for (std::size_t w = 1; w <= n; ++w)
        sink.line("p(" + B(static_cast<double>(w)) + ")=" + B(P[w]));

    // 3. Half band width.
    NW = 0;
    // LocationVector runs again each time because ElementBandWidth sorts LV in place.
    for (IE = 1; IE <= ne; ++IE) {
        LocationVector();
        ElementBandWidth();
        NW = std::max(NW, ElementBand);
    }
    if (observer_)
        observer_->bandWidth(*this);
    sink.line("nw=" + B(NW));
    const auto nw = static_cast<std::size_t>(NW);
    // Compared by division so that N·NW itself can't overflow before the limit is checked.
    if (nw != 0 && n > kMaxBandEntries / nw)
        return SolveOutcome{error(SolveErrorKind::TooLarge, 0,
                                  "方程组太大（N=" + num(n) + "，NW=" + num(nw) + "），内存不足，无法计算！")};

    // 4, 5. Element stiffness and banded assembly.
    Assemble();
    if (observer_)
        observer_->assembled(*this);

    // 6. Band Gauss elimination; P becomes the displacements.
    if (auto failed = Solve())
        return SolveOutcome{std::move(failed)};
    if (observer_)
        observer_->solved(*this);
    // Fixed displacements print 0. After Solve, P[w] holds displacement w.
    auto displacement = [this](std::size_t node, std::size_t k) {
        const std::int32_t w = JN[node][k];
        return w == 0 ? 0.0 : P[static_cast<std::size_t>(w)];
    };
    sink.line("nodal displacements");
    sink.line("node           u            v            ceta");
    for (std::size_t i = 1; i <= nj; ++i)
        sink.line("  " + B(static_cast<double>(i)) + "      " + B(displacement(i, 1)) + "        "
                  + B(displacement(i, 2)) + "        " + B(displacement(i, 3)));

    // 7. Member-end forces. The loads of each element are visited in table
    // order through one index instead of a scan of all loads per element.
    std::vector<std::size_t> loadStart(ne + 2, 0);
    std::vector<std::size_t> loadOrder(npf);
    for (std::size_t j = 1; j <= npf; ++j)
        ++loadStart[static_cast<std::size_t>(std::floor(m.PF(j, 1))) + 1];
    for (std::size_t e = 1; e <= ne + 1; ++e)
        loadStart[e] += loadStart[e - 1];
    {
        // next holds each element's write position, so loads keep their table order within an
        // element.
        std::vector<std::size_t> next(loadStart.begin(), loadStart.end() - 1);
        for (std::size_t j = 1; j <= npf; ++j)
            loadOrder[next[static_cast<std::size_t>(std::floor(m.PF(j, 1)))]++] = j;
    }

    const std::string heading = "element          N          Q          M";
    sink.line("member-end forces of element");
    // ResultText gets each line ended by CRLF, with about 130 characters reserved per element.
    std::string result = heading + "\r\n";
    result.reserve(result.size() + ne * 130);
    sink.line(heading);
    auto& F = m.F;
    ElementForces.assign(ne + 1, EndForces{});
    std::vector<double> lengths(ne + 1, 0.0);
    for (IE = 1; IE <= ne; ++IE) {
        ElementGeometry();
        lengths[IE] = L;
        ElementStiffness();
        LocationVector();
        for (std::size_t k = 1; k <= 6; ++k)
            DE[k] = LV[k] == 0 ? 0.0 : P[static_cast<std::size_t>(LV[k])];
        for (std::size_t k = 1; k <= 6; ++k) {
            double sum = 0;
            for (std::size_t i = 1; i <= 6; ++i)
                sum = sum + KE[k][i] * DE[i];
            FG[k] = sum;
        }
        for (std::size_t base : {std::size_t{0}, std::size_t{3}}) {
            // Rotates each end's global forces into the element axes: axial along (C, S),
            // transverse along (−S, C). The moment needs no rotation.
            F[base + 1] = FG[base + 1] * C + FG[base + 2] * S;
            F[base + 2] = -FG[base + 1] * S + FG[base + 2] * C;
            F[base + 3] = FG[base + 3];
        }
        // A copy of the displacement part, for the observer, before the fixed-end forces are
        // added.
        const EndForces fromDisplacements = F;
        // Each load on this element adds its fixed-end forces once, in table order.
        for (std::size_t q = loadStart[IE]; q < loadStart[IE + 1]; ++q) {
            FixedEndForces(loadOrder[q]);
            for (std::size_t i = 1; i <= 6; ++i)
                F[i] = F[i] + FO[i];
        }
        if (observer_)
            observer_->endForces(*this, fromDisplacements, F);
        ElementForces[IE] = F;
        std::string first = "   " + Pl(static_cast<double>(IE)) + "           n1=" + Pl(F[1]) + "        q1=" + Pl(F[2])
                            + "        m1=" + Pl(F[3]);
        std::string second = "               n2=" + B(F[4]) + "        q2=" + B(F[5]) + "        m2=" + B(F[6]);
        sink.line(first);
        sink.line(second);
        result += first;
        result += "\r\n";
        result += second;
        result += "\r\n";
    }
    // ResultText is set only after every element is written, so an early return leaves it empty.
    m.ResultText = std::move(result);

    // Computed as they stand, but said: elements that cannot stretch or bend,
    // loads placed off their element (types 8 to 12 read A otherwise).
    std::vector<std::string> inputWarnings;
    for (std::size_t e = 1; e <= ne; ++e) {
        if (m.EA(e) == 0)
            inputWarnings.push_back("注意：单元 " + num(e) + " 的 EA = 0，不能受拉压，仍按公式计算。");
        if (m.EI(e) == 0)
            inputWarnings.push_back("注意：单元 " + num(e) + " 的 EI = 0，不能受弯，仍按公式计算。");
    }
    for (std::size_t j = 1; j <= npf; ++j) {
        const double a = m.PF(j, 3);
        // Element numbers were validated as 1..NE, so the truncating cast picks the same element
        // as floor.
        const double length = lengths[static_cast<std::size_t>(m.PF(j, 1))];
        // A load typed at the far end stays quiet when L is rounded below it.
        if (!integerPartIn(m.PF(j, 2), 1, 7) || (a >= 0 && a <= length * (1 + 1e-12)))
            continue;
        std::string line = "注意：杆上荷载第 " + num(j) + " 项（类型 " + Pl(std::floor(m.PF(j, 2))) + "）作用在单元 "
                           + Pl(std::floor(m.PF(j, 1))) + " 上，A = " + Pl(a);
        line += a < 0 ? " 为负，不在单元上" : " 超出单元长度 " + Pl(length);
        inputWarnings.push_back(line + "，仍按公式计算。");
    }

    // Set only after a full run, so TakeFactorization hands over a band only from a successful
    // computation.
    factored_ = true;
    if (warning_)
        sink.line(warning_->message);
    for (const std::string& line : inputWarnings)
        sink.line(line);
    return SolveOutcome{std::nullopt, warning_, std::move(inputWarnings)};
}

Factorization PlaneFrameSolver::TakeFactorization()
{
    // A second call returns an empty factorization, because KB was moved out and factored_
    // cleared. JN is copied, not moved.
    if (!factored_)
        return {};
    factored_ = false;
    return Factorization{JN, static_cast<std::size_t>(N), static_cast<std::size_t>(NW), std::move(KB)};
}

// The solver is a temporary, so its factorization is dropped with it.
SolveOutcome Compute(ProjectModel& model, ReportSink& sink) { return PlaneFrameSolver(model).Run(sink); }

}  // namespace frameproject::solver
