// SPDX-License-Identifier: GPL-3.0-or-later
// "影响线" on Form8 and Form9: where the buttons are and when they work, the
// screen driven by clicks and keys on a simply supported beam (the table
// against the closed forms), a refusal, "打印" and "返回".

#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/screens/forms.h"

#include "drawing/drawing.h"
#include "platform/dialogs.h"
#include "platform/influencescreen.h"
#include "platform/pictureview.h"
#include "platform/printing.h"
#include "platform/registry.h"
#include "support/field_keys.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace frameproject;
using namespace frameproject::screens;

namespace {

// A simply supported beam 6 long: pin at node 1, roller at node 2.
constexpr double kL = 6;

// Rebuilds the shared project as a single beam of length kL. The numbered lines below first reset
// the model, then set the counts, then size the tables, then fill them, and that order matters.
// Because QVERIFY here sits in a void helper, a failure returns from fillBeam only; the calling
// test keeps running with the failure recorded.
void fillBeam(ProjectModel& m)
{
    // Assigning a fresh ProjectModel drops the tables and any values from an earlier test or an
    // earlier call. That is what lets the buttons test call fillBeam again to undo its mechanism.
    m = ProjectModel{};
    m.ProjectName = "beam";
    m.NE = 1, m.NJ = 2, m.NS = 2, m.NPJ = 1, m.NPF = 0;
    // The counts must be set before this call, because it sizes the tables from them; X, JS, JE
    // and PJ are indexed only afterwards. A false result is the success case here.
    QVERIFY(!DimensionTables(m));
    m.X(1) = 0, m.Y(1) = 0, m.X(2) = kL, m.Y(2) = 0;
    // Each JS row holds the node number followed by the u, v and rotation flags. Row 1 restrains u
    // and v and leaves the rotation free, which makes node 1 a pin.
    m.JS(1, 1) = 1, m.JS(1, 2) = 1, m.JS(1, 3) = 1, m.JS(1, 4) = 0;
    // Row 2 restrains only v. The refusal test relies on this free u: it expects no horizontal
    // reaction at node 2.
    m.JS(2, 1) = 2, m.JS(2, 2) = 0, m.JS(2, 3) = 1, m.JS(2, 4) = 0;
    m.JE(1, 1) = 1, m.JE(1, 2) = 2, m.EA(1) = 1000, m.EI(1) = 100;
    m.PJ(1, 1) = 2.2, m.PJ(1, 2) = -1;  // a couple at node 2; the lines do not depend on loads
}

// A QRadioButton reacts only to presses inside its indicator and label area, so radio buttons are
// clicked 6 pixels in from the left at mid-height. Every other widget gets the default QPoint(),
// which is its centre.
void click(QWidget* w)
{
    // Returns before QTest touches a null widget, so a missing button shows up as a failure, not a
    // crash.
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : QPoint());
}

using field_keys::nextTab;
using field_keys::retype;

// Builds the rectangle expected of a widget from left, top, width and height given in the units
// Screen::toPixelsX/Y convert. Geometries can then be compared in the forms' own numbers.
QRect twips(int left, int top, int width, int height)
{
    using S = platform::Screen;
    return {S::toPixelsX(left), S::toPixelsY(top), S::toPixelsX(width), S::toPixelsY(height)};
}

// The button must lie wholly inside its screen and must not overlap any direct child except the
// one named "surface". The failure message names the overlapping widget.
void expectClearOfOthers(QWidget* screen, QWidget* button)
{
    QVERIFY(screen->rect().contains(button->geometry()));
    for (QWidget* other : screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != button && other->objectName() != QStringLiteral("surface"))
            QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));
}

// A screen that exists but is hidden or not loaded counts as null. A QCOMPARE of this result
// against a pointer therefore also checks that the screen is visible.
template <class T> T* shown()
{
    T* screen = platform::find<T>();
    return screen && platform::state<T>() == platform::ScreenState::Shown ? screen : nullptr;
}

// A row without an item in column c gives an empty string, so the list stays one entry per table
// row and indices line up across columns.
QStringList column(const QTableWidget* t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

}  // namespace

