// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/screens/screens.h"

#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/platform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace beamwizard {

Form2::Form2() : BeamScreen(QStringLiteral("输入基本参数"), 5745, 3750)
{
    setObjectName(QStringLiteral("Form2"));

    Label1 = platform::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("结点数"), 405, 270, 0, 0);
    // Created with zero size and then fitted to its text.
    Label1->adjustSize();  // sized to its text

    const platform::ControlStyle topLeft{.alignment = Qt::AlignLeft | Qt::AlignTop};
    Label2 = platform::makeLabel(this, QStringLiteral("Label2"), QStringLiteral("左支座约束信息固端输1铰端输0"), 405,
                                 675, 690, 1020, topLeft);
    Label2->setWordWrap(true);

    Label3 = platform::makeLabel(this, QStringLiteral("Label3"), QStringLiteral("右支座约束信息固端输1铰端输0"), 405,
                                 1890, 690, 1095, topLeft);
    Label3->setWordWrap(true);

    // The node count and support codes are typed or chosen.
    const auto typed = platform::ComboEntry::Typed;
    // Each combo accepts typed text as well as a choice from the list that load() fills.
    Combo1 = platform::makeCombo(this, QStringLiteral("Combo1"), Label1, 1350, 270, 1365, 330, {}, typed);
    Combo2 = platform::makeCombo(this, QStringLiteral("Combo2"), Label2, 1350, 945, 1365, 330, {}, typed);
    Combo3 = platform::makeCombo(this, QStringLiteral("Combo3"), Label3, 1350, 2025, 1365, 330, {}, typed);

    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("确   定"), 3465, 270, 1710, 405);
    Command2 = platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("上 一 步"), 3480, 945, 1695, 390);
    Command3 =
        platform::makeButton(this, QStringLiteral("Command3"), QStringLiteral("重新输入"), 3465, 1965, 1710, 405);

    applyBackground();
    for (QLabel* label : {Label1, Label2, Label3})
        platform::setBackground(label, orange());
    platform::setBackground(Command1, green());
    platform::setBackground(Command2, yellow());
    platform::setBackground(Command3, green());
    setDefaultButton(Command1);

    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Combo3);
    setTabOrder(Combo3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    // Each keystroke in the three combos is passed through acceptedCharacter.
    for (QComboBox* combo : {Combo1, Combo2, Combo3})
        platform::filterCharacters(combo, &Form2::acceptedCharacter);

    connect(Command1, &QPushButton::clicked, this, &Form2::confirm);
    connect(Command2, &QPushButton::clicked, this, [this] { goTo<Form1>(); });
    connect(Command3, &QPushButton::clicked, this, &Form2::restart);
}

void Form2::load()
{
    // The lists offer the node counts that confirm() accepts, 2 to 7, and the codes 1 (fixed) and
    // 0 (hinged).
    Combo1->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                      QStringLiteral("6"), QStringLiteral("7")});
    Combo2->addItems({QStringLiteral("1"), QStringLiteral("0")});
    Combo3->addItems({QStringLiteral("1"), QStringLiteral("0")});
    for (QComboBox* combo : {Combo1, Combo2, Combo3}) {
        // With no index and empty edit text, each combo starts blank, so every value must be typed
        // or picked.
        combo->setCurrentIndex(-1);  // nothing preselected
        combo->setEditText(QString());
    }
}

// Only digits, '.' and 'e' are admitted. A typed minus or plus sign is therefore refused, while
// exponent forms such as 1e1 can be entered.
bool Form2::acceptedCharacter(QChar c) { return QStringLiteral("0123456789.e").contains(c); }

void Form2::confirm()
{
    // For these editable combos currentText is whatever stands in the edit field, whether typed or
    // picked.
    const std::string countText = Combo1->currentText().toStdString();
    const std::string leftText = Combo2->currentText().toStdString();
    const std::string rightText = Combo3->currentText().toStdString();

    // Read all three before storing any, so that a rejected entry leaves the
    // beam as it was.
    std::int16_t count = 0;
    std::int16_t left = 0;
    std::int16_t right = 0;
    // readCount rounds halves to even, so a typed 3.5 gives 4 nodes and 2.5 gives 2. A fault on
    // any of the three is shown, and nothing reaches the model.
    const std::optional<Fault> fault = runChecked([&] {
        count = readCount(countText, "结点数");
        left = readCount(leftText, "左支座约束信息");
        right = readCount(rightText, "右支座约束信息");
    });
    if (fault) {
        showFault(*fault);
        return;
    }
    // The input screens carry fields for 2 to 7 nodes only.
    if (count < 2 || count > 7) {
        // %1 is the rounded count; a typed 8.6, for example, is reported as 9.
        platform::dialogs().message(
            QStringLiteral(
                "结点数为 %1，超出范围：本程序计算 2～7 个结点（1～6 跨）的连续梁，请输入 2 到 7 之间的结点数。")
                .arg(count));
        // Focus returns to the node count, and the two support combos keep what was typed.
        Combo1->setFocus();
        return;
    }

    // Storing happens only here, after all three values have passed. The codes are taken as they
    // are: any 16-bit code passes, and the model treats only 1 as a fixed end.
    BeamModel& model = beamModel();
    model.beamNodeCount = count;
    model.leftSupportCode = left;
    model.rightSupportCode = right;
    // The confirms on Form3 read as many fields as the beamNodeCount just stored needs.
    goTo<Form3>();
}

void Form2::restart()
{
    // Each edit text is set to a single space, and the lists are kept. Nothing is stored here, so
    // the model keeps the last confirmed values.
    for (QComboBox* combo : {Combo1, Combo2, Combo3})
        combo->setEditText(QStringLiteral(" "));
    Combo1->setFocus();
}

}  // namespace beamwizard
