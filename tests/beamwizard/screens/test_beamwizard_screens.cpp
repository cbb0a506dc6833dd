// SPDX-License-Identifier: GPL-3.0-or-later
// The screens of the continuous-beam analyser, driven with real key and mouse
// events on the offscreen platform. Message boxes go to a scripted double and
// printing to a capture double; the program's end is recorded, not performed.

#include "beamwizard/screens/screens.h"

#include "beamwizard/pictures/beam_pictures.h"
#include "platform/dialogs.h"
#include "platform/picturescreen.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "platform/registry.h"
#include "platform/stepsscreen.h"
#include "platform/textsurface.h"
#include "support/picture_screen_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace beamwizard;

using picture_driver::choose;
using picture_driver::option;
using picture_driver::pictureLabels;

namespace {

// Builds count spaces, so expected screen text spells out each gap as a count.
QString sp(int count) { return QString(count, QLatin1Char(' ')); }

// Returns the screen only while it exists and is in the Shown state. A hidden screen gives null,
// which is how callers tell which screen a click led to.
template <class T> T* shown()
{
    T* screen = platform::find<T>();
    if (screen && platform::state<T>() == platform::ScreenState::Shown)
        return screen;
    return nullptr;
}

// A mouse click; pending events (a screen just shown) are delivered first.
void click(QAbstractButton* button)
{
    // Makes the button's window the active one so the click reaches the screen now in front.
    QApplication::setActiveWindow(button->window());
    QCoreApplication::processEvents();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces a field's text by typing: Home, Shift+End, Delete (keys that type
// no character, so the combo boxes' filter lets them through), then the keys.
void type(QWidget* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Types texts[i] into fields[i] for each given text, so texts must not outnumber fields. Fields
// past the list keep what they already hold.
void typeAll(std::span<QLineEdit* const> fields, const QStringList& texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i)
        type(fields[std::size_t(i)], texts[i]);
}

// The worked example of the solver: 3 nodes, both ends hinged, spans of
// length 6 and EI 1, span 1 under a downward uniform load of 10.
const QStringList kLengths{QStringLiteral("6"), QStringLiteral("6")};
const QStringList kStiffnesses{QStringLiteral("1"), QStringLiteral("1")};
// Three couple fields, all zero for the worked example.
const QStringList kCouples{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
// The four moment fields: span 1 left and right, then span 2 left and right.
const QStringList kMoments{QStringLiteral("-30"), QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("0")};
const QStringList kShears{QStringLiteral("30"), QStringLiteral("-30"), QStringLiteral("0"), QStringLiteral("0")};

// The listing expected for the worked example, in the same fixed columns as the core listing
// tests.
const QStringList kWorkedListing{
    QStringLiteral("结点数  左端信息 右端信息"),
    QStringLiteral(" 3") + sp(7) + QStringLiteral(" 0") + sp(8) + QStringLiteral(" 0"),
    QStringLiteral(" 杆序号  杆长度 刚度EI"),
    sp(4) + QStringLiteral("1") + sp(4) + QStringLiteral(" 6") + sp(4) + QStringLiteral(" 1"),
    sp(4) + QStringLiteral("2") + sp(4) + QStringLiteral(" 6") + sp(4) + QStringLiteral(" 1"),
    sp(3) + QStringLiteral("结点序号 结点力偶荷载"),
    sp(5) + QStringLiteral("1") + sp(8) + QStringLiteral(" 0") + sp(2),
    sp(5) + QStringLiteral("2") + sp(8) + QStringLiteral(" 0") + sp(2),
    sp(5) + QStringLiteral("3") + sp(8) + QStringLiteral(" 0") + sp(2),
    QStringLiteral("杆序号   左端固端弯矩 右端固端弯矩"),
    sp(3) + QStringLiteral("1") + sp(8) + QStringLiteral("-30") + sp(10) + QStringLiteral(" 30"),
    sp(3) + QStringLiteral("2") + sp(8) + QStringLiteral(" 0") + sp(10) + QStringLiteral(" 0"),
    QStringLiteral("杆序号   左端固端剪力 右端固端剪力"),
    sp(3) + QStringLiteral("1") + sp(8) + QStringLiteral(" 30") + sp(10) + QStringLiteral("-30"),
    sp(3) + QStringLiteral("2") + sp(8) + QStringLiteral(" 0") + sp(10) + QStringLiteral(" 0"),
};

// The block appended by one computation; its layout matches the solver tests' output.
const QStringList kWorkedResults{
    sp(3) + QStringLiteral("结点序号 结点转角位移"),
    sp(5) + QStringLiteral("1") + sp(8) + QStringLiteral(" 67.5") + sp(2),
    sp(5) + QStringLiteral("2") + sp(8) + QStringLiteral("-45") + sp(2),
    sp(5) + QStringLiteral("3") + sp(8) + QStringLiteral(" 22.5") + sp(2),
    QStringLiteral("杆序号   左端弯矩 右端弯矩 左端剪力 右端剪力"),
    // The left end moment of span 1 is 0 up to single-precision rounding.
    sp(3) + QStringLiteral("1") + sp(6) + QStringLiteral(" 2.165636E-06") + sp(6) + QStringLiteral(" 22.5") + sp(6)
        + QStringLiteral(" 26.25") + sp(8) + QStringLiteral("-33.75"),
    sp(3) + QStringLiteral("2") + sp(6) + QStringLiteral("-22.5") + sp(6) + QStringLiteral(" 0") + sp(6)
        + QStringLiteral(" 3.75") + sp(8) + QStringLiteral(" 3.75"),
};

}  // namespace

// Drives the screens end to end. Each test starts from a reset beam, and all screens are closed
// after it.
class TestBeamScreens final : public QObject
{
    Q_OBJECT

private:
    // Records message boxes and questions and returns the answers queued with queueAnswer.
    platform::ScriptedDialogs script;
    // Captures print jobs and their statements in place of a printer.
    platform::CapturePrinter paper;
    // Counts calls to the end-program handler, which replaces actually ending the program.
    int endCalls = 0;

    // Form1 -> Form2, node count and codes typed, "确   定" by Enter.
    Form3* enterBasics(const QString& count, const QString& left, const QString& right)
    {
        // Reaches Form2 through Form1's Command1, opening Form1 first when it is not shown.
        if (!shown<Form2>()) {
            Form1* form1 = shown<Form1>() ? shown<Form1>() : platform::open<Form1>();
            click(form1->Command1);
        }
        Form2* form2 = shown<Form2>();
        if (!form2)
            return nullptr;
        type(form2->Combo1, count);
        type(form2->Combo2, left);
        type(form2->Combo3, right);
        // Enter in a combo box confirms the three values.
        QTest::keyClick(form2->Combo3, Qt::Key_Return);
        // Null when the values were refused and Form2 stays shown, as
        // nodeCountOutsideTwoToSevenIsRejected relies on.
        return shown<Form3>();
    }

    // Form3 -> Form4 -> Form8 -> Form5 with the given field texts.
    Form5* enterBeam(const QStringList& lengths, const QStringList& stiffnesses, const QStringList& couples,
                     const QStringList& moments, const QStringList& shears)
    {
        Form3* form3 = shown<Form3>();
        if (!form3)
            return nullptr;
        typeAll(form3->Text1, lengths);
        // Command1 confirms the lengths, Command3 the stiffnesses and Command5 the couples; the
        // last also moves on to Form4.
        click(form3->Command1);
        typeAll(form3->Text2, stiffnesses);
        click(form3->Command3);
        typeAll(form3->Text3, couples);
        click(form3->Command5);
        Form4* form4 = shown<Form4>();
        if (!form4)
            return nullptr;
        typeAll(form4->Text1, moments);
        // Command1 on Form4 and then on Form8 moves on. The helper gives null as soon as an
        // expected screen is not shown.
        click(form4->Command1);
        Form8* form8 = shown<Form8>();
        if (!form8)
            return nullptr;
        typeAll(form8->Text1, shears);
        click(form8->Command1);
        return shown<Form5>();
    }

    Form5* enterWorkedExample()
    {
        if (!enterBasics(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0")))
            return nullptr;
        return enterBeam(kLengths, kStiffnesses, kCouples, kMoments, kShears);
    }

private slots:
    void initTestCase()
    {
        // Installed once for the run: message boxes go to the script, printing to the capture, and
        // ending the program only counts.
        platform::setDialogs(&script);
        platform::setPrinter(&paper);
        platform::setEndProgramHandler([this] { ++endCalls; });
    }

    void init()
    {
        // The beam model and the steps record are shared by all screens, so each test resets them
        // and the doubles before it starts.
        resetBeamModel();
        lastBeamSteps().reset();
        script.clear();
        paper.clear();
        endCalls = 0;
    }

    void cleanup() { platform::closeAllScreens(); }

    void cleanupTestCase()
    {
        // Puts back the real dialogs, printer and end handler.
        platform::setDialogs(nullptr);
        platform::setPrinter(nullptr);
        platform::setEndProgramHandler({});
    }

    void workedExampleThroughEveryScreen()
    {
        Form5* form5 = enterWorkedExample();
        QVERIFY(form5);
        QCOMPARE(script.messages(), QStringList{});

        // Command1 on Form5 lists the input.
        click(form5->Command1);
        QCOMPARE(form5->listLines(), kWorkedListing);
        // Command3 computes and appends the results below the listing without a message box.
        click(form5->Command3);
        QCOMPARE(script.messages(), QStringList{});
        QCOMPARE(form5->listLines(), kWorkedListing + kWorkedResults);

        click(form5->Command5);
        Form6* form6 = shown<Form6>();
        QVERIFY(form6);
        // Command1 on Form6 fills its label arrays. Label5 to Label8 are indexed from 0 here,
        // while their rows count from 1.
        click(form6->Command1);
        const QStringList numbers{QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")};
        const QStringList rotations{QStringLiteral(" 67.5"), QStringLiteral("-45"), QStringLiteral(" 22.5")};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(form6->Label5[std::size_t(r)]->text(), numbers[r]);
            QCOMPARE(form6->Label6[std::size_t(r)]->text(), rotations[r]);
        }
        // Span 1's left moment is shown in the listing format, so its single-precision residue
        // appears in exponent form.
        QCOMPARE(form6->Label7[0]->text(), QStringLiteral(" 2.165636E-06"));
        QCOMPARE(form6->Label8[0]->text(), QStringLiteral(" 22.5"));
        QCOMPARE(form6->Label7[1]->text(), QStringLiteral("-22.5"));
        QCOMPARE(form6->Label8[1]->text(), QStringLiteral(" 0"));
        // Only two spans exist, so the third span label and the fourth node row stay empty.
        QCOMPARE(form6->Label7[2]->text(), QString());  // no third span
        QCOMPARE(form6->Label5[3]->text(), QString());

        click(form6->Command3);
        Form7* form7 = shown<Form7>();
        QVERIFY(form7);
        // Command1 on Form7 draws the fixed-column result text.
        click(form7->Command1);
        QCOMPARE(script.messages(), QStringList{});
        const QStringList drawn = form7->surface->lines();
        // The text matches the core ResultText test: node rows at columns 12 and 24, and span
        // values at 24, 35, 52 and 65.
        QCOMPARE(drawn.size(), 7);
        QCOMPARE(drawn[1], sp(11) + QStringLiteral(" 1 ") + sp(9) + QStringLiteral("67.500"));
        QCOMPARE(drawn[2], sp(11) + QStringLiteral(" 2 ") + sp(9) + QStringLiteral("-45.000"));
        QCOMPARE(drawn[3], sp(11) + QStringLiteral(" 3 ") + sp(9) + QStringLiteral("22.500"));
        QCOMPARE(drawn[5], sp(11) + QStringLiteral(" 1 ") + sp(9) + QStringLiteral("0.000") + sp(6)
                               + QStringLiteral("22.500") + sp(11) + QStringLiteral("26.250") + sp(7)
                               + QStringLiteral("-33.750"));
        QCOMPARE(drawn[6], sp(11) + QStringLiteral(" 2 ") + sp(9) + QStringLiteral("-22.500") + sp(4)
                               + QStringLiteral("0.000") + sp(12) + QStringLiteral("3.750") + sp(8)
                               + QStringLiteral("3.750"));
        QVERIFY(drawn[0].startsWith(sp(9) + QStringLiteral("结点序号 ")));
        QVERIFY(drawn[4].startsWith(sp(9) + QStringLiteral("杆序号")));

        // Drawing again clears the surface first.
        click(form7->Command1);
        // Drawing twice gives the same lines, not a doubled block.
        QCOMPARE(form7->surface->lines(), drawn);
    }

    void comboFilterDiscardsMinusUpperEAndBackspace()
    {
        platform::open<Form1>();
        click(shown<Form1>()->Command1);
        Form2* form2 = shown<Form2>();
        QVERIFY(form2);
        for (QComboBox* combo : {form2->Combo1, form2->Combo2, form2->Combo3}) {
            // Minus and capital E are dropped, so "1-2E3" becomes "123".
            QTest::keyClicks(combo, QStringLiteral("1-2E3"));
            QCOMPARE(combo->currentText(), QStringLiteral("123"));
            // Backspace is filtered out too, leaving the text unchanged.
            QTest::keyClick(combo, Qt::Key_Backspace);
            QCOMPARE(combo->currentText(), QStringLiteral("123"));
            // The dot and small e pass; plus and x do not.
            QTest::keyClicks(combo, QStringLiteral(".5e+x"));
            QCOMPARE(combo->currentText(), QStringLiteral("123.5e"));
            // Keys without a character go through: Home, then Delete removes the "1".
            QTest::keyClick(combo, Qt::Key_Home);
            // Keys without a character pass the filter, so Home then Delete removes the first
            // digit.
            QTest::keyClick(combo, Qt::Key_Delete);
            QCOMPARE(combo->currentText(), QStringLiteral("23.5e"));
        }
        // Combo1 offers the counts 2 to 7.
        QCOMPARE(form2->Combo1->count(), 6);
        QCOMPARE(form2->Combo1->itemText(0), QStringLiteral("2"));
        QCOMPARE(form2->Combo1->itemText(5), QStringLiteral("7"));
        QCOMPARE(form2->Combo2->itemText(0), QStringLiteral("1"));
        QCOMPARE(form2->Combo3->itemText(1), QStringLiteral("0"));

        // Command3 (重新输入) blanks all three combos to a single space.
        click(form2->Command3);  // 重新输入
        for (QComboBox* combo : {form2->Combo1, form2->Combo2, form2->Combo3})
            QCOMPARE(combo->currentText(), QStringLiteral(" "));
        // Nothing was confirmed in this test, so the model still has no nodes.
        QCOMPARE(beamModel().beamNodeCount, 0);
    }

    // Text committed by an input method (a Chinese one in Chinese mode commits
    // full-width characters) meets the same filter as typed keys.
    void comboFilterAlsoFiltersInputMethodText()
    {
        platform::open<Form1>();
        click(shown<Form1>()->Command1);
        Form2* form2 = shown<Form2>();
        QVERIFY(form2);
        for (QComboBox* combo : {form2->Combo1, form2->Combo2, form2->Combo3}) {
            combo->setFocus();
            QInputMethodEvent commit;
            // Full-width minus and digits and capital E are dropped; only "1", "." and "e" remain.
            commit.setCommitString(QStringLiteral("－３1E.e５"));
            QApplication::sendEvent(combo, &commit);
            QCOMPARE(combo->currentText(), QStringLiteral("1.e"));
            QInputMethodEvent allRefused;
            allRefused.setCommitString(QStringLiteral("数"));
            // A commit where no character is allowed leaves the text as it was.
            QApplication::sendEvent(combo, &allRefused);
            QCOMPARE(combo->currentText(), QStringLiteral("1.e"));
        }
    }

    // Two nodes, both ends hinged, fixed-end moments -30 and 30: the end
    // moments are 0 up to rounding, and one that is negative keeps its minus
    // sign in F(x), on the screen and on paper.
    void negativeValueRoundingToZeroKeepsItsMinus()
    {
        QVERIFY(enterBasics(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")));
        Form5* form5 =
            enterBeam({QStringLiteral("6")}, {QStringLiteral("1")}, {QStringLiteral("0"), QStringLiteral("0")},
                      {QStringLiteral("-30"), QStringLiteral("30")}, {QStringLiteral("30"), QStringLiteral("-30")});
        QVERIFY(form5);
        click(form5->Command3);
        QCOMPARE(script.messages(), QStringList{});
        const BeamModel& b = beamModel();
        const float left = b.endMoment.get(1, 1);
        const float right = b.endMoment.get(1, 2);
        // Both end moments are zero to within 5e-4, so fixed3 prints each as 0.000, keeping the
        // minus on a negative one.
        QVERIFY(std::fabs(left) < 5e-4f && std::fabs(right) < 5e-4f);
        QVERIFY2(left < 0 || right < 0, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        // The fixed3 text expected for a value that rounds to zero.
        auto f = [](float v) { return v < 0 ? QStringLiteral("-0.000") : QStringLiteral("0.000"); };

        click(form5->Command5);
        click(shown<Form6>()->Command3);
        Form7* form7 = shown<Form7>();
        QVERIFY(form7);
        click(form7->Command1);
        const QStringList drawn = form7->surface->lines();
        // Heading, two node rows, span heading and the single span row.
        QCOMPARE(drawn.size(), 5);
        const QString span = drawn[4];
        QVERIFY2(span.startsWith(sp(11) + QStringLiteral(" 1 ") + sp(9) + f(left)), qPrintable(span));
        // Splitting the row on blanks gives the span number, the left moment, then the right
        // moment.
        QVERIFY2(span.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2) == f(right), qPrintable(span));
        click(form7->Command2);
        QCOMPARE(paper.jobs().size(), 1);
        // The printed job's fifth line is the same text as the screen's span row.
        QCOMPARE(paper.jobs().at(0).at(4), span);
    }

    void nodeCountIsRoundedHalfToEven_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("nodes");
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("2.5") << QStringLiteral("2.5") << 2;
        QTest::newRow("3.5") << QStringLiteral("3.5") << 4;
        QTest::newRow("7") << QStringLiteral("7") << 7;
    }

    void nodeCountIsRoundedHalfToEven()
    {
        QFETCH(QString, typed);
        QFETCH(int, nodes);
        QVERIFY(enterBasics(typed, QStringLiteral("1"), QStringLiteral("2")));
        QCOMPARE(int(beamModel().beamNodeCount), nodes);
        QCOMPARE(int(beamModel().leftSupportCode), 1);
        QCOMPARE(int(beamModel().rightSupportCode), 2);  // kept as typed: a hinged end
        QCOMPARE(script.messages(), QStringList{});
    }

    void nodeCountOutsideTwoToSevenIsRejected_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString range =
            QStringLiteral("超出范围：本程序计算 2～7 个结点（1～6 跨）的连续梁，请输入 2 到 7 之间的结点数。");
        // "1e1" is read as 10 and the empty field as 0; both fail the 2 to 7 check with the range
        // message.
        QTest::newRow("1e1") << QStringLiteral("1e1") << QStringLiteral("结点数为 10，") + range;
        QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("结点数为 1，") + range;
        QTest::newRow("empty") << QString() << QStringLiteral("结点数为 0，") + range;
        // 99999 is past the 16-bit integer range, so the overflow message comes in place of the
        // range one.
        QTest::newRow("overflow") << QStringLiteral("99999")
                                  << QStringLiteral("溢出：结点数超出 -32768～32767 的整数范围");
    }

    void nodeCountOutsideTwoToSevenIsRejected()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // A valid 3-node beam with a fixed left end is confirmed first; Command7 then goes back to
        // Form2.
        QVERIFY(enterBasics(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("1")));
        click(shown<Form3>()->Command7);
        QVERIFY(!enterBasics(typed, QStringLiteral("0"), QStringLiteral("0")));
        QVERIFY(shown<Form2>());
        QCOMPARE(script.messages(), QStringList{message});
        // The beam keeps the values confirmed before.
        QCOMPARE(int(beamModel().beamNodeCount), 3);
        QCOMPARE(int(beamModel().leftSupportCode), 1);
    }

    void threeNodesReadOnlyTheFieldsTheyNeed()
    {
        Form3* form3 = enterBasics(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0"));
        QVERIFY(form3);
        // Six length fields are shown, but a 3-node beam reads only the first two: "12abc" reads
        // as 12 and "abc" as 0.
        typeAll(form3->Text1, {QStringLiteral("12abc"), QStringLiteral("abc"), QStringLiteral("99"),
                               QStringLiteral("99"), QStringLiteral("99"), QStringLiteral("99")});
        click(form3->Command1);
        QCOMPARE(beamModel().L.extent1(), 2);
        QCOMPARE(*beamModel().L.at(1), 12.0f);
        QCOMPARE(*beamModel().L.at(2), 0.0f);
        QVERIFY(shown<Form3>());  // the length frame stays on its screen

        typeAll(form3->Text3, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        // Command6 blanks only the three couple fields a 3-node beam uses; the fourth keeps "4".
        click(form3->Command6);  // 清除 of the couples: fields 1..3 only
        QCOMPARE(form3->Text3[0]->text(), QStringLiteral(" "));
        QCOMPARE(form3->Text3[2]->text(), QStringLiteral(" "));
        QCOMPARE(form3->Text3[3]->text(), QStringLiteral("4"));
        typeAll(form3->Text3, {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")});
        click(form3->Command5);
        QCOMPARE(beamModel().P.extent1(), 3);
        QCOMPARE(*beamModel().P.at(3), 7.0f);

        Form4* form4 = shown<Form4>();
        QVERIFY(form4);
        QStringList moments;
        // Of twelve moment fields, two spans read four, taken as left then right end of each span
        // in field order.
        for (int q = 1; q <= 12; ++q)
            moments << QString::number(q);
        typeAll(form4->Text1, moments);
        click(form4->Command1);
        QCOMPARE(beamModel().M.extent1(), 2);
        QCOMPARE(*beamModel().M.at(1, 1), 1.0f);
        QCOMPARE(*beamModel().M.at(1, 2), 2.0f);
        QCOMPARE(*beamModel().M.at(2, 1), 3.0f);
        QCOMPARE(*beamModel().M.at(2, 2), 4.0f);

        // Esc on Form4 is its clear button: fields 1..4 blank, 5..12 kept.
        Form8* form8 = shown<Form8>();
        QVERIFY(form8);
        // Command3 on Form8 goes back to Form4.
        click(form8->Command3);
        QVERIFY(shown<Form4>());
        QTest::keyClick(form4->Text1[0], Qt::Key_Escape);
        QCOMPARE(form4->Text1[3]->text(), QStringLiteral(" "));
        QCOMPARE(form4->Text1[4]->text(), QStringLiteral("5"));
        QCOMPARE(script.messages(), QStringList{});
    }

    void goingBackAndReenteringKeepsTheFields()
    {
        Form5* form5 = enterWorkedExample();
        QVERIFY(form5);
        click(form5->Command3);
        const QStringList first = form5->listLines();

        // Back through every input screen: the fields are as typed.
        click(form5->Command2);
        QCOMPARE(shown<Form8>()->Text1[1]->text(), QStringLiteral("-30"));
        click(shown<Form8>()->Command3);
        QCOMPARE(shown<Form4>()->Text1[0]->text(), QStringLiteral("-30"));
        click(shown<Form4>()->Command3);
        QCOMPARE(shown<Form3>()->Text1[1]->text(), QStringLiteral("6"));
        click(shown<Form3>()->Command7);
        QCOMPARE(shown<Form2>()->Combo1->currentText(), QStringLiteral("3"));

        // Forward to Form7, "结 束 计 算", then "进入程序": the previous beam.
        QTest::keyClick(shown<Form2>()->Combo1, Qt::Key_Return);
        click(shown<Form3>()->Command5);
        click(shown<Form4>()->Command1);
        click(shown<Form8>()->Command1);
        click(shown<Form5>()->Command5);
        click(shown<Form6>()->Command3);
        // Command4 on Form7 (结 束 计 算) returns to the welcome screen without ending the program.
        click(shown<Form7>()->Command4);
        QVERIFY(shown<Form1>());
        QCOMPARE(endCalls, 0);
        click(shown<Form1>()->Command1);
        Form2* form2 = shown<Form2>();
        QVERIFY(form2);
        QCOMPARE(form2->Combo1->currentText(), QStringLiteral("3"));
        QCOMPARE(form2->Combo2->currentText(), QStringLiteral("0"));
        // Coming back through Form1 keeps both the typed combo text and the item lists.
        QCOMPARE(form2->Combo1->count(), 6);  // the lists were filled once only
        QTest::keyClick(form2->Combo1, Qt::Key_Return);
        click(shown<Form3>()->Command5);
        click(shown<Form4>()->Command1);
        click(shown<Form8>()->Command1);
        // The same Form5 object is shown again with its list.
        QCOMPARE(shown<Form5>(), form5);
        QCOMPARE(form5->listLines(), first);  // the list was kept
        click(form5->Command3);               // computed again: the same block once more
        QCOMPARE(form5->listLines(), first + kWorkedResults);

        click(form5->Command4);  // 清 除 重 算
        QVERIFY(shown<Form2>());
        // Command4 on Form5 empties the list and returns to Form2, but the confirmed node count
        // stays.
        QCOMPARE(form5->List2->count(), 0);
        QCOMPARE(int(beamModel().beamNodeCount), 3);
        QCOMPARE(script.messages(), QStringList{});
    }

    void form6RowsBeyondTheCountAreUntouched()
    {
        // Five nodes with a fixed left end and four spans; the moment and shear fields are left as
        // they are.
        QVERIFY(enterBasics(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("0")));
        const QStringList four{QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("4")};
        const QStringList ones{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
        const QStringList couples{QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("-10"),
                                  QStringLiteral("5")};
        Form5* form5 = enterBeam(four, ones, couples, {}, {});
        QVERIFY(form5);
        click(form5->Command3);
        click(form5->Command5);
        Form6* form6 = shown<Form6>();
        click(form6->Command1);
        QCOMPARE(script.messages(), QStringList{});
        // The values from the 5-node run in rows 4 and 5 and spans 3 and 4.
        const QString row4Rotation = form6->Label6[3]->text();
        const QString row5Rotation = form6->Label6[4]->text();
        const QString span3Left = form6->Label7[2]->text();
        const QString span4Right = form6->Label8[3]->text();
        QCOMPARE(form6->Label5[4]->text(), QStringLiteral(" 5"));
        QVERIFY(!row5Rotation.trimmed().isEmpty());

        // A 3-node beam: rows 4 and 5, spans 3 and 4 keep the 5-node values.
        click(form6->Command2);
        // Command2 on Form6 went back to Form5; Command4 now clears and returns to Form2 for a
        // 3-node beam.
        click(form5->Command4);
        QVERIFY(enterBasics(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0")));
        QVERIFY(enterBeam(kLengths, kStiffnesses, kCouples, kMoments, kShears));
        click(form5->Command3);
        click(form5->Command5);
        click(form6->Command1);
        QCOMPARE(form6->Label6[0]->text(), QStringLiteral(" 67.5"));
        QCOMPARE(form6->Label5[3]->text(), QStringLiteral(" 4"));
        QCOMPARE(form6->Label6[3]->text(), row4Rotation);
        QCOMPARE(form6->Label6[4]->text(), row5Rotation);
        QCOMPARE(form6->Label7[2]->text(), span3Left);
        QCOMPARE(form6->Label8[3]->text(), span4Right);
        // Row 6 was never filled by either run.
        QCOMPARE(form6->Label5[5]->text(), QString());
    }

    void computingBeforeTheLengthsWereConfirmedIsOutOfRange()
    {
        Form3* form3 = enterBasics(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0"));
        QVERIFY(form3);
        click(form3->Command5);  // couples only: L and EI never created
        click(shown<Form4>()->Command1);
        click(shown<Form8>()->Command1);
        Form5* form5 = shown<Form5>();
        QVERIFY(form5);

        // Form6 and Form7 before any computation: the rotation part, then the fault.
        click(form5->Command5);
        Form6* form6 = shown<Form6>();
        QVERIFY(form6);
        // Before any computation, Form6 fills the node rows and faults at the first end moment,
        // with one message box.
        click(form6->Command1);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().at(0).startsWith(QStringLiteral("下标越界")));
        QCOMPARE(form6->Label5[2]->text(), QStringLiteral(" 3"));
        click(form6->Command3);
        Form7* form7 = shown<Form7>();
        // Printing faults without leaving a job open or any line on paper, and adds the second
        // message.
        click(form7->Command2);
        QCOMPARE(paper.allLines(), QStringList{});  // nothing half printed
        QVERIFY(!paper.jobOpen());
        QCOMPARE(script.messages().size(), 2);
        click(form7->Command1);
        QCOMPARE(form7->surface->lines().size(), 5);  // rotations and the span heading
        QCOMPARE(script.messages().size(), 3);
        click(form7->Command3);
        click(shown<Form6>()->Command2);
        QCOMPARE(shown<Form5>(), form5);

        script.clear();
        // Computing faults at L before appending any result line.
        click(form5->Command3);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY2(script.messages().at(0).startsWith(QStringLiteral("下标越界")), qPrintable(script.messages().at(0)));
        QVERIFY(shown<Form5>());
        click(form5->Command1);  // the listing stops at L as well
        QCOMPARE(script.messages().size(), 2);
        QVERIFY(script.messages().at(1).startsWith(QStringLiteral("下标越界")));
        QCOMPARE(form5->listLines().size(), 3);  // count, codes and the span heading
    }

    void zeroSpanLengthIsADivisionByZero()
    {
        QVERIFY(enterBasics(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")));
        // A blank length for the single span.
        Form5* form5 = enterBeam({QStringLiteral(" ")}, {QStringLiteral("1")}, {}, {}, {});
        QVERIFY(form5);
        click(form5->Command3);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY2(script.messages().at(0).startsWith(QStringLiteral("除数为零")), qPrintable(script.messages().at(0)));
        QCOMPARE(form5->List2->count(), 0);
        QVERIFY(shown<Form5>());
    }

    // "计算过程" on Form7: under "图 形 显 示" and after it in Tab order,
    // enabled once "开 始 计 算" has succeeded; "返回" shows Form7 as it was.
    void stepsFromForm7()
    {
        Form5* form5 = enterWorkedExample();
        QVERIFY(form5);
        click(form5->Command5);
        click(shown<Form6>()->Command3);
        Form7* form7 = shown<Form7>();
        QVERIFY(form7);
        QPushButton* button = form7->Command6;
        QCOMPARE(button->text(), QStringLiteral("计算过程"));
        QVERIFY(!button->isEnabled());  // nothing computed yet
        QCOMPARE(button->x(), form7->Command5->x());
        QVERIFY(button->y() > form7->Command5->geometry().bottom());
        QVERIFY(button->geometry().bottom() < form7->height());
        // No other direct child overlaps the steps button; the surface is checked on its own
        // below.
        for (QWidget* w : form7->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(w == button || w == form7->surface || !w->geometry().intersects(button->geometry()),
                     qPrintable(w->objectName()));
        QVERIFY(!form7->surface->geometry().intersects(button->geometry()));

        click(form7->Command3);
        click(shown<Form6>()->Command2);
        form5 = shown<Form5>();
        QVERIFY(form5);
        click(form5->Command3);
        click(form5->Command5);
        click(shown<Form6>()->Command3);
        QCOMPARE(shown<Form7>(), form7);
        QVERIFY(button->isEnabled());
        // Tab from the pictures button Command5 reaches the steps button next.
        QCOMPARE(form7->Command5->nextInFocusChain(), static_cast<QWidget*>(button));
        click(form7->Command1);
        const QStringList drawn = form7->surface->lines();

        // The steps screen hides Form7 and shows the recorded computation; its Command3 brings
        // Form7 back unchanged.
        click(button);
        QCOMPARE(platform::state<Form7>(), platform::ScreenState::Hidden);
        auto* steps = shown<platform::StepsScreen>();
        QVERIFY(steps);
        const QString text = steps->Text1->toPlainText();
        QVERIFY(text.contains(QStringLiteral("P[1] = 0 - (-30) = 30")));
        QVERIFY(text.contains(QStringLiteral("Q左 = t + S0左 = -3.75 + 30 = 26.25")));
        click(steps->Command3);
        QCOMPARE(shown<Form7>(), form7);
        QCOMPARE(form7->surface->lines(), drawn);
        QCOMPARE(script.messages(), QStringList{});
    }

    void printingSendsTheResultLinesAndEndsTheJob()
    {
        Form5* form5 = enterWorkedExample();
        QVERIFY(form5);
        click(form5->Command3);
        click(form5->Command5);
        click(shown<Form6>()->Command3);
        Form7* form7 = shown<Form7>();
        click(form7->Command2);
        QCOMPARE(paper.jobs().size(), 1);
        QVERIFY(!paper.jobOpen());
        const QStringList printed = paper.jobs().at(0);
        QCOMPARE(printed.size(), 7);
        QCOMPARE(printed.at(1), sp(11) + QStringLiteral(" 1 ") + sp(9) + QStringLiteral("67.500"));
        // The fifth item of statement 5, span 1's right shear, sits at column 65, as in the
        // composed layout.
        QCOMPARE(paper.statements().at(5).at(4).column, 65);
        QCOMPARE(paper.statements().at(5).at(4).text, QStringLiteral("-33.750"));
        QCOMPARE(form7->surface->lines(), QStringList{});  // printing leaves the screen alone

        // The real printer without a default printer: a question, then a PDF.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString pdf = folder.filePath(QStringLiteral("results.pdf"));
        platform::QtPrinter& real = platform::systemPrinter();
        // With the capture removed, printing uses the system printer. With no default printer it
        // asks a question and, when that is answered yes, writes a PDF at the given path.
        real.setUseDefaultPrinter(false);
        real.setPdfPathProvider([pdf] { return pdf; });
        platform::setPrinter(nullptr);
        script.queueAnswer(true);
        click(form7->Command2);
        // Restores the capture for the rest of the run.
        platform::setPrinter(&paper);
        QCOMPARE(script.questions().size(), 1);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(QFile(pdf).size() > 0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().at(0).contains(QStringLiteral("PDF")));
    }

    void closeBoxReturnsToTheWelcomeScreenAndExitEndsTheProgram()
    {
        Form3* form3 = enterBasics(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0"));
        QVERIFY(form3);
        typeAll(form3->Text1, {QStringLiteral("6")});
        form3->close();  // the window frame's close box
        // The return to Form1 comes through queued events, so the check is retried until it holds.
        QTRY_VERIFY(shown<Form1>());
        QCOMPARE(endCalls, 0);
        QCOMPARE(platform::state<Form3>(), platform::ScreenState::Hidden);
        QCOMPARE(form3->Text1[0]->text(), QStringLiteral("6"));
        click(shown<Form1>()->Command2);  // 退出程序
        QCOMPARE(endCalls, 1);
    }

    void enterAndKeyboardOrder()
    {
        Form1* form1 = platform::open<Form1>();
        QTest::keyClick(form1->Command2, Qt::Key_Return);  // Enter on a focused button clicks it
        QCOMPARE(endCalls, 1);
        // Enter with no button focused goes to Command1.
        QCOMPARE(form1->defaultButton(), form1->Command1);
        QTest::keyClick(form1->Command1, Qt::Key_Return);
        Form2* form2 = shown<Form2>();
        QVERIFY(form2);
        QCOMPARE(form2->Combo1->accessibleName(), QStringLiteral("结点数"));
        const QList<QWidget*> order{form2->Combo1,   form2->Combo2,   form2->Combo3,
                                    form2->Command1, form2->Command2, form2->Command3};
        // The next control Tab goes to, skipping what takes no focus and a
        // combo box's own line edit.
        const auto nextFocusable = [](QWidget* from) {
            QWidget* next = from->nextInFocusChain();
            // A combo box's own line edit takes focus inside it, so it is skipped to reach the
            // next control.
            while (next && (next->focusPolicy() == Qt::NoFocus || qobject_cast<QComboBox*>(next->parentWidget())))
                next = next->nextInFocusChain();
            return next;
        };
        for (qsizetype i = 1; i < order.size(); ++i)
            QCOMPARE(nextFocusable(order[i - 1]), order[i]);
        click(form2->Command2);  // 上 一 步
        QCOMPARE(shown<Form1>(), form1);

        click(form1->Command1);
        Form3* form3 = enterBasics(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(form3);
        QCOMPARE(nextFocusable(form3->Text1[0]), form3->Text1[1]);
        // The six length fields come first, then their confirm button.
        QCOMPARE(nextFocusable(form3->Text1[5]), form3->Command1);
        QCOMPARE(nextFocusable(form3->Command2), form3->Text2[0]);
        QCOMPARE(nextFocusable(form3->Text3[6]), form3->Command5);
        // Each couple field's accessible name is its array element.
        QCOMPARE(form3->Text3[2]->accessibleName(), QStringLiteral(" P3"));
    }

    // "图 形 显 示" on Form7: placed in the row of its four buttons, it opens the
    // picture screen with the beam, its end moments and shears; "返回" shows
    // Form7 as it was.
    void picturesFromForm7()
    {
        Form5* form5 = enterWorkedExample();
        QVERIFY(form5);
        click(form5->Command3);
        click(form5->Command5);
        click(shown<Form6>()->Command3);
        Form7* form7 = shown<Form7>();
        QVERIFY(form7);
        click(form7->Command1);
        const QStringList drawn = form7->surface->lines();

        QPushButton* button = form7->Command5;
        QCOMPARE(button->text(), QStringLiteral("图 形 显 示"));
        // The pictures button shares Command4's row, height and font.
        QCOMPARE(button->y(), form7->Command4->y());
        QCOMPARE(button->height(), form7->Command4->height());
        QCOMPARE(button->font(), form7->Command4->font());
        const int gap = form7->Command4->x() - form7->Command3->geometry().right();
        // It sits after Command4 with the same gap as between Command3 and Command4, to within one
        // pixel.
        QVERIFY(std::abs(button->x() - form7->Command4->geometry().right() - gap) <= 1);
        QVERIFY(button->geometry().right() < form7->width());
        for (QPushButton* other : {form7->Command1, form7->Command2, form7->Command3, form7->Command4})
            QVERIFY(!other->geometry().intersects(button->geometry()));
        QCOMPARE(form7->Command4->nextInFocusChain(), static_cast<QWidget*>(button));

        click(button);
        QCOMPARE(platform::state<Form7>(), platform::ScreenState::Hidden);
        auto* pictures = shown<platform::PictureScreen>();
        QVERIFY(pictures);
        // After a computation, options 1, 3 and 4 are enabled and options 2 and 5 are not.
        const bool enabled[] = {true, false, true, true, false};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(option(pictures, i + 1)->isEnabled(), enabled[i]);
        QVERIFY(pictureLabels(pictures).contains(QStringLiteral("L=6")));

        choose(option(pictures, 3));
        QVERIFY(option(pictures, 3)->isChecked());
        QStringList labels = pictureLabels(pictures);
        // Option 3's labels show the end moments without sign: 22.5 twice and 0 twice, plus the
        // mid-span note.
        QCOMPARE(labels.count(QStringLiteral("22.5")), 2);
        QCOMPARE(labels.count(QStringLiteral("0")), 2);
        QVERIFY(labels.contains(QString::fromUtf8(pictures::kMidSpanNote)));

        choose(option(pictures, 4));
        labels = pictureLabels(pictures);
        // Option 4 marks the shear signs with ⊕ and ⊖: 26.25, -33.75 and 3.75.
        for (const char* value : {"⊕26.25", "⊖33.75", "⊕3.75"})
            QVERIFY2(labels.contains(QString::fromUtf8(value)), value);

        // The picture screen's Command3 returns to Form7 with its drawing intact.
        click(pictures->findChild<QPushButton*>(QStringLiteral("Command3")));
        QCOMPARE(shown<Form7>(), form7);
        QCOMPARE(form7->surface->lines(), drawn);
        QCOMPARE(script.messages(), QStringList{});
    }

    // Before a computation the beam has no end values: only its structure.
    void picturesBeforeAComputationShowTheBeamOnly()
    {
        Form5* form5 = enterWorkedExample();
        QVERIFY(form5);
        click(form5->Command5);
        click(shown<Form6>()->Command3);
        click(shown<Form7>()->Command5);
        auto* pictures = shown<platform::PictureScreen>();
        QVERIFY(pictures);
        // Option 1 is already chosen, and the others stay disabled while no end values exist.
        QVERIFY(option(pictures, 1)->isChecked());
        for (int i = 2; i <= 5; ++i)
            QVERIFY(!option(pictures, i)->isEnabled());
        QVERIFY(pictureLabels(pictures).contains(QStringLiteral("EI=1")));
        QCOMPARE(script.messages(), QStringList{});
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The platform layer is initialised on the application before the test object opens any
    // screen.
    platform::initialise(app, QStringLiteral("beamwizard"));
    TestBeamScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_beamwizard_screens.moc"
