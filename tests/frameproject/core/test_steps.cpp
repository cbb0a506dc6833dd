// SPDX-License-Identifier: GPL-3.0-or-later
// "计算过程" of frameproject: the numbers the solver hands its observer
// against closed forms and a dense assembly, and the text written from them.
#include "frameproject/solver/steps.h"
#include "project_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace frameproject;
using namespace frameproject::builders;
using namespace frameproject::solver;

namespace {

using Matrix6 = std::array<std::array<double, 7>, 7>;

// Keeps what the solver reports, and passes it on to a StepsReport.
struct Recorder final : StepObserver {
    StepsReport report;
    std::vector<std::array<std::int32_t, 7>> lv;
    std::vector<Matrix6> ke;
    std::vector<std::array<double, 2>> axes;  // C, S
    std::vector<double> band, load;
    std::int32_t n = 0, nw = 0;
    std::vector<EndForces> forces;

    void numbered(const PlaneFrameSolver& s) override { report.numbered(s); }
    void nodalLoad(std::size_t j, std::size_t node, std::size_t d, std::int32_t w, double v) override
    {
        report.nodalLoad(j, node, d, w, v);
    }
    void memberLoad(const PlaneFrameSolver& s, std::size_t j) override { report.memberLoad(s, j); }
    void loadVector(const PlaneFrameSolver& s) override
    {
        load = s.P;
        report.loadVector(s);
    }
    void bandWidth(const PlaneFrameSolver& s) override { report.bandWidth(s); }
    void element(const PlaneFrameSolver& s) override
    {
        lv.push_back(s.LV);
        ke.push_back(s.KE);
        axes.push_back({s.C, s.S});
        report.element(s);
    }
    void assembled(const PlaneFrameSolver& s) override
    {
        band = s.KB;
        n = s.N;
        nw = s.NW;
        report.assembled(s);
    }
    void solved(const PlaneFrameSolver& s) override { report.solved(s); }
    void endForces(const PlaneFrameSolver& s, const EndForces& d, const EndForces& f) override
    {
        forces.push_back(f);
        report.endForces(s, d, f);
    }

    // K in full from the element matrices and location vectors.
    std::vector<std::vector<double>> dense() const
    {
        std::vector<std::vector<double>> K(static_cast<std::size_t>(n) + 1,
                                           std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
        for (std::size_t e = 0; e < ke.size(); ++e)
            for (std::size_t i = 1; i <= 6; ++i)
                for (std::size_t j = 1; j <= 6; ++j)
                    if (lv[e][i] > 0 && lv[e][j] > 0)
                        K[static_cast<std::size_t>(lv[e][i])][static_cast<std::size_t>(lv[e][j])] += ke[e][i][j];
        return K;
    }
    double bandEntry(std::size_t i, std::size_t j) const
    {
        if (i > j)
            std::swap(i, j);
        const auto w = static_cast<std::size_t>(nw);
        return j - i < w ? band[(i - 1) * w + (j - i)] : 0.0;
    }
};

// Portal 1 (0,0), 2 (0,4), 3 (6,4), 4 (6,0), feet clamped; an inclined brace
// 1 -> 3; a horizontal load at node 2 and a uniform load on the beam.
ProjectModel bracedPortal(int ns = 2)
{
    ProjectModel m = dimensioned(4, 4, ns, 1, 1);
    setNode(m, 2, 0, 4);
    setNode(m, 3, 6, 4);
    setNode(m, 4, 6, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setSpecial(m, 2, 4, 1, 1, 1);
    setElement(m, 1, 1, 2, 1e6, 2e4);
    setElement(m, 2, 2, 3, 1e6, 3e4);
    setElement(m, 3, 4, 3, 1e6, 2e4);
    setElement(m, 4, 1, 3, 5e5, 1e3);
    m.PJ(1, 1) = 2.1;
    m.PJ(1, 2) = 10;
    m.PF(1, 1) = 2;
    m.PF(1, 2) = 1;
    m.PF(1, 3) = 6;
    m.PF(1, 4) = 5;
    return m;
}

Recorder computed(ProjectModel& m)
{
    Recorder r;
    PlaneFrameSolver solver(m);
    solver.setObserver(&r);
    LineCollector out;
    EXPECT_TRUE(solver.Run(out).ok());
    return r;
}

}  // namespace

TEST(Steps, LocalAndGlobalElementMatricesMatchTheirClosedForms)
{
    // An inclined element (3, 4): L = 5, cos α = 0.6, sin α = 0.8.
    const double EA = 2e5, EI = 3e3, L = 5, C = 0.6, S = 0.8;
    const Matrix6 k = LocalStiffness(EA, EI, L);
    const double a = EA / L, b = 12 * EI / (L * L * L), c = 6 * EI / (L * L), d = 4 * EI / L, h = 2 * EI / L;
    const double closed[6][6] = {
        {a, 0, 0, -a, 0, 0}, {0, b, -c, 0, -b, -c}, {0, -c, d, 0, c, h},
        {-a, 0, 0, a, 0, 0}, {0, -b, c, 0, b, c},   {0, -c, h, 0, c, d},
    };
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j)
            EXPECT_NEAR(k[i + 1][j + 1], closed[i][j], 1e-9 * std::abs(a)) << i << "," << j;

