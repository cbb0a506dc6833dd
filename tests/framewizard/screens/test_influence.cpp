// SPDX-License-Identifier: GPL-3.0-or-later
// "影响线" on the results screen: right of "计算过程" and after it in Tab
// order; the line of a clamped beam's reaction against its closed form;
// "返回" shows Form5 unchanged.

#include "wizard_driver.h"

#include "platform/influencescreen.h"

#include <QRadioButton>
#include <QTableWidget>

#include <cmath>

using namespace framewizard;
using driver::click;
using driver::itemsOf;

class InfluenceTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<driver::Session> session;

private slots:
    void init() { session = std::make_unique<driver::Session>(); }
    void cleanup() { session.reset(); }

    void buttonAfterTheStepsOpensTheScreenAndComesBack()
    {
        driver::fillPortalFrame();
        auto* f5 = platform::open<Form5>();
        QVERIFY(f5);
        QPushButton* button = f5->Command6;
        QCOMPARE(button->text(), QStringLiteral("影响线"));
        using S = platform::Screen;
        QCOMPARE(f5->Command5->geometry(),
                 QRect(S::toPixelsX(6840), S::toPixelsY(4920), S::toPixelsX(1335), S::toPixelsY(375)));
        QCOMPARE(button->y(), f5->Command5->y());
        QCOMPARE(button->height(), f5->Command5->height());
        QVERIFY(button->x() > f5->Command5->geometry().right());
        QVERIFY(button->geometry().right() < f5->width());
        for (QWidget* w : f5->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(w == button || !w->geometry().intersects(button->geometry()), qPrintable(w->objectName()));
        f5->Command5->setFocus();
        driver::press(f5, Qt::Key_Tab);
        QCOMPARE(driver::focusOf(f5), button);

        const QStringList list1 = itemsOf(f5->List1), list2 = itemsOf(f5->List2);
        driver::enter(f5);
        QCOMPARE(platform::state<Form5>(), platform::ScreenState::Hidden);
        auto* screen = platform::find<platform::InfluenceScreen>();
        QVERIFY(screen && screen->isVisible());
        // The beam is the member nearer horizontal than vertical.
        QCOMPARE(screen->Text4->text(), QStringLiteral("2"));
        click(screen->Command4);
        QCOMPARE(platform::state<Form5>(), platform::ScreenState::Shown);
        QVERIFY(!screen->isVisible());
        QCOMPARE(itemsOf(f5->List1), list1);
        QCOMPARE(itemsOf(f5->List2), list2);
    }

    // A beam clamped at both ends, 6 long, its middle node free: the left
    // vertical reaction with the load at ξ·L is (1 - ξ)²(1 + 2ξ). Member 2
    // runs from its small end, node 2 on the right, to the middle.
    void clampedBeamReactionAgainstItsClosedForm()
    {
        frameModel() = frames::makeModel({{0, 0}, {6, 0}, {3, 0}}, 2, {{1, 3, 1e6, 1e4}, {2, 3, 1e6, 1e4}});
        auto* f5 = platform::open<Form5>();
        QVERIFY2(f5 && platform::state<Form5>() == platform::ScreenState::Shown,
                 qPrintable(session->dialogs.messages().join(QLatin1Char('\n'))));
        click(f5->Command6);
        auto* screen = platform::find<platform::InfluenceScreen>();
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->Text4->text(), QStringLiteral("1 2"));
        QTest::mouseClick(screen->quantity[3], Qt::LeftButton, {}, QPoint(6, screen->quantity[3]->height() / 2));
        screen->Text3->setFocus();
        QTest::keyClicks(screen->Text3, QStringLiteral("1"));
        QTest::keyClick(screen->Text3, Qt::Key_Return);
        QVERIFY(session->dialogs.messages().isEmpty());

        const QTableWidget* t = screen->Table1;
        QCOMPARE(t->rowCount(), 22);
        for (int r = 0; r < t->rowCount(); ++r) {
            const double x = t->item(r, 1)->text().toDouble();
            const double xi = (t->item(r, 0)->text() == QStringLiteral("1") ? x : 6 - x) / 6;
            const double exact = (1 - xi) * (1 - xi) * (1 + 2 * xi);
            QVERIFY2(std::abs(t->item(r, 2)->text().toDouble() - exact) < 1e-5,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(t->item(r, 2)->text())));
        }
    }
};

QTEST_MAIN(InfluenceTest)
#include "test_influence.moc"
