// SPDX-License-Identifier: GPL-3.0-or-later
#include "beamwizard/screens/screens.h"

#include "platform/keys.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace beamwizard {

namespace {

// Each fixed-end-moment or shear field has this size. Both screens use these values, and the
// buttons also share one size.
constexpr int kFieldWidth = 855;
constexpr int kFieldHeight = 285;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;

// "M（k，e）" / "S0（k，e）" with full-width brackets and comma.
QString endCaption(const QString& symbol, int k, int e)
{
    // For example, endCaption("M", 2, 1) gives "M（2，1）".
    return QStringLiteral("%1（%2，%3）").arg(symbol).arg(k).arg(e);
}

// Field q (1..12) belongs to span (q + 1) / 2, end 1 for odd q, 2 for even q.
int spanOf(int q) { return (q + 1) / 2; }
// Field q belongs to span (q+1)/2 and end 1 or 2 by parity. For example, q=5 is span 3, end 1, and
// q=12 is span 6, end 2.
int endOf(int q) { return q % 2 == 1 ? 1 : 2; }

}  // namespace

SpanEndScreen::SpanEndScreen(const QString& title, int clientWidth, int clientHeight)
    : BeamScreen(title, clientWidth, clientHeight)
{}

// The number of fields to blank comes from spanEndFieldsNeeded on the beam's node count. Fields
// past that number keep their text.
void SpanEndScreen::clearFields(const std::string& fieldLabel)
{
    const int needed = spanEndFieldsNeeded(beamModel().beamNodeCount);
    if (const std::optional<Fault> fault = checkFieldsExist(needed, static_cast<int>(Text1.size()), fieldLabel)) {
        showFault(*fault);
    } else {
        for (int q = 0; q < needed; ++q)
            Text1[static_cast<std::size_t>(q)]->setText(QStringLiteral(" "));
    }
    // Focus goes back to the first field whether or not the check failed.
    Text1[0]->setFocus();
}

Form4::Form4() : SpanEndScreen(QStringLiteral("输入固端弯矩."), 5175, 3195)
{
    setObjectName(QStringLiteral("Form4"));

    frame = new QGroupBox(QStringLiteral("固端弯矩（荷载向下时为左负右正）"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The frame covers all twelve fields; the buttons sit below it.
    place(frame, 0, 195, 4695, 1965);

    // Three rows of four, each field with its label just above it.
    const int tops[3] = {585, 1065, 1620};
    const int lefts[4] = {390, 1365, 2535, 3510};
    // Field q goes to row (q-1)/4 and column (q-1)%4. Each row therefore holds two spans, with
    // left and right ends side by side. For example, q=7 is row 1, column 2, at left 2535 and top
    // 1065, captioned M（4，1）.
    for (int q = 1; q <= 12; ++q) {
        const int row = (q - 1) / 4;
        const int column = (q - 1) % 4;
        const QString caption = endCaption(QStringLiteral("M"), spanOf(q), endOf(q));
        // The label sits 240 above its field and is 60 wider than it.
        QLabel* label =
            platform::makeLabel(this, QString(), caption, lefts[column], tops[row] - 240, kFieldWidth + 60, 225);
        QLineEdit* field = platform::makeField(this, QStringLiteral("Text1_%1").arg(q), caption, lefts[column],
                                               tops[row], kFieldWidth, kFieldHeight);
        label->setBuddy(field);
        Text1[static_cast<std::size_t>(q - 1)] = field;
    }

    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("确 认"), 240, 2760, kButtonWidth,
                                    kButtonHeight);
    Command2 = platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("清   除"), 1560, 2760,
                                    kButtonWidth, kButtonHeight);
    Command3 = platform::makeButton(this, QStringLiteral("Command3"), QStringLiteral("上一步"), 3120, 2760,
                                    kButtonWidth, kButtonHeight);

    // Tab order runs through the fields in index order, then through confirm, clear and back.
    for (std::size_t q = 1; q < Text1.size(); ++q)
        setTabOrder(Text1[q - 1], Text1[q]);
    setTabOrder(Text1.back(), Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    // Esc presses the clear button, whichever control has the focus.
    for (QWidget* control : findChildren<QWidget*>()) {
        // Controls that never take keyboard focus would never see a key press, so they get no
        // handler.
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        platform::onKeyPress(control, [this](int key) {
            // 0x1B is the Escape key code. The handler returns true only for that key, after
            // clicking the clear button.
            if (key != 0x1B)
                return false;
            Command2->click();
            return true;
        });
    }

    // Valid fixed-end moments lead on to the shear screen, Form8.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (const std::optional<Fault> fault = confirmFixedEndMoments(beamModel(), fieldTexts(Text1))) {
            showFault(*fault);
            return;
        }
        goTo<Form8>();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { clearFields("固端弯矩"); });
    // Going back hides this screen, so the values typed here are kept.
    connect(Command3, &QPushButton::clicked, this, [this] { goTo<Form3>(); });
}

Form8::Form8() : SpanEndScreen(QStringLiteral("输入简支梁剪力"), 5580, 3195)
{
    setObjectName(QStringLiteral("Form8"));

    frame = new QGroupBox(QStringLiteral("简支梁剪力（荷载向下时为左正右负）"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    place(frame, 360, 240, 4815, 2175);

    // Three rows of two spans; one label above each pair names both ends.
    const int tops[3] = {720, 1320, 1800};
    // Only the end-1 field of each span adds a label. It is 1920 wide, covering both fields of the
    // pair, and is named after the span. For example, q=3 gives span 2 and a label
    // "S0（2，1）|S0（2，2）" at left 3000, top 510.
    const int lefts[4] = {960, 1920, 3000, 3960};
    for (int q = 1; q <= 12; ++q) {
        const int row = (q - 1) / 4;
        const int column = (q - 1) % 4;
        const int k = spanOf(q);
        if (endOf(q) == 1) {
            platform::makeLabel(this, QStringLiteral("Label%1").arg(k),
                                endCaption(QStringLiteral("S0"), k, 1) + QStringLiteral("|")
                                    + endCaption(QStringLiteral("S0"), k, 2),
                                lefts[column], tops[row] - 210, 1920, 195);
        }
        // Each field's accessible name is the caption of its own end, even though the visible
        // label names both ends.
        Text1[static_cast<std::size_t>(q - 1)] =
            platform::makeField(this, QStringLiteral("Text1_%1").arg(q), endCaption(QStringLiteral("S0"), k, endOf(q)),
                                lefts[column], tops[row], kFieldWidth, kFieldHeight);
    }

    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("确  认"), 600, 2640, kButtonWidth,
                                    kButtonHeight);
    Command2 = platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("清 除"), 2040, 2640, kButtonWidth,
                                    kButtonHeight);
    Command3 = platform::makeButton(this, QStringLiteral("Command3"), QStringLiteral(" 上 一 步"), 3360, 2640,
                                    kButtonWidth, kButtonHeight);

    for (std::size_t q = 1; q < Text1.size(); ++q)
        setTabOrder(Text1[q - 1], Text1[q]);
    setTabOrder(Text1.back(), Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    connect(Command1, &QPushButton::clicked, this, [this] {
        // Valid shears lead on to Form5, where the listing and computation run.
        if (const std::optional<Fault> fault = confirmSimpleBeamShears(beamModel(), fieldTexts(Text1))) {
            showFault(*fault);
            return;
        }
        goTo<Form5>();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { clearFields("简支梁剪力"); });
    // Back goes to Form4, the screen before this one.
    connect(Command3, &QPushButton::clicked, this, [this] { goTo<Form4>(); });
}

}  // namespace beamwizard