    ProjectModel m = dimensioned(1, 2, 1, 1, 0);
    setNode(m, 2, 3, 4);
    setSpecial(m, 1, 1, 1, 1, 1);
    setElement(m, 1, 1, 2, EA, EI);
    m.PJ(1, 1) = 2.2;
    m.PJ(1, 2) = -10;
    Recorder r = computed(m);
    ASSERT_EQ(r.ke.size(), 1u);
    EXPECT_DOUBLE_EQ(r.axes[0][0], C);
    EXPECT_DOUBLE_EQ(r.axes[0][1], S);
    // k = Tᵀ k̄ T with T per node (C, S, 0), (-S, C, 0), (0, 0, 1).
    double T[6][6] = {};
    for (std::size_t n = 0; n < 6; n += 3) {
        T[n][n] = C, T[n][n + 1] = S;
        T[n + 1][n] = -S, T[n + 1][n + 1] = C;
        T[n + 2][n + 2] = 1;
    }
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j) {
            double sum = 0;
            for (std::size_t p = 0; p < 6; ++p)
                for (std::size_t q = 0; q < 6; ++q)
                    sum += T[p][i] * closed[p][q] * T[q][j];
            EXPECT_NEAR(r.ke[0][i + 1][j + 1], sum, 1e-9 * a) << i << "," << j;
        }
    // The report shows T with its cosines.
    const std::string text = r.report.text();
    EXPECT_NE(text.find("[1]          0.6          0.8            0"), std::string::npos) << text;
    EXPECT_NE(text.find("[2]         -0.8          0.6            0"), std::string::npos);
}

