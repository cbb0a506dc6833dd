// SPDX-License-Identifier: GPL-3.0-or-later
// The screens of frameproject driven with real key and mouse events on the
// offscreen platform. Message boxes are scripted, the printer captured and the
// project folder is a fresh temporary directory for every test.

#include "frameproject/screens/forms.h"

#include "common/step_text.h"
#include "drawing/drawing.h"
#include "frameproject/model/project_file.h"
#include "frameproject/pictures/frame_pictures.h"
#include "platform/dialogs.h"
#include "platform/picturescreen.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "platform/registry.h"
#include "platform/stepsscreen.h"
#include "platform/textsurface.h"
#include "support/field_keys.h"
#include "support/full_disk.h"
#include "support/picture_screen_driver.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace frameproject;
using namespace frameproject::screens;

using picture_driver::choose;
using picture_driver::option;
using picture_driver::pictureLabels;

namespace {

// The four-node portal frame as a project file.
const QByteArray kPortalFile = "3 4 2 1 1\r\n"
                               " 0 0 6 6\r\n"
                               " 0 4 4 0\r\n"
                               "1 1 1 1\r\n"
                               "4 1 1 1\r\n"
                               "1 2 500 20\r\n"
                               "2 3 500 20\r\n"
                               "4 3 500 20\r\n"
                               "2.1 10\r\n"
                               "2 1 6 -10\r\n";

// A cantilever of one element with a vertical load at its tip, typed through
// the screens: the list after "输出原始数据" and "开始计算".
const QStringList kCantileverList{
    QStringLiteral("NE= 1  NJ= 2  NS= 1  NPJ= 1  NPF= 0"),
    QStringLiteral("NODAL INFORMATION:"),
    QStringLiteral("NODAL    X    Y"),
    QStringLiteral("   1       0     0"),
    QStringLiteral("   2       1     0"),
    QStringLiteral("NODAL    U    V    Z"),
    QStringLiteral("   1       1     1     1"),
    QStringLiteral("ELEMENT INFORMATION"),
    QStringLiteral("ELEMENT    NODAL-I    NODAL-J      EA      EI"),
    QStringLiteral("    1           1           2        1      1"),
    QStringLiteral("NODAL LOADS"),
    QStringLiteral("NODE    PX-PY-PM"),
    QStringLiteral("  2.2       -3"),
    QStringLiteral("ELEMENT LOADS"),
    QStringLiteral("ELENENT    IND    A    Q"),
    QStringLiteral("NODAL DISPLAICEMENTS NUMBER  N= 3"),
    QStringLiteral("NODAL    XX    YY    ZZ"),
    QStringLiteral("   1       0     0     0"),
    QStringLiteral("   2       1     2     3"),
    QStringLiteral("toal node load vector"),
    QStringLiteral("p( 1)= 0"),
    QStringLiteral("p( 2)=-3"),
    QStringLiteral("p( 3)= 0"),
    QStringLiteral("nw= 3"),
    QStringLiteral("nodal displacements"),
    QStringLiteral("node           u            v            ceta"),
    QStringLiteral("   1       0         0         0"),
    QStringLiteral("   2       0        -1         1.5"),
    QStringLiteral("member-end forces of element"),
    QStringLiteral("element          N          Q          M"),
    QStringLiteral("   1           n1=0        q1=3        m1=-3"),
    QStringLiteral("               n2= 0        q2=-3        m2= 0"),
};

// The ResultText the model must hold after computing the cantilever. It is the last three lines of
// kCantileverList, each ending in CRLF.
const QString kResultText = QStringLiteral("element          N          Q          M\r\n"
                                           "   1           n1=0        q1=3        m1=-3\r\n"
                                           "               n2= 0        q2=-3        m2= 0\r\n");

// Copies the list's item texts in order, so a whole list can be compared with one QCOMPARE.
QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

// A plain left click at the button's centre. A null button fails the check in this helper and is
// never clicked.
void click(QPushButton* button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

using field_keys::nextTab;
using field_keys::retype;

// A screen that is found but hidden or not loaded gives null, so checks against this result also
// check visibility.
template <class T> T* shown()
{
    T* screen = platform::find<T>();
    if (screen && platform::state<T>() != platform::ScreenState::Shown)
        return nullptr;
    return screen;
}

// The only screen shown, for navigation checks.
QString shownScreen()
{
    // Only Form1 to Form9 are looked at, so picture and steps screens never appear here. A single
    // name in the result means exactly one of these forms is shown; two shown forms would give a
    // comma-joined pair and fail the comparisons.
    QStringList names;
    auto add = [&names](platform::Screen* s) {
        if (s && platform::state(s) == platform::ScreenState::Shown)
            names.append(s->objectName());
    };
    add(platform::find<Form1>());
    add(platform::find<Form2>());
    add(platform::find<Form3>());
    add(platform::find<Form4>());
    add(platform::find<Form5>());
    add(platform::find<Form6>());
    add(platform::find<Form7>());
    add(platform::find<Form8>());
    add(platform::find<Form9>());
    return names.join(QLatin1Char(','));
}

}  // namespace

// Each test gets a fresh temporary project folder, scripted message boxes, a capturing printer,
// and an end-program handler that only counts. cleanup removes them in reverse order so nothing
// outlives what it refers to.
class TestFrameprojectScreens : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<platform::ScriptedDialogs> dialogs_;
    std::unique_ptr<platform::ScopedDialogs> useDialogs_;
    std::unique_ptr<platform::CapturePrinter> paper_;
    std::unique_ptr<platform::ScopedPrinter> usePrinter_;
    // Counts calls to the end-program handler, so "退出程序" and close boxes can be checked without
    // ending the test process.
    int endCalls_ = 0;

    // Every file a test reads or writes lives inside the current test's temporary folder.
    QString file(const QString& name) const { return folder_->filePath(name); }
    void writeFile(const QString& name, const QByteArray& content)
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // A file that cannot be opened reads as "<missing>" rather than as empty bytes. A missing file
    // then never passes for an empty one, which the creation tests compare against.
    QByteArray readFile(const QString& name) const
    {
        QFile f(file(name));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll();
    }

    // Form1 with `name` typed, then "打开工程" by Enter.
    void openByEnter(const QString& name)
    {
        Form1* form1 = platform::open<Form1>();
        retype(form1->Text1, name);
        QTest::keyClick(form1->Text1, Qt::Key_Return);
    }

    // The portal project read from its file, its counts confirmed, and Form8
    // opened from the node editor's place in the flow.
    Form8* portalOnForm8()
    {
        writeFile(QStringLiteral("portal.txt"), kPortalFile);
        openByEnter(QStringLiteral("portal"));
        click(shown<Form2>()->Command1);
        platform::close<Form3>();
        return platform::open<Form8>();
    }

    // Form2 with five counts typed, then "确  定".
    void confirmCounts(const QStringList& counts)
    {
        // The five fields are NE, NJ, NS, NPJ and NPF, in that order, matching kPortalFile's first
        // line.
        Form2* form2 = shown<Form2>();
        QVERIFY(form2);
        QLineEdit* fields[] = {form2->Text1, form2->Text2, form2->Text3, form2->Text4, form2->Text5};
        for (int i = 0; i < 5; ++i)
            retype(fields[i], counts[i]);
        click(form2->Command1);
    }

    // An editor's fields typed and stored with "确  定".
    void storeEntry(RecordEditor* editor, const QStringList& values)
    {
        QVERIFY(editor);
        // The number of values must equal the editor's field count, so a changed form fails here
        // instead of leaving a field unfilled.
        QCOMPARE(int(editor->fields().size()), values.size());
        for (int i = 0; i < values.size(); ++i)
            retype(editor->fields()[std::size_t(i)], values[i]);
        // The store button writes the typed values into the model for the entry selected in the
        // combo.
        click(editor->storeButton());
    }

    // A project with the given counts, created new and confirmed on Form2:
    // Form3 is shown afterwards.
    void newProject(const QStringList& counts)
    {
        // The file does not exist yet, so a "create?" question comes; the queued yes answers it.
        dialogs_->queueAnswer(true);
        openByEnter(QStringLiteral("p"));
        confirmCounts(counts);
        QVERIFY(shown<Form3>());
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Every project name the screens resolve is taken relative to this folder. The temporary
        // folder therefore keeps the files of each test apart.
        setProjectFolder(folder_->path());
        dialogs_ = std::make_unique<platform::ScriptedDialogs>();
        useDialogs_ = std::make_unique<platform::ScopedDialogs>(*dialogs_);
        paper_ = std::make_unique<platform::CapturePrinter>();
        usePrinter_ = std::make_unique<platform::ScopedPrinter>(*paper_);
        endCalls_ = 0;
        // The handler only counts, so buttons that would end the program leave the test process
        // running.
        platform::setEndProgramHandler([this] { ++endCalls_; });
        // The model and the cached results and steps are process-wide; resetting them keeps one
        // test's project from showing up in the next.
        theProject() = ProjectModel{};
        pictures::lastResults().reset();
        lastSteps().reset();
    }

