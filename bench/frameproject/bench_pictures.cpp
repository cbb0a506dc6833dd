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

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

using namespace frameproject;

namespace {

constexpr int kWidth = 5;
constexpr int kFloors = 557;  // the ground row included

ProjectModel generated()
{
    const int columns = kWidth * (kFloors - 1);
    const int beams = (kWidth - 1) * (kFloors - 1);
    ProjectModel m;
    m.NJ = static_cast<std::int16_t>(kWidth * kFloors);
    m.NE = static_cast<std::int16_t>(columns + beams);
    m.NS = kWidth;
    m.NPJ = static_cast<std::int16_t>(kFloors - 1);
    m.NPF = static_cast<std::int16_t>(beams);
    if (DimensionTables(m))
        std::abort();
    for (int f = 0; f < kFloors; ++f)
        for (int c = 0; c < kWidth; ++c) {
            const auto node = static_cast<std::size_t>(f * kWidth + c + 1);
            m.X(node) = 6.0 * c;
            m.Y(node) = 3.5 * f;
        }
    for (int c = 1; c <= kWidth; ++c) {
        const auto s = static_cast<std::size_t>(c);
        m.JS(s, 1) = static_cast<std::int16_t>(c);
        m.JS(s, 2) = m.JS(s, 3) = m.JS(s, 4) = 1;
    }
    std::size_t e = 0, load = 0;
    for (int f = 1; f < kFloors; ++f) {
        for (int c = 0; c < kWidth; ++c) {
            ++e;
            m.JE(e, 1) = static_cast<std::int16_t>((f - 1) * kWidth + c + 1);
            m.JE(e, 2) = static_cast<std::int16_t>(f * kWidth + c + 1);
            m.EA(e) = 4e6;
            m.EI(e) = 8e4;
        }
        for (int c = 0; c + 1 < kWidth; ++c) {
            ++e;
            m.JE(e, 1) = static_cast<std::int16_t>(f * kWidth + c + 1);
            m.JE(e, 2) = static_cast<std::int16_t>(f * kWidth + c + 2);
            m.EA(e) = 4e6;
            m.EI(e) = 8e4;
            ++load;
            m.PF(load, 1) = static_cast<double>(e);
            m.PF(load, 2) = 1;
            m.PF(load, 3) = 6;
            m.PF(load, 4) = -10;
        }
        m.PJ(static_cast<std::size_t>(f), 1) = f * kWidth + 1 + 0.1;
        m.PJ(static_cast<std::size_t>(f), 2) = 5;
    }
    return m;
}

const pictures::FrameResults& results()
{
    static const pictures::FrameResults r = [] {
        ProjectModel m = generated();
        solver::LineCollector out;
        solver::PlaneFrameSolver s(m);
        if (!s.Run(out).ok())
            std::abort();
        return pictures::captureResults(m, s);
    }();
    return r;
}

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
