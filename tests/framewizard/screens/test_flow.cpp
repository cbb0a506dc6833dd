// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard from start to results file: the portal frame typed key by key,
// the results against the hand-checked numbers, the results file, the way
// back and forth between the results and the closing screen, and failures.

#include "wizard_driver.h"

#include "support/full_disk.h"

#include "common/numbers.h"
#include "framewizard/engine/results_text.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

#include <cmath>

using namespace framewizard;
using driver::click;
using driver::enter;
using driver::type;

namespace {

// Splits a results list line on blanks and drops the empty pieces, so the padding between aligned
// columns yields no empty tokens. For example, a node line such as "  3  a  b  c" gives exactly
// four tokens.
QStringList tokens(const QString& line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Converts a list token to a double through common::parseLenient, so the results are compared as
// numbers and not as printed text.
double number(const QString& token) { return common::parseLenient(token.toStdString()); }

// Returns the whole file, or the marker "<cannot read>" when it cannot be opened. A missing
// results file then fails the byte comparison with a readable difference instead of matching an
// empty array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return f.readAll();
}

}  // namespace

// Each test slot runs with its own driver::Session, made in init and destroyed in cleanup. The
// home folder, scripted dialogs and ending count the tests inspect all come from that session.
class FlowTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<driver::Session> session;

private slots:
    void init() { session = std::make_unique<driver::Session>(); }
    void cleanup() { session.reset(); }

    void typicalRunThroughEveryScreen();
    void resultsAndClosingScreenAlternateWithoutNewAnalysis();
    void backFromResultsRunsTheAnalysisAgain();
    void failedAnalysisGoesBackToSections();
    void allFixedFrameIsRefusedWithTheResultsScreenUp();
    void unwritableResultsFolderNamesPathAndReason();
    void programEndsOnlyThroughItsButtonsAndTheCloseBox();
    void stiffFrameShowsItsAccuracyWarningBelowTheNodes();
    void fullDiskKeepsTheOldResultsFileAndSaysWhy();
    void loadsOffTheirMemberAreWarnedBelowTheNodes();
};

