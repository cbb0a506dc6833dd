// SPDX-License-Identifier: GPL-3.0-or-later
// Form10 (member loads) and Form11 (check sections).

#include "framewizard/screens/look.h"
#include "framewizard/screens/program.h"
#include "framewizard/screens/wizard_screens.h"

#include "common/numbers.h"
#include "platform/registry.h"
#include "platform/scrolling.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

namespace framewizard {

using namespace look;

namespace {

// Parses the field's text with the lenient number parser. All four load fields and both section
// fields are read this way when stored.
double lenient(const QLineEdit* field) { return common::parseLenient(field->text().toStdString()); }

// Turns a 1-based item counter, held as a double, into a table row. When roundedIndex gives no
// value, the row is 0.
std::size_t indexOf(double item) { return roundedIndex(item).value_or(0); }

// A push button whose caption wraps onto a second line when it is wider than
// the button (the tall "返回荷载输入界面").
class WrappingButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // Paints in two passes. First the style draws the button frame with the caption removed from
    // the option, so it draws no single-line text. Then the caption is drawn word-wrapped on top.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        // The pen takes the button-text colour of the Active group while the button is enabled and
        // of the Disabled group otherwise, so a disabled button shows its caption greyed like any
        // other.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // The 4-pixel inset keeps the text off the frame. A caption wider than that inner box
        // continues on further lines, centred both ways.
        p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

}  // namespace

// ---------------------------------------------------------------- Form10

Form10::Form10() : Screen(QStringLiteral("荷载输入"), 7425, 6240)
{
    setObjectName(QStringLiteral("Form10"));
    Label5 = heading(this, QStringLiteral("Label5"), QStringLiteral("请输入荷载信息"), 7560, 3480, kDarkGreen);
    const QString captions[4] = {QStringLiteral("输入第1个荷载作用杆的编号："), QStringLiteral("输入第1个荷载的大小："),
                                 QStringLiteral("输入第1个荷载离单元小端号的距离："),
                                 QStringLiteral("输入第1个荷载类型：")};
    // Each field row is 120 units above its label row (840 against 960), and each pair is 720
    // units below the one before.
    const int labelRows[4] = {960, 1680, 2400, 3120};
    const int fieldRows[4] = {840, 1560, 2280, 3000};
    QLabel* labels[4];
    QLineEdit* fields[4];
    // Builds the four label and field pairs from the parallel caption and row arrays; makeField
    // receives the label of its field.
    for (int i = 0; i < 4; ++i) {
        labels[i] = platform::makeLabel(this, QStringLiteral("Label%1").arg(i + 1), captions[i], 120, labelRows[i],
                                        5895, 495, labelStyle(labelFont(14.25)));
        fields[i] = platform::makeField(this, QStringLiteral("Text%1").arg(i + 1), labels[i], 5160, fieldRows[i], 1455,
                                        615, fieldStyle());
    }
    // The loop's locals are copied into the named members used by the rest of the screen.
    Label1 = labels[0];
    Label2 = labels[1];
    Label3 = labels[2];
    Label4 = labels[3];
    Text1 = fields[0];
    Text2 = fields[1];
    Text3 = fields[2];
    Text4 = fields[3];
    Command2 = platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("下一 个"), 3480, 3960, 1335, 495,
                                    {.font = buttonFont()});
    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("确  定"), 5160, 3960, 1455, 495,
                                    {.font = buttonFont()});
    // Tab goes Text1, Command1, Command2, then Text2 to Text4. Enter in a field instead walks the
    // fields in order through the checkNumberKeys calls below.
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    applyBackground();
    setDefaultButton(Command2);
    Timer1 = scrollHeading(Label5, 200);
    Timer1->timer()->setObjectName(QStringLiteral("Timer1"));

    // Enter in each field hands the focus to the next field. The fourth field has no successor, so
    // Enter there moves nothing.
    checkNumberKeys(Text1, messageA(), Text2);
    checkNumberKeys(Text2, messageB(), Text3);
    checkNumberKeys(Text3, messageA(), Text4);
    checkNumberKeys(Text4, messageB(), nullptr);
    // Every edit of any field re-runs jihuo, which decides from the filled state and the load
    // cursor which button may be pressed.
    for (QLineEdit* f : fields)
        connect(f, &QLineEdit::textChanged, this, &Form10::jihuo);
    connect(Command2, &QPushButton::clicked, this, &Form10::nextLoad);
    // Stores the fields before closing, so the load on screen when 确  定 is pressed reaches
    // loadTable; only then does Form11 open.
    connect(Command1, &QPushButton::clicked, this, [this] {
        storeCurrent();
        closeScreen();
        platform::open<Form11>();
    });
}

