// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/screens/screens.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace beamwizard {

namespace {

// Every entry field and its label share this height; the sizes are in the same units as the
// positions given to place() and the platform builders.
constexpr int kFieldWidth = 690;
constexpr int kFieldHeight = 285;
// The label starts kLabelWidth to the left of its field and is 15 narrower, so there is a gap of
// 15 before the field. For example, a field at 810 gets a label from 435 to 795.
constexpr int kLabelWidth = 375;  // label just left of its field

// Sets fields 1..needed to a single blank, or tells why it cannot.
void clearFields(std::span<QLineEdit* const> fields, int needed, const std::string& label)
{
    // checkFieldsExist compares the count the beam needs with the size of the array. On a fault,
    // nothing is cleared.
    if (const std::optional<Fault> fault = checkFieldsExist(needed, static_cast<int>(fields.size()), label)) {
        showFault(*fault);
        return;
    }
    // Only the first `needed` fields are blanked; any later fields keep their text.
    for (int q = 0; q < needed; ++q)
        fields[static_cast<std::size_t>(q)]->setText(QStringLiteral(" "));
}

}  // namespace

// The title and client size are handed to BeamScreen, which owns the window frame and the close
// box.
Form3::Form3() : BeamScreen(QStringLiteral("输入杆长.刚度EI.结点力偶荷载"), 5280, 5100)
{
    setObjectName(QStringLiteral("Form3"));

    // The frames come first so that the fields and buttons lie on top of them;
    // all positions are relative to the screen.
    lengthFrame = new QGroupBox(QStringLiteral("输入杆的长度"), this);
    lengthFrame->setObjectName(QStringLiteral("lengthFrame"));
    // Each of the three frames takes a horizontal band of the screen: lengths on top, then
    // stiffnesses, then nodal couples.
    place(lengthFrame, 405, 135, 4470, 1365);
    stiffnessFrame = new QGroupBox(QStringLiteral("输入抗弯剛度EI(可为相对值）"), this);
    stiffnessFrame->setObjectName(QStringLiteral("stiffnessFrame"));
    place(stiffnessFrame, 405, 1620, 4470, 1230);
    coupleFrame = new QGroupBox(QStringLiteral("输入结点力偶荷载顺针向为正逆针向为负"), this);
    coupleFrame->setObjectName(QStringLiteral("coupleFrame"));
    place(coupleFrame, 405, 2970, 4470, 1725);

    // The helper builds a right-aligned label and its field, links them, and returns the field so
    // the caller can store it in its array.
    const auto addField = [this](const QString& name, const QString& caption, int left, int top) {
        QLabel* label =
            platform::makeLabel(this, QString(), caption, left - kLabelWidth, top, kLabelWidth - 15, kFieldHeight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLineEdit* field = platform::makeField(this, name, caption, left, top, kFieldWidth, kFieldHeight);
        // With the buddy set, the label's shortcut moves focus to the field.
        label->setBuddy(field);
        return field;
    };

    // The six length fields form two rows of three. Field k takes column (k-1)%3 and row k<=3. For
    // example, k=5 goes to column 1 (left 2025) in the second row (top 945).
    const int lengthLefts[3] = {810, 2025, 3105};
    for (int k = 1; k <= 6; ++k)
        Text1[static_cast<std::size_t>(k - 1)] =
            addField(QStringLiteral("Text1_%1").arg(k), QStringLiteral("L%1").arg(k), lengthLefts[(k - 1) % 3],
                     k <= 3 ? 540 : 945);
    // The confirm and clear buttons for lengths sit to the right of the length fields.
    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("确认"), 4050, 270, 420, 555);
    Command2 = platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("清除"), 4050, 945, 420, 555);

    // The stiffness columns use different left edges from the length columns, with rows at 2025
    // and 2430.
    const int stiffnessLefts[3] = {810, 1890, 3240};
    for (int k = 1; k <= 6; ++k)
        Text2[static_cast<std::size_t>(k - 1)] =
            addField(QStringLiteral("Text2_%1").arg(k), QStringLiteral("EI%1").arg(k), stiffnessLefts[(k - 1) % 3],
                     k <= 3 ? 2025 : 2430);
    Command3 = platform::makeButton(this, QStringLiteral("Command3"), QStringLiteral("确认"), 4050, 1890, 690, 285);
    Command4 = platform::makeButton(this, QStringLiteral("Command4"), QStringLiteral("清除"), 4050, 2295, 690, 285);

    const QString coupleCaptions[7] = {QStringLiteral("  P1"), QStringLiteral("  P2"), QStringLiteral(" P3"),
                                       QStringLiteral("  P4"), QStringLiteral("  P5"), QStringLiteral("  P6"),
                                       QStringLiteral(" P7")};
    const int coupleLefts[3] = {810, 2025, 3240};
    // Couples P1..P6 fill two rows of three, in the same pattern as the other groups.
    for (int j = 1; j <= 6; ++j)
        Text3[static_cast<std::size_t>(j - 1)] = addField(QStringLiteral("Text3_%1").arg(j), coupleCaptions[j - 1],
                                                          coupleLefts[(j - 1) % 3], j <= 3 ? 3240 : 3645);
    // P7 sits alone on a third row, at the far left, beside the back button at 2985.
    Text3[6] = addField(QStringLiteral("Text3_7"), coupleCaptions[6], 765, 4050);
    Command5 = platform::makeButton(this, QStringLiteral("Command5"), QStringLiteral("确认"), 4050, 3240, 690, 285);
    Command6 = platform::makeButton(this, QStringLiteral("Command6"), QStringLiteral("清除"), 4050, 3645, 690, 285);
    Command7 =
        platform::makeButton(this, QStringLiteral("Command7"), QStringLiteral("返回上一步"), 2985, 4050, 1740, 525);

    // Keyboard order: each frame's fields in index order, then its buttons.
    QList<QWidget*> order;
    for (QLineEdit* field : Text1)
        order << field;
    order << Command1 << Command2;
    for (QLineEdit* field : Text2)
        order << field;
    order << Command3 << Command4;
    for (QLineEdit* field : Text3)
        order << field;
    order << Command5 << Command6 << Command7;
    // Linking each consecutive pair in the list gives one unbroken tab chain through all three
    // frames.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // confirmSpanLengths gets all six length texts and the beam. If there is a fault, focus stays
    // where it is. If not, focus moves on to the first stiffness field.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (const std::optional<Fault> fault = confirmSpanLengths(beamModel(), fieldTexts(Text1))) {
            showFault(*fault);
            return;
        }
        Text2[0]->setFocus();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // The number of length fields to clear comes from the node count held in the beam. Focus
        // returns to L1 even after a fault.
        clearFields(Text1, spanFieldsNeeded(beamModel().beamNodeCount), "杆长");
        Text1[0]->setFocus();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (const std::optional<Fault> fault = confirmStiffnesses(beamModel(), fieldTexts(Text2))) {
            showFault(*fault);
            return;
        }
        Text3[0]->setFocus();
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        // Stiffnesses are counted per span, in the same way as lengths.
        clearFields(Text2, spanFieldsNeeded(beamModel().beamNodeCount), "抗弯刚度");
        Text2[0]->setFocus();
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        // This button is the only way forward to Form4, and it goes there only when the couples
        // pass confirmCouples.
        if (const std::optional<Fault> fault = confirmCouples(beamModel(), fieldTexts(Text3))) {
            showFault(*fault);
            return;
        }
        goTo<Form4>();
    });
    connect(Command6, &QPushButton::clicked, this, [this] {
        // Couples are counted with nodeFieldsNeeded rather than spanFieldsNeeded. The couple array
        // holds seven fields, against six for the span groups.
        clearFields(Text3, nodeFieldsNeeded(beamModel().beamNodeCount), "结点力偶");
        Text3[0]->setFocus();
    });
    // Returning to Form2 only hides this screen, so the texts typed here are still there on
    // return.
    connect(Command7, &QPushButton::clicked, this, [this] { goTo<Form2>(); });
}

}  // namespace beamwizard