    void cleanup()
    {
        platform::closeAllScreens();
        // Closed screens are deleted later. These DeferredDelete events are delivered before the
        // printer, dialogs and folder they may still refer to are reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An empty handler stops later tests, or teardown, from calling into this test object.
        platform::setEndProgramHandler({});
        usePrinter_.reset();
        paper_.reset();
        useDialogs_.reset();
        dialogs_.reset();
        setProjectFolder(QString());
        folder_.reset();
    }

    // The cantilever from a new project through every screen to Form9.
    void workedExampleThroughTheScreens()
    {
        dialogs_->queueAnswer(true);
        openByEnter(QStringLiteral("demo"));
        QCOMPARE(dialogs_->questions(),
                 QStringList{QStringLiteral("demo.txt文件不在当前工作目录！是否以该名称创建工程文件？")});
        // Creating a new project writes an empty file.
        QCOMPARE(readFile(QStringLiteral("demo.txt")), QByteArray());
        // NE 1, NJ 2, NS 1, NPJ 1 and NPF 0: one element, two nodes, one special node and one
        // nodal load.
        confirmCounts({"1", "2", "1", "1", "0"});

        Form3* form3 = shown<Form3>();
        QVERIFY(form3);
        // The combo has one entry per node (NJ = 2).
        QCOMPARE(form3->Combo1->count(), 2);
        storeEntry(form3, {"0", "0"});
        // Key_Down selects node 2. The values typed after it are stored for that node, not for
        // node 1.
        QTest::keyClick(form3->Combo1, Qt::Key_Down);
        QCOMPARE(form3->Combo1->currentText(), QStringLiteral("2"));
        storeEntry(form3, {"1", "0"});
        click(form3->Command1);

        Form4* form4 = shown<Form4>();
        // Special node 1 with u, v and rotation all restrained: the clamped end.
        storeEntry(form4, {"1", "1", "1", "1"});
        click(form4->Command1);

        Form5* form5 = shown<Form5>();
        // Element 1 from node 1 to node 2, with EA = 1 and EI = 1.
        storeEntry(form5, {"1", "2", "1", "1"});
        click(form5->Command1);

        Form6* form6 = shown<Form6>();
        storeEntry(form6, {"2.2", "-3"});
        // With NPF = 0 there is no member-load editor, so Command1 on Form6 goes straight to
        // Form8.
        click(form6->Command1);

        Form8* form8 = shown<Form8>();
        QVERIFY(form8);
        // Command1 writes the project file and echoes the input into the list.
        click(form8->Command1);
        // The file holds the counts, then every X, then every Y, then the special nodes, elements
        // and nodal loads, with CRLF line ends. Here X is " 0 1" and Y is " 0 0".
        QCOMPARE(readFile(QStringLiteral("demo.txt")),
                 QByteArray("1 2 1 1 0\r\n 0 1\r\n 0 0\r\n1 1 1 1\r\n1 2 1 1\r\n2.2 -3\r\n"));
        // The offscreen platform may give no focus widget at all, so either state is accepted.
        QVERIFY(form8->Command3->hasFocus() || QApplication::focusWidget() == nullptr);
        click(form8->Command3);
        // Checked against closed forms: the tip load -3 on length 1 with EI = 1 gives v =
        // -3·1³/(3·1) = -1, a rotation of magnitude 3·1²/(2·1) = 1.5, and m1 = -3·1 at the clamp.
        QCOMPARE(listLines(form8->List1), kCantileverList);
        QCOMPARE(QString::fromStdString(theProject().ResultText), kResultText);
        QVERIFY(dialogs_->messages().isEmpty());
        click(form8->Command5);

        Form9* form9 = shown<Form9>();
        QVERIFY(form9);
        QCOMPARE(shownScreen(), QStringLiteral("Form9"));
        // Form9 draws nothing until Command1 is pressed.
        QVERIFY(form9->surface->lines().isEmpty());
        QTest::keyClick(form9->Command1, Qt::Key_Return);
        // mid(29) is the last three lines of the list: the end-force table that forms the result
        // text.
        const QStringList drawn{kCantileverList.mid(29)};
        QCOMPARE(form9->surface->lines(), drawn);
        // Pressed again: drawn once more from the top, not below.
        click(form9->Command1);
        QCOMPARE(form9->surface->lines(), drawn);

        // Two prints are made in a row.
        click(form9->Command2);
        click(form9->Command2);
        // Both printouts go into one document that stays open until the end.
        QVERIFY(paper_->jobs().isEmpty());
        QCOMPARE(paper_->openJob(), drawn + QStringList{QString()} + drawn + QStringList{QString()});

        // Command4 goes back to Form1, which still shows the project name "demo".
        click(form9->Command4);
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
        QCOMPARE(platform::find<Form1>()->Text1->text(), QStringLiteral("demo"));
    }

    // The portal frame's file opened from Form1 fills every screen.
    void openingAProjectFile()
    {
        writeFile(QStringLiteral("portal.txt"), kPortalFile);
        openByEnter(QStringLiteral("portal"));
        // A well-formed file opens with no message and no question at all.
        QVERIFY(dialogs_->shown().isEmpty());
        QCOMPARE(theProject().ProjectLoaded, std::int16_t(1));
        Form2* form2 = shown<Form2>();
        QVERIFY(form2);
        // Form2 shows the counts from the file's first line, "3 4 2 1 1".
        QCOMPARE(QStringList({form2->Text1->text(), form2->Text2->text(), form2->Text3->text(), form2->Text4->text(),
                              form2->Text5->text()}),
                 QStringList({"3", "4", "2", "1", "1"}));
        click(form2->Command1);

        Form3* form3 = shown<Form3>();
        // Four nodes give four combo entries.
        QCOMPARE(form3->Combo1->count(), 4);
        form3->Combo1->setFocus();
        // End selects node 4, whose X is 6 and Y is 0 according to the file's second and third
        // lines.
        QTest::keyClick(form3->Combo1, Qt::Key_End);
        QCOMPARE(form3->Text4->text(), QStringLiteral("6"));
        QCOMPARE(form3->Text5->text(), QStringLiteral("0"));
        click(form3->Command1);
        Form4* form4 = shown<Form4>();
        // Key_Down shows special node 2, "4 1 1 1". The fields are compared in the order Text2,
        // Text4, Text5, Text1, which are the node and its three flags.
        QTest::keyClick(form4->Combo1, Qt::Key_Down);
        QCOMPARE(QStringList({form4->Text2->text(), form4->Text4->text(), form4->Text5->text(), form4->Text1->text()}),
                 QStringList({"4", "1", "1", "1"}));
        click(form4->Command1);
        Form5* form5 = shown<Form5>();
        // End selects element 3, the file's line "4 3 500 20".
        QTest::keyClick(form5->Combo1, Qt::Key_End);
        QCOMPARE(QStringList({form5->je1->text(), form5->je2->text(), form5->ea0->text(), form5->ei0->text()}),
                 QStringList({"4", "3", "500", "20"}));
        click(form5->Command1);
        Form6* form6 = shown<Form6>();
        QCOMPARE(QStringList({form6->pj1->text(), form6->pj2->text()}), QStringList({"2.1", "10"}));
        click(form6->Command1);
        Form7* form7 = shown<Form7>();
        QCOMPARE(QStringList({form7->pf1->text(), form7->pf2->text(), form7->pf3->text(), form7->pf4->text()}),
                 QStringList({"2", "1", "6", "-10"}));
        click(form7->Command1);

        // Saved unchanged, the file reads back byte for byte.
        Form8* form8 = shown<Form8>();
        click(form8->Command1);
        // Nothing was changed in the editors, so saving rewrites the file with identical bytes,
        // spacing and line ends included.
        QCOMPARE(readFile(QStringLiteral("portal.txt")), kPortalFile);
        // The echo has 10 fixed lines plus one per node, special node, element, nodal load and
        // member load: 10 + 4 + 2 + 3 + 1 + 1 = 21. For the cantilever the same count gives 15.
        QCOMPARE(form8->List1->count(), 21);
    }

