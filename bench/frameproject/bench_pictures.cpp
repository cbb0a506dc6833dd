// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of frameproject's pictures on a generated frame of five columns and
// 556 floors (5,004 elements, a uniform load on every beam): the section
// forces and the elastic line of every element alone, each of the five
// drawings built from the computed results (label placement of the drawing
// layer included), and each painted on a 1600 x 1200 picture.

#include "frameproject/model/project.h"
#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/reports.h"
#include "frameproject/solver/solver.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "solved_frame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

using namespace frameproject;

namespace {

// The part of frameproject itself: stations of every element by statics,
// and the elastic line of every element.
void BM_SectionForces(benchmark::State& state)
{
    const auto& r = results();
    for (auto _ : state) {
        drawing::Diagram d = pictures::frameDiagram(r, drawing::DiagramKind::Moment);
        benchmark::DoNotOptimize(d.members.data());
    }
}
BENCHMARK(BM_SectionForces)->Unit(benchmark::kMillisecond);

void BM_ElasticLine(benchmark::State& state)
{
    const auto& r = results();
    for (auto _ : state) {
        auto d = pictures::frameDeformed(r);
        benchmark::DoNotOptimize(d.data());
    }
}
BENCHMARK(BM_ElasticLine)->Unit(benchmark::kMillisecond);

void BM_BuildPicture(benchmark::State& state)
{
    const auto& r = results();
    const auto picture = static_cast<pictures::Picture>(state.range(0));
    for (auto _ : state) {
        drawing::Drawing d = pictures::drawPicture(r, picture);
        benchmark::DoNotOptimize(d.labels.data());
    }
    state.counters["elements"] = r.model.NE;
}
BENCHMARK(BM_BuildPicture)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_PaintPicture(benchmark::State& state)
{
    const drawing::Drawing d = pictures::drawPicture(results(), static_cast<pictures::Picture>(state.range(0)));
    QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::paintDrawing(painter, d, QRectF(0, 0, 1600, 1200));
    }
}
BENCHMARK(BM_PaintPicture)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::initialise(app, QStringLiteral("frameproject"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
