// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every screen of frameproject to PNG: shots_frameproject <folder>.
// The screens show a small portal frame; the project files go to a temporary
// folder.

#include "frameproject/screens/forms.h"

#include "platform/dialogs.h"
#include "platform/influencescreen.h"
#include "platform/picturescreen.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "platform/registry.h"
#include "platform/stepsscreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace frameproject;
using namespace frameproject::screens;

namespace {

// Fills the model with a portal of two columns 4 high and a beam spanning 6 (nodes (0,0), (0,4),
// (6,4), (6,0)), fixed codes at nodes 1 and 4, one nodal and one member load; the screens Form1 to
// Form9 and the first influence shot use it.
void fillPortalFrame(ProjectModel& m)
{
    m.ProjectName = "portal";
    // The five counts are set before DimensionTables is called; every write below uses the model's
    // 1-based indices.
    m.NE = 3, m.NJ = 4, m.NS = 2, m.NPJ = 1, m.NPF = 1;
    DimensionTables(m);
    // The local arrays are 0-based while the model's X and Y are 1-based, hence the i - 1.
    const double x[] = {0, 0, 6, 6}, y[] = {0, 4, 4, 0};
    for (std::size_t i = 1; i <= 4; ++i) {
        m.X(i) = x[i - 1];
        m.Y(i) = y[i - 1];
    }
    const std::int16_t js[2][4] = {{1, 1, 1, 1}, {4, 1, 1, 1}};
    for (std::size_t s = 1; s <= 2; ++s)
        for (std::size_t k = 1; k <= 4; ++k)
            m.JS(s, k) = js[s - 1][k - 1];
    // Element 3 runs from node 4 up to node 3, the same direction as element 1 runs from node 1 to
    // node 2.
    const std::int16_t je[3][2] = {{1, 2}, {2, 3}, {4, 3}};
    for (std::size_t e = 1; e <= 3; ++e) {
        m.JE(e, 1) = je[e - 1][0];
        m.JE(e, 2) = je[e - 1][1];
        m.EA(e) = 500;
        m.EI(e) = 20;
    }
    // The member load sits on element 2, the beam, with type 1, A 6 and Q -10.
    m.PJ(1, 1) = 2.1, m.PJ(1, 2) = 10;
    m.PF(1, 1) = 2, m.PF(1, 2) = 1, m.PF(1, 3) = 6, m.PF(1, 4) = -10;
}

// Two bays with a support of every kind, a tie and a load of each of the
// twelve types, for the structure picture.
void fillEveryLoadType(ProjectModel& m)
{
    m.ProjectName = "loads";
    // Twelve member loads, whose second column counts 1 to 12 so each type appears once.
    m.NE = 7, m.NJ = 6, m.NS = 4, m.NPJ = 2, m.NPF = 12;
    DimensionTables(m);
    const double x[] = {0, 0, 6, 6, 12, 12}, y[] = {0, 4, 4, 0, 4, 0};
    for (std::size_t i = 1; i <= 6; ++i) {
        m.X(i) = x[i - 1];
        m.Y(i) = y[i - 1];
    }
    const std::int16_t js[4][4] = {{1, 1, 1, 1}, {4, 1, 1, 0}, {6, 0, 1, 0}, {5, 2, 0, 0}};
    for (std::size_t s = 1; s <= 4; ++s)
        for (std::size_t k = 1; k <= 4; ++k)
            m.JS(s, k) = js[s - 1][k - 1];
    // Elements 6 (1 to 3) and 7 (4 to 5) join the two bays diagonally.
    const std::int16_t je[7][2] = {{1, 2}, {2, 3}, {4, 3}, {3, 5}, {6, 5}, {1, 3}, {4, 5}};
    for (std::size_t e = 1; e <= 7; ++e) {
        m.JE(e, 1) = je[e - 1][0];
        m.JE(e, 2) = je[e - 1][1];
        m.EA(e) = 500;
        m.EI(e) = 20;
    }
    m.PJ(1, 1) = 2.1, m.PJ(1, 2) = 10;
    m.PJ(2, 1) = 5.3, m.PJ(2, 2) = 8;
    const double pf[12][4] = {{2, 1, 3, -10},   {4, 2, 3, -20},   {1, 3, 2, 5},      {5, 4, 4, 6},
                              {6, 5, 3.6, 4},   {7, 6, 5, 2},     {3, 7, 2, 3},      {2, 8, 4, 0.01},
                              {4, 9, 2, -0.02}, {5, 10, 6, 0.01}, {6, 11, 1e-5, 20}, {7, 12, 1e-5, 30}};
    for (std::size_t j = 1; j <= 12; ++j)
        for (std::size_t k = 1; k <= 4; ++k)
            m.PF(j, k) = pf[j - 1][k - 1];
}

// A frame for the picture shots: nodes, elements (EA 500, EI 20), special
// nodes {node, U, V, Z}, nodal loads {code, value} and member loads {element,
// type, A, Q}.
struct ShotFrame {
    // Nodes are {x, y}; elements are {start node, end node} with 1-based node numbers.
    std::string name;
    std::vector<std::array<double, 2>> nodes;
    std::vector<std::array<int, 2>> elements;
    std::vector<std::array<int, 4>> specials;
    std::vector<std::array<double, 2>> nodal;
    std::vector<std::array<double, 4>> member;
};

void fill(ProjectModel& m, const ShotFrame& f)
{
    // The model is reset first so no table or count of the previous frame survives into this one.
    m = ProjectModel{};
    m.ProjectName = f.name;
    // The counts are narrowed to int16: the grid, the largest frame, has 121 nodes, 210 elements
    // and 100 member loads.
    m.NE = static_cast<std::int16_t>(f.elements.size());
    m.NJ = static_cast<std::int16_t>(f.nodes.size());
    m.NS = static_cast<std::int16_t>(f.specials.size());
    m.NPJ = static_cast<std::int16_t>(f.nodal.size());
    m.NPF = static_cast<std::int16_t>(f.member.size());
    DimensionTables(m);
    for (std::size_t i = 1; i <= f.nodes.size(); ++i) {
        m.X(i) = f.nodes[i - 1][0];
        m.Y(i) = f.nodes[i - 1][1];
    }
    for (std::size_t e = 1; e <= f.elements.size(); ++e) {
        m.JE(e, 1) = static_cast<std::int16_t>(f.elements[e - 1][0]);
        m.JE(e, 2) = static_cast<std::int16_t>(f.elements[e - 1][1]);
        m.EA(e) = 500;
        m.EI(e) = 20;
    }
    for (std::size_t s = 1; s <= f.specials.size(); ++s)
        for (std::size_t k = 1; k <= 4; ++k)
            m.JS(s, k) = static_cast<std::int16_t>(f.specials[s - 1][k - 1]);
    for (std::size_t j = 1; j <= f.nodal.size(); ++j)
        m.PJ(j, 1) = f.nodal[j - 1][0], m.PJ(j, 2) = f.nodal[j - 1][1];
    for (std::size_t j = 1; j <= f.member.size(); ++j)
        for (std::size_t k = 1; k <= 4; ++k)
            m.PF(j, k) = f.member[j - 1][k - 1];
}

// The crowded and the tricky frames of the pictures: a 10 x 10 storey grid,
// 24 members meeting at one node, a two-span beam numbered both ways and a
// three-hinged frame whose crown is two tied nodes.
std::vector<ShotFrame> pictureFrames()
{
    std::vector<ShotFrame> out;
    // The grid's nodes lie 6 apart across and 3.5 apart upward, 11 by 11.
    ShotFrame grid{"grid", {}, {}, {}, {}, {}};
    for (int level = 0; level <= 10; ++level)
        for (int i = 0; i <= 10; ++i)
            grid.nodes.push_back({6.0 * i, 3.5 * level});
    // Row-major 1-based numbering: level 1, i 0 gives 1 * 11 + 0 + 1 = 12.
    auto node = [](int level, int i) { return level * 11 + i + 1; };
    // The 11 ground nodes, numbers 1 to 11, get the codes {1, 1, 1}.
    for (int i = 0; i <= 10; ++i)
        grid.specials.push_back({node(0, i), 1, 1, 1});
    for (int level = 1; level <= 10; ++level) {
        for (int i = 0; i <= 10; ++i)
            grid.elements.push_back({node(level - 1, i), node(level, i)});
        for (int i = 0; i < 10; ++i) {
            grid.elements.push_back({node(level, i), node(level, i + 1)});
            // The beam was just pushed, so elements.size() is its 1-based number: on level 1 the
            // 11 columns come first and beam i = 0 is element 12.
            grid.member.push_back({double(grid.elements.size()), 1, 6, -12});
        }
        // The nodal load code is the level's leftmost node number plus 0.1, for example 12.1 on
        // level 1.
        grid.nodal.push_back({node(level, 0) + 0.1, 5});
    }
    out.push_back(grid);

    // Node 1 at the origin is the hub and carries both nodal loads (codes 1.1 and 1.2).
    ShotFrame star{"star", {{0, 0}}, {}, {}, {{1.1, 8}, {1.2, -20}}, {}};
    for (int k = 0; k < 24; ++k) {
        // Angles step by 15 degrees: k = 6 gives a = pi / 2 and an outer node near (0, 5).
        const double a = 2 * 3.141592653589793 * k / 24;
        star.nodes.push_back({5 * std::cos(a), 5 * std::sin(a)});
        // Outer node k + 2 is joined to the hub and coded {1, 1, 0}.
        star.elements.push_back({1, k + 2});
        star.specials.push_back({k + 2, 1, 1, 0});
    }
    out.push_back(star);

    // Uniform 10 over two spans of 6: 45 at the middle support from both sides.
    out.push_back({"beam_forward",
                   {{0, 0}, {6, 0}, {12, 0}},
                   {{1, 2}, {2, 3}},
                   {{1, 1, 1, 0}, {2, 0, 1, 0}, {3, 0, 1, 0}},
                   {},
                   {{1, 1, 6, -10}, {2, 1, 6, -10}}});
    // The same beam with every element listed from its right end to its left, and Q given with the
    // opposite sign to beam_forward.
    out.push_back({"beam_reversed",
                   {{0, 0}, {6, 0}, {12, 0}},
                   {{2, 1}, {3, 2}},
                   {{1, 1, 1, 0}, {2, 0, 1, 0}, {3, 0, 1, 0}},
                   {},
                   {{1, 1, 6, 10}, {2, 1, 6, 10}}});
    // Nodes 3 and 4 share the point (4, 6) as the crown; special node 4 ties them.
    out.push_back({"three_hinged",
                   {{0, 0}, {0, 4}, {4, 6}, {4, 6}, {8, 4}, {8, 0}},
                   {{1, 2}, {2, 3}, {4, 5}, {6, 5}},
                   {{1, 1, 1, 0}, {6, 1, 1, 0}, {4, 3, 3, 0}},
                   {{2.1, 6}},
                   {{2, 1, 4.472, -8}, {3, 1, 4.472, -8}}});
    return out;
}

// "图形显示" of `screen`, then each picture that can be chosen.
bool shootPictures(QPushButton* button, const QString& folder, const QString& prefix)
{
    // The picture screen is looked up after the click; when none is found nothing is shot and the
    // call fails.
    button->click();
    auto* pictures = platform::find<platform::PictureScreen>();
    if (!pictures)
        return false;
    bool ok = true;
    const char* names[] = {"structure", "deformed", "moment", "shear", "axial"};
    for (int i = 0; i < platform::kPictureKinds; ++i) {
        // Kinds that cannot be chosen are skipped, so before a computation only "structure" is
        // written.
        if (!pictures->isAvailable(platform::PictureKind(i)))
            continue;
        pictures->choose(platform::PictureKind(i));
        // Lets the chosen picture be laid out and painted before it is captured.
        QApplication::processEvents();
        // The screenshot comes before && ok, so every picture is still saved after an earlier
        // failure.
        ok = platform::saveScreenshot(
                 pictures, folder + QStringLiteral("/frameproject_%1_%2.png").arg(prefix, QLatin1String(names[i])))
             && ok;
    }
    // Only the Form9 round adds the section query shot, with both fields set to 2.
    if (prefix == QStringLiteral("Form9")) {
        // The section query: a section of element 2, typed, over the moment picture.
        pictures->choose(platform::PictureKind::Moment);
        pictures->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("2"));
        pictures->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("2"));
        pictures->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
        QApplication::processEvents();
        ok =
            platform::saveScreenshot(pictures, folder + QStringLiteral("/frameproject_%1_query.png").arg(prefix)) && ok;
    }
    // Once every shot is saved the picture screen is left through its Command3.
    pictures->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    return ok;
}