    // Form1 starts with "1" and the focus on "打开工程": Enter at once offers
    // to create 1.txt; the created file is empty and Form2 shows five "0".
    void enterAtStartCreatesProjectOne()
    {
        Form1* form1 = platform::open<Form1>();
        // Form1 opens with "1" typed and the tooltip below.
        QCOMPARE(form1->Text1->text(), QStringLiteral("1"));
        QCOMPARE(form1->Text1->toolTip(), QStringLiteral("对于已有的工程，先输入工程名，接着一定要点击“打开工程”按钮"));
        // Command3 is the default button. Tab leads from it to Command2 and then back to Text1.
        QCOMPARE(form1->defaultButton(), form1->Command3);
        QCOMPARE(nextTab(form1->Command3), form1->Command2);
        QCOMPARE(nextTab(form1->Command2), form1->Text1);
        dialogs_->queueAnswer(true);
        // Enter on the focused Command3 activates it; the create question names "1.txt".
        QTest::keyClick(form1->Command3, Qt::Key_Return);
        QCOMPARE(dialogs_->questions(),
                 QStringList{QStringLiteral("1.txt文件不在当前工作目录！是否以该名称创建工程文件？")});
        // The created file exists and is empty.
        QVERIFY(QFile::exists(file(QStringLiteral("1.txt"))));
        QCOMPARE(readFile(QStringLiteral("1.txt")), QByteArray());
        QCOMPARE(QString::fromStdString(theProject().ProjectName), QStringLiteral("1"));
        QCOMPARE(shownScreen(), QStringLiteral("Form2"));
        Form2* form2 = shown<Form2>();
        // Reading an empty file yields zero for all five counts.
        for (QLineEdit* f : {form2->Text1, form2->Text2, form2->Text3, form2->Text4, form2->Text5})
            QCOMPARE(f->text(), QStringLiteral("0"));

        // Opened again, the empty file gives the same five "0" and no message.
        click(form2->Command2);
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
        // This time 1.txt exists, so Enter opens it: no second question, and still no message.
        QTest::keyClick(form1->Text1, Qt::Key_Return);
        QCOMPARE(dialogs_->questions().size(), 1);
        QVERIFY(dialogs_->messages().isEmpty());
        QCOMPARE(shown<Form2>()->Text1->text(), QStringLiteral("0"));
    }

    void noToTheCreateQuestion()
    {
        // The model is changed first, so the check below can show that answering no left it
        // untouched.
        theProject().ProjectName = "before";
        theProject().NE = 7;
        dialogs_->queueAnswer(false);
        openByEnter(QStringLiteral("new"));
        QCOMPARE(dialogs_->questions().size(), 1);
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
        // Answering no creates no file and stays on Form1.
        QVERIFY(!QFile::exists(file(QStringLiteral("new.txt"))));
        QCOMPARE(theProject().ProjectName, std::string("before"));
        QCOMPARE(theProject().NE, std::int16_t(7));
    }

