// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of the three programs, as a screen reader sees it: each control
// that can take the keyboard focus, and each part of a combo box (its edit
// field, its drop-down list and what lies inside), has an accessible name.

#include "beamwizard/screens/screens.h"
#include "frameproject/screens/forms.h"
#include "framewizard/screens/program.h"
#include "framewizard/screens/wizard_screens.h"
#include "tests/framewizard/core/frame_builders.h"

#include "platform/dialogs.h"
#include "platform/influencescreen.h"
#include "platform/picturescreen.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/stepsscreen.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace {

using Opener = platform::Screen* (*)();

// Turns each screen type into a plain function pointer, so that a screen can travel through a
// QTest data column.
template <class T> platform::Screen* opener() { return platform::open<T>(); }

// What a screen reader announces for `widget`.
QString spokenName(QWidget* widget)
{
    // A widget without an accessible interface yields an empty string and is counted as unnamed.
    // trimmed() makes a name of blanks count as missing too.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// Looks for a QComboBox among the ancestors strictly below the screen. This catches a combo's
// inner parts (edit field, drop-down list and their contents) even when they take no focus.
bool insideCombo(const QWidget* widget, const QWidget* screen)
{
    // The loop stops at the screen or at a widget with no parent, whichever comes first.
    for (const QWidget* w = widget->parentWidget(); w && w != screen; w = w->parentWidget()) {
        if (qobject_cast<const QComboBox*>(w))
            return true;
    }
    return false;
}

// "Combo1/QLineEdit" (control on the screen / class of the part) for each
// focusable control or combo box part that has no name.
QStringList unnamed(platform::Screen* screen)
{
    // findChildren is recursive, so nested parts are scanned as well as direct children.
    QStringList found;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        const bool focusable = w->focusPolicy() != Qt::NoFocus;
        if ((focusable || insideCombo(w, screen)) && spokenName(w).isEmpty()) {
            // Climbs to the ancestor that is a direct child of the screen, so the report names the
            // screen's control. A direct child reports itself, for example "Combo1/QComboBox".
            const QWidget* control = w;
            while (control->parentWidget() && control->parentWidget() != screen)
                control = control->parentWidget();
            found << control->objectName() + QLatin1Char('/') + QLatin1String(w->metaObject()->className());
        }
    }
    return found;
}

// Fills the beam model through the same confirm functions the input screens call. Each returns a
// false value on success, hence the negated checks.
void fillBeam()
{
    using namespace beamwizard;
    beamwizard::resetBeamModel();
    BeamModel& b = beamModel();
    const std::vector<std::string> spans{"6", "6", "", "", "", ""};
    const std::vector<std::string> ei{"1", "1", "", "", "", ""};
    // Seven zeros, one per couple entry.
    const std::vector<std::string> couples(7, "0");
    // The same twelve entries serve both as fixed-end moments and as simple-beam shears.
    const std::vector<std::string> ends{"-30", "30", "0", "0", "", "", "", "", "", "", "", ""};
    QVERIFY(!confirmBasicParameters(b, "3", "0", "0"));
    QVERIFY(!confirmSpanLengths(b, spans));
    QVERIFY(!confirmStiffnesses(b, ei));
    QVERIFY(!confirmCouples(b, couples));
    QVERIFY(!confirmFixedEndMoments(b, ends));
    QVERIFY(!confirmSimpleBeamShears(b, ends));
}

void fillProject()
{
    // The project is reset to a default ProjectModel, then given small counts and a name.
    // DimensionTables sizes its tables from those counts and returns a false value on success.
    frameproject::ProjectModel& m = frameproject::theProject();
    m = frameproject::ProjectModel{};
    m.ProjectName = "portal";
    m.NE = 1, m.NJ = 2, m.NS = 1, m.NPJ = 1, m.NPF = 1;
    QVERIFY(!frameproject::DimensionTables(m));
}

}  // namespace

// Registers the function-pointer type so that addColumn<Opener> and QFETCH accept it.
Q_DECLARE_METATYPE(Opener)

class TestAccessibleNames : public QObject
{
    Q_OBJECT

    platform::ScriptedDialogs dialogs_;
    // Declared after dialogs_, so the scripted dialogs exist before this guard installs them. They
    // stay installed for the whole test case, so no real box opens.
    platform::ScopedDialogs useDialogs_{dialogs_};
    // Holds both the results file and the project folder. The folder is removed when the test
    // object is destroyed.
    QTemporaryDir folder_;

private slots:
    void initTestCase()
    {
        platform::installFontSubstitutions();
        // An empty handler means a screen that ends the program only triggers this no-op.
        platform::setEndProgramHandler([] {});
        framewizard::setResultsHome(folder_.path());
        frameproject::screens::setProjectFolder(folder_.path());
    }

    void init()
    {
        // Every row starts from the same three filled models, so screens that show results or
        // pictures have data to show.
        framewizard::frameModel() = frames::portalFrame();
        fillBeam();
        fillProject();
    }

    void cleanup()
    {
        // Closing all screens and then flushing deferred deletions means the next row's open
        // builds a new screen instead of finding the old one.
        platform::closeAllScreens();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        platform::setEndProgramHandler({});
        framewizard::setResultsHome(QString());
    }

