// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of framewizard's pictures on a generated frame of 50 bays and 50
// storeys (5,050 members): the stations and deformed shape computed from the
// solved analysis, the five drawings built, and each painted on a
// 1600 x 1200 picture; and the whole step the user waits for when opening the
// pictures (compute, build the first picture, paint it).

#include "framewizard/engine/analysis.h"
#include "framewizard/pictures/frame_pictures.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "solved_frame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using framewizard::engine::FrameAnalysis;
namespace engine = framewizard::pictures;

drawing::Drawing build(int kind, const drawing::Structure& st, const drawing::Loads& loads,
                       const engine::FramePictures& p)
{
    switch (kind) {
    case 0: return drawing::drawStructure(st, loads);
    case 1: return drawing::drawDeformed(st, engine::frameDeformed(p));
    case 2: return drawing::drawDiagram(st, engine::frameDiagram(p, drawing::DiagramKind::Moment));
    case 3: return drawing::drawDiagram(st, engine::frameDiagram(p, drawing::DiagramKind::Shear));
    default: return drawing::drawDiagram(st, engine::frameDiagram(p, drawing::DiagramKind::Axial));
    }
}

void paint(const drawing::Drawing& d)
{
    QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::paintDrawing(painter, d, QRectF(0, 0, 1600, 1200));
}

const char* const kNames[] = {"structure", "deformed", "moment", "shear", "axial"};

void BM_ComputeStations(benchmark::State& state)
{
    Solved& s = solved();
    for (auto _ : state) {
        auto p = engine::computeFramePictures(s.analysis);
        benchmark::DoNotOptimize(p.members.data());
    }
    state.counters["members"] = s.model.memberCount;
}
BENCHMARK(BM_ComputeStations)->Unit(benchmark::kMillisecond);

void BM_BuildDrawing(benchmark::State& state)
{
    Solved& s = solved();
    const auto p = engine::computeFramePictures(s.analysis);
    const auto st = engine::frameStructure(s.model);
    const auto loads = engine::frameLoads(s.model);
    for (auto _ : state) {
        auto d = build(int(state.range(0)), st, loads, p);
        benchmark::DoNotOptimize(d.labels.data());
    }
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_BuildDrawing)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_Paint(benchmark::State& state)
{
    Solved& s = solved();
    const auto p = engine::computeFramePictures(s.analysis);
    const auto d = build(int(state.range(0)), engine::frameStructure(s.model), engine::frameLoads(s.model), p);
    for (auto _ : state)
        paint(d);
    state.SetLabel(kNames[state.range(0)]);
    state.counters["labels"] = double(d.labels.size());
}
BENCHMARK(BM_Paint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Opening the pictures: stations, the structure and deformed-shape input, the
// first picture built and painted.
void BM_OpenPictures(benchmark::State& state)
{
    Solved& s = solved();
    for (auto _ : state) {
        const auto p = engine::computeFramePictures(s.analysis);
        const auto st = engine::frameStructure(s.model);
        const auto loads = engine::frameLoads(s.model);
        paint(build(int(state.range(0)), st, loads, p));
    }
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_OpenPictures)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// One cantilever 10 long carrying 2,000 point loads: the stations and a
// picture of each kind (the statics are linear in loads plus stations).
struct ManyLoads {
    FrameModel model;
    FrameAnalysis analysis{model};
    ManyLoads() : model(make()), analysis(model) { analysis.run(); }
    static FrameModel make()
    {
        FrameModel m;
        m.nodeCount = 2;
        m.fixedNodeCount = 1;
        m.memberCount = 1;
        m.loadCount = 2000;
        m.sectionCount = 0;
        dimension(m);
        m.nodeX(2) = 10;
        m.memberSmallEnd(1) = 1;
        m.memberLargeEnd(1) = 2;
        m.memberEA(1) = 1e6;
        m.memberEI(1) = 1e4;
        for (std::size_t l = 1; l <= 2000; ++l) {
            m.loadTable(l, 1) = 1;
            m.loadTable(l, 2) = 1 + 0.001 * double(l);
            m.loadTable(l, 3) = 10.0 * double(l) / 2001;
            m.loadTable(l, 4) = 1;
        }
        return m;
    }
};

void BM_ManyPointLoadsOnOneMember(benchmark::State& state)
{
    static ManyLoads s;
    const int kind = int(state.range(0));
    for (auto _ : state) {
        const auto p = engine::computeFramePictures(s.analysis);
        if (kind >= 0) {
            auto d = build(kind, engine::frameStructure(s.model), engine::frameLoads(s.model), p);
            benchmark::DoNotOptimize(d.labels.data());
        }
        benchmark::DoNotOptimize(p.members.data());
    }
    state.SetLabel(kind < 0 ? "stations" : kNames[kind]);
}
BENCHMARK(BM_ManyPointLoadsOnOneMember)->DenseRange(-1, 4)->Unit(benchmark::kMillisecond);

// Where painting the moment picture of the big frame spends its time: without
// its labels, and its labels alone.
void BM_PaintNoLabels(benchmark::State& state)
{
    Solved& s = solved();
    const auto p = engine::computeFramePictures(s.analysis);
    auto d = build(2, engine::frameStructure(s.model), engine::frameLoads(s.model), p);
    d.labels.clear();
    for (auto _ : state)
        paint(d);
}
BENCHMARK(BM_PaintNoLabels)->Unit(benchmark::kMillisecond);
void BM_PaintLabelsOnly(benchmark::State& state)
{
    Solved& s = solved();
    const auto p = engine::computeFramePictures(s.analysis);
    auto d = build(2, engine::frameStructure(s.model), engine::frameLoads(s.model), p);
    d.polygons.clear();
    d.lines.clear();
    for (auto _ : state)
        paint(d);
}
BENCHMARK(BM_PaintLabelsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::initialise(app, QStringLiteral("framewizard"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
