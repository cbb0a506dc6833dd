// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/screens/screens.h"

#include "platform/platform.h"

#include <QLabel>
#include <QPushButton>

namespace beamwizard {

Form1::Form1() : BeamScreen(QStringLiteral("起动窗口"), 6150, 3930)
{
    setObjectName(QStringLiteral("Form1"));

    Label1 = platform::makeLabel(
        this, QStringLiteral("Label1"), QStringLiteral("欢迎使用Brantel"), 570, 285, 4650, 405,
        {.font = platform::font(QStringLiteral("宋体"), 14.25, true), .alignment = Qt::AlignCenter});

    Label2 = platform::makeLabel(
        this, QStringLiteral("Label2"), QStringLiteral("程序编制：结构力学课程组"), 1515, 810, 2625, 465,
        {.font = platform::font(QStringLiteral("宋体"), 10.5, true), .alignment = Qt::AlignCenter});

    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("进入程序"), 840, 2670, 1725, 585);
    Command2 =
        platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("退出程序"), 3480, 2715, 1755, 540);

    applyBackground(grey());
    platform::setBackground(Label1, lightOrange());
    platform::setBackground(Label2, orange());
    platform::setBackground(Command1, green());
    platform::setBackground(Command2, green());
    // Pressing Enter on this screen triggers Command1 and moves on to the basic parameters.
    setDefaultButton(Command1);
    setTabOrder(Command1, Command2);

    // Form2 is where the node count and the two support codes are entered; the beam typed so far
    // is left as it is.
    connect(Command1, &QPushButton::clicked, this, [this] { goTo<Form2>(); });
    // Both the exit button and the frame's close box end the program from here.
    connect(Command2, &QPushButton::clicked, this, [] { platform::endProgram(); });
}

// Every other screen returns here when it is closed through its frame; only this one ends the
// program.
void Form1::closeBoxPressed() { platform::endProgram(); }

}  // namespace beamwizard
