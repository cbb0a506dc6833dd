// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameproject/solver/influence.h"

#include <algorithm>
#include <limits>

namespace frameproject::solver {

namespace {

namespace inf = common::influence;

// The project as the influence core sees it. Elements are read with checked
// access, and a node number the numbering does not know gives an equation
// number beyond the band, which the core refuses.
class ProjectFrame final : public inf::Frame
{
public:
    // Keeps references only, so the model and the factorization must outlive the frame. Both
    // callers below build it as a temporary inside a single call.
    ProjectFrame(const ProjectModel& model, const Factorization& f) : model_(model), f_(f) {}

    // Negative counts read as 0, so the core then sees no members or no nodes.
    std::size_t memberCount() const override { return model_.NE > 0 ? static_cast<std::size_t>(model_.NE) : 0; }
    std::size_t nodeCount() const override { return model_.NJ > 0 ? static_cast<std::size_t>(model_.NJ) : 0; }

    inf::Member member(std::size_t e) const override
    {
        // A negative node number is clamped to 0, which equation() turns into the out-of-band
        // number.
        const auto a = static_cast<std::size_t>(std::max<std::int16_t>(model_.JE.value(e, 1), 0));
        const auto b = static_cast<std::size_t>(std::max<std::int16_t>(model_.JE.value(e, 2), 0));
        inf::Member m{model_.X.value(a),
                      model_.Y.value(a),
                      model_.X.value(b),
                      model_.Y.value(b),
                      model_.EA.value(e),
                      model_.EI.value(e),
                      {}};
        // equation[0..2] are x, y and rotation at the start node, and [3..5] the same at the end
        // node. k is 0-based here, while JN's columns are 1-based.
        for (std::size_t k = 0; k < 3; ++k) {
            m.equation[k] = equation(a, k);
            m.equation[k + 3] = equation(b, k);
        }
        return m;
    }

    bool held(std::size_t node, int direction) const override
    {
        // A displacement is held when the numbering gave it 0. Nodes outside the numbering table
        // count as not held.
        return node >= 1 && node < f_.JN.size() && f_.JN[node][static_cast<std::size_t>(direction) + 1] == 0;
    }

    std::vector<inf::MemberEnd> endsAt(std::size_t node) const override
    {
        std::vector<inf::MemberEnd> ends;
        // Each call scans all members. The flag is false when the node is the member's start node
        // and true when it is the end node.
        for (std::size_t e = 1; e <= memberCount(); ++e) {
            if (static_cast<std::size_t>(model_.JE.value(e, 1)) == node)
                ends.push_back({e, false});
            if (static_cast<std::size_t>(model_.JE.value(e, 2)) == node)
                ends.push_back({e, true});
        }
        return ends;
    }

    inf::FactoredBand band() const override
    {
        // A band whose size doesn't match N·NW, or an empty one, is handed over as an empty
        // FactoredBand.
        if (f_.KB.empty() || f_.KB.size() != f_.N * f_.NW)
            return {};
        return {f_.KB.data(), f_.N, f_.NW};
    }

    std::string_view memberWord() const override { return "单元"; }
    std::string_view startWord() const override { return "始端结点"; }

private:
    std::size_t equation(std::size_t node, std::size_t k) const
    {
        // A fixed displacement returns its number 0. Only nodes outside JN, or negative entries,
        // get the maximum size_t.
        if (node < 1 || node >= f_.JN.size() || f_.JN[node][k + 1] < 0)
            return std::numeric_limits<std::size_t>::max();
        return static_cast<std::size_t>(f_.JN[node][k + 1]);
    }

    const ProjectModel& model_;
    const Factorization& f_;
};

}  // namespace

common::influence::Outcome InfluenceLine(const ProjectModel& model, const Factorization& factorization,
                                         const common::influence::Request& request)
{
    return inf::compute(ProjectFrame(model, factorization), request);
}

std::string DefaultInfluencePath(const ProjectModel& model)
{
    // Choosing the path needs no band, so an empty factorization is used. Its empty JN makes every
    // node read as unnumbered and not held.
    const Factorization none;
    return inf::defaultPath(ProjectFrame(model, none));
}

}  // namespace frameproject::solver
