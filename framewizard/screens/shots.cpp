// SPDX-License-Identifier: GPL-3.0-or-later
// shots_framewizard <folder>: renders every screen of framewizard offscreen to
// PNG (framewizard_Form1.png ...), with the portal frame filled in.

#include "framewizard/screens/program.h"
#include "framewizard/screens/wizard_screens.h"

#include "platform/dialogs.h"
#include "platform/influencescreen.h"
#include "platform/picturescreen.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/scrolling.h"
#include "platform/stepsscreen.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace framewizard;

namespace {

// The portal frame of four nodes, two of them clamped, three members.
void fillPortalFrame()
{
    // Everything below writes into the one model that all screens share, so the screens opened
    // later by main show this frame.
    FrameModel& m = frameModel();
    // Assigning a fresh FrameModel drops whatever an earlier fill left, so counts and tables start
    // from their defaults.
    m = FrameModel{};
    m.nodeCount = 4;
    m.fixedNodeCount = 2;
    m.memberCount = 3;
    m.loadCount = 3;
    m.sectionCount = 5;
    // All counts are set before the unknown count is updated and the tables are redimensioned, and
    // the tables are written only after that.
    m.updateUnknownCount();
    m.redimensionNodes();
    m.redimensionMembers();
    m.redimensionRigidities();
    m.redimensionLoads();
    m.redimensionSections();
    // Node n takes row n - 1: nodes 1 and 2 lie at y = 0, nodes 3 and 4 at y = 4, and each pair is
    // 6 apart in x.
    const double xy[4][2] = {{0, 0}, {6, 0}, {0, 4}, {6, 4}};
    for (int i = 0; i < 4; ++i) {
        m.nodeX(i + 1) = xy[i][0];
        m.nodeY(i + 1) = xy[i][1];
    }
    // Member 1 joins nodes 1 and 3 (left column), member 2 joins 3 and 4 (the beam, 6 long at
    // height 4), and member 3 joins 2 and 4 (right column).
    const double ends[3][2] = {{1, 3}, {3, 4}, {2, 4}};
    for (int k = 0; k < 3; ++k) {
        m.memberSmallEnd(k + 1) = ends[k][0];
        m.memberLargeEnd(k + 1) = ends[k][1];
        m.memberEA(k + 1) = 1e6;
        m.memberEI(k + 1) = 1e4;
    }
    // The four values of a row go to load columns 1 to 4; fillStoreys fills the same columns with
    // member, p, a and code, so the first row is a code-2 load of 10 at 6 on member 2.
    const double loads[3][4] = {{2, 10, 6, 2}, {1, 5, 2, 1}, {2, 8, 2, 6}};
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 4; ++c)
            m.loadTable(l + 1, c + 1) = loads[l][c];
    // The first row, 2 and 3, is the same pair typed into Form11 and into the section query of
    // shootPictures.
    const double sections[5][2] = {{2, 3}, {1, 0}, {1, 4}, {2, 6}, {3, 0}};
    for (int s = 0; s < 5; ++s) {
        m.sectionTable(s + 1, 1) = sections[s][0];
        m.sectionTable(s + 1, 2) = sections[s][1];
    }
}

// Returns false when the screen cannot be opened or its PNG cannot be saved; with no fill the
// screen is shot as it opens.
template <class T> bool shoot(const QString& folder, const QString& name, void (*fill)(T*) = nullptr)
{
    T* screen = platform::open<T>();
    if (!screen)
        return false;
    if (fill)
        fill(screen);
    // The headings start beyond the right edge; show them where they pass by.
    for (auto* heading : screen->template findChildren<platform::ScrollingHeading*>()) {
        // The timer is stopped first so the heading stays put; its right edge is then set 240 in
        // from the right of the client area.
        heading->timer()->stop();
        screen->setLeft(heading->label(), screen->clientWidth() - screen->widthOf(heading->label()) - 240);
    }
    // Pending events run before the capture, so the typed texts and the moved headings are painted
    // in it.
    QApplication::processEvents();
    const bool ok =
        platform::saveScreenshot(screen, folder + QStringLiteral("/framewizard_") + name + QStringLiteral(".png"));
    platform::hide(screen);
    return ok;
}

