// SPDX-License-Identifier: GPL-3.0-or-later
// "计算过程" on the results screen: right of "图形显示" and after it in Tab
// order; the steps of the analysis that filled the lists; "返回" shows Form5
// unchanged.

#include "wizard_driver.h"

#include "common/step_text.h"
#include "platform/stepsscreen.h"

#include <QListWidget>
#include <QPlainTextEdit>

using namespace framewizard;
using driver::click;
using driver::itemsOf;

// Each test function gets a fresh Session in init and loses it in cleanup, so scripted dialogs,
// the temporary results folder and the model never carry over from one test to the next.
class StepsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<driver::Session> session;

private slots:
    void init()
    {
        session = std::make_unique<driver::Session>();
        // This must come after the Session is built, because the Session constructor resets
        // frameModel() to an empty FrameModel and would wipe the frame.
        driver::fillPortalFrame();
    }
    void cleanup() { session.reset(); }

    void buttonFollowsThePicturesAndShowsTheSteps()
    {
        auto* f5 = platform::open<Form5>();
        QVERIFY(f5);
        QPushButton* button = f5->Command5;
        QCOMPARE(button->text(), QStringLiteral("计算过程"));
        // The button sits on the same row as Command4, with the same height, to the right of it,
        // and still inside the screen.
        QCOMPARE(button->y(), f5->Command4->y());
        QCOMPARE(button->height(), f5->Command4->height());
        QVERIFY(button->x() > f5->Command4->geometry().right());
        QVERIFY(button->geometry().right() < f5->width());
        // Only direct children are checked. On failure, the name of the overlapping control is
        // printed.
        for (QWidget* w : f5->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(w == button || !w->geometry().intersects(button->geometry()), qPrintable(w->objectName()));
        // Pressing Tab from Command4 must land on the button, which fixes its place in the Tab
        // order.
        f5->Command4->setFocus();
        driver::press(f5, Qt::Key_Tab);
        QCOMPARE(driver::focusOf(f5), button);

        // The lists are captured before leaving, so that after returning they can be compared item
        // by item.
        const QStringList list1 = itemsOf(f5->List1), list2 = itemsOf(f5->List2);
        // Return goes to the control with the focus, which the Tab above left on the button.
        driver::enter(f5);
        QCOMPARE(platform::state<Form5>(), platform::ScreenState::Hidden);
        auto* steps = platform::find<platform::StepsScreen>();
        QVERIFY(steps && steps->isVisible());
        const QString text = steps->Text1->toPlainText();
        // The two free joints have three displacements each (R, U, V), so 2 × 3 = 6 unknowns.
        QVERIFY(text.contains(QStringLiteral("未知量个数 N = 6，半带宽 = 6")));
        // The displacements of List1, to six digits.
        for (const auto& node : driver::PortalFrame::displacements)
            for (double v : node)
                QVERIFY2(text.contains(QString::fromStdString(common::sig6(v)).left(6)),
                         qPrintable(QString::number(v)));

        click(steps->Command3);
        QCOMPARE(platform::state<Form5>(), platform::ScreenState::Shown);
        // Identical lists show that returning only re-shows Form5, without recomputing or clearing
        // it.
        QCOMPARE(itemsOf(f5->List1), list1);
        QCOMPARE(itemsOf(f5->List2), list2);
    }
};

QTEST_MAIN(StepsTest)
#include "test_steps.moc"
