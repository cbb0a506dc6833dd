// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/screens/screens.h"

#include "beamwizard/solver/beam_report.h"
#include "beamwizard/solver/beam_solver.h"
#include "beamwizard/solver/beam_steps.h"
#include "platform/platform.h"

#include <QListWidget>
#include <QPushButton>

namespace beamwizard {

Form5::Form5() : BeamScreen(QStringLiteral("原始数据输出窗口(结点力偶顺正逆负；固弯、剪力为顺正逆负）"), 6630, 3600)
{
    setObjectName(QStringLiteral("Form5"));

    // The list holds both the input listing and the computation output, in the order they are
    // appended.
    List2 = platform::makeList(this, QStringLiteral("List2"), QStringLiteral("原始数据和计算结果"), 360, 0, 6255, 2220,
                               {.background = lightOrange()});
    List2->setSelectionMode(QAbstractItemView::SingleSelection);
    List2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The listing button sits alone above the bottom row of four buttons.
    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("输 出 原 始 数 据"), 2160, 2400,
                                    2415, 495);
    Command5 = platform::makeButton(this, QStringLiteral("Command5"), QStringLiteral("下 一 步"), 360, 3000, 1335, 495);
    Command2 =
        platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("返回上一步"), 1920, 3000, 1095, 495);
    Command3 =
        platform::makeButton(this, QStringLiteral("Command3"), QStringLiteral("开 始 计 算"), 3240, 3000, 1215, 495);
    Command4 =
        platform::makeButton(this, QStringLiteral("Command4"), QStringLiteral("清 除 重 算"), 4680, 3000, 1455, 465);

    // Tab order starts at the list, then follows the bottom row from left to right.
    setTabOrder(List2, Command1);
    setTabOrder(Command1, Command5);
    setTabOrder(Command5, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);

    // The sink lets the core write lines without knowing about the list widget. Each lambda below
    // captures its own copy of it.
    const LineSink sink = [this](const std::string& line) { appendLine(line); };

    connect(Command1, &QPushButton::clicked, this, [this, sink] {
        if (const std::optional<Fault> fault = appendInputListing(beamModel(), sink))
            showFault(*fault);
    });
    // computeBeam writes its lines through the sink and fills steps.
    connect(Command3, &QPushButton::clicked, this, [this, sink] {
        BeamStepsReport steps;
        const std::optional<Fault> fault = computeBeam(beamModel(), sink, &steps);
        // A failed run clears the stored steps, so Form7 disables its 计算过程 button the next time it
        // is shown.
        if (fault) {
            lastBeamSteps().reset();
            showFault(*fault);
        } else {
            // Only a successful run stores the steps text that Form7 offers.
            lastBeamSteps() = steps.text();
        }
    });
    // The list and the stored steps are cleared before going back to Form2, where the beam is
    // entered again.
    connect(Command4, &QPushButton::clicked, this, [this] {
        List2->clear();
        lastBeamSteps().reset();
        goTo<Form2>();
    });
    connect(Command5, &QPushButton::clicked, this, [this] { goTo<Form6>(); });
    // Back goes to Form8, the screen before this one.
    connect(Command2, &QPushButton::clicked, this, [this] { goTo<Form8>(); });
}

void Form5::appendLine(const std::string& line)
{
    List2->addItem(QString::fromStdString(line));
    // Scrolling after each line keeps the newest output in view while the computation writes.
    List2->scrollToBottom();
}

QStringList Form5::listLines() const
{
    QStringList lines;
    // Item 0 is the first line appended since the last clear.
    for (int i = 0; i < List2->count(); ++i)
        lines << List2->item(i)->text();
    return lines;
}

}  // namespace beamwizard
