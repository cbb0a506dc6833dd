// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted dialogs and, once, the real Qt boxes driven by key and mouse events.

#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/registry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Waits (polling, so it works whenever the box appears) for the active modal
// widget of type Box and hands it to `act`.
template <class Box> void whenModalShown(std::function<void(Box*)> act)
{
    // The timer is parented to qApp, so it outlives this function. It is started before the caller
    // makes the blocking call, and the box's own modal event loop is what fires it.
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        // Until the box is active, activeModalWidget() is null or of another type, so qobject_cast
        // returns null and polling goes on.
        if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
            // The timer is stopped before act runs, since act may process events (closeHostThen
            // does) and must not be entered a second time.
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}

// Returns the first button whose text matches the caption exactly, or nullptr if none does.
QPushButton* buttonCaptioned(QWidget* box, const QString& caption)
{
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// A screen that opens boxes, as Form9 does when it asks about a PDF.
class HostScreen final : public platform::Screen
{
public:
    HostScreen() : Screen(QStringLiteral("打印"), 4000, 2000) { setObjectName(QStringLiteral("HostScreen")); }
};

}  // namespace

class TestDialogs final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::installFontSubstitutions();
        // This name becomes the title of the real boxes, checked as "framewizard" further down.
        platform::setProgramName(QStringLiteral("framewizard"));
    }

    void scriptedDialogsRecordAndAnswerInOrder()
    {
        platform::ScriptedDialogs script;
        {
            // The guard installs script as the global dialogs for this block only. After the
            // block, the real Qt dialogs are back.
            platform::ScopedDialogs use(script);
            QCOMPARE(&platform::dialogs(), static_cast<platform::Dialogs*>(&script));
            // Answers and inputs are consumed in queue order. The empty input stands for a
            // cancelled box.
            script.queueAnswer(true);
            script.queueAnswer(false);
            script.queueInput(QStringLiteral("3.5"));
            script.queueInput(QString());
            QList<platform::ScriptedDialogs::Kind> seenKinds;
            // The callback runs once per box, in order, so seenKinds records each kind.
            script.setOnShown([&](const platform::ScriptedDialogs::Shown& box) { seenKinds << box.kind; });

            platform::dialogs().message(QStringLiteral("单元总数不能为0！"));
            QVERIFY(platform::dialogs().question(QStringLiteral("是否创建？")));
            QVERIFY(!platform::dialogs().question(QStringLiteral("再问一次？")));
            QCOMPARE(platform::dialogs().input(QStringLiteral("请输入")), QStringLiteral("3.5"));
            QCOMPARE(platform::dialogs().input(QStringLiteral("取消时")), QString());

            QCOMPARE(script.messages(), QStringList{QStringLiteral("单元总数不能为0！")});
            QCOMPARE(script.questions(), (QStringList{QStringLiteral("是否创建？"), QStringLiteral("再问一次？")}));
            QCOMPARE(script.prompts(), (QStringList{QStringLiteral("请输入"), QStringLiteral("取消时")}));
            // One message, two questions and two inputs make five boxes.
            QCOMPARE(script.shown().size(), 5);
            QCOMPARE(seenKinds.first(), platform::ScriptedDialogs::Kind::Message);
            QCOMPARE(seenKinds.last(), platform::ScriptedDialogs::Kind::Input);
            QCOMPARE(script.pendingAnswers(), 0);
        }
        // The guard put the real dialogs back.
        QVERIFY(dynamic_cast<platform::QtDialogs*>(&platform::dialogs()));
    }

    void realMessageBoxHasProgramTitleAndOk()
    {
        QString title;
        QString text;
        // The reaction is registered first, because message() blocks in the real box until the
        // callback clicks 确定.
        whenModalShown<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            QTest::mouseClick(buttonCaptioned(box, QStringLiteral("确定")), Qt::LeftButton);
        });
        platform::QtDialogs().message(QStringLiteral("wrong lettle,输入数字，请重输！"));
        QCOMPARE(title, QStringLiteral("framewizard"));
        QCOMPARE(text, QStringLiteral("wrong lettle,输入数字，请重输！"));
    }

    void realQuestionAnswersYesAndNo()
    {
        whenModalShown<QMessageBox>([](QMessageBox* box) {
            // A question box carries exactly two buttons, 是 and 否.
            QCOMPARE(box->buttons().size(), 2);
            QTest::mouseClick(buttonCaptioned(box, QStringLiteral("否")), Qt::LeftButton);
        });
        QVERIFY(!platform::QtDialogs().question(QStringLiteral("1.txt文件不在当前工作目录！")));
        whenModalShown<QMessageBox>(
            [](QMessageBox* box) { QTest::mouseClick(buttonCaptioned(box, QStringLiteral("是")), Qt::LeftButton); });
        QVERIFY(platform::QtDialogs().question(QStringLiteral("1.txt文件不在当前工作目录！")));
    }

    // The screen that was active when a box opened is closed while the box is
    // open (a button behind a modal box can be activated by assistive
    // technology): the box is not the screen's, the screen stays alive until
    // the box has closed, and then it goes.
    void screenClosedUnderAnOpenBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("message") << 0;
        QTest::newRow("question") << 1;
        QTest::newRow("input") << 2;
    }

    void screenClosedUnderAnOpenBox()
    {
        QFETCH(int, kind);
        HostScreen* host = platform::open<HostScreen>();
        QVERIFY(host);
        QVERIFY(QTest::qWaitForWindowActive(host));
        // The QPointer turns null once the host is deleted, which lets the test see when the
        // screen actually goes.
        QPointer<HostScreen> alive(host);
        bool ownedByHost = true;
        bool aliveWhileOpen = false;
        auto closeHostThen = [&](QDialog* box, const QString& caption) {
            // Records whether the box is a child of the host. It must not be, or closing the host
            // would take the box with it.
            ownedByHost = box->parent() == host;
            platform::close<HostScreen>();
            // Let deferred deletions run inside the box's event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            aliveWhileOpen = !alive.isNull();
            // Clicking the button ends the box's event loop, so the blocking dialogs call returns.
            QTest::mouseClick(buttonCaptioned(box, caption), Qt::LeftButton);
        };
        if (kind == 2) {
            whenModalShown<QInputDialog>([&](QInputDialog* box) {
                // The text is typed before the host is closed, so the returned "7" shows the field
                // survived the close.
                QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("7"));
                closeHostThen(box, QStringLiteral("确定"));
            });
            QCOMPARE(platform::QtDialogs().input(QStringLiteral("请输入")), QStringLiteral("7"));
        } else {
            whenModalShown<QMessageBox>([&](QMessageBox* box) {
                closeHostThen(box, kind == 1 ? QStringLiteral("是") : QStringLiteral("确定"));
            });
            if (kind == 1)
                QVERIFY(platform::QtDialogs().question(QStringLiteral("是否输出到PDF文件？")));
            else
                platform::QtDialogs().message(QStringLiteral("结束"));
        }
        QVERIFY(!ownedByHost);
        QVERIFY(aliveWhileOpen);
        // Once the box has gone, the screen counts as not loaded and is hidden or already deleted.
        QCOMPARE(platform::state<HostScreen>(), platform::ScreenState::NotLoaded);
        QVERIFY(!alive || alive->isHidden());
        // Only this final flush of deferred deletions destroys the host, which the null pointer
        // confirms.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
    }

    void realInputBoxReturnsTypedTextOrEmptyOnCancel()
    {
        QString prompt;
        QString initial;
        QString title;
        whenModalShown<QInputDialog>([&](QInputDialog* box) {
            title = box->windowTitle();
            prompt = box->labelText();
            auto* field = box->findChild<QLineEdit*>();
            initial = field->text();
            QTest::keyClicks(field, QStringLiteral("2.5"));
            QTest::mouseClick(buttonCaptioned(box, QStringLiteral("确定")), Qt::LeftButton);
        });
        QCOMPARE(platform::QtDialogs().input(QStringLiteral("请输入修改值")), QStringLiteral("2.5"));
        QCOMPARE(title, QStringLiteral("framewizard"));
        QCOMPARE(prompt, QStringLiteral("请输入修改值"));
        // The field starts empty, so the result holds only what was typed.
        QCOMPARE(initial, QString());

        whenModalShown<QInputDialog>([](QInputDialog* box) {
            // Text typed before 取消 is discarded, so input() returns an empty string.
            QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("9"));
            QTest::mouseClick(buttonCaptioned(box, QStringLiteral("取消")), Qt::LeftButton);
        });
        QCOMPARE(platform::QtDialogs().input(QStringLiteral("请输入修改值")), QString());
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
