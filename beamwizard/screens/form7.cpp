// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/screens/screens.h"

#include "beamwizard/pictures/beam_pictures.h"
#include "beamwizard/solver/beam_report.h"
#include "platform/picturescreen.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "platform/stepsscreen.h"
#include "platform/textsurface.h"

#include <QPushButton>

#include <memory>

namespace beamwizard {

namespace {

QList<platform::TextItem> toItems(const PrintLine& line)
{
    QList<platform::TextItem> items;
    for (const PrintItem& item : line)
        items.append({item.column, QString::fromStdString(item.text)});
    return items;
}

}  // namespace

std::optional<std::string>& lastBeamSteps()
{
    static std::optional<std::string> steps;
    return steps;
}

// One row taller than the others' layout: "计 算 过 程" sits under
// "图 形 显 示", the button row having no room left.
Form7::Form7() : BeamScreen(QStringLiteral("打印输出:位移顺正逆负；弯矩顺正逆负；剪力顺正逆负"), 6660, 4170)
{
    setObjectName(QStringLiteral("Form7"));
    applyBackground(lightYellow());

    // The drawing surface takes the screen above the buttons and lies below them.
    surface = new platform::TextSurface(this);
    surface->setObjectName(QStringLiteral("surface"));
    place(surface, 0, 0, 6660, 3240);

    Command1 =
        platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("显 示 结 果"), 120, 3240, 1215, 375);
    Command2 =
        platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("打 印 结 果"), 1440, 3240, 1215, 375);
    Command3 =
        platform::makeButton(this, QStringLiteral("Command3"), QStringLiteral("返 回 上 一 步"), 2760, 3240, 1455, 375);
    Command4 =
        platform::makeButton(this, QStringLiteral("Command4"), QStringLiteral("结 束 计 算"), 4320, 3240, 1215, 375);
    // Right of "结 束 计 算" at the row's spacing, as wide as the space left allows.
    Command5 =
        platform::makeButton(this, QStringLiteral("Command5"), QStringLiteral("图 形 显 示"), 5640, 3240, 915, 375);
    Command6 = platform::makeButton(this, QStringLiteral("Command6"), QStringLiteral("计算过程"), 5640, 3705, 915, 375);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    setTabOrder(Command5, Command6);

    connect(Command1, &QPushButton::clicked, this, &Form7::showResults);
    connect(Command2, &QPushButton::clicked, this, &Form7::printResults);
    connect(Command3, &QPushButton::clicked, this, [this] { goTo<Form6>(); });
    connect(Command4, &QPushButton::clicked, this, [this] { goTo<Form1>(); });
    connect(Command5, &QPushButton::clicked, this, &Form7::showPictures);
    connect(Command6, &QPushButton::clicked, this, &Form7::showSteps);
}

void Form7::showEvent(QShowEvent* event)
{
    Command6->setEnabled(lastBeamSteps().has_value());
    BeamScreen::showEvent(event);
}

void Form7::showSteps()
{
    if (lastBeamSteps())
        platform::openSteps(this, *lastBeamSteps(), QStringLiteral("连续梁计算过程"), [] { platform::open<Form7>(); });
}

void Form7::showPictures()
{
    hideScreen();
    auto* screen = platform::open<platform::PictureScreen>();
    if (!screen)
        return;
    screen->setReturnAction([] { platform::open<Form7>(); });
    screen->setPictureSet(std::make_shared<const pictures::BeamPictureSet>(beamModel()));
}

void Form7::showResults()
{
    surface->clear();
    const ResultText text = buildResultText(beamModel());
    for (const PrintLine& line : text.lines)
        surface->printLine(toItems(line));
    if (text.fault)
        showFault(*text.fault);
}

void Form7::printResults()
{
    // A printout is made only of complete results: without them nothing is
    // sent, so no half page is printed and no job is left open.
    const ResultText text = buildResultText(beamModel());
    if (text.fault) {
        showFault(*text.fault);
        return;
    }
    platform::Printer& paper = platform::printer();
    for (const PrintLine& line : text.lines)
        paper.printLine(toItems(line));
    paper.endJob();
}

}  // namespace beamwizard