// A frame of three bays of 6 and four storeys of 3.5, bases clamped, with
// loads of every kind and one section.
void fillStoreys()
{
    FrameModel& m = frameModel();
    m = FrameModel{};
    // With perLevel = 4 there are 4 × 5 = 20 nodes, the first 4 (level 0) being the clamped bases,
    // and 4 × 4 columns + 3 × 4 beams = 28 members.
    const int bays = 3, storeys = 4, perLevel = bays + 1;
    m.nodeCount = perLevel * (storeys + 1);
    m.fixedNodeCount = perLevel;
    m.memberCount = perLevel * storeys + bays * storeys;
    // loadCount is not known until the loads are collected, so the load table is redimensioned
    // only after the member loop.
    m.sectionCount = 1;
    m.updateUnknownCount();
    m.redimensionNodes();
    m.redimensionMembers();
    m.redimensionRigidities();
    m.redimensionSections();
    m.sectionTable(1, 1) = 1;
    for (int level = 0; level <= storeys; ++level)
        for (int i = 0; i < perLevel; ++i) {
            // Node number = level × 4 + i + 1; level 2, i = 3 gives node 12 at x = 18, y = 7.
            m.nodeX(std::size_t(level * perLevel + i + 1)) = 6.0 * i;
            m.nodeY(std::size_t(level * perLevel + i + 1)) = 3.5 * level;
        }
    struct Load {
        int member;
        double p, a, code;
    };
    std::vector<Load> loads;
    // k numbers the members in order: each level's four columns, then its three beams, so level 1
    // holds columns 1–4 and beams 5–7, and level 2 starts at 8.
    int k = 0;
    for (int level = 1; level <= storeys; ++level) {
        const int firstColumn = k + 1;
        for (int i = 0; i < perLevel; ++i) {
            ++k;
            // A column joins node i of the level below to node i of this level; level 1, i = 0
            // joins node 1 to node 5.
            m.memberSmallEnd(std::size_t(k)) = (level - 1) * perLevel + i + 1;
            m.memberLargeEnd(std::size_t(k)) = level * perLevel + i + 1;
            m.memberEA(std::size_t(k)) = 2e7;
            m.memberEI(std::size_t(k)) = 4e4;
        }
        for (int i = 0; i < bays; ++i) {
            ++k;
            // Beam i joins neighbouring nodes of its level; level 1, i = 0 joins nodes 5 and 6.
            m.memberSmallEnd(std::size_t(k)) = level * perLevel + i + 1;
            m.memberLargeEnd(std::size_t(k)) = level * perLevel + i + 2;
            m.memberEA(std::size_t(k)) = 3e7;
            m.memberEI(std::size_t(k)) = 9e4;
            // Each beam gets a code-2 load with p = 12 + level at 6, the middle beam also a code-1
            // load, the right beam of the top storey a code-5 one.
            loads.push_back({k, 12.0 + level, 6, 2});
            if (i == 1)
                loads.push_back({k, 20, 2.2, 1});
            if (i == 2 && level == storeys)
                loads.push_back({k, 9, 4.5, 5});
        }
        // The first column of each level gets a code-1 load of 4 × level; on level 1 the other
        // columns add codes 6, 3 and 4, so codes 1 to 6 all occur.
        loads.push_back({firstColumn, 4.0 * level, 1.7, 1});
        if (level == 1) {
            loads.push_back({firstColumn + 1, 5, 2, 6});
            loads.push_back({firstColumn + 2, 30, 1.2, 3});
            loads.push_back({firstColumn + 3, 6, 3.5, 4});
        }
    }
    // Per level 3 beam loads, 1 middle-beam load and 1 column load, plus 1 on the top storey and 3
    // on level 1: 4 × 5 + 1 + 3 = 24 loads.
    m.loadCount = double(loads.size());
    m.redimensionLoads();
    for (std::size_t l = 0; l < loads.size(); ++l) {
        m.loadTable(l + 1, 1) = loads[l].member;
        m.loadTable(l + 1, 2) = loads[l].p;
        m.loadTable(l + 1, 3) = loads[l].a;
        m.loadTable(l + 1, 4) = loads[l].code;
    }
}