// Drives every screen from Form1 to Form5 with typed keys only, checking where the focus is before
// each Enter that is meant to press a button.
void FlowTest::typicalRunThroughEveryScreen()
{
    using P = driver::PortalFrame;
    auto* f1 = platform::open<Form1>();
    QVERIFY(f1);
    QCOMPARE(driver::focusOf(f1), f1->Command1);
    enter(f1);  // "进入程序" has the focus
    // Entering the program only hides Form1, whereas Form3 below ends up unloaded.
    QCOMPARE(platform::state<Form1>(), platform::ScreenState::Hidden);

    auto* f2 = platform::find<Form2>();
    QVERIFY(f2 && f2->isVisible());
    QVERIFY(!f2->Command2->isEnabled());
    // Four counts go in with Enter between them. "确  定" stays disabled until the fifth is typed,
    // and then it takes the Enter.
    for (const char* count : {"4", "2", "3", "3"}) {
        type(f2, QString::fromLatin1(count));
        enter(f2);
    }
    type(f2, QStringLiteral("5"));
    QVERIFY(f2->Command2->isEnabled());
    enter(f2);  // default button "确  定"
    // Six unknowns agree with the results below: two free nodes, 3 and 4, each with three
    // displacements, give 2 × 3 = 6.
    QCOMPARE(frameModel().unknownCount, 6.0);

    // Node coordinates: x Enter y Enter Enter (the last Enter on "下一点");
    // at the last node Enter after y is taken by "确 定".
    auto* f3 = platform::find<Form3>();
    QVERIFY(f3 && f3->isVisible());
    // For each of the four nodes, x and y are typed. For the first three, a third Enter lands on
    // "下一点" (Command3), and the focus check confirms that before the key is sent.
    for (int i = 0; i < 4; ++i) {
        type(f3, QString::number(P::nodes[i][0]));
        enter(f3);
        type(f3, QString::number(P::nodes[i][1]));
        enter(f3);
        if (i < 3) {
            QCOMPARE(driver::focusOf(f3), f3->Command3);
            enter(f3);
        }
    }
    // After the last node's "确 定", Form3 is unloaded rather than hidden.
    QCOMPARE(platform::state<Form3>(), platform::ScreenState::NotLoaded);

    auto* f6 = platform::find<form6>();
    QVERIFY(f6 && f6->isVisible());
    // Three members with two values each, from P::members. The extra Enter moves on to the next
    // member and is left out after the last one.
    for (int k = 0; k < 3; ++k) {
        type(f6, QString::number(P::members[k][0]));
        enter(f6);
        type(f6, QString::number(P::members[k][1]));
        enter(f6);
        if (k < 2)
            enter(f6);
    }

    auto* f8 = platform::find<Form8>();
    QVERIFY(f8 && f8->isVisible());
    // Every member gets the same pair, 1E6 and 10000. The first is typed in exponent form, so the
    // field has to take that notation.
    for (int k = 0; k < 3; ++k) {
        type(f8, QStringLiteral("1E6"));
        enter(f8);
        type(f8, QStringLiteral("10000"));
        enter(f8);
        if (k < 2)
            enter(f8);
    }

    // Loads: Enter walks Text1 -> Text2 -> Text3 -> Text4; a filled load goes
    // on with Enter ("下一 个"); the last one moves the focus to "确  定".
    auto* f10 = platform::find<Form10>();
    QVERIFY(f10 && f10->isVisible());
    // Each load has four fields with Enter only between them. One more Enter per load follows, and
    // for the third load the focus must already be on "确  定" before it.
    for (int l = 0; l < 3; ++l) {
        for (int c = 0; c < 4; ++c) {
            type(f10, QString::number(P::loads[l][c]));
            if (c < 3)
                enter(f10);
        }
        if (l == 2)
            QCOMPARE(driver::focusOf(f10), f10->Command1);
        enter(f10);
    }

    auto* f11 = platform::find<Form11>();
    QVERIFY(f11 && f11->isVisible());
    for (int s = 0; s < 5; ++s) {
        type(f11, QString::number(P::sections[s][0]));
        enter(f11);
        type(f11, QString::number(P::sections[s][1]));
        enter(f11);  // "下一个"; at the last section Enter does nothing
    }
    // The last Enter did nothing, so Form11 is still up. Tab brings the focus to "计算输出", and Enter
    // presses it.
    QVERIFY(f11->isVisible());
    QVERIFY(f11->Command1->isEnabled());
    driver::press(f11, Qt::Key_Tab);
    QCOMPARE(driver::focusOf(f11), f11->Command1);
    enter(f11);  // "计算输出"

    auto* f5 = platform::find<Form5>();
    QVERIFY(f5 && f5->isVisible());
    // The analysis raised no dialog, and the band width it stored is 6.
    QVERIFY(session->dialogs.messages().isEmpty());
    QCOMPARE(frameModel().bandWidth, 6.0);

    // List1 holds the heading plus one line per free node. Each line has the node number (3, then
    // 4) and three displacements, checked with driver::sig5 against P::displacements.
    QCOMPARE(f5->List1->count(), 3);
    QCOMPARE(f5->List1->item(0)->text(), QString::fromStdString(engine::list1Heading()));
    for (int n = 0; n < 2; ++n) {
        const QStringList t = tokens(f5->List1->item(n + 1)->text());
        QCOMPARE(t.size(), 4);
        QCOMPARE(t[0], QString::number(n + 3));
        for (int j = 0; j < 3; ++j)
            QVERIFY2(driver::sig5(number(t[j + 1]), P::displacements[n][j]), qPrintable(t.join(' ')));
    }
    // List2 holds the heading plus five section lines. The member and distance are exactly as
    // typed, and the three forces are checked against P::forces.
    QCOMPARE(f5->List2->count(), 6);
    QCOMPARE(f5->List2->item(0)->text(), QString::fromStdString(engine::list2Heading()));
    for (int s = 0; s < 5; ++s) {
        const QStringList t = tokens(f5->List2->item(s + 1)->text());
        QCOMPARE(t.size(), 5);
        QCOMPARE(number(t[0]), P::sections[s][0]);
        QCOMPARE(number(t[1]), P::sections[s][1]);
        for (int j = 0; j < 3; ++j)
            QVERIFY2(driver::sig5(number(t[j + 2]), P::forces[s][j]), qPrintable(t.join(' ')));
    }

    // "文件输出": the node lines and one empty record, the section lines and
    // two empty records, each quoted and ended by CR LF; twice the same.
    const QString path = session->home.path() + QStringLiteral("/WTG1/STATES.text");
    // The file must not exist yet, so the bytes compared afterwards are those written by the first
    // click.
    QCOMPARE(resultsFilePath(), QDir::toNativeSeparators(path));
    QVERIFY(!QFile::exists(path));
    click(f5->Command3);
    QByteArray expected;
    // Items past a list's end come back as empty text. List1 items 1 to 3 give two node lines and
    // one empty record, and List2 items 1 to 7 give five section lines and two empty records, ten
    // records in all. Item 0, the heading, is never written.
    for (int i = 1; i <= 3; ++i)
        expected += '"' + Form5::itemText(f5->List1, i).toUtf8() + "\"\r\n";
    for (int i = 1; i <= 7; ++i)
        expected += '"' + Form5::itemText(f5->List2, i).toUtf8() + "\"\r\n";
    QCOMPARE(readFile(path), expected);
    QVERIFY(expected.endsWith("\"\"\r\n\"\"\r\n"));
    // The first record is node 3's line, which confirms the heading is not written.
    QVERIFY(expected.startsWith("\"  3 "));
    QFile::resize(path, 3);  // the second click rewrites the file completely
    click(f5->Command3);
    QCOMPARE(readFile(path), expected);
    QVERIFY(session->dialogs.messages().isEmpty());
}