TEST(Steps, LoadVectorStiffnessAndEndForcesAreTheSolversOwn)
{
    ProjectModel m = bracedPortal();
    Recorder r = computed(m);
    ASSERT_EQ(r.n, 6);
    // Location vectors: the free nodes 2 and 3 carry 1..3 and 4..6.
    EXPECT_EQ(r.lv[0], (std::array<std::int32_t, 7>{0, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(r.lv[1], (std::array<std::int32_t, 7>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.lv[3], (std::array<std::int32_t, 7>{0, 0, 0, 0, 4, 5, 6}));
    // P: 10 at u2, and the uniform load 5 (along ȳ) over the beam of 6: 15 at
    // each end and the end couples ∓15 (5·6²/12), rotations turning +x to -y.
    const std::vector<double> P{0, 10, 15, -15, 0, 15, 15};
    for (std::size_t w = 1; w <= 6; ++w)
        EXPECT_NEAR(r.load[w], P[w], 1e-12) << w;

    // K as stored equals the dense assembly of the element matrices.
    const auto K = r.dense();
    for (std::size_t i = 1; i <= 6; ++i)
        for (std::size_t j = 1; j <= 6; ++j)
            EXPECT_NEAR(r.bandEntry(i, j), K[i][j], 1e-9 * std::abs(K[i][i])) << i << "," << j;

    // Δ satisfies K Δ = P, and the report's check says so.
    PlaneFrameSolver again(m);
    LineCollector out;
    ASSERT_TRUE(again.Run(out).ok());
    for (std::size_t i = 1; i <= 6; ++i) {
        double sum = 0;
        for (std::size_t j = 1; j <= 6; ++j)
            sum += K[i][j] * again.P[j];
        EXPECT_NEAR(sum, P[i], 1e-9);
    }
    EXPECT_LT(r.report.checkFigure(), 1e-12);
    EXPECT_NE(r.report.text().find("校核：max|KΔ - P| / max|P| = "), std::string::npos);

    // The end forces reported are the report's.
    ASSERT_EQ(r.forces.size(), 4u);
    for (std::size_t e = 1; e <= 4; ++e)
        for (std::size_t i = 1; i <= 6; ++i)
            EXPECT_EQ(r.forces[e - 1][i], again.ElementForces[e][i]) << e << "," << i;
}

TEST(Steps, ATieSharesItsNumberAndMergesTheRowsOfK)
{
    // Node 3's x displacement tied to node 2's: the beam ends move together.
    ProjectModel m = bracedPortal(3);
    setSpecial(m, 3, 3, 2, 0, 0);
    Recorder r = computed(m);
    ASSERT_EQ(r.n, 5);
    EXPECT_EQ(r.lv[1], (std::array<std::int32_t, 7>{0, 1, 2, 3, 1, 4, 5}));
    // K(1, 1) gathers the x stiffness of both ends of every element meeting there.
    double merged = 0;
    for (std::size_t e = 0; e < 4; ++e)
        for (std::size_t i = 1; i <= 6; ++i)
            for (std::size_t j = 1; j <= 6; ++j)
                if (r.lv[e][i] == 1 && r.lv[e][j] == 1)
                    merged += r.ke[e][i][j];
    EXPECT_NEAR(r.bandEntry(1, 1), merged, 1e-9 * merged);
    // Element 2 is axially rigid now: its own x entries cancel in the merged row.
    EXPECT_NEAR(r.bandEntry(1, 1),
                r.ke[0][4][4] + r.ke[2][4][4] + r.ke[3][4][4] + r.ke[1][1][1] + r.ke[1][4][4] + 2 * r.ke[1][1][4],
                1e-9 * merged);
    const std::string text = r.report.text();
    EXPECT_NE(text.find("u 与结点 2 相连，共用编号 1"), std::string::npos) << text;
}

TEST(Steps, LargeFramesListTheBandRowByRow)
{
    // A column of 20 elements: N = 60 > 40, the band (NW = 6) row by row.
    const int elements = 20;
    ProjectModel m = dimensioned(elements, elements + 1, 1, 1, 0);
    for (int i = 1; i <= elements + 1; ++i)
        setNode(m, static_cast<std::size_t>(i), 0, i - 1);
    setSpecial(m, 1, 1, 1, 1, 1);
    for (int e = 1; e <= elements; ++e)
        setElement(m, static_cast<std::size_t>(e), e, e + 1, 1e6, 1e4);
    m.PJ(1, 1) = (elements + 1) + 0.1;
    m.PJ(1, 2) = 1;
    Recorder r = computed(m);
    const std::string text = r.report.text();
    const auto from = text.find("四、"), to = text.find("五、");
    ASSERT_LT(from, to);
    const std::string k = text.substr(from, to - from);
    EXPECT_NE(k.find("按等带宽存储逐行列出"), std::string::npos);
    EXPECT_NE(k.find("\n    [60]"), std::string::npos);          // every row
    EXPECT_NE(k.find("[5]          [6]\n"), std::string::npos);  // the columns end with NW = 6
    EXPECT_EQ(k.find("[6]          [7]"), std::string::npos);
}

TEST(Steps, GoldenTextOfTheCantilever)
{
    ProjectModel m = dimensioned(1, 2, 1, 1, 0);
    setNode(m, 2, 2, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setElement(m, 1, 1, 2, 1e6, 1e4);
    m.PJ(1, 1) = 2.2;
    m.PJ(1, 2) = -10;
    Recorder r = computed(m);
    std::ifstream file(STEPS_GOLDEN_DIR "/steps_cantilever.txt", std::ios::binary);
    ASSERT_TRUE(file) << "steps_cantilever.txt";
    const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string actual = r.report.text();
    if (actual != expected)
        std::ofstream("steps_cantilever.actual.txt", std::ios::binary) << actual;
    EXPECT_EQ(actual, expected) << "actual text written to steps_cantilever.actual.txt";
}
