// SPDX-License-Identifier: GPL-3.0-or-later
// "计算过程" of framewizard: the matrices the analysis hands its observer
// against their closed forms and a dense assembly, the end forces against
// the section forces of the results list.
#include "frames.h"
#include "framewizard/engine/steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace framewizard;
using namespace framewizard::engine;

namespace {

// Recorder copies what each observer callback exposes and forwards every call to a StepsReport, so
// that both the raw matrices and the report text can be checked. Its arrays count from 1, and row
// and column 0 stay unused.
struct Recorder final : StepObserver {
    StepsReport report;
    // A snapshot of one member: location vector, geometry matrix A (4×6 used), basic stiffness
    // (4×4 used), element stiffness (6×6 used) and the direction cosines.
    struct Member {
        std::array<long, 7> lv{};
        double A[5][7] = {}, kb[5][5] = {}, ke[7][7] = {};
        double c = 0, s = 0;
    };
    std::vector<Member> members;
    std::vector<std::array<double, 7>> equivalent;
    std::vector<std::array<long, 7>> loadLv;
    std::vector<double> band, loads;
    std::size_t n = 0, b = 0;
    std::vector<std::array<double, 8>> ends;  // N M Q small, N M Q large (from 1)

    void arrays(const FrameAnalysis& a) override { report.arrays(a); }
    void member(const FrameAnalysis& a) override
    {
        Member m;
        std::copy(a.locationVector(), a.locationVector() + 7, m.lv.begin());
        // All 35 contiguous doubles of the 5×7 array are copied, row and column 0 included, so the
        // indices match the analysis one for one.
        std::copy(&a.geometryMatrix()[0][0], &a.geometryMatrix()[0][0] + 35, &m.A[0][0]);
        std::copy(&a.basicStiffness()[0][0], &a.basicStiffness()[0][0] + 25, &m.kb[0][0]);
        std::copy(&a.elementStiffness()[0][0], &a.elementStiffness()[0][0] + 49, &m.ke[0][0]);
        m.c = a.cosine();
        m.s = a.sine();
        members.push_back(m);
        report.member(a);
    }
    void load(const FrameAnalysis& a, std::size_t l) override
    {
        std::array<double, 7> e{};
        std::copy(a.equivalentLoads(), a.equivalentLoads() + 7, e.begin());
        equivalent.push_back(e);
        std::array<long, 7> lv{};
        std::copy(a.locationVector(), a.locationVector() + 7, lv.begin());
        loadLv.push_back(lv);
        report.load(a, l);
    }
    void assembled(const FrameAnalysis& a) override
    {
        band = a.globalStiffness();
        loads = a.loadVector();
        n = a.unknowns();
        b = a.band();
        report.assembled(a);
    }
    void solved(const FrameAnalysis& a) override { report.solved(a); }
    void memberEnds(const FrameAnalysis& a, std::size_t k, const double* basic, const double* s,
                    const double* l) override
    {
        // Slots 0 and 7 stay zero so that s[1..3] land at 1..3 and l[1..3] at 4..6.
        ends.push_back({0, s[1], s[2], s[3], l[1], l[2], l[3], 0});
        report.memberEnds(a, k, basic, s, l);
    }
};

}  // namespace

TEST(Steps, MemberMatricesMatchTheirClosedForms)
{
    // An inclined member from fixed node 1 (0, 0) to free node 2 (3, 4).
    const double EA = 2e5, EI = 3e3, L = 5, c = 0.6, s = 0.8;
    auto model = frames::makeModel({{0, 0}, {3, 4}}, 1, {{1, 2, EA, EI}}, {{1, 10, 2, 1}});
    Recorder r;
    FrameAnalysis analysis(model);
    analysis.setObserver(&r);
    ASSERT_TRUE(analysis.run().ok());
    ASSERT_EQ(r.members.size(), 1u);
    const auto& m = r.members[0];
    // Each end's freedoms come in the order R, U, V. Row 1 is the elongation, rows 2 and 3 pick
    // the two end rotations, and row 4 is the small end's transverse displacement minus the large
    // end's.
    const double A[4][6] = {{0, -c, -s, 0, c, s}, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}, {0, -s, c, 0, s, -c}};
    const double kb[4][4] = {{EA / L, 0, 0, 0},
                             {0, 4 * EI / L, 2 * EI / L, -6 * EI / (L * L)},
                             {0, 2 * EI / L, 4 * EI / L, -6 * EI / (L * L)},
                             {0, -6 * EI / (L * L), -6 * EI / (L * L), 12 * EI / (L * L * L)}};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 6; ++j)
            EXPECT_NEAR(m.A[i + 1][j + 1], A[i][j], 1e-15) << i << "," << j;
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(m.kb[i + 1][j + 1], kb[i][j], 1e-9 * EA / L) << i << "," << j;
    }
    // The element stiffness must equal Aᵀ kb A, summed over the four basic freedoms.
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j) {
            double sum = 0;
            for (std::size_t p = 0; p < 4; ++p)
                for (std::size_t q = 0; q < 4; ++q)
                    sum += A[p][i] * kb[p][q] * A[q][j];
            EXPECT_NEAR(m.ke[i + 1][j + 1], sum, 1e-9 * EA / L) << i << "," << j;
        }
    // The free large end carries unknowns 1..3; the fixed small end none.
    EXPECT_EQ(m.lv[4], 1);
    EXPECT_EQ(m.lv[6], 3);
    EXPECT_LE(m.lv[3], 0);
}