    void emptyNameIsRefused()
    {
        // An empty name is refused with a message before any question is asked.
        openByEnter(QString());
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("工程文件名不能为空！")});
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
    }

    void badProjectName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A separator such as "/" would put the file outside the project folder, so names with one
        // are refused.
        QTest::newRow("slash") << "../escape" << QStringLiteral("工程名称不能含有路径分隔符“/”或“\\”！");
        QTest::newRow("backslash") << "a\\b" << QStringLiteral("工程名称不能含有路径分隔符“/”或“\\”！");
        const QString forbidden = QStringLiteral("工程名称不能含有字符“<”、“>”、“:”、“\"”、“|”、“?”或“*”！");
        QTest::newRow("dots") << ".." << QStringLiteral("工程名称不能是“.”或“..”！");
        QTest::newRow("dot") << "." << QStringLiteral("工程名称不能是“.”或“..”！");
        QTest::newRow("star") << "*" << forbidden;
        QTest::newRow("question") << "a?b" << forbidden;
        QTest::newRow("colon") << "c:x" << forbidden;
        QTest::newRow("less") << "a<b" << forbidden;
        QTest::newRow("quote") << "a\"b" << forbidden;
        QTest::newRow("bar") << "a|b" << forbidden;
        // 201 characters of 'x' are 201 bytes, one more than the 200 bytes the message allows.
        QTest::newRow("too long") << QString(201, QLatin1Char('x'))
                                  << QStringLiteral("工程名称太长（最多 200 字节），文件系统无法保存！");
    }

    void badProjectName()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        openByEnter(name);
        QCOMPARE(dialogs_->messages(), QStringList{message});
        QVERIFY(dialogs_->questions().isEmpty());
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
        // A refused name leaves no file in the project folder.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        // Nothing may have been written one level up either, which is where "../escape" would
        // point.
        QVERIFY(!QFile::exists(QDir(folder_->path()).filePath(QStringLiteral("../escape.txt"))));
    }

    // Dots inside a name and brackets are ordinary characters of a file name.
    void ordinaryNamesAreOffered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("two dots inside") << QStringLiteral("v1..2");
        QTest::newRow("brackets") << QStringLiteral("框架[1]");
        QTest::newRow("leading dot") << QStringLiteral(".hidden");
    }

    void ordinaryNamesAreOffered()
    {
        QFETCH(QString, name);
        dialogs_->queueAnswer(true);
        Form1* form1 = platform::open<Form1>();
        form1->Text1->setText(name);  // QTest types Latin-1 only
        QTest::keyClick(form1->Text1, Qt::Key_Return);
        QCOMPARE(dialogs_->messages(), QStringList{});
        QCOMPARE(dialogs_->questions(),
                 QStringList{name + QStringLiteral(".txt文件不在当前工作目录！是否以该名称创建工程文件？")});
        QCOMPARE(shownScreen(), QStringLiteral("Form2"));
        // The project file is the typed name plus ".txt", created in the project folder exactly as
        // typed.
        QVERIFY(QFile::exists(QDir(folder_->path()).filePath(name + QStringLiteral(".txt"))));
        QCOMPARE(QString::fromStdString(theProject().ProjectName), name);
    }

    void controlCharacterInName()
    {
        Form1* form1 = platform::open<Form1>();
        // A tab character is a control character, so this name is refused.
        form1->Text1->setText(QStringLiteral("a\tb"));
        // This test clicks Command3; the others here press Enter in Text1.
        click(form1->Command3);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("工程名称不能含有控制字符！")});
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
    }

    // A file cut short in the element section: what was read stays, the user
    // is told, and Form2 shows the counts of the file.
    void truncatedProjectFile()
    {
        // The file is cut just before element 2's line "2 3 500". The counts, coordinates, special
        // nodes and element 1 remain.
        writeFile(QStringLiteral("cut.txt"), kPortalFile.left(kPortalFile.indexOf("2 3 500")));
        openByEnter(QStringLiteral("cut"));
        // A short file gives one message, and Form2 still opens with the file's counts.
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(!dialogs_->messages().front().isEmpty());
        Form2* form2 = shown<Form2>();
        QVERIFY(form2);
        QCOMPARE(form2->Text1->text(), QStringLiteral("3"));
        const ProjectModel& m = theProject();
        // Values read before the cut stay in the model: node 3's X and element 1's end node 2.
        // Element 2, never read, keeps 0.
        QCOMPARE(m.X.value(3), 6.0);
        QCOMPARE(m.JE.value(1, 2), std::int16_t(2));
        QCOMPARE(m.JE.value(2, 1), std::int16_t(0));
    }

    void unreadableProjectFile()
    {
        // An "x" stands where NS should be. Reading fails with one message, and Form2 is still
        // shown.
        writeFile(QStringLiteral("bad.txt"), "3 4 x 1 1\r\n");
        openByEnter(QStringLiteral("bad"));
        QCOMPARE(dialogs_->messages().size(), 1);
        QCOMPARE(shownScreen(), QStringLiteral("Form2"));
        // A folder where the file should be: refused, nothing opened.
        platform::closeAllScreens();
        dialogs_->clear();
        // A directory named dir.txt occupies the project file's path. It must be refused with one
        // message and no create question.
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("dir.txt")));
        openByEnter(QStringLiteral("dir"));
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->questions().isEmpty());
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
    }

    void zeroChecks_data()
    {
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("message");
        QTest::newRow("NE 0") << QStringList{"0", "2", "1", "0", "0"} << QStringLiteral("单元总数不能为0！");
        // Text that is not a number, such as "abc", reads as 0 and gets the zero message.
        QTest::newRow("NJ abc") << QStringList{"1", "abc", "1", "0", "0"} << QStringLiteral("结点总数不能为0！");
        QTest::newRow("NS empty") << QStringList{"1", "2", "", "0", "0"} << QStringLiteral("特殊节点总数不能为0！");
        // When all five counts are 0, only the first refusal is reported.
        QTest::newRow("first only") << QStringList{"0", "0", "0", "0", "0"} << QStringLiteral("单元总数不能为0！");
        // 0.3 rounds to 0 and gets its own message, different from a typed 0.
        QTest::newRow("NE 0.3") << QStringList{"0.3", "2", "1", "0", "0"}
                                << QStringLiteral("单元总数取整后为0，请输入正整数！");
        QTest::newRow("NE -2") << QStringList{"-2", "2", "1", "0", "0"} << QStringLiteral("单元总数不能为负数！");
        // 40000 exceeds 32767, the largest value the 16-bit counts hold.
        QTest::newRow("NJ 40000") << QStringList{"1", "40000", "1", "0", "0"}
                                  << QStringLiteral("结点总数超出范围，最大为32767！");
        QTest::newRow("NPJ -1") << QStringList{"1", "2", "1", "-1", "0"} << QStringLiteral("结点荷载数不能为负数！");
        QTest::newRow("NPF 1e9") << QStringList{"1", "2", "1", "0", "1e9"}
                                 << QStringLiteral("杆上荷载数超出范围，最大为32767！");
    }

    // Refused counts leave Form2, its fields and the model as they were.
    void zeroChecks()
    {
        QFETCH(QStringList, counts);
        QFETCH(QString, message);
        // NE is set beforehand so the test can show that a refusal leaves the model's counts
        // unchanged.
        theProject().NE = 5;
        dialogs_->queueAnswer(true);
        openByEnter(QStringLiteral("p"));
        confirmCounts(counts);
        QCOMPARE(dialogs_->messages(), QStringList{message});
        QCOMPARE(shownScreen(), QStringLiteral("Form2"));
        QCOMPARE(shown<Form2>()->Text1->text(), counts[0]);
        QCOMPARE(theProject().NE, std::int16_t(5));
        // A refusal also leaves the tables undimensioned; X stays empty.
        QCOMPARE(theProject().X.size(), std::size_t(0));
    }

    void reenterThenConfirm()
    {
        dialogs_->queueAnswer(true);
        openByEnter(QStringLiteral("p"));
        Form2* form2 = shown<Form2>();
        // Command3 clears the fields, and Text4 is left holding a single space.
        click(form2->Command3);
        QCOMPARE(form2->Text4->text(), QStringLiteral(" "));
        QVERIFY(form2->Text1->hasFocus() || QApplication::focusWidget() == nullptr);
        // Enter in Text1 confirms. The cleared NE reads as 0, so the first zero message comes.
        QTest::keyClick(form2->Text1, Qt::Key_Return);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("单元总数不能为0！")});
    }

    void countsAreRounded()
    {
        newProject({"3.7", "1e1", "2.5", "0", "1 000"});
        const ProjectModel& m = theProject();
        // 3.7 becomes 4 and 2.5 becomes 2, so halves go to the even neighbour; "1e1" reads as 10
        // and "1 000" as 1000.
        QCOMPARE(m.NE, std::int16_t(4));
        QCOMPARE(m.NJ, std::int16_t(10));
        QCOMPARE(m.NS, std::int16_t(2));
        QCOMPARE(m.NPF, std::int16_t(1000));
        // The tables are sized from the rounded counts: 10 X entries, 1000 PF rows and 10 node
        // entries in the combo.
        QCOMPARE(m.X.size(), std::size_t(10));
        QCOMPARE(m.PF.rows(), std::size_t(1000));
        QCOMPARE(shown<Form3>()->Combo1->count(), 10);
    }

    // Selecting an entry shows its stored values; typed values not stored are
    // lost on selection; node numbers are rounded when stored.
    void comboSelection()
    {
        newProject({"2", "3", "1", "0", "0"});
        Form3* form3 = shown<Form3>();
        // Node 1 is stored as (1.5, -2).
        storeEntry(form3, {"1.5", "-2"});
        QTest::keyClick(form3->Combo1, Qt::Key_Down);
        QCOMPARE(form3->Text4->text(), QStringLiteral("0"));
        // 99 is typed for node 2 but never stored.
        retype(form3->Text4, QStringLiteral("99"));
        // Going back to node 1 shows its stored values. The typed 99 is dropped: X(2) is still 0.
        QTest::keyClick(form3->Combo1, Qt::Key_Up);
        QCOMPARE(form3->Combo1->currentIndex(), 0);
        QCOMPARE(form3->Text4->text(), QStringLiteral("1.5"));
        QCOMPARE(form3->Text5->text(), QStringLiteral("-2"));
        QCOMPARE(theProject().X.value(2), 0.0);
        click(form3->Command1);
        click(shown<Form4>()->Command1);

        Form5* form5 = shown<Form5>();
        QTest::keyClick(form5->Combo1, Qt::Key_Down);
        // Stored element node numbers are rounded as well: 2.5 gives 2 and 3.5 gives 4, again
        // halves to the even neighbour. The combo stays on element 2.
        storeEntry(form5, {"2.5", "3.5", "2.1E8", "1e4"});
        QCOMPARE(form5->Combo1->currentIndex(), 1);
        const ProjectModel& m = theProject();
        QCOMPARE(m.JE.value(2, 1), std::int16_t(2));
        QCOMPARE(m.JE.value(2, 2), std::int16_t(4));
        QCOMPARE(m.EA.value(2), 2.1e8);
        QCOMPARE(m.EI.value(2), 1e4);
        // Element 1, not selected, is untouched.
        QCOMPARE(m.JE.value(1, 1), std::int16_t(0));

        // A node number beyond 16 bits is refused with a message, nothing stored.
        storeEntry(form5, {"1", "40000", "1", "1"});
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("末端结点号超出整数范围（-32768～32767），未保存！")});
        QCOMPARE(m.JE.value(2, 1), std::int16_t(2));
    }

    void enterMovesOnWithoutStoring()
    {
        newProject({"1", "2", "1", "1", "1"});
        Form3* form3 = shown<Form3>();
        QCOMPARE(form3->defaultButton(), form3->Command1);
        retype(form3->Text4, QStringLiteral("9"));
        // Enter in a field activates the default button, Command1, which moves on to Form4. The
        // typed 9 is not stored, so X(1) stays 0.
        QTest::keyClick(form3->Text4, Qt::Key_Return);
        QCOMPARE(shownScreen(), QStringLiteral("Form4"));
        QCOMPARE(theProject().X.value(1), 0.0);
        Form4* form4 = shown<Form4>();
        retype(form4->Text2, QStringLiteral("2"));
        // Keypad Enter behaves the same way: Form5 follows and JS(1, 1) stays 0.
        QTest::keyClick(form4->Text2, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(shownScreen(), QStringLiteral("Form5"));
        QCOMPARE(theProject().JS.value(1, 1), std::int16_t(0));
        // Enter on the focused store button stores, it does not move on.
        Form5* form5 = shown<Form5>();
        retype(form5->ea0, QStringLiteral("7"));
        // With the store button focused, Enter activates that button instead of the default one.
        // EA is stored and Form5 stays shown.
        form5->ok->setFocus();
        QTest::keyClick(form5->ok, Qt::Key_Return);
        QCOMPARE(shownScreen(), QStringLiteral("Form5"));
        QCOMPARE(theProject().EA.value(1), 7.0);
    }

    void tabOrderOfEditors()
    {
        newProject({"1", "2", "1", "1", "1"});
        Form3* form3 = shown<Form3>();
        // Tab order in Form3 runs Text4, Text5, Command2, Command8, Command1.
        QCOMPARE(nextTab(form3->Text4), form3->Text5);
        QCOMPARE(nextTab(form3->Text5), form3->Command2);
        QCOMPARE(nextTab(form3->Command2), form3->Command8);
        QCOMPARE(nextTab(form3->Command8), form3->Command1);
        click(form3->Command1);
        Form4* form4 = shown<Form4>();
        // In Form4 the node field Text2 is followed by the flag fields, and Text1 comes last among
        // them, before Command2.
        QCOMPARE(nextTab(form4->Text2), form4->Text4);
        QCOMPARE(nextTab(form4->Text5), form4->Text1);
        QCOMPARE(nextTab(form4->Text1), form4->Command2);
    }

    void conditionalNavigation_data()
    {
        QTest::addColumn<QString>("npj");
        QTest::addColumn<QString>("npf");
        QTest::addColumn<QString>("afterForm5");
        QTest::addColumn<QString>("backFromForm8");
        // After Form5 the flow goes to Form6 when NPJ > 0, else to Form7 when NPF > 0, else to
        // Form8. Going back from Form8 it goes to Form7 when NPF > 0, else to Form6 when NPJ > 0,
        // else to Form5.
        QTest::newRow("both") << "1"
                              << "1"
                              << "Form6"
                              << "Form7";
        QTest::newRow("NPJ 0") << "0"
                               << "1"
                               << "Form7"
                               << "Form7";
        QTest::newRow("NPF 0") << "1"
                               << "0"
                               << "Form6"
                               << "Form6";
        QTest::newRow("both 0") << "0"
                                << "0"
                                << "Form8"
                                << "Form5";
    }

    void conditionalNavigation()
    {
        QFETCH(QString, npj);
        QFETCH(QString, npf);
        QFETCH(QString, afterForm5);
        QFETCH(QString, backFromForm8);
        newProject({"1", "2", "1", npj, npf});
        click(shown<Form3>()->Command1);
        click(shown<Form4>()->Command1);
        click(shown<Form5>()->Command1);
        QCOMPARE(shownScreen(), afterForm5);
        // From Form6, Form7 follows only when there are member loads; otherwise Form8 does.
        if (afterForm5 == QLatin1String("Form6")) {
            click(shown<Form6>()->Command1);
            QCOMPARE(shownScreen(), QLatin1String(npf == QLatin1String("0") ? "Form8" : "Form7"));
        }
        // Form7's Command2 goes back to Form6, or to Form5 when there are no nodal loads.
        if (shown<Form7>()) {
            click(shown<Form7>()->Command2);
            QCOMPARE(shownScreen(), QLatin1String(npj == QLatin1String("0") ? "Form5" : "Form6"));
            // The editors are closed and Form7 is opened again so its Command1 leads on to Form8
            // for the back check.
            platform::close<Form6>();
            platform::close<Form5>();
            platform::open<Form7>();
            click(shown<Form7>()->Command1);
        }
        Form8* form8 = shown<Form8>();
        QVERIFY(form8);
        click(form8->Command2);
        QCOMPARE(shownScreen(), backFromForm8);
        // Command2 only hides Form8; it is not unloaded.
        QCOMPARE(platform::state<Form8>(), platform::ScreenState::Hidden);
        // Back in the other direction, Form5 -> Form4 -> Form3 -> Form2 -> Form1.
        platform::closeAllScreens();
        platform::open<Form5>();
        click(shown<Form5>()->Command2);
        QCOMPARE(shownScreen(), QStringLiteral("Form4"));
        click(shown<Form4>()->Command2);
        QCOMPARE(shownScreen(), QStringLiteral("Form3"));
        click(shown<Form3>()->Command2);
        QCOMPARE(shownScreen(), QStringLiteral("Form2"));
        click(shown<Form2>()->Command2);
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
    }

    // "上一步" hides Form8 and keeps its list; "下一步" closes it, so "上一步"
    // on Form9 shows a new, empty Form8.
    void backAndForthBetweenForm7Form8Form9()
    {
        writeFile(QStringLiteral("portal.txt"), kPortalFile);
        openByEnter(QStringLiteral("portal"));
        click(shown<Form2>()->Command1);
        click(shown<Form3>()->Command1);
        click(shown<Form4>()->Command1);
        click(shown<Form5>()->Command1);
        click(shown<Form6>()->Command1);
        click(shown<Form7>()->Command1);
        Form8* form8 = shown<Form8>();
        click(form8->Command1);
        click(form8->Command3);
        QVERIFY(dialogs_->messages().isEmpty());
        const QStringList before = listLines(form8->List1);
        // More lines than the 21-line echo means the results were appended.
        QVERIFY(before.size() > 21);

        // Command2 hides Form8, so going forward from Form7 shows the same object with the same
        // list.
        click(form8->Command2);
        QCOMPARE(shownScreen(), QStringLiteral("Form7"));
        click(shown<Form7>()->Command1);
        QCOMPARE(shown<Form8>(), form8);
        QCOMPARE(listLines(form8->List1), before);

        click(form8->Command5);
        QCOMPARE(shownScreen(), QStringLiteral("Form9"));
        // Command5 unloads Form8. Command3 on Form9 therefore creates a new Form8 whose list is
        // empty.
        QCOMPARE(platform::state<Form8>(), platform::ScreenState::NotLoaded);
        click(shown<Form9>()->Command3);
        QCOMPARE(shownScreen(), QStringLiteral("Form8"));
        QCOMPARE(shown<Form8>()->List1->count(), 0);
    }

    // "清除重算" empties the list and shows Form2 with the current counts;
    // confirming them keeps the entries of a project read from its file.
    void clearAndRestartKeepsAReadProject()
    {
        Form8* form8 = portalOnForm8();
        click(form8->Command1);
        // Command4 empties the list and shows Form2 holding the current counts, with NJ = 4.
        click(form8->Command4);
        QCOMPARE(shownScreen(), QStringLiteral("Form2"));
        QCOMPARE(shown<Form2>()->Text2->text(), QStringLiteral("4"));
        // More elements than the file holds: the tables grow, entries are kept.
        retype(shown<Form2>()->Text1, QStringLiteral("5"));
        click(shown<Form2>()->Command1);
        const ProjectModel& m = theProject();
        QCOMPARE(m.NE, std::int16_t(5));
        // Raising NE to 5 grows the element tables. Elements read from the file keep their values;
        // new ones start at 0.
        QVERIFY(m.JE.rows() >= 5);
        QCOMPARE(m.EA.value(3), 500.0);
        QCOMPARE(m.EA.value(5), 0.0);
        QCOMPARE(m.X.value(3), 6.0);
        // The new elements have no nodes yet: the computation says so instead of failing.
        platform::close<Form3>();
        form8 = platform::open<Form8>();
        // The new elements have node numbers 0. The computation reports this in one message and
        // leaves ResultText empty.
        click(form8->Command3);
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(theProject().ResultText.empty());
    }

    // With no printer, "打印结果" asks about a PDF. "结束计算" and then "退出程序"
    // activated behind the open question (assistive technology can press
    // buttons behind a modal box): Form9 is closed, the box is not Form9's
    // and the answer still arrives, with the real boxes.
    void printQuestionOutlivesTheClosedForm9()
    {
        platform::open<Form1>();
        // Form1 is opened and then hidden, so "结束计算" has a Form1 to show again.
        platform::hide<Form1>();
        // Some result text, so Form9 has something to print.
        theProject().ResultText = "x\r\n";
        Form9* form9 = platform::open<Form9>();
        QVERIFY(form9);
        // The QPointer turns null once Form9 is deleted, which shows when that happens.
        QPointer<Form9> alive(form9);
        platform::QtPrinter& real = platform::systemPrinter();
        // With no default printer and an empty PDF path, printing asks the question through a real
        // QMessageBox.
        real.setUseDefaultPrinter(false);
        real.setPdfPathProvider([] { return QString(); });
        platform::ScopedPrinter useReal(real);
        // Dropping the scripted dialogs makes the code under test show real message boxes.
        useDialogs_.reset();  // the real message boxes

        bool aliveWhileOpen = false;
        QString asked;
        // The click on "打印结果" blocks inside the modal box's event loop. A timer is the only way to
        // act while the box is open, and it fires in that nested loop.
        auto* poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [&, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box may not be up yet, so polling continues until it is.
            if (!box)
                return;
            // Stopping the timer first means the actions below run exactly once.
            poll->stop();
            poll->deleteLater();
            asked = box->text();
            form9->Command4->click();  // "结束计算"
            // Deferred deletes are delivered at once. The check requires Form9 still to exist at
            // this point, even after "结束计算".
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveWhileOpen = !alive.isNull();
            // "退出程序" on Form1 counts once in endCalls_.
            shown<Form1>()->Command2->click();  // "退出程序"
            // Answering "否" ends the box, and the click at the end of the function returns.
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == QStringLiteral("否"))
                    b->click();
            }
        });
        poll->start();
        click(form9->Command2);  // "打印结果"
        // Ends the job and restores the real printer's settings for any later test.
        real.endJobQuietly();
        real.setPdfPathProvider({});
        real.setUseDefaultPrinter(true);

        QCOMPARE(asked, QStringLiteral("没有找到默认打印机，无法打印。是否把打印内容保存为PDF文件？"));
        QVERIFY(aliveWhileOpen);
        QCOMPARE(endCalls_, 1);
        // By now Form9 is unloaded and Form1 is the only form shown. Delivering the pending
        // deletes finally destroys the Form9 object.
        QCOMPARE(platform::state<Form9>(), platform::ScreenState::NotLoaded);
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
    }

    // A project read with no loads, its load count raised on Form2: the new
    // load starts empty; the loads of the project opened before never return.
    void loadsOfAnEarlierProjectStayOut_data()
    {
        QTest::addColumn<int>("count");  // 3: NPJ (Text4), 4: NPF (Text5)
        QTest::newRow("nodal load") << 3;
        QTest::newRow("member load") << 4;
    }

    void loadsOfAnEarlierProjectStayOut()
    {
        QFETCH(int, count);
        writeFile(QStringLiteral("portal.txt"), kPortalFile);
        // A project with one element and no loads at all.
        writeFile(QStringLiteral("bare.txt"), "1 2 1 0 0\r\n 0 2\r\n 0 0\r\n1 1 1 1\r\n1 2 10 1\r\n");
        // The portal project is opened first, so the model has held nodal and member loads before
        // bare is read.
        openByEnter(QStringLiteral("portal"));
        click(shown<Form2>()->Command2);
        openByEnter(QStringLiteral("bare"));
        QCOMPARE(theProject().ProjectLoaded, std::int16_t(1));
        QStringList counts{"1", "2", "1", "0", "0"};
        // Index 3 is NPJ and index 4 is NPF; the chosen one is raised to 1.
        counts[count] = QStringLiteral("1");
        confirmCounts(counts);
        // Form3 is closed so the load editor can be opened directly.
        platform::close<Form3>();
        QStringList fields;
        if (count == 3) {
            Form6* form6 = platform::open<Form6>();
            fields = QStringList{form6->pj1->text(), form6->pj2->text()};
            // The new load shows zeros, not the portal's "2.1 10" or "2 1 6 -10".
            QCOMPARE(fields, QStringList({"0", "0"}));
            platform::close<Form6>();
        } else {
            Form7* form7 = platform::open<Form7>();
            fields = QStringList{form7->pf1->text(), form7->pf2->text(), form7->pf3->text(), form7->pf4->text()};
            QCOMPARE(fields, QStringList({"0", "0", "0", "0"}));
            platform::close<Form7>();
        }
        Form8* form8 = platform::open<Form8>();
        click(form8->Command1);
        const QByteArray saved = readFile(QStringLiteral("bare.txt"));
        // Saving writes the empty load as zeros at the end of the file.
        QVERIFY2(saved.endsWith(count == 3 ? "\r\n0 0\r\n" : "\r\n0 0 0 0\r\n"), saved.constData());
    }

    void newProjectClearsTables()
    {
        writeFile(QStringLiteral("portal.txt"), kPortalFile);
        openByEnter(QStringLiteral("portal"));
        click(shown<Form2>()->Command2);
        dialogs_->queueAnswer(true);
        openByEnter(QStringLiteral("fresh"));
        // A newly created project counts as not loaded from a file.
        QCOMPARE(theProject().ProjectLoaded, std::int16_t(0));
        // The counts of the previous project are offered; confirming clears the tables.
        QCOMPARE(shown<Form2>()->Text1->text(), QStringLiteral("3"));
        click(shown<Form2>()->Command1);
        QCOMPARE(theProject().X.value(3), 0.0);
        QCOMPARE(theProject().EA.value(1), 0.0);
    }

    void failedSaveIsReported()
    {
        Form8* form8 = portalOnForm8();
        // The folder is moved to a path that does not exist, so the save fails with exactly one
        // message.
        setProjectFolder(file(QStringLiteral("gone")));
        click(form8->Command1);
        QCOMPARE(dialogs_->messages().size(), 1);
        // The input is still echoed.
        QCOMPARE(form8->List1->count(), 21);
    }

    // The example project with axially rigid elements computes; its last list
    // line, in red, warns that the very different stiffnesses cost accuracy.
    void stiffFrameEndsItsListWithAWarning()
    {
        QByteArray stiff = kPortalFile;
        // Every " 500 20" is replaced, so all three elements get EA = 1e14 while EI stays 20.
        stiff.replace(" 500 20", " 100000000000000 20");
        writeFile(QStringLiteral("stiff.txt"), stiff);
        openByEnter(QStringLiteral("stiff"));
        QCOMPARE(theProject().EA(2), 1e14);
        // Closing Form2 and opening Form8 computes straight from the loaded file.
        platform::close<Form2>();
        Form8* form8 = platform::open<Form8>();
        click(form8->Command3);
        // The warning is not a message box: the computation succeeds with no dialog at all.
        QVERIFY(dialogs_->shown().isEmpty());
        QVERIFY(!theProject().ResultText.empty());
        QListWidgetItem* last = form8->List1->item(form8->List1->count() - 1);
        QVERIFY2(last->text().startsWith(QStringLiteral("注意：结点 3 的x方向位移主元很小")), qPrintable(last->text()));
        QVERIFY(last->text().contains(QStringLiteral("EA与EI/L²")));
        // The warning line is drawn in red, RGB 192, 0, 0.
        QCOMPARE(last->foreground().color(), QColor(192, 0, 0));
        // Warnings appear only in the list, never in ResultText.
        QVERIFY(theProject().ResultText.find("注意") == std::string::npos);
    }

    // A point load beyond its element and an element without EI compute as
    // they stand; red lines at the end of the list say so.
    void loadBeyondItsElementEndsTheListWithAWarning()
    {
        QByteArray off = kPortalFile;
        // Element 2 runs from (0, 4) to (6, 4), a length of 6, so A = 9 places the load beyond its
        // end.
        off.replace("2 1 6 -10", "2 2 9 -10");
        // Element 3 gets EI = 0.
        off.replace("4 3 500 20", "4 3 500 0");
        writeFile(QStringLiteral("off.txt"), off);
        openByEnter(QStringLiteral("off"));
        platform::close<Form2>();
        Form8* form8 = platform::open<Form8>();
        click(form8->Command3);
        QVERIFY(dialogs_->shown().isEmpty());
        const int count = form8->List1->count();
        // The last two lines are the element warning followed by the load warning, both red. The
        // line before them is not red.
        QListWidgetItem* element = form8->List1->item(count - 2);
        QListWidgetItem* load = form8->List1->item(count - 1);
        QCOMPARE(element->text(), QStringLiteral("注意：单元 3 的 EI = 0，不能受弯，仍按公式计算。"));
        QVERIFY2(load->text().contains(QStringLiteral("超出单元长度")), qPrintable(load->text()));
        QVERIFY(load->text().contains(QStringLiteral("杆上荷载第 1 项（类型 2）作用在单元 2 上，A = 9")));
        QCOMPARE(element->foreground().color(), QColor(192, 0, 0));
        QCOMPARE(load->foreground().color(), QColor(192, 0, 0));
        QVERIFY(form8->List1->item(count - 3)->foreground().color() != QColor(192, 0, 0));
        QVERIFY(theProject().ResultText.find("注意") == std::string::npos);
    }

    // "输出原始数据" on a full disk: the project file stays as it was and the
    // message names it and the reason.
    void saveOnAFullDiskKeepsTheProjectFile()
    {
        Form8* form8 = portalOnForm8();
        // The project is changed so that saving would rewrite the file.
        theProject().X(3) = 7;  // a change, so the file would differ
        {
            // The limit applies only inside this block. The click happens within it, and the file
            // is read back after the limit is gone.
            FullDisk full;
            if (!full.active())
                QSKIP("no file-size limit to fill the disk with here (Windows)");
            click(form8->Command1);
        }
        QCOMPARE(readFile(QStringLiteral("portal.txt")), kPortalFile);
        // Hidden files are included, so no temporary or partial file may be left beside the
        // project file.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("portal.txt")});
        QCOMPARE(dialogs_->messages().size(), 1);
        const QString message = dialogs_->messages().first();
        // The message names the file with native separators and gives the reason.
        QVERIFY2(message.contains(QDir::toNativeSeparators(file(QStringLiteral("portal.txt")))), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("文件超过系统允许的大小")), qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral("原有文件未改动。")));
    }

    void computationErrorsAreShown()
    {
        newProject({"1", "2", "1", "0", "1"});
        // Both nodes at (0, 0): an element of zero length.
        storeEntry(shown<Form3>(), {"0", "0"});
        platform::close<Form3>();
        Form5* form5 = platform::open<Form5>();
        storeEntry(form5, {"1", "2", "1", "1"});
        platform::close<Form5>();
        Form7* form7 = platform::open<Form7>();
        // The member load on element 1 is needed because newProject set NPF to 1.
        storeEntry(form7, {"1", "13", "0", "1"});
        platform::close<Form7>();
        Form8* form8 = platform::open<Form8>();
        click(form8->Command3);
        // The computation fails with a message. ResultText stays empty, and Form8 remains the
        // shown form.
        QVERIFY(!dialogs_->messages().isEmpty());
        QVERIFY(theProject().ResultText.empty());
        QCOMPARE(shownScreen(), QStringLiteral("Form8"));
    }

    void exitEndsTheProgram()
    {
        Form1* form1 = platform::open<Form1>();
        // Both "退出程序" and the window's close box call the end-program handler, once each.
        click(form1->Command2);
        QCOMPARE(endCalls_, 1);
        form1->close();  // the window frame's close box
        QCOMPARE(endCalls_, 2);
    }

    // The close box of an inner screen brings Form1 back instead of leaving
    // the program running with no window; the model is untouched.
    void closeBoxOfAnInnerScreen()
    {
        newProject({"1", "2", "1", "0", "0"});
        storeEntry(shown<Form3>(), {"4", "5"});
        // Closing an inner form brings back Form1. Form3 is unloaded, the stored X(1) = 4 remains,
        // and the program does not end.
        shown<Form3>()->close();
        QCOMPARE(shownScreen(), QStringLiteral("Form1"));
        QCOMPARE(platform::state<Form3>(), platform::ScreenState::NotLoaded);
        QCOMPARE(theProject().X.value(1), 4.0);
        QCOMPARE(endCalls_, 0);
    }

    // "图形显示" on Form8: beside the row of buttons; before a successful
    // "开始计算" only the structure, afterwards all five pictures; "返回"
    // shows Form8 as it was.
    void picturesFromForm8()
    {
        Form8* form8 = portalOnForm8();
        // Only the input is echoed; nothing is computed yet.
        click(form8->Command1);
        const QStringList echo = listLines(form8->List1);

        QPushButton* button = form8->Command6;
        QCOMPARE(button->text(), QStringLiteral("图形显示"));
        // "图形显示" sits on Command2's row with its height and overlaps none of the other controls.
        QCOMPARE(button->y(), form8->Command2->y());
        QCOMPARE(button->height(), form8->Command2->height());
        QVERIFY(button->x() >= 0 && button->geometry().right() < form8->width());
        for (QWidget* other : {static_cast<QWidget*>(form8->List1), static_cast<QWidget*>(form8->Command1),
                               static_cast<QWidget*>(form8->Command2), static_cast<QWidget*>(form8->Command3),
                               static_cast<QWidget*>(form8->Command4), static_cast<QWidget*>(form8->Command5)})
            QVERIFY(!other->geometry().intersects(button->geometry()));
        QCOMPARE(nextTab(form8->Command5), static_cast<QWidget*>(button));

        click(button);
        // Form8 is hidden, not unloaded, while the pictures are shown.
        QCOMPARE(platform::state<Form8>(), platform::ScreenState::Hidden);
        auto* pictures = shown<platform::PictureScreen>();
        QVERIFY(pictures);
        // Before a computation only option 1, the structure, is available, and it is selected.
        QVERIFY(option(pictures, 1)->isEnabled() && option(pictures, 1)->isChecked());
        for (int i = 2; i <= 5; ++i)
            QVERIFY(!option(pictures, i)->isEnabled());
        for (const char* text : {"1", "4", "10"})
            QVERIFY2(pictureLabels(pictures).contains(QLatin1String(text)), text);
        // Command3 on the picture screen returns to Form8 with its echo unchanged.
        click(pictures->findChild<QPushButton*>(QStringLiteral("Command3")));
        QCOMPARE(shown<Form8>(), form8);
        QCOMPARE(listLines(form8->List1), echo);

        click(form8->Command3);
        click(form8->Command6);
        // The same picture screen object is shown again, now with all five options enabled.
        QCOMPARE(shown<platform::PictureScreen>(), pictures);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(option(pictures, i)->isEnabled());
        choose(option(pictures, 3));
        // The end moments of the report, as magnitudes.
        const QStringList labels = pictureLabels(pictures);
        // The regular expression captures the number after each "m1=" and "m2=" in the result
        // text.
        const QRegularExpression moment(QStringLiteral("m[12]=\\s*(\\S+)"));
        int count = 0;
        for (auto it = moment.globalMatch(QString::fromStdString(theProject().ResultText)); it.hasNext(); ++count) {
            const double m = it.next().captured(1).toDouble();
            // The picture labels moments as magnitudes, formatted by valueText.
            const QString text = QString::fromStdString(drawing::valueText(std::abs(m)));
            QVERIFY2(labels.contains(text), qPrintable(text + QStringLiteral(" not in ") + labels.join(' ')));
        }
        // Three elements with two ends each give 6 moments.
        QCOMPARE(count, 6);
        click(pictures->findChild<QPushButton*>(QStringLiteral("Command3")));
        QCOMPARE(shown<Form8>(), form8);
        QCOMPARE(dialogs_->messages(), QStringList{});
    }

    // The section query on "结构图形": hidden before a computation; after it the
    // mouse over an element highlights it and gives its line, the typed ends
    // equal the report's end forces as section forces, a bad section is said.
    void sectionQueryOnThePictures()
    {
        Form8* form8 = portalOnForm8();
        click(form8->Command6);
        auto* pictures = shown<platform::PictureScreen>();
        QVERIFY(pictures);
        auto* query = pictures->findChild<QWidget*>(QStringLiteral("SectionQuery"));
        // Before a computation the section query widget exists but is hidden.
        QVERIFY(query && !query->isVisible());
        click(pictures->findChild<QPushButton*>(QStringLiteral("Command3")));
        click(form8->Command3);
        click(form8->Command6);
        QVERIFY(query->isVisible());
        // The hover needs real mouse geometry, so the test waits until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(pictures));

        // Element 3 runs from node 4 (6,0) up to node 3 (6,4).
        picture_driver::hover(pictures, {6, 1});
        QVERIFY(pictures->view()->highlight().has_value());
        QCOMPARE(pictures->view()->highlight()->start.y, 0.0);
        // The section line measures x from the start node: 1 from node 4 here.
        QVERIFY2(pictures->sectionText().startsWith(QStringLiteral("单元 3  x=1")),
                 qPrintable(pictures->sectionText()));

        // n1, q1, m1, n2, q2, m2 of element 2 as the report writes them.
        const QRegularExpression field(QStringLiteral("(n1|q1|m1|n2|q2|m2)=\\s*(\\S+)"));
        QStringList values;
        for (auto it = field.globalMatch(QString::fromStdString(theProject().ResultText)); it.hasNext();)
            values << it.next().captured(2);
        // Three elements with six end forces each give 18 values. Indices 6 to 11 belong to
        // element 2.
        QCOMPARE(values.size(), 18);
        // sign turns a reported end force into a section force. At x = 0 this is N = -n1, Q = q1,
        // M = m1; at x = 6 it is N = n2, Q = -q2, M = -m2.
        const auto six = [&](int i, double sign) {
            return QString::fromStdString(drawing::sixDigits(sign * values[6 + i].toDouble()));
        };
        // Only the part before "  u=" is compared, which drops the displacements that follow.
        QCOMPARE(picture_driver::ask(pictures, QStringLiteral("2"), QStringLiteral("0"))
                     .section(QStringLiteral("  u="), 0, 0),
                 QStringLiteral("单元 2  x=0  N=%1  Q=%2  M=%3").arg(six(0, -1), six(1, 1), six(2, 1)));
        QCOMPARE(picture_driver::ask(pictures, QStringLiteral("2"), QStringLiteral("6"))
                     .section(QStringLiteral("  u="), 0, 0),
                 QStringLiteral("单元 2  x=6  N=%1  Q=%2  M=%3").arg(six(3, 1), six(4, -1), six(5, -1)));
        // The highlight is saved before the bad query, so the check can show that the refused
        // query leaves it where it was.
        const auto lit = pictures->view()->highlight();
        // Element 3 is 4 long, so 4.5 is refused with a line of text, not a message box.
        QCOMPARE(picture_driver::ask(pictures, QStringLiteral("3"), QStringLiteral("4.5")),
                 QStringLiteral("距离 4.5 超出单元 3 的长度（应为 0～4，从始端结点量起）。"));
        QCOMPARE(pictures->view()->highlight()->end.x, lit->end.x);
        QCOMPARE(dialogs_->messages(), QStringList{});
    }

    // A mechanism: the message, then only the structure to look for what is missing.
    void afterAFailedComputationOnlyTheStructure()
    {
        Form8* form8 = portalOnForm8();
        click(form8->Command3);  // computed: all five
        QVERIFY(!theProject().ResultText.empty());
        // Both feet on rollers: the frame slides away.
        for (std::size_t s = 1; s <= 2; ++s) {
            // Clearing u and the rotation at both feet turns them into rollers, so the computation
            // fails with one message.
            theProject().JS(s, 2) = 0;
            theProject().JS(s, 4) = 0;
        }
        click(form8->Command3);
        QCOMPARE(dialogs_->messages().size(), 1);
        click(form8->Command6);
        auto* pictures = shown<platform::PictureScreen>();
        QVERIFY(pictures);
        // After the failure only the structure picture is available.
        QVERIFY(option(pictures, 1)->isChecked());
        for (int i = 2; i <= 5; ++i)
            QVERIFY(!option(pictures, i)->isEnabled());
    }

    // "图形显示" on Form9: the pictures of the last computation of this very
    // project; "返回" shows Form9 with its text.
    void picturesFromForm9()
    {
        Form8* form8 = portalOnForm8();
        click(form8->Command3);
        click(form8->Command5);
        Form9* form9 = shown<Form9>();
        QVERIFY(form9);
        // The text is drawn first, so the return can be checked to keep it.
        click(form9->Command1);
        const QStringList drawn = form9->surface->lines();

        QPushButton* button = form9->Command5;
        QCOMPARE(button->text(), QStringLiteral("图形显示"));
        // The button is placed on Command4's row, to its right and inside the form.
        QCOMPARE(button->y(), form9->Command4->y());
        QVERIFY(button->x() > form9->Command4->geometry().right());
        QVERIFY(button->geometry().right() < form9->width());
        QCOMPARE(nextTab(form9->Command4), static_cast<QWidget*>(button));

        click(button);
        // Form9 is hidden while the pictures are shown.
        QCOMPARE(platform::state<Form9>(), platform::ScreenState::Hidden);
        auto* pictures = shown<platform::PictureScreen>();
        QVERIFY(pictures);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(option(pictures, i)->isEnabled());
        choose(option(pictures, 2));
        // Option 2's labels include "放大系数".
        QVERIFY(pictureLabels(pictures).join(' ').contains(QStringLiteral("放大系数")));
        click(pictures->findChild<QPushButton*>(QStringLiteral("Command3")));
        QCOMPARE(shown<Form9>(), form9);
        QCOMPARE(form9->surface->lines(), drawn);

        // A changed project: its old results are not drawn on it.
        theProject().PJ(1, 2) = 20;
        click(form9->Command5);
        QVERIFY(option(pictures, 1)->isChecked());
        QVERIFY(!option(pictures, 3)->isEnabled());
        theProject().PJ(1, 2) = 10;
        click(pictures->findChild<QPushButton*>(QStringLiteral("Command3")));

        // "上一步" gives a new Form8, which has computed nothing yet.
        click(form9->Command3);
        click(shown<Form8>()->Command6);
        QVERIFY(!option(pictures, 3)->isEnabled());
        QCOMPARE(dialogs_->messages(), QStringList{});
    }

    // "计算过程" on Form8: under "图形显示", after it in Tab order, enabled by
    // a successful "开始计算" only; it shows the steps of that run, and "返回"
    // brings Form8 back as it was. Form9 offers the same report.
    void stepsFromForm8AndForm9()
    {
        Form8* form8 = portalOnForm8();
        QPushButton* button = form8->Command7;
        QCOMPARE(button->text(), QStringLiteral("计算过程"));
        // Disabled until a computation succeeds.
        QVERIFY(!button->isEnabled());
        // Placed under Command6 at the same x and inside the form, overlapping no other direct
        // child.
        QCOMPARE(button->x(), form8->Command6->x());
        QVERIFY(button->y() > form8->Command6->geometry().bottom());
        QVERIFY(button->geometry().bottom() < form8->height());
        for (QWidget* other : form8->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(other == button || !other->geometry().intersects(button->geometry()),
                     qPrintable(other->objectName()));
        // Command6 itself keeps its twip rectangle.
        QCOMPARE(form8->Command6->geometry(),
                 QRect(platform::Screen::toPixelsX(120), platform::Screen::toPixelsY(6360),
                       platform::Screen::toPixelsX(1230), platform::Screen::toPixelsY(465)));

        click(form8->Command3);
        QVERIFY(button->isEnabled());
        QCOMPARE(nextTab(form8->Command6), static_cast<QWidget*>(button));
        const QStringList list = listLines(form8->List1);
        click(button);
        QCOMPARE(platform::state<Form8>(), platform::ScreenState::Hidden);
        auto* steps = shown<platform::StepsScreen>();
        QVERIFY(steps);
        const QString text = steps->Text1->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("计算过程")));
        // Nodes 1 and 4 are clamped and nodes 2 and 3 are free with three unknowns each, so N = 6.
        // The steps text shows NW = 6.
        QVERIFY(text.contains(QStringLiteral("未知量个数 N = 6，半带宽 NW = 6")));
        // The end forces of the report appear among the steps.
        QVERIFY(text.contains(QString::fromStdString(common::sig6(theProject().F[3]))));
        click(steps->Command3);
        QCOMPARE(shown<Form8>(), form8);
        QCOMPARE(listLines(form8->List1), list);

        // A failed computation takes the report away.
        for (std::size_t s = 1; s <= 2; ++s)
            theProject().JS(s, 2) = 0, theProject().JS(s, 4) = 0;
        click(form8->Command3);
        QVERIFY(!button->isEnabled());
        for (std::size_t s = 1; s <= 2; ++s)
            theProject().JS(s, 2) = 1, theProject().JS(s, 4) = 1;
        click(form8->Command3);
        click(form8->Command5);

        Form9* form9 = shown<Form9>();
        QVERIFY(form9);
        // Form9's button is enabled, left of Command1 on its row, and follows Command5 in Tab
        // order.
        QVERIFY(form9->Command6->isEnabled());
        QVERIFY(form9->Command6->geometry().right() < form9->Command1->x());
        QCOMPARE(form9->Command6->y(), form9->Command1->y());
        QCOMPARE(nextTab(form9->Command5), static_cast<QWidget*>(form9->Command6));
        click(form9->Command6);
        // The same steps screen object is reused.
        QCOMPARE(shown<platform::StepsScreen>(), steps);
        click(steps->Command3);
        QCOMPARE(shown<Form9>(), form9);

        // The project changed after the computation: no report of another state.
        dialogs_->clear();
        // A changed load makes the report stale. The click gives one message and Form9 stays
        // shown.
        theProject().PJ(1, 2) = 20;
        click(form9->Command6);
        QCOMPARE(dialogs_->messages().size(), 1);
        QCOMPARE(shown<Form9>(), form9);
    }

    // Beside a program run from its build folder the projects stay; an
    // installed program, or one whose folder cannot be written, keeps them in
    // the user's data folder.
    void projectFolderOfAnInstalledProgram()
    {
        const QString root = folder_->path();
        const QString build = root + QStringLiteral("/build");
        const QString data = root + QStringLiteral("/data/frameproject");
        QVERIFY(QDir().mkpath(build));
        // A writable folder with no install markers keeps the projects beside the program, and the
        // data folder is not created.
        QCOMPARE(chooseProjectFolder(build, data), build);
        QVERIFY(!QFileInfo::exists(data));

        QVERIFY(QDir().mkpath(root + QStringLiteral("/usr/bin")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/usr/share/metainfo")));
        // An empty metainfo file in usr/share/metainfo marks usr/bin as an installed program. The
        // data folder is chosen and created.
        QFile metainfo(root + QStringLiteral("/usr/share/metainfo/org.planeframes.frameproject.metainfo.xml"));
        QVERIFY(metainfo.open(QIODevice::WriteOnly));
        metainfo.close();
        QCOMPARE(chooseProjectFolder(root + QStringLiteral("/usr/bin"), data), data);
        QVERIFY(QFileInfo(data).isDir());

        // Installed by the Windows installer: its uninstaller lies beside the program.
        const QString programFiles = root + QStringLiteral("/Program Files/planeframes");
        QVERIFY(QDir().mkpath(programFiles));
        // Without an uninstaller the Program Files folder still counts as a build folder; with
        // uninstall.exe beside the program, the data folder is chosen.
        QCOMPARE(chooseProjectFolder(programFiles, data), programFiles);
        QFile uninstaller(programFiles + QStringLiteral("/uninstall.exe"));
        QVERIFY(uninstaller.open(QIODevice::WriteOnly));
        uninstaller.close();
        QCOMPARE(chooseProjectFolder(programFiles, data), data);

        // A program folder that cannot take files: here a "folder" that is a file.
        QCOMPARE(chooseProjectFolder(uninstaller.fileName(), data), data);

        // A folder without write permission (root writes anywhere, so only checked for others).
        QFile::setPermissions(build, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!QFileInfo(build).isWritable())
            QCOMPARE(chooseProjectFolder(build, data), data);
        // Write permission is restored so the temporary folder can be removed.
        QFile::setPermissions(build, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // In the data folder Form1 says where the projects are, on a line of its
    // own between the buttons and Label4, and new projects go there.
    void form1SaysWhereTheProjectsAre()
    {
        Form1* form1 = platform::open<Form1>();
        // In an ordinary project folder the folder label is hidden.
        QVERIFY(!form1->LabelFolder->isVisible());
        const QRect buttons = form1->Command3->geometry();
        const QRect label4 = form1->Label4->geometry();
        platform::close<Form1>();

        // true marks the folder as the data folder, which makes Form1 show where projects are
        // saved.
        setProjectFolder(folder_->path(), true);
        form1 = platform::open<Form1>();
        QVERIFY(form1->LabelFolder->isVisible());
        const QString where = QStringLiteral("工程文件保存在：") + QDir::toNativeSeparators(folder_->path());
        QCOMPARE(form1->LabelFolder->toolTip(), where);
        QVERIFY(form1->LabelFolder->text().startsWith(QStringLiteral("工程文件保存在：")));
        // Showing the label moves neither the buttons nor Label4; it fits between them.
        QCOMPARE(form1->Command3->geometry(), buttons);
        QCOMPARE(form1->Label4->geometry(), label4);
        QVERIFY(form1->LabelFolder->geometry().top() >= buttons.bottom());
        QVERIFY(form1->LabelFolder->geometry().bottom() < label4.top());

        dialogs_->queueAnswer(true);
        openByEnter(QStringLiteral("p"));
        // A new project is created in the data folder.
        QVERIFY(QFileInfo::exists(folder_->path() + QStringLiteral("/p.txt")));
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc include is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestFrameprojectScreens)
#include "test_screens.moc"