void Form10::load()
{
    // The load table is sized for the current loadCount before the cursor restarts at load 1.
    frameModel().redimensionLoads();
    // Both buttons start off; jihuo turns one on once all four fields hold text.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    frameModel().loadCursor = 1;
    Text1->setFocus();
}

void Form10::jihuo()
{
    const FrameModel& m = frameModel();
    // A field counts as filled as soon as it holds any text; whether that text parses is not
    // checked here.
    const bool filled =
        !Text1->text().isEmpty() && !Text2->text().isEmpty() && !Text3->text().isEmpty() && !Text4->text().isEmpty();
    // Example with loadCount 3: at loads 1 and 2 a full form enables 下一 个 only. At load 3 it
    // enables 确  定, disables 下一 个 and moves the focus to 确  定.
    if (filled && m.loadCursor < m.loadCount) {
        Command2->setEnabled(true);
    } else if (filled) {
        Command1->setEnabled(true);
        Command2->setEnabled(false);
        Command1->setFocus();
    } else {
        Command1->setEnabled(false);
        Command2->setEnabled(false);
    }
}

void Form10::storeCurrent()
{
    FrameModel& m = frameModel();
    // Columns 1 to 4 of the cursor's row take the four fields in screen order: member number,
    // magnitude, distance and load type.
    const std::size_t row = indexOf(m.loadCursor);
    m.loadTable.set(row, 1, lenient(Text1));
    m.loadTable.set(row, 2, lenient(Text2));
    m.loadTable.set(row, 3, lenient(Text3));
    m.loadTable.set(row, 4, lenient(Text4));
}

void Form10::nextLoad()
{
    FrameModel& m = frameModel();
    // On the last load this step does nothing, so the cursor never passes loadCount through it,
    // even when Enter reaches the default button.
    if (!(m.loadCursor < m.loadCount))
        return;
    // Storing comes before the increment, so the values go to the row of the load just typed.
    storeCurrent();
    m.loadCursor += 1;
    const QString item = QStringLiteral("输入第") + QString::fromStdString(common::signedText(m.loadCursor));
    platform::setCaption(Label1, item + QStringLiteral("个荷载作用杆的编号："));
    platform::setCaption(Label2, item + QStringLiteral("个荷载的大小："));
    platform::setCaption(Label3, item + QStringLiteral("个荷载离单元小结点的距离："));
    platform::setCaption(Label4, item + QStringLiteral("个荷载类型："));
    // Clearing fires textChanged, so jihuo runs again and sees empty fields. Command2 is also
    // turned off explicitly below.
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    Command2->setEnabled(false);
    Text1->setFocus();
}

// ---------------------------------------------------------------- Form11