// init gives every test a new temporary project folder and scripted message boxes; cleanup undoes
// this in reverse order.
class TestInfluenceScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder_;
    // The ScopedDialogs below holds a reference to this object, so cleanup resets useDialogs_
    // before dialogs_.
    std::unique_ptr<platform::ScriptedDialogs> dialogs_;
    std::unique_ptr<platform::ScopedDialogs> useDialogs_;

    // The beam computed on Form8, then "影响线".
    platform::InfluenceScreen* openOnBeam()
    {
        // Each call replaces the project, so the influence screen always opens on the same beam
        // whatever an earlier step changed.
        fillBeam(theProject());
        Form8* form8 = platform::open<Form8>();
        // Command3 computes. Command8 is expected to be enabled only after a successful
        // computation, as the buttons test checks.
        click(form8->Command3);
        // QVERIFY expands to a plain return, which does not compile in a function returning a
        // pointer. Wrapping it in a void lambda keeps the check; on failure the lambda returns and
        // the click below still happens.
        [&] { QVERIFY(form8->Command8->isEnabled()); }();
        click(form8->Command8);
        // Null when the influence screen did not come up shown. Every caller verifies this before
        // using it.
        return shown<platform::InfluenceScreen>();
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        setProjectFolder(folder_->path());
        dialogs_ = std::make_unique<platform::ScriptedDialogs>();
        useDialogs_ = std::make_unique<platform::ScopedDialogs>(*dialogs_);
        // Results cached by an earlier test could otherwise enable the influence button or fill
        // the screen without this test's computation.
        pictures::lastResults().reset();
        lastFactorization().reset();
    }

    void cleanup()
    {
        platform::closeAllScreens();
        // Closed screens are deleted later. Delivering the DeferredDelete events now destroys them
        // while the dialogs and the project folder they may use still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        useDialogs_.reset();
        dialogs_.reset();
        setProjectFolder(QString());
        folder_.reset();
    }

    void buttonsOnForm8AndForm9()
    {
        fillBeam(theProject());
        Form8* form8 = platform::open<Form8>();
        QPushButton* button = form8->Command8;
        QCOMPARE(button->text(), QStringLiteral("影响线"));
        // Right of "计算过程" on its row; the others where they were.
        QCOMPARE(form8->Command6->geometry(), twips(120, 6360, 1230, 465));
        QCOMPARE(form8->Command7->geometry(), twips(120, 6915, 1230, 465));
        QCOMPARE(button->y(), form8->Command7->y());
        QVERIFY(button->x() > form8->Command7->geometry().right());
        expectClearOfOthers(form8, button);
        // Tab order runs Command7, then the new button, then List1.
        QCOMPARE(nextTab(form8->Command7), static_cast<QWidget*>(button));
        QCOMPARE(nextTab(button), static_cast<QWidget*>(form8->List1));

        // Enabled by a successful computation only, like "计算过程".
        QVERIFY(!button->isEnabled());
        click(form8->Command3);
        QVERIFY(button->isEnabled());
        // With the vertical restraint cleared at both supports, nothing carries vertical load. The
        // computation fails, and that must disable the button again.
        theProject().JS(1, 3) = 0;  // nothing holds the beam up: a mechanism
        theProject().JS(2, 3) = 0;
        click(form8->Command3);
        QVERIFY(!button->isEnabled());
        // Restoring the beam and computing again re-enables the button, so it follows the latest
        // computation, not the first one.
        fillBeam(theProject());
        click(form8->Command3);
        QVERIFY(button->isEnabled());

        // Command5 moves on to Form9 with the successful results.
        click(form8->Command5);
        Form9* form9 = shown<Form9>();
        QVERIFY(form9);
        QPushButton* nine = form9->Command7;
        QCOMPARE(nine->text(), QStringLiteral("影响线"));
        QVERIFY(nine->isEnabled());
        // Form9's button is placed below Command6 and at the same x.
        QCOMPARE(form9->Command6->geometry(), twips(30, 6360, 900, 465));
        QVERIFY(nine->y() > form9->Command6->geometry().bottom());
        QCOMPARE(nine->x(), form9->Command6->x());
        expectClearOfOthers(form9, nine);
        QCOMPARE(nextTab(form9->Command6), static_cast<QWidget*>(nine));
        click(nine);
        auto* screen = shown<platform::InfluenceScreen>();
        QVERIFY(screen);
        QCOMPARE(screen->Text4->text(), QStringLiteral("1"));
        // Command4 leaves the influence screen and brings the same Form9 object back.
        click(screen->Command4);
        QCOMPARE(shown<Form9>(), form9);

        // Results of another state of the project are not used.
        theProject().X(2) = 8;
        dialogs_->clear();
        click(nine);
        QCOMPARE(dialogs_->messages().size(), 1);
        QCOMPARE(shown<Form9>(), form9);
    }

    // M and Q at a = 2 on the beam: b·x/L then a·(L - x)/L, and -x/L then 1 - x/L.
    // At a = 3, a tenth point, the jump gives two rows: the near side first.
    void simplySupportedBeamTable_data()
    {
        // option is 1 for M and 2 for Q; the test uses it directly as the 1-based index into
        // screen->quantity.
        QTest::addColumn<int>("option");
        QTest::addColumn<double>("a");
        QTest::newRow("M at 2") << 1 << 2.0;
        QTest::newRow("Q at 2") << 2 << 2.0;
        QTest::newRow("Q at 3") << 2 << 3.0;
    }

    void simplySupportedBeamTable()
    {
        QFETCH(int, option);
        QFETCH(double, a);
        const QString x = QString::number(a);
        // The ordinate with the load at `at`; `second` is the row beyond the section.
        auto exact = [&](double at, bool second) {
            // Decides which side of the section a row belongs to. When the load sits exactly on
            // the section, the first row counts as the near side and the repeated row as the far
            // side. Example: Q at a = 3 with the load at 3 gives -3/6 = -0.5 and then 1 - 0.5 =
            // 0.5.
            const bool before = at < a || (at == a && !second);
            if (option == 1)
                return before ? at * (kL - a) / kL : a * (kL - at) / kL;
            return before ? -at / kL : 1 - at / kL;
        };
        auto* screen = openOnBeam();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("影响线"));
        click(screen->quantity[std::size_t(option - 1)]);
        retype(screen->Text1, QStringLiteral("1"));
        retype(screen->Text2, x);
        // Enter in a line edit activates the screen's default button, so the line is drawn without
        // clicking.
        QTest::keyClick(screen->Text2, Qt::Key_Return);  // "绘制" is the default button
        QVERIFY(dialogs_->messages().isEmpty());

        const QStringList xs = column(screen->Table1, 1), values = column(screen->Table1, 2);
        // Tenth points of 6 give 11 rows (0, 0.6, …, 6). Only Q at 3, a tenth point where Q jumps,
        // gets the extra repeated row; M at 2 and Q at 2 both expect 11.
        QCOMPARE(xs.size(), option == 2 && a == 3 ? 12 : 11);
        for (int r = 0; r < xs.size(); ++r) {
            const double at = xs[r].toDouble();
            // A row repeating the previous x is the far side of the jump.
            const bool second = r > 0 && xs[r - 1] == xs[r];
            // The table holds rounded text, so values are compared within 1e-5 instead of exactly.
            QVERIFY2(std::abs(values[r].toDouble() - exact(at, second)) < 1e-5,
                     qPrintable(xs[r] + QStringLiteral(": ") + values[r]));
            // Column 0 repeats the element number typed into Text1 on every row.
            QCOMPARE(screen->Table1->item(r, 0)->text(), QStringLiteral("1"));
        }
        // The picture says what it is and carries the section's values.
        QStringList labels;
        for (const auto& l : screen->Picture1->drawing().labels)
            labels << QString::fromStdString(l.text);
        QVERIFY(labels.contains(QStringLiteral("F=1")));
        if (option == 1) {
            // 1.333 is the peak of the M line, 2·4/6, shown as text.
            QVERIFY(labels.contains(QStringLiteral("1.333")));
        } else {
            // For Q the labels carry both sides of the jump. At a = 2 these are -2/6 and 1 - 2/6,
            // formatted by the same valueText the picture uses.
            QVERIFY(labels.contains(QString::fromStdString(drawing::valueText(-a / kL))));
            QVERIFY(labels.contains(QString::fromStdString(drawing::valueText(1 - a / kL))));
        }
    }

    void reactionsFollowTheRadioButtonsAndRefusalsSayWhy()
    {
        auto* screen = openOnBeam();
        QVERIFY(screen);
        // The direction buttons stay disabled until the reaction quantity is chosen.
        for (QRadioButton* d : screen->direction)
            QVERIFY(!d->isEnabled());
        click(screen->quantity[3]);
        for (QRadioButton* d : screen->direction)
            QVERIFY(d->isEnabled());
        // For a reaction the element field is disabled and the node field Text3 takes over.
        QVERIFY(!screen->Text1->isEnabled());
        QVERIFY(screen->Text3->isEnabled());

        // The left reaction: 1 - x/L, in the last row 0.
        retype(screen->Text3, QStringLiteral("1"));
        // direction[1] is used for the vertical reaction; direction[0] is the horizontal one, as
        // the refused request below shows.
        click(screen->direction[1]);
        click(screen->Command1);
        QVERIFY(dialogs_->messages().isEmpty());
        // Row 0 has the load at x = 0, giving 1 - 0/6 = 1. Row 5 is x = 3, giving 1 - 3/6 = 0.5.
        QCOMPARE(screen->Table1->item(0, 2)->text(), QStringLiteral("1"));
        QCOMPARE(screen->Table1->item(5, 2)->text(), QStringLiteral("0.5"));
        // The table and the label count are kept so the refused request can be shown to change
        // neither.
        const QStringList before = column(screen->Table1, 2);
        const auto labels = screen->Picture1->drawing().labels.size();

        // Node 2 rolls: no horizontal reaction there. Nothing else changes.
        retype(screen->Text3, QStringLiteral("2"));
        click(screen->direction[0]);
        click(screen->Command1);
        // Node 2 has u free, since JS(2, 2) = 0, so a horizontal reaction there is refused with
        // this exact sentence.
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("结点 2 的水平位移没有约束，没有水平反力。")});
        QCOMPARE(column(screen->Table1, 2), before);
        QCOMPARE(screen->Picture1->drawing().labels.size(), labels);

        dialogs_->clear();
        click(screen->quantity[0]);
        // The beam has only element 1, so element 9 is refused, and the one message must mention
        // the number typed.
        retype(screen->Text1, QStringLiteral("9"));
        click(screen->Command1);
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->messages()[0].contains(QStringLiteral("9")));
    }

    void printAndReturn()
    {
        // The picture printer and the paper printer are both captured; their scoped replacements
        // end with the test function.
        platform::CapturePicturePrinter pictures;
        platform::ScopedPicturePrinter usePictures(pictures);
        platform::CapturePrinter paper;
        platform::ScopedPrinter usePaper(paper);

        auto* screen = openOnBeam();
        QVERIFY(screen);
        // Printing is disabled until a line has been drawn.
        QVERIFY(!screen->Command2->isEnabled());  // nothing drawn yet
        retype(screen->Text1, QStringLiteral("1"));
        retype(screen->Text2, QStringLiteral("2"));
        click(screen->Command1);
        // Tab goes through the fields as they read, then the buttons.
        QWidget* order[] = {screen->Text1,  screen->Text2,    screen->Text3,    screen->Text4,   screen->Command1,
                            screen->Table1, screen->Command2, screen->Command3, screen->Command4};
        // Each widget's Tab successor must be the next entry in the array, so the loop starts at
        // index 1.
        for (std::size_t i = 1; i < std::size(order); ++i)
            QCOMPARE(nextTab(order[i - 1]), order[i]);
        click(screen->Command2);
        QCOMPARE(pictures.pages().size(), 1);
        // The page title names the element, the section and the quantity. The picture carries the
        // peak 1.333 = 2·4/6 as a label.
        QVERIFY(pictures.pages()[0].title.contains(QStringLiteral("单元 1  x=2  弯矩M影响线")));
        QVERIFY(pictures.pages()[0].labels.contains(QStringLiteral("1.333")));
        QCOMPARE(paper.jobs().size(), 1);
        const QStringList lines = paper.jobs()[0];
        // The title, the heading, and every row of the table.
        QCOMPARE(lines.size(), 2 + screen->Table1->rowCount());
        QVERIFY(lines[1].startsWith(QStringLiteral("单元")));
        // The last row is the far support at x = 6.
        QVERIFY(lines.last().contains(QStringLiteral("6")));
        // lines[4] is table row 2, x = 1.2, where M = 1.2·4/6 = 0.8.
        QVERIFY(lines[4].contains(QStringLiteral("1.2")) && lines[4].contains(QStringLiteral("0.8")));

        // "返回": Form8 as it was; the screen keeps its line when shown again.
        Form8* form8 = platform::find<Form8>();
        // Form8's list is copied before "返回", so the comparison below proves that leaving the
        // screen did not touch it.
        QStringList list;
        for (int i = 0; i < form8->List1->count(); ++i)
            list << form8->List1->item(i)->text();
        click(screen->Command4);
        QCOMPARE(shown<Form8>(), form8);
        QVERIFY(!shown<platform::InfluenceScreen>());
        QStringList after;
        for (int i = 0; i < form8->List1->count(); ++i)
            after << form8->List1->item(i)->text();
        QCOMPARE(after, list);
        // Returning keeps the results, so the influence button stays enabled.
        QVERIFY(form8->Command8->isEnabled());
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc include is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestInfluenceScreen)
#include "test_influence_screen.moc"