    void everyControlIsNamed_data()
    {
        // One row per screen: the three programs' screens, followed by the pictures, steps and
        // influence-line screens of the platform.
        QTest::addColumn<Opener>("open");
        {
            using namespace framewizard;
            QTest::newRow("framewizard Form1") << &opener<Form1>;
            QTest::newRow("framewizard Form2") << &opener<Form2>;
            QTest::newRow("framewizard Form3") << &opener<Form3>;
            QTest::newRow("framewizard Form4") << &opener<Form4>;
            QTest::newRow("framewizard form6") << &opener<form6>;
            QTest::newRow("framewizard Form7") << &opener<Form7>;
            QTest::newRow("framewizard Form8") << &opener<Form8>;
            QTest::newRow("framewizard Form9") << &opener<Form9>;
            QTest::newRow("framewizard Form10") << &opener<Form10>;
            QTest::newRow("framewizard Form11") << &opener<Form11>;
            QTest::newRow("framewizard Form5") << &opener<Form5>;
            QTest::newRow("framewizard Form12") << &opener<Form12>;
        }
        {
            using namespace beamwizard;
            QTest::newRow("beamwizard Form1") << &opener<Form1>;
            QTest::newRow("beamwizard Form2") << &opener<Form2>;
            QTest::newRow("beamwizard Form3") << &opener<Form3>;
            QTest::newRow("beamwizard Form4") << &opener<Form4>;
            QTest::newRow("beamwizard Form8") << &opener<Form8>;
            QTest::newRow("beamwizard Form5") << &opener<Form5>;
            QTest::newRow("beamwizard Form6") << &opener<Form6>;
            QTest::newRow("beamwizard Form7") << &opener<Form7>;
        }
        {
            using namespace frameproject::screens;
            QTest::newRow("frameproject Form1") << &opener<Form1>;
            QTest::newRow("frameproject Form2") << &opener<Form2>;
            QTest::newRow("frameproject Form3") << &opener<Form3>;
            QTest::newRow("frameproject Form4") << &opener<Form4>;
            QTest::newRow("frameproject Form5") << &opener<Form5>;
            QTest::newRow("frameproject Form6") << &opener<Form6>;
            QTest::newRow("frameproject Form7") << &opener<Form7>;
            QTest::newRow("frameproject Form8") << &opener<Form8>;
            QTest::newRow("frameproject Form9") << &opener<Form9>;
        }
        QTest::newRow("pictures 结构图形") << &opener<platform::PictureScreen>;
        QTest::newRow("steps 计算过程") << &opener<platform::StepsScreen>;
        QTest::newRow("influence 影响线") << &opener<platform::InfluenceScreen>;
    }

    // The section query of a computed frame: its line and its fields are
    // announced by their captions.
    void sectionQueryIsNamed()
    {
        // Form5 opens on the portal frame filled in init. Its Command4 button opens the pictures
        // screen.
        auto* results = platform::open<framewizard::Form5>();
        QVERIFY(results);
        results->Command4->click();
        auto* pictures = platform::find<platform::PictureScreen>();
        QVERIFY(pictures && pictures->isVisible());
        const struct {
            const char* name;
            const char* spoken;
        } controls[] = {{"SectionForces", "截面内力"}, {"Text1", "单元"}, {"Text2", "距离"}, {"Command4", "查询"}};
        for (const auto& c : controls) {
            auto* w = pictures->findChild<QWidget*>(QLatin1String(c.name));
            QVERIFY2(w && w->isVisible(), c.name);
            QCOMPARE(spokenName(w), QString::fromUtf8(c.spoken));
        }
        // Beyond the four checked names, no other focusable control or combo part on the pictures
        // screen may be unnamed.
        QVERIFY(unnamed(pictures).isEmpty());
    }

    void everyControlIsNamed()
    {
        QFETCH(Opener, open);
        platform::Screen* screen = open();
        QVERIFY(screen);
        // Handles events posted while the screen opened before its children are scanned.
        QApplication::processEvents();
        const QStringList nameless = unnamed(screen);
        // The failure message lists every unnamed control, not just the first.
        QVERIFY2(nameless.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + nameless.join(QStringLiteral(", "))));
    }

    // Each control of "影响线" is announced by the caption beside or on it.
    void influenceControlsSayTheirCaptions()
    {
        // The screen opens with models from init. The list covers every option, field, button, the
        // picture and the table.
        auto* screen = platform::open<platform::InfluenceScreen>();
        QVERIFY(screen);
        const std::pair<const char*, const char*> expected[] = {
            {"Option1", "弯矩M"},    {"Option2", "剪力Q"},     {"Option3", "轴力N"},  {"Option4", "支座反力"},
            {"Option5", "水平反力"}, {"Option6", "竖向反力"},  {"Option7", "反力矩"}, {"Text1", "单元"},
            {"Text2", "距离"},       {"Text3", "结点"},        {"Text4", "荷载路径"}, {"Command1", "绘制"},
            {"Command2", "打印"},    {"Command3", "保存图片"}, {"Command4", "返回"},  {"Picture1", "影响线"},
            {"Table1", "竖标"},
        };
        for (const auto& [name, caption] : expected) {
            // findChild searches recursively, so controls inside group boxes are found too.
            auto* w = screen->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(w, name);
            QCOMPARE(spokenName(w), QString::fromUtf8(caption));
        }
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "test_accessible_names.moc"