// Opens the results, clicks "图形显示" and shoots each picture; `page` also
// renders the moment picture as printed and saves it as PNG, SVG and PDF.
bool shootPictures(const QString& folder, const QString& prefix, bool page)
{
    auto* results = platform::open<Form5>();
    if (!results)
        return false;
    // Form5::showPictures returns without opening anything when there are no pictures, which the
    // visibility check below turns into a failure.
    results->Command4->click();
    auto* pictures = platform::find<platform::PictureScreen>();
    if (!pictures || !pictures->isVisible())
        return false;
    bool ok = true;
    // The loop runs to kPictureKinds and indexes names, so names needs an entry for every kind, in
    // PictureKind order.
    const char* names[] = {"structure", "deformed", "moment", "shear", "axial"};
    for (int i = 0; i < platform::kPictureKinds; ++i) {
        pictures->choose(platform::PictureKind(i));
        QApplication::processEvents();
        // With &= one failed save marks the run failed while the remaining pictures are still
        // shot.
        ok &= platform::saveScreenshot(
            pictures, QStringLiteral("%1/framewizard_%2_%3.png").arg(folder, prefix, QLatin1String(names[i])));
    }
    if (page) {
        // The section query: the beam's section at 3, typed, over the moment picture.
        pictures->choose(platform::PictureKind::Moment);
        pictures->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("2"));
        pictures->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("3"));
        pictures->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
        QApplication::processEvents();
        ok &= platform::saveScreenshot(pictures, QStringLiteral("%1/framewizard_%2_query.png").arg(folder, prefix));
        // An A4 landscape page at 100 dpi, as "打印" lays it out.
        QImage sheet(1169, 827, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        {
            // The painter lives in its own block so it has finished with sheet before sheet is
            // saved.
            QPainter painter(&sheet);
            platform::paintDrawing(painter, pictures->view()->drawing(), QRectF(59, 59, 1051, 709), pictures->title());
        }
        ok &= sheet.save(QStringLiteral("%1/framewizard_%2_page.png").arg(folder, prefix));
        for (const char* suffix : {"png", "svg", "pdf"})
            ok &= platform::savePicture(
                pictures->view()->drawing(),
                QStringLiteral("%1/framewizard_%2_saved.%3").arg(folder, prefix, QLatin1String(suffix)),
                pictures->title());
    }
    // Both screens are hidden so the next call starts from them closed to view.
    platform::hide(pictures);
    platform::hide(results);
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Exit code 2 means a wrong argument count, 1 that some shot failed, 0 that all were saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: shots_framewizard <output folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    platform::initialise(app, QStringLiteral("framewizard"));
    // Messages the screens raise, such as the one Form5::load shows on a failed analysis, go to
    // quiet while useQuiet is in scope.
    platform::ScriptedDialogs quiet;
    platform::ScopedDialogs useQuiet(quiet);
    QTemporaryDir home;
    // With the override set, "文件输出" writes under this temporary folder, which is removed when home
    // goes out of scope, instead of drive D: or the home folder.
    setResultsHome(home.path());

    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // The texts typed into Form2 match this model: 4 nodes, 2 fixed, 3 members, 3 loads, 5
    // sections.
    fillPortalFrame();

    bool ok = true;
    ok &= shoot<Form1>(folder, QStringLiteral("Form1"));
    ok &= shoot<Form2>(
        folder, QStringLiteral("Form2"), +[](Form2* f) {
            f->Text1->setText(QStringLiteral("4"));
            f->Text2->setText(QStringLiteral("2"));
            f->Text3->setText(QStringLiteral("3"));
            f->Text4->setText(QStringLiteral("3"));
            f->Text5->setText(QStringLiteral("5"));
        });
    ok &= shoot<Form3>(
        folder, QStringLiteral("Form3"), +[](Form3* f) {
            f->Text1->setText(QStringLiteral("0"));
            f->Text2->setText(QStringLiteral("0"));
        });
    ok &= shoot<Form4>(folder, QStringLiteral("Form4"));
    ok &= shoot<form6>(
        folder, QStringLiteral("form6"), +[](form6* f) {
            f->Text1->setText(QStringLiteral("1"));
            f->Text2->setText(QStringLiteral("3"));
        });
    ok &= shoot<Form7>(folder, QStringLiteral("Form7"));
    ok &= shoot<Form8>(
        folder, QStringLiteral("Form8"), +[](Form8* f) {
            f->Text1->setText(QStringLiteral("1E6"));
            f->Text2->setText(QStringLiteral("1E4"));
        });
    ok &= shoot<Form9>(folder, QStringLiteral("Form9"));
    ok &= shoot<Form10>(
        folder, QStringLiteral("Form10"), +[](Form10* f) {
            f->Text1->setText(QStringLiteral("2"));
            f->Text2->setText(QStringLiteral("10"));
            f->Text3->setText(QStringLiteral("6"));
        });
    ok &= shoot<Form11>(
        folder, QStringLiteral("Form11"), +[](Form11* f) {
            f->Text1->setText(QStringLiteral("2"));
            f->Text2->setText(QStringLiteral("3"));
        });
    ok &= shoot<Form5>(folder, QStringLiteral("Form5"));
    ok &= shoot<Form12>(folder, QStringLiteral("Form12"));
    // "图形显示" on the results screen: each of the five pictures of the
    // portal frame, the moment picture as saved to a file, then the pictures
    // of a three-bay, four-storey frame with loads of every kind.
    ok &= shootPictures(folder, QStringLiteral("pictures"), true);
    if (auto* results = platform::find<Form5>()) {
        results->Command5->click();
        auto* steps = platform::find<platform::StepsScreen>();
        // A missing steps screen or a failed save both count as failure.
        ok &= steps && platform::saveScreenshot(steps, folder + QStringLiteral("/framewizard_steps.png"));
        if (steps)
            steps->Command3->click();
        // "影响线": the moment at the middle of the beam, the load moving along it.
        results->Command6->click();
        auto* lines = platform::find<platform::InfluenceScreen>();
        ok &= lines != nullptr;
        if (lines) {
            // Member "2" is the beam, 6 long, so position "3" is its middle.
            lines->setRequest({common::influence::Quantity::Moment, "2", "3", "", ""});
            lines->Command1->click();
            QApplication::processEvents();
            ok &= platform::saveScreenshot(lines, folder + QStringLiteral("/framewizard_influence_portal_moment.png"));
            lines->Command4->click();
        }
    }
    // Form5 keeps its analysis and its pictures once built (pictures() builds only when none are
    // held), so the portal frame's results screen is closed before the storey frame is filled in.
    platform::close<Form5>();
    fillStoreys();
    ok &= shootPictures(folder, QStringLiteral("storeys"), false);
    // Passing false shoots only the five pictures of the storey frame, without the query, page and
    // saved files.
    return ok ? 0 : 1;
}
