// SPDX-License-Identifier: GPL-3.0-or-later
#include "framewizard/engine/influence.h"

#include <limits>

namespace framewizard::engine {

namespace {

namespace inf = common::influence;

// The frame model as the influence core sees it: nodes 1..fixedNodeCount
// are clamped, the others carry the unknowns R, U, V numbered 3n-2..3n
// (n counted from the first free node). A node number out of range gives
// an equation number beyond the band, which the core refuses.
class WizardFrame final : public inf::Frame
{
public:
    WizardFrame(const FrameModel& model, const FrameAnalysis* analysis) : model_(model), a_(analysis) {}

    std::size_t memberCount() const override { return count(model_.memberCount); }
    std::size_t nodeCount() const override { return count(model_.nodeCount); }

    inf::Member member(std::size_t k) const override
    {
        const std::size_t i = node(model_.memberSmallEnd.value(k));
        const std::size_t j = node(model_.memberLargeEnd.value(k));
        inf::Member m{model_.nodeX.value(i),
                      model_.nodeY.value(i),
                      model_.nodeX.value(j),
                      model_.nodeY.value(j),
                      model_.memberEA.value(k),
                      model_.memberEI.value(k),
                      {}};
        // The core's order is x, y, rotation: U, V, R.
        for (std::size_t end = 0; end < 2; ++end) {
            const std::size_t n = end == 0 ? i : j;
            for (std::size_t d = 0; d < 3; ++d)
                m.equation[3 * end + d] = equation(n, d);
        }
        return m;
    }

    bool held(std::size_t n, int) const override { return n >= 1 && n <= fixed(); }

    std::vector<inf::MemberEnd> endsAt(std::size_t n) const override
    {
        std::vector<inf::MemberEnd> ends;
        for (std::size_t k = 1; k <= memberCount(); ++k) {
            if (node(model_.memberSmallEnd.value(k)) == n)
                ends.push_back({k, false});
            if (node(model_.memberLargeEnd.value(k)) == n)
                ends.push_back({k, true});
        }
        return ends;
    }

    inf::FactoredBand band() const override
    {
        if (!a_ || !a_->factored() || a_->globalStiffness().size() < a_->unknowns() * a_->band())
            return {};
        return {a_->globalStiffness().data(), a_->unknowns(), a_->band()};
    }

    std::string_view memberWord() const override { return "杆件"; }
    std::string_view startWord() const override { return "小端"; }

private:
    static std::size_t count(double v) { return isWholeCount(v) ? static_cast<std::size_t>(v) : 0; }
    static std::size_t node(double number) { return roundedIndex(number).value_or(0); }
    std::size_t fixed() const { return count(model_.fixedNodeCount); }

    // Unknown number of freedom d (0 U, 1 V, 2 R) of node n; 0 when fixed.
    std::size_t equation(std::size_t n, std::size_t d) const
    {
        if (n < 1 || n > nodeCount())
            return std::numeric_limits<std::size_t>::max();
        if (n <= fixed())
            return 0;
        const std::size_t k = 3 * (n - fixed());
        return d == 2 ? k - 2 : k - 1 + d;
    }

    const FrameModel& model_;
    const FrameAnalysis* a_;
};

}  // namespace

common::influence::Outcome influenceLine(const FrameAnalysis& analysis, const common::influence::Request& request)
{
    return inf::compute(WizardFrame(analysis.model(), &analysis), request);
}

std::string defaultInfluencePath(const FrameModel& model) { return inf::defaultPath(WizardFrame(model, nullptr)); }

}  // namespace framewizard::engine
