// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/screens/screens.h"

#include "beamwizard/solver/beam_report.h"

#include <QLabel>
#include <QPushButton>

namespace beamwizard {

namespace {
// Row r has top 600 + 360*(r-1). For example, row 7 starts at 2760 and ends at 3015, above the
// buttons at 3120.
constexpr int kRowTop = 600;
constexpr int kRowStep = 360;
constexpr int kRowHeight = 255;
constexpr int kNumberWidth = 615;
constexpr int kValueWidth = 900;  // starting width; the labels grow to fit their text
}  // namespace

Form6::Form6() : BeamScreen(QStringLiteral("计算输出"), 5385, 3480)
{
    setObjectName(QStringLiteral("Form6"));

    // The heading is made with zero size, and adjustSize then fits it to its text.
    QLabel* heading =
        platform::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("结点（杆）号"), 360, 240, 0, 0);
    heading->adjustSize();
    const QString headings[3] = {QStringLiteral("结点位移顺正逆负"), QStringLiteral("左端弯矩顺正逆负"),
                                 QStringLiteral("右端弯矩顺正逆负")};
    const int headingLefts[3] = {1680, 2640, 3840};
    // The three column headings are boxed and centred, wrapping inside 780 by 480.
    for (int h = 0; h < 3; ++h) {
        QLabel* label = platform::makeLabel(this, QStringLiteral("Label%1").arg(h + 2), headings[h], headingLefts[h], 0,
                                            780, 480, {.alignment = Qt::AlignCenter});
        label->setWordWrap(true);
        label->setFrameShape(QFrame::Box);
    }

    const int columnLeft[4] = {600, 1665, 2865, 4065};
    // The pointer array lets one loop fill Label5..Label8. Column c gets the name prefix c+5.
    std::array<QLabel*, rowCount>* columns[4] = {&Label5, &Label6, &Label7, &Label8};
    for (int c = 0; c < 4; ++c) {
        for (int r = 1; r <= rowCount; ++r) {
            QLabel* label =
                platform::makeLabel(this, QStringLiteral("Label%1_%2").arg(c + 5).arg(r), QString(), columnLeft[c],
                                    kRowTop + kRowStep * (r - 1), c == 0 ? kNumberWidth : kValueWidth, kRowHeight);
            // Only value columns are boxed. setCaption relies on the box to decide which labels
            // may grow.
            if (c > 0) {
                label->setFrameShape(QFrame::Box);
                label->setAlignment(Qt::AlignCenter);
            }
            (*columns[c])[static_cast<std::size_t>(r - 1)] = label;
        }
    }

    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("输出"), 600, 3120, 1095, 330);
    Command2 =
        platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("返回上一步"), 1800, 3120, 1095, 330);
    Command3 = platform::makeButton(this, QStringLiteral("Command3"), QStringLiteral("下一步"), 3120, 3120, 1095, 330);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    // Nothing is filled until 输出 is pressed. Labels keep their old captions until then.
    connect(Command1, &QPushButton::clicked, this, &Form6::fillRows);
    connect(Command2, &QPushButton::clicked, this, [this] { goTo<Form5>(); });
    connect(Command3, &QPushButton::clicked, this, [this] { goTo<Form7>(); });
}

// Number labels take the text at their built size.
void Form6::setCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    if (label->frameShape() == QFrame::Box) {
        // A bordered value label grows to fit its text, keeping its left edge.
        const int fit = qMax(toPixelsX(kValueWidth), label->sizeHint().width());
        label->resize(fit, label->height());
    }
}

void Form6::fillRows()
{
    // Rows that get no caption keep whatever a previous press left in them.
    const LabelCaptions result = resultLabelCaptions(beamModel(), rowCount);
    const std::array<QLabel*, rowCount>* columns[4] = {&Label5, &Label6, &Label7, &Label8};
    for (const LabelCaption& item : result.captions) {
        // resultLabelCaptions keeps rows within rowCount; anything else is skipped.
        if (item.labelArray < 5 || item.labelArray > 8 || item.row < 1 || item.row > rowCount)
            continue;
        // Array numbers 5..8 map to column indexes 0..3. For example, labelArray 7, row 3 sets
        // Label7[2].
        QLabel* label = (*columns[item.labelArray - 5])[static_cast<std::size_t>(item.row - 1)];
        setCaption(label, QString::fromStdString(item.caption));
    }
    // The fault is shown after the captions are set, so any rows that were filled stay visible.
    if (result.fault)
        showFault(*result.fault);
}

}  // namespace beamwizard
