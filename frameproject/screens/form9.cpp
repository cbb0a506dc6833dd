// SPDX-License-Identifier: GPL-3.0-or-later
// Form9: draws the member-end forces of the last computation on its surface
// and prints them.

#include "frameproject/screens/forms.h"
#include "frameproject/screens/widgets.h"

#include "platform/printing.h"
#include "platform/textsurface.h"

#include <QPushButton>

namespace frameproject::screens {

Form9::Form9() : Screen(QStringLiteral("显示并打印结果"), 9900, 7230)
{
    setObjectName(QStringLiteral("Form9"));
    setFont(platform::font(QStringLiteral("Times New Roman"), 12));

    // Made first, so it lies beneath the buttons; it covers the whole window.
    surface = new platform::TextSurface(this);
    surface->setObjectName(QStringLiteral("surface"));
    surface->setFont(platform::font(QStringLiteral("Times New Roman"), 12));
    place(surface, 0, 0, 9900, 7230);

    Command1 = platform::makeButton(this, "Command1", QStringLiteral("显示结果"), 960, 6360, 1600, 465, buttonStyle());
    Command2 = platform::makeButton(this, "Command2", QStringLiteral("打印结果"), 3000, 6360, 1600, 465, buttonStyle());
    Command3 = platform::makeButton(this, "Command3", QStringLiteral("上一步"), 5040, 6360, 1600, 465, buttonStyle());
    Command4 = platform::makeButton(this, "Command4", QStringLiteral("结束计算"), 7080, 6360, 1600, 465, buttonStyle());
    // In the free space right of "结束计算", on the same row.
    Command5 = platform::makeButton(this, "Command5", QStringLiteral("图形显示"), 8760, 6360, 1080, 465,
                                    {.font = pictureButtonFont()});
    // In the free space left of "显示结果", on the same row.
    Command6 = platform::makeButton(this, "Command6", QStringLiteral("计算过程"), 30, 6360, 900, 465,
                                    {.font = platform::font(QStringLiteral("宋体"), 10.5)});
    Command6->setEnabled(stepsAvailable());
    // Under "计算过程", in the strip below the button row.
    Command7 = platform::makeButton(this, "Command7", QStringLiteral("影响线"), 30, 6840, 900, 375,
                                    {.font = platform::font(QStringLiteral("宋体"), 10.5)});
    Command7->setEnabled(influenceAvailable());
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    setTabOrder(Command5, Command6);
    setTabOrder(Command6, Command7);
    setDefaultButton(Command1);

    connect(Command1, &QPushButton::clicked, this, &Form9::showResults);
    connect(Command2, &QPushButton::clicked, this, &Form9::printResults);
    connect(Command3, &QPushButton::clicked, this, [this] {
        platform::open<Form8>();
        closeScreen();
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        platform::open<Form1>();
        closeScreen();
    });
    connect(Command5, &QPushButton::clicked, this, &Form9::showPictures);
    connect(Command6, &QPushButton::clicked, this, [this] { openSteps(this, [] { platform::open<Form9>(); }); });
    connect(Command7, &QPushButton::clicked, this, [this] { openInfluence(this, [] { platform::open<Form9>(); }); });
    Command1->setFocus();
}

void Form9::showResults()
{
    surface->clear();
    surface->printText(toQ(theProject().ResultText));
    Command4->setFocus();
}

void Form9::printResults()
{
    // Appended to the open print document; the document is finished when the
    // program ends.
    platform::printer().printText(toQ(theProject().ResultText) + QStringLiteral("\r\n"));
}

}  // namespace frameproject::screens

namespace frameproject::screens {

void Form9::showPictures()
{
    hideScreen();
    openPictures(true, [] { platform::open<Form9>(); });
}

}  // namespace frameproject::screens