// Form5 is shown first, and then the model is changed. If anything were analysed again, the lists
// would show different numbers.
void FlowTest::resultsAndClosingScreenAlternateWithoutNewAnalysis()
{
    driver::fillPortalFrame();
    auto* f5 = platform::open<Form5>();
    QVERIFY(f5);
    QCOMPARE(driver::focusOf(f5), f5->Command1);
    QStringList before;
    for (int i = 0; i < f5->List1->count(); ++i)
        before << f5->List1->item(i)->text();
    // Changing the model shows whether anything is computed again.
    frameModel().loadTable(1, 2) = 1000;

    // In both rounds, "下 一 步" only hides Form5, and "返回程序" brings back the same object. Its List1
    // must equal the lines captured before the model changed.
    for (int round = 0; round < 2; ++round) {
        click(f5->Command1);  // "下 一 步"
        QCOMPARE(platform::state<Form5>(), platform::ScreenState::Hidden);
        auto* f12 = platform::find<Form12>();
        QVERIFY(f12 && f12->isVisible());
        QCOMPARE(driver::focusOf(f12), f12->Command1);
        click(f12->Command1);  // "返回程序"
        QCOMPARE(platform::state<Form12>(), platform::ScreenState::Hidden);
        QCOMPARE(platform::find<Form5>(), f5);
        QVERIFY(f5->isVisible());
        QStringList after;
        for (int i = 0; i < f5->List1->count(); ++i)
            after << f5->List1->item(i)->text();
        QCOMPARE(after, before);
        QCOMPARE(f5->List2->count(), 6);
    }
}

// "上 一 步" unloads Form5 and reopens Form11 at its first section. The sections are then entered
// again with the fifth one moved.
void FlowTest::backFromResultsRunsTheAnalysisAgain()
{
    driver::fillPortalFrame();
    auto* f5 = platform::open<Form5>();
    QVERIFY(f5);
    const QString firstNode = f5->List1->item(1)->text();
    click(f5->Command2);  // "上 一 步"
    QCOMPARE(platform::state<Form5>(), platform::ScreenState::NotLoaded);
    auto* f11 = platform::find<Form11>();
    QVERIFY(f11 && f11->isVisible());
    QCOMPARE(f11->Label1->text(), QStringLiteral("输入第1个截面所在单元编号:"));

    // The sections again, the last one changed: member 3 at 4.
    for (int s = 0; s < 5; ++s) {
        type(f11, QString::number(s < 4 ? driver::PortalFrame::sections[s][0] : 3));
        enter(f11);
        type(f11, QString::number(s < 4 ? driver::PortalFrame::sections[s][1] : 4));
        // No Enter follows the last distance, because Enter does nothing at the last section.
        // Command1 then runs the analysis.
        if (s < 4)
            enter(f11);
    }
    click(f11->Command1);
    auto* again = platform::find<Form5>();
    QVERIFY(again && again->isVisible());
    // The node line is unchanged, since only a check section moved. Row 5 of List2, the fifth
    // section, now shows distance 4 in its second token.
    QCOMPARE(again->List1->item(1)->text(), firstNode);
    QCOMPARE(again->List2->count(), 6);
    QCOMPARE(number(tokens(again->List2->item(5)->text())[1]), 4.0);
}