// "影响线" of a screen: the line asked for, drawn and shot.
bool shootInfluence(QPushButton* button, const QString& path, const common::influence::Request& request)
{
    button->click();
    auto* screen = platform::find<platform::InfluenceScreen>();
    // openInfluence shows a message and opens nothing when the results are stale, and the button
    // is disabled before a successful "开始计算"; either way no visible screen is found and the shot
    // fails.
    if (!screen || !screen->isVisible())
        return false;
    screen->setRequest(request);
    screen->Command1->click();
    QApplication::processEvents();
    const bool ok = platform::saveScreenshot(screen, path);
    // Leaves the influence screen through its Command4 after the shot.
    screen->Command4->click();
    return ok;
}

// Opens T, lets it paint and saves it as frameproject_<name>.png; the screen stays open, so the
// caller hides or closes it.
template <class T> bool shoot(const QString& folder, const char* name)
{
    T* screen = platform::open<T>();
    QApplication::processEvents();
    const bool ok =
        platform::saveScreenshot(screen, folder + QStringLiteral("/frameproject_%1.png").arg(QLatin1String(name)));
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Without exactly one output folder the program prints its usage and returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: shots_frameproject <output folder>\n");
        return 2;
    }
    platform::initialise(app, QStringLiteral("frameproject"));
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // The temporary folder receives the project files "输出原始数据" saves, so no real project folder is
    // touched.
    QTemporaryDir projects;
    setProjectFolder(projects.path());
    // Messages that would open a box are collected and listed on stderr at the end.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs useDialogs(dialogs);
    platform::CapturePrinter paper;
    platform::ScopedPrinter usePrinter(paper);

    fillPortalFrame(theProject());
    bool ok = shoot<Form1>(out, "Form1");
    platform::hide<Form1>();
    ok = shoot<Form2>(out, "Form2") && ok;
    platform::close<Form2>();
    ok = shoot<Form3>(out, "Form3") && ok;
    platform::close<Form3>();
    ok = shoot<Form4>(out, "Form4") && ok;
    platform::close<Form4>();
    ok = shoot<Form5>(out, "Form5") && ok;
    platform::close<Form5>();
    ok = shoot<Form6>(out, "Form6") && ok;
    platform::close<Form6>();
    ok = shoot<Form7>(out, "Form7") && ok;
    platform::close<Form7>();

    // Before "开始计算" computed_ is false, so the first picture round shows only the structure.
    Form8* form8 = platform::open<Form8>();
    // Before "开始计算" only the structure can be shown.
    ok = shootPictures(form8->Command6, out, QStringLiteral("Form8")) && ok;
    // Saves and echoes the input, then computes; a successful run enables Command7 and Command8,
    // which the steps and influence shots below rely on.
    form8->Command1->click();
    form8->Command3->click();
    ok = shoot<Form8>(out, "Form8") && ok;
    form8->Command7->click();
    // A missing steps screen counts as a failure.
    if (auto* steps = platform::find<platform::StepsScreen>()) {
        QApplication::processEvents();
        ok = platform::saveScreenshot(steps, out + QStringLiteral("/frameproject_steps.png")) && ok;
        steps->Command3->click();
    } else {
        ok = false;
    }
    // The moment at 2 along the beam, the load moving along the beam.
    ok = shootInfluence(form8->Command8, out + QStringLiteral("/frameproject_influence_portal_moment.png"),
                        {common::influence::Quantity::Moment, "2", "2", "", ""})
         && ok;
    platform::close<Form8>();

    Form9* form9 = platform::open<Form9>();
    // The results are drawn on the surface before the screenshot.
    form9->Command1->click();
    ok = shoot<Form9>(out, "Form9") && ok;
    ok = shootPictures(form9->Command5, out, QStringLiteral("Form9")) && ok;
    platform::closeAllScreens();

    ProjectModel loads;
    fillEveryLoadType(loads);
    theProject() = loads;
    form8 = platform::open<Form8>();
    // Each frame is computed before its pictures, so the deformed, moment, shear and axial
    // pictures can be chosen.
    form8->Command3->click();
    ok = shootPictures(form8->Command6, out, QStringLiteral("loads")) && ok;
    platform::closeAllScreens();

    for (const ShotFrame& f : pictureFrames()) {
        fill(theProject(), f);
        form8 = platform::open<Form8>();
        form8->Command3->click();
        ok = shootPictures(form8->Command6, out, QString::fromStdString(f.name)) && ok;
        // Only the forward beam gets the reaction influence shot, at its middle support, node 2.
        if (f.name == "beam_forward") {
            // The reaction of the middle support of the two-span beam.
            ok = shootInfluence(form8->Command8, out + QStringLiteral("/frameproject_influence_beam_reaction.png"),
                                {common::influence::Quantity::ReactionV, "", "", "2", ""})
                 && ok;
        }
        platform::closeAllScreens();
    }

    // Form1 of an installed program, with the line that says where the projects are.
    setProjectFolder(QStringLiteral("/home/student/.local/share/frameproject"), true);
    ok = shoot<Form1>(out, "Form1_data_folder") && ok;
    platform::closeAllScreens();

    for (const QString& text : dialogs.messages())
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    // Returns 0 only when every screen was found and every screenshot was saved.
    return ok ? 0 : 1;
}