Form11::Form11() : Screen(QStringLiteral("验算截面数据"), 7335, 5175)
{
    setObjectName(QStringLiteral("Form11"));
    Label3 = heading(this, QStringLiteral("Label3"), QStringLiteral("请输入截面信息"), 7320, 3480, kDarkGreen);
    Label1 = platform::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("输入第1个截面所在单元编号:"), 120,
                                 1560, 5655, 615, labelStyle(labelFont(14.25)));
    Text1 = platform::makeField(this, QStringLiteral("Text1"), Label1, 4920, 1560, 1335, 615, fieldStyle());
    Label2 = platform::makeLabel(this, QStringLiteral("Label2"), QStringLiteral("输入第1个截面离小结号距离:"), 120,
                                 2760, 5655, 615, labelStyle(labelFont(14.25)));
    Text2 = platform::makeField(this, QStringLiteral("Text2"), Label2, 4920, 2760, 1335, 615, fieldStyle());
    Command2 = platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("下一个"), 1800, 3720, 1215, 495,
                                    {.font = buttonFont()});
    // The button is 855 units tall, room for its caption on two lines as drawn by WrappingButton.
    Command3 = new WrappingButton(QStringLiteral("返回荷载输入界面"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFont(buttonFont(14.25));
    // Auto-default is off, so focusing this button does not make it a default button in place of
    // Command2.
    Command3->setAutoDefault(false);
    place(Command3, 3240, 3600, 1455, 855);
    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("计算输出"), 4920, 3720, 1455, 495,
                                    {.font = buttonFont()});
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    applyBackground();
    setDefaultButton(Command2);
    Timer1 = scrollHeading(Label3, 200);
    Timer1->timer()->setObjectName(QStringLiteral("Timer1"));

    checkNumberKeys(Text1, messageA(), Text2);
    checkNumberKeys(Text2, messageB(), nullptr);
    connect(Text1, &QLineEdit::textChanged, this, &Form11::jihuo);
    connect(Text2, &QLineEdit::textChanged, this, &Form11::jihuo);
    connect(Command2, &QPushButton::clicked, this, &Form11::nextSection);
    // 计算输出 stores the last section shown, closes this screen and opens Form5.
    connect(Command1, &QPushButton::clicked, this, [this] {
        storeCurrent();
        closeScreen();
        platform::open<Form5>();
    });
    // Going back to Form10 leaves the section on screen unstored.
    connect(Command3, &QPushButton::clicked, this, [this] {
        closeScreen();
        platform::open<Form10>();
    });
}

void Form11::load()
{
    // Follows the pattern of Form10::load, here for the check-section table and its cursor.
    frameModel().redimensionSections();
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    frameModel().sectionCursor = 1;
    Text1->setFocus();
}

void Form11::jihuo()
{
    const FrameModel& m = frameModel();
    const bool filled = !Text1->text().isEmpty() && !Text2->text().isEmpty();
    // As in Form10, a full form enables 下一个 while sections remain and 计算输出 at the last one. Here
    // the focus stays where it is.
    if (filled && m.sectionCursor < m.sectionCount) {
        Command2->setEnabled(true);
    } else if (filled) {
        Command1->setEnabled(true);
        Command2->setEnabled(false);
    } else {
        Command1->setEnabled(false);
        Command2->setEnabled(false);
    }
}

void Form11::storeCurrent()
{
    FrameModel& m = frameModel();
    const std::size_t row = indexOf(m.sectionCursor);
    // Column 1 takes the member number and column 2 the distance from the small node, in the row
    // of sectionCursor.
    m.sectionTable.set(row, 1, lenient(Text1));
    m.sectionTable.set(row, 2, lenient(Text2));
}

void Form11::nextSection()
{
    FrameModel& m = frameModel();
    if (!(m.sectionCursor < m.sectionCount))
        return;
    storeCurrent();
    m.sectionCursor += 1;
    const QString item = QStringLiteral("输入第") + QString::fromStdString(common::signedText(m.sectionCursor));
    platform::setCaption(Label1, item + QStringLiteral("截面所在单元编号："));
    platform::setCaption(Label2, item + QStringLiteral("截面离小结号距离："));
    Text1->clear();
    Text2->clear();
    Command2->setEnabled(false);
    // Both buttons stay off until jihuo sees the next section's two fields filled.
    Command1->setEnabled(false);
    Text1->setFocus();
}

}  // namespace framewizard