// With one section and a member whose both ends are the same node, the analysis must fail. The
// test expects one nonempty message, no Form5, and Form11 back with an empty Text1.
void FlowTest::failedAnalysisGoesBackToSections()
{
    driver::fillPortalFrame();
    frameModel().memberLargeEnd(3) = 2;  // member 2 -> 2: both ends on a clamped node
    frameModel().sectionCount = 1;
    auto* f11 = platform::open<Form11>();
    QVERIFY(f11);
    type(f11, QStringLiteral("1"));
    enter(f11);
    type(f11, QStringLiteral("2"));
    click(f11->Command1);

    QCOMPARE(session->dialogs.messages().size(), 1);
    QVERIFY(!session->dialogs.messages().first().isEmpty());
    QCOMPARE(platform::state<Form5>(), platform::ScreenState::NotLoaded);
    auto* back = platform::find<Form11>();
    QVERIFY(back && back->isVisible());
    QVERIFY(back != f11 || back->Text1->text().isEmpty());
    QVERIFY(back->Text1->text().isEmpty());
    // The section typed before the failure (member 1, distance 2) is still in the model.
    QCOMPARE(frameModel().sectionTable(1, 2), 2.0);
}

// Equal counts pass Form2; the analysis then refuses the frame, and its
// message appears with Form5 already on screen.
void FlowTest::allFixedFrameIsRefusedWithTheResultsScreenUp()
{
    driver::fillPortalFrame();
    FrameModel& m = frameModel();
    // With every node fixed, none is free, and updateUnknownCount recomputes the count from 6 down
    // to 0.
    m.fixedNodeCount = m.nodeCount;
    m.updateUnknownCount();
    QCOMPARE(m.unknownCount, 0.0);
    bool resultsShown = false;
    // The hook runs when the message is shown and records whether Form5 is visible at that moment.
    // Afterwards Form5 must be unloaded and Form11 shown again.
    session->dialogs.setOnShown([&](const platform::ScriptedDialogs::Shown&) {
        const auto* f5 = platform::find<Form5>();
        resultsShown = f5 && f5->isVisible();
    });
    auto* f11 = platform::open<Form11>();
    QVERIFY(f11);
    // The number of sections comes from the filled model, with Enter only between sections.
    for (int s = 0; s < int(m.sectionCount); ++s) {
        type(f11, QString::number(driver::PortalFrame::sections[s][0]));
        enter(f11);
        type(f11, QString::number(driver::PortalFrame::sections[s][1]));
        if (s + 1 < int(m.sectionCount))
            enter(f11);
    }
    click(f11->Command1);

    QCOMPARE(session->dialogs.messages().size(), 1);
    QVERIFY2(session->dialogs.messages().first().contains(QStringLiteral("没有自由结点")),
             qPrintable(session->dialogs.messages().first()));
    QVERIFY(resultsShown);
    QCOMPARE(platform::state<Form5>(), platform::ScreenState::NotLoaded);
    QVERIFY(platform::find<Form11>() && platform::find<Form11>()->isVisible());
}

void FlowTest::unwritableResultsFolderNamesPathAndReason()
{
    // A home "folder" that is a regular file: nothing can be created under it,
    // not even by root.
    const QString blocker = session->home.path() + QStringLiteral("/plain-file");
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // With the results home pointing at a plain file, WTG1/STATES.text cannot be created under it.
    setResultsHome(blocker);
    driver::fillPortalFrame();
    auto* f5 = platform::open<Form5>();
    QVERIFY(f5);
    click(f5->Command3);
    // Exactly one message is expected, naming the full native path and containing "无法". Form5
    // stays up with its three List1 items.
    const QStringList shown = session->dialogs.messages();
    QCOMPARE(shown.size(), 1);
    const QString path = QDir::toNativeSeparators(blocker + QStringLiteral("/WTG1/STATES.text"));
    QVERIFY2(shown.first().contains(path), qPrintable(shown.first()));
    QVERIFY(shown.first().contains(QStringLiteral("无法")));
    QVERIFY(f5->isVisible());
    QCOMPARE(f5->List1->count(), 3);
}

// session->endings counts program endings. Form1's Command2, Form12's Command2 and the close box
// of Form2 each add one.
void FlowTest::programEndsOnlyThroughItsButtonsAndTheCloseBox()
{
    auto* f1 = platform::open<Form1>();
    click(f1->Command2);
    QCOMPARE(session->endings, 1);

    driver::fillPortalFrame();
    platform::open<Form5>();
    auto* f12 = platform::open<Form12>();
    click(f12->Command2);
    QCOMPARE(session->endings, 2);

    // The close box of any screen ends the program as "退出程序" does.
    auto* f2 = platform::open<Form2>();
    f2->close();
    QCOMPARE(session->endings, 3);
}