TEST(Steps, PortalLoadVectorStiffnessDisplacementsAndEndForces)
{
    auto model = frames::portalFrame();
    Recorder r;
    FrameAnalysis analysis(model);
    analysis.setObserver(&r);
    const AnalysisOutcome out = analysis.run();
    ASSERT_TRUE(out.ok());
    // Two free nodes with three unknowns each give six unknowns.
    ASSERT_EQ(r.n, 6u);
    EXPECT_EQ(r.members[1].lv, (std::array<long, 7>{0, 1, 2, 3, 4, 5, 6}));

    // P is the sum of the equivalent loads on the free unknowns.
    std::vector<double> P(7, 0.0);
    // Each equivalent load is scattered through its own location vector; entries with a number of
    // 0 or less belong to fixed freedoms and are dropped.
    for (std::size_t l = 0; l < r.equivalent.size(); ++l)
        for (std::size_t m = 1; m <= 6; ++m)
            if (r.loadLv[l][m] > 0)
                P[static_cast<std::size_t>(r.loadLv[l][m])] += r.equivalent[l][m];
    for (std::size_t w = 1; w <= 6; ++w)
        EXPECT_NEAR(r.loads[w - 1], P[w], 1e-12);

    // K as stored equals a dense assembly of the members' upper triangles.
    double K[7][7] = {};
    for (const auto& m : r.members)
        for (std::size_t i = 1; i <= 6; ++i)
            for (std::size_t j = 1; j <= 6; ++j)
                if (m.lv[i] > 0 && m.lv[j] > 0)
                    K[m.lv[i]][m.lv[j]] += m.ke[i][j];
    for (std::size_t i = 1; i <= 6; ++i)
        for (std::size_t j = i; j <= 6; ++j)
            EXPECT_NEAR(j - i < r.b ? r.band[(i - 1) * r.b + (j - i)] : 0.0, K[i][j], 1e-9 * K[i][i]);

    // K Δ = P.
    const double x[7] = {0,
                         out.results.nodes[0].r,
                         out.results.nodes[0].u,
                         out.results.nodes[0].v,
                         out.results.nodes[1].r,
                         out.results.nodes[1].u,
                         out.results.nodes[1].v};
    // Only the upper triangle of K was filled, so the lower half is read through K[j][i].
    for (std::size_t i = 1; i <= 6; ++i) {
        double sum = 0;
        for (std::size_t j = 1; j <= 6; ++j)
            sum += (i <= j ? K[i][j] : K[j][i]) * x[j];
        EXPECT_NEAR(sum, P[i], 1e-9);
    }
    // checkFigure is the relative residual max|KΔ - P| / max|P| that the report prints.
    EXPECT_LT(r.report.checkFigure(), 1e-12);

    // The end forces equal the results list's sections at the member ends:
    // member 1 at 0 and 4, member 2 at 6, member 3 at 0.
    ASSERT_EQ(r.ends.size(), 3u);
    const auto& sec = out.results.sections;
    // at is 1 for the small end and 4 for the large end of ends. section indexes
    // out.results.sections directly from 0.
    const struct {
        std::size_t member, at, section;
    } same[] = {{1, 1, 1}, {1, 4, 2}, {2, 4, 3}, {3, 1, 4}};
    for (const auto& c : same) {
        SCOPED_TRACE(c.section);
        EXPECT_DOUBLE_EQ(r.ends[c.member - 1][c.at], sec[c.section].n);
        EXPECT_DOUBLE_EQ(r.ends[c.member - 1][c.at + 1], sec[c.section].m);
        EXPECT_DOUBLE_EQ(r.ends[c.member - 1][c.at + 2], sec[c.section].q);
    }
    const std::string text = r.report.text();
    EXPECT_NE(text.find(kStepsSignLine), std::string::npos);
    // The report's count of unknowns must agree with the 6 checked on r.n.
    EXPECT_NE(text.find("未知量个数 N = 6，半带宽 = 6"), std::string::npos);
    EXPECT_NE(text.find("校核：max|KΔ - P| / max|P| = "), std::string::npos);
}