void FlowTest::stiffFrameShowsItsAccuracyWarningBelowTheNodes()
{
    driver::fillPortalFrame();
    for (std::size_t k = 1; k <= 3; ++k)
        frameModel().memberEA(k) = 2e16;  // axially rigid members: stable, four digits left
    auto* f5 = platform::open<Form5>();
    QVERIFY(f5 && f5->isVisible());
    QVERIFY(session->dialogs.messages().isEmpty());
    // The warning is a fourth List1 item, after the heading and the two node lines, and no dialog
    // is raised for it.
    QCOMPARE(f5->List1->count(), 4);
    const QString warning = f5->List1->item(3)->text();
    QVERIFY2(warning.startsWith(QStringLiteral("注意：第4号结点的水平线位移U方向")), qPrintable(warning));
    QVERIFY(warning.contains(QStringLiteral("EA与EI/L²")));
    QCOMPARE(f5->List2->count(), 6);

    // The results file keeps its records: the node lines and one empty record.
    click(f5->Command3);
    // The warning is not written. Item 3 is replaced by one empty record, so the file keeps the
    // same ten-record layout as without the warning.
    QByteArray expected;
    for (int i = 1; i <= 2; ++i)
        expected += '"' + Form5::itemText(f5->List1, i).toUtf8() + "\"\r\n";
    expected += "\"\"\r\n";
    for (int i = 1; i <= 7; ++i)
        expected += '"' + Form5::itemText(f5->List2, i).toUtf8() + "\"\r\n";
    QCOMPARE(readFile(session->home.path() + QStringLiteral("/WTG1/STATES.text")), expected);
}

// The two slots defined below are declared in the class, so their definitions can follow
// QTEST_MAIN and the moc include.
QTEST_MAIN(FlowTest)
#include "test_flow.moc"

void FlowTest::fullDiskKeepsTheOldResultsFileAndSaysWhy()
{
    // A first write must succeed with over 100 bytes. The load is then changed, and Form5 is
    // closed and opened again, so that a second write would carry different results.
    driver::fillPortalFrame();
    auto* f5 = platform::open<Form5>();
    QVERIFY(f5);
    const QString folder = session->home.path() + QStringLiteral("/WTG1");
    const QString path = folder + QStringLiteral("/STATES.text");
    click(f5->Command3);
    const QByteArray old = readFile(path);
    QVERIFY(old.size() > 100);
    frameModel().loadTable(1, 2) = 20;  // other results, so the file would change
    platform::close<Form5>();
    f5 = platform::open<Form5>();
    {
        // The disk limit lasts only for the click, so reading back and listing the folder happen
        // without it. If there is no way to set a limit, the test is skipped.
        FullDisk full;
        if (!full.active())
            QSKIP("no file-size limit to fill the disk with here (Windows)");
        click(f5->Command3);
    }
    QCOMPARE(readFile(path), old);
    // The folder must hold only STATES.text, with hidden entries included, so the failed write
    // leaves no partial or temporary file beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("STATES.text")});
    const QStringList shown = session->dialogs.messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), QStringLiteral("无法写入文件 %1：文件超过系统允许的大小。原有文件未改动。")
                                .arg(QDir::toNativeSeparators(path)));
}

void FlowTest::loadsOffTheirMemberAreWarnedBelowTheNodes()
{
    driver::fillPortalFrame();
    // The second load now acts at 9 on a 4-long member, and member 3 loses its bending stiffness.
    // Both cases give warnings, not dialogs.
    frameModel().loadTable(2, 3) = 9;  // a force at a = 9 on column 1, 4 long
    frameModel().memberEI(3) = 0;
    auto* f5 = platform::open<Form5>();
    QVERIFY(f5 && f5->isVisible());
    QVERIFY(session->dialogs.messages().isEmpty());
    QCOMPARE(f5->List1->count(), 5);
    const QStringList expected = {
        QStringLiteral("注意：第3号杆件的抗弯刚度EI = 0，杆件不能受弯，仍按公式计算。"),
        QStringLiteral("注意：第2个荷载（类型1）作用在第1号杆件上，a = 9 超出杆件长度 4，仍按公式计算。"),
    };
    // The EI warning comes before the load warning, right after the node lines, and both are drawn
    // in the colour (192, 0, 0).
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(f5->List1->item(3 + i)->text(), expected[i]);
        QCOMPARE(f5->List1->item(3 + i)->foreground().color(), QColor(192, 0, 0));
    }

    // The results file holds the node and section lines only.
    click(f5->Command3);
    const QByteArray file = readFile(session->home.path() + QStringLiteral("/WTG1/STATES.text"));
    QVERIFY(!file.contains("注意"));
    // The expected count of CR LF line ends is 2 node lines, plus 1 empty record, plus (6 − 1
    // heading) section lines, plus 2 empty records, which makes 10. The warnings add nothing to
    // the file.
    QCOMPARE(file.count("\r\n"), 2 + 1 + f5->List2->count() - 1 + 2);
}
