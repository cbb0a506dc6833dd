// SPDX-License-Identifier: GPL-3.0-or-later
// Screen states, layout units, centring, scrolling headings, Enter and default buttons.

#include "platform/keys.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/scrolling.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

using platform::Screen;
using platform::ScreenState;

namespace {

// Converts twips to pixels at 1440 twips per inch, rounding to nearest. At 96 dpi, 7365 twips
// gives 7365*96/1440 = 491 and -4711 gives -314.07, which rounds to -314.
int px(double twips, double dpi) { return int(std::lround(twips * dpi / 1440.0)); }

}  // namespace

// Fixed-size test screen whose load() and button clicks are counted, so the tests can tell whether
// open() built or loaded it again and which button Enter reached.
class EntryScreen final : public Screen
{
    Q_OBJECT
public:
    // Title, then width and height in twips. The geometry test expects px(7365) by px(4920) pixels
    // at the screen's dpi.
    EntryScreen() : Screen(QStringLiteral("坐标输入"), 7365, 4920)
    {
        setObjectName(QStringLiteral("EntryScreen"));
        Label2 = new QLabel(QStringLiteral("请 输 入 结 点 坐 标"), this);
        Label2->setObjectName(QStringLiteral("Label2"));
        // place() takes left, top, width and height in twips. The heading starts at 7320, near the
        // right edge, and the scrolling moves it leftwards: one tick gives 7120.
        place(Label2, 7320, 120, 4710, 600);
        Text1 = new QLineEdit(this);
        Text1->setObjectName(QStringLiteral("Text1"));
        place(Text1, 1200, 1500, 1815, 450);
        Text2 = new QLineEdit(this);
        Text2->setObjectName(QStringLiteral("Text2"));
        place(Text2, 1200, 2200, 1815, 450);
        Command1 = new QPushButton(QStringLiteral("确 定"), this);
        Command1->setObjectName(QStringLiteral("Command1"));
        place(Command1, 600, 3900, 1500, 500);
        Command2 = new QPushButton(QStringLiteral("输入检查"), this);
        Command2->setObjectName(QStringLiteral("Command2"));
        place(Command2, 2400, 3900, 1500, 500);
        // A rule at top 900 twips. The background test expects it to span the full width, be 3
        // pixels tall and be red. The object name lets findChild reach it.
        addRule(900)->setObjectName(QStringLiteral("Line1"));
        // The background test expects both the screen and Label2 to carry the (255, 224, 192)
        // window colour.
        applyBackground();
        // While Command1 is enabled, Enter in either field clicks it. While it is disabled, the
        // key reaches the field instead.
        setDefaultButton(Command1);
        // Moves Label2 left by 200 twips per tick on a 100 ms timer. The returned object exposes
        // timer() and tick() for the heading tests.
        heading = scrollHeading(Label2, 200);
        connect(Command1, &QPushButton::clicked, this, [this] { ++clicks1; });
        connect(Command2, &QPushButton::clicked, this, [this] { ++clicks2; });
    }
    // Counting calls lets the tests check that load runs once per built instance and never on a
    // repeated open().
    void load() override { ++loads; }

    QLabel* Label2;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
    platform::ScrollingHeading* heading;
    int loads = 0;
    int clicks1 = 0;
    int clicks2 = 0;
};

// A screen whose own button closes it and opens a fresh instance of itself.
class SelfClosingScreen final : public Screen
{
    Q_OBJECT
public:
    // Title plus width and height in twips, as for EntryScreen.
    SelfClosingScreen() : Screen(QStringLiteral("荷载输入"), 7425, 6240)
    {
        Command3 = new QPushButton(QStringLiteral("返回"), this);
        place(Command3, 600, 600, 1500, 500);
        Text1 = new QLineEdit(this);
        place(Text1, 600, 1500, 1500, 450);
        // closeScreen() comes first so that the open() call finds the type not loaded and builds a
        // new instance rather than returning this one. This instance is only deleted later, so its
        // members may still be used until the handler returns.
        connect(Command3, &QPushButton::clicked, this, [this] {
            closeScreen();
            reopened = platform::open<SelfClosingScreen>();
            Text1->setText(QStringLiteral("still usable"));  // this instance lives until the handler ends
        });
    }
    // Marks a freshly built instance, so the test can tell the reopened screen ran its load step.
    void load() override { Text1->setText(QStringLiteral("loaded")); }

    QPushButton* Command3;
    QLineEdit* Text1;
    // Only set by the Command3 handler. It stays nullptr until that button is clicked.
    SelfClosingScreen* reopened = nullptr;
};

// Needs an argument, so it is built through a factory.
class FolderScreen final : public Screen
{
    Q_OBJECT
public:
    // Has no default constructor, so open<FolderScreen>() is only used here after setScreenFactory
    // supplies one.
    explicit FolderScreen(QString folder) : Screen(QStringLiteral("文件"), 3000, 2000), folder(std::move(folder)) {}
    QString folder;
};

// Each slot opens screens through the platform registry. cleanup() then closes them all and runs
// the deferred deletions, so every test starts with each type not loaded.
class TestScreens final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::installFontSubstitutions();
        endCalls_ = 0;
        // Replaces the end-program action with a counter, so the close-box test can observe the
        // call while the test process keeps running.
        platform::setEndProgramHandler([this] { ++endCalls_; });
    }
    void cleanup()
    {
        // Closed screens are deleted later. Sending the posted DeferredDelete events destroys them
        // now, before the next slot starts.
        platform::closeAllScreens();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Before the first open the type is NotLoaded and find() gives nullptr. open() builds the
    // screen, runs load() once, shows it and makes it findable.
    void openBuildsRunsLoadStepAndShows()
    {
        QCOMPARE(platform::state<EntryScreen>(), ScreenState::NotLoaded);
        QCOMPARE(platform::find<EntryScreen>(), nullptr);
        EntryScreen* s = platform::open<EntryScreen>();
        QVERIFY(s);
        QCOMPARE(s->loads, 1);
        QVERIFY(s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("坐标输入"));
        QCOMPARE(platform::state<EntryScreen>(), ScreenState::Shown);
        QCOMPARE(platform::find<EntryScreen>(), s);
        // Opening a shown screen neither builds nor loads again.
        QCOMPARE(platform::open<EntryScreen>(), s);
        QCOMPARE(s->loads, 1);
    }

    // Hiding keeps the same instance with its typed text, enabled states and label text. Opening
    // it again only shows it, without another load().
    void hideKeepsEverythingAndReopenOnlyShows()
    {
        EntryScreen* s = platform::open<EntryScreen>();
        QTest::keyClicks(s->Text1, QStringLiteral("12.5"));
        s->Command2->setEnabled(false);
        s->Label2->setText(QStringLiteral("新标题"));
        platform::hide<EntryScreen>();
        QCOMPARE(platform::state<EntryScreen>(), ScreenState::Hidden);
        QVERIFY(!s->isVisible());
        // The heading timer keeps running while the screen is hidden.
        QVERIFY(s->heading->timer()->isActive());  // the heading keeps moving while hidden

        QCOMPARE(platform::open<EntryScreen>(), s);
        QCOMPARE(platform::state<EntryScreen>(), ScreenState::Shown);
        QCOMPARE(s->loads, 1);
        QCOMPARE(s->Text1->text(), QStringLiteral("12.5"));
        QVERIFY(!s->Command2->isEnabled());
        QCOMPARE(s->Label2->text(), QStringLiteral("新标题"));
    }

    // close() makes the type NotLoaded at once and stops the heading timer, but the widget
    // survives until deferred deletion. The next open() builds a new instance with empty fields.
    void closeDiscardsAndNextOpenStartsFresh()
    {
        QPointer<EntryScreen> first = platform::open<EntryScreen>();
        QTest::keyClicks(first->Text1, QStringLiteral("7"));
        // Taken while the screen is alive, so the timer can still be checked once close() has run.
        QTimer* timer = first->heading->timer();
        platform::close<EntryScreen>();
        QCOMPARE(platform::state<EntryScreen>(), ScreenState::NotLoaded);
        QCOMPARE(platform::find<EntryScreen>(), nullptr);
        QVERIFY(first && !first->isVisible());  // deleted later, not under the caller's feet
        QVERIFY(!timer->isActive());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);

        EntryScreen* second = platform::open<EntryScreen>();
        QCOMPARE(second->loads, 1);
        QVERIFY(second->Text1->text().isEmpty());
        QCOMPARE(platform::state<EntryScreen>(), ScreenState::Shown);
    }

    // Clicking Command3 makes the screen close itself and open a new copy from its own slot. The
    // old object must outlive the click, and the registry must hold the new one.
    void closeAndReopenFromTheScreensOwnHandler()
    {
        QPointer<SelfClosingScreen> first = platform::open<SelfClosingScreen>();
        first->Text1->setText(QStringLiteral("typed"));
        QTest::mouseClick(first->Command3, Qt::LeftButton);
        QVERIFY(first);  // still alive right after its handler
        SelfClosingScreen* fresh = first->reopened;
        QVERIFY(fresh && fresh != first.data());
        QCOMPARE(fresh->Text1->text(), QStringLiteral("loaded"));
        QCOMPARE(platform::find<SelfClosingScreen>(), fresh);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(platform::state<SelfClosingScreen>(), ScreenState::Shown);
        QVERIFY(fresh->isVisible());
    }

    // Each screen type has its own single instance and state. Hiding one type leaves another
    // Shown.
    void oneInstancePerTypeAndTypesAreIndependent()
    {
        EntryScreen* a = platform::open<EntryScreen>();
        SelfClosingScreen* b = platform::open<SelfClosingScreen>();
        // Cast to QWidget* because pointers to the two unrelated screen classes cannot be compared
        // directly.
        QVERIFY(static_cast<QWidget*>(a) != static_cast<QWidget*>(b));
        platform::hide<EntryScreen>();
        QCOMPARE(platform::state<SelfClosingScreen>(), ScreenState::Shown);
        QCOMPARE(platform::state<EntryScreen>(), ScreenState::Hidden);
        QCOMPARE(platform::open<EntryScreen>(), a);
        // Hiding or closing what is not loaded does nothing.
        platform::close<FolderScreen>();
        platform::hide<FolderScreen>();
        QCOMPARE(platform::state<FolderScreen>(), ScreenState::NotLoaded);
    }

    void factoryBuildsScreensThatNeedArguments()
    {
        // open() uses this factory to build the screen with its argument.
        platform::setScreenFactory<FolderScreen>([] { return new FolderScreen(QStringLiteral("/tmp/x")); });
        FolderScreen* s = platform::open<FolderScreen>();
        QVERIFY(s);
        QCOMPARE(s->folder, QStringLiteral("/tmp/x"));
        // An empty factory resets the registration, so it does not outlast this test.
        platform::setScreenFactory<FolderScreen>({});
    }

    // Built on the stack, not through open(), and destroyed when the slot ends.
    void geometryInLayoutUnitsAndFixedSize()
    {
        const double dpiX = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        const double dpiY = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        EntryScreen s;
        QCOMPARE(s.size(), QSize(px(7365, dpiX), px(4920, dpiY)));
        QCOMPARE(s.minimumSize(), s.size());
        QCOMPARE(s.maximumSize(), s.size());
        QCOMPARE(s.Text1->geometry(), QRect(px(1200, dpiX), px(1500, dpiY), px(1815, dpiX), px(450, dpiY)));
        // left() and widthOf() report the twips stored by place(), exactly 1200 and 4710, not
        // values converted back from pixels.
        QCOMPARE(s.left(s.Text1), 1200);
        QCOMPARE(s.widthOf(s.Label2), 4710);
        // One inch is 1440 twips, which is dpi pixels. The round trip therefore returns exactly
        // 1440 when the dpi is a whole number.
        QCOMPARE(Screen::toTwipsX(Screen::toPixelsX(1440)), 1440);
        QCOMPARE(Screen::toPixelsX(1440), px(1440, dpiX));

        // Left positions are kept in twips exactly, negative ones too.
        s.setLeft(s.Label2, -4711);
        QCOMPARE(s.left(s.Label2), -4711);
        QCOMPARE(s.Label2->x(), px(-4711, dpiX));
        QCOMPARE(s.Label2->y(), px(120, dpiY));
        // A control moved by pixels reports its pixel position.
        s.Label2->move(30, s.Label2->y());
        QCOMPARE(s.left(s.Label2), Screen::toTwipsX(30));
    }

    // placeSizedToText gives a label its sizeHint at the given twips position. labelFor makes the
    // caption the field's buddy and its accessible name.
    void labelsSizedToTextAndCaptionsAsAccessibleNames()
    {
        EntryScreen s;
        auto* version = new QLabel(QStringLiteral("版本 Version1.0"), &s);
        version->setFont(platform::font(QStringLiteral("隶书"), 14.25, true));
        s.placeSizedToText(version, 240, 4050);
        QCOMPARE(version->size(), version->sizeHint());
        QCOMPARE(s.left(version), 240);
        QCOMPARE(s.widthOf(version), Screen::toTwipsX(version->width()));

        auto* caption = new QLabel(QStringLiteral("结点总数"), &s);
        platform::labelFor(caption, s.Text1);
        QCOMPARE(caption->buddy(), s.Text1);
        QCOMPARE(s.Text1->accessibleName(), QStringLiteral("结点总数"));
    }

    void firstShowCentresOnTheDisplay()
    {
        EntryScreen* s = platform::open<EntryScreen>();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = s->frameGeometry();
        // On failure the message shows the frame's x position.
        QVERIFY2(std::abs(frame.center().x() - area.center().x()) <= 1, qPrintable(QString::number(frame.x())));
        QVERIFY(std::abs(frame.center().y() - area.center().y()) <= 1);
        // Later showings keep the place the window has.
        platform::hide<EntryScreen>();
        s->move(5, 7);
        platform::open<EntryScreen>();
        QCOMPARE(s->pos(), QPoint(5, 7));
    }

    void backgroundAndRedRule()
    {
        EntryScreen s;
        QCOMPARE(s.palette().color(QPalette::Window), QColor(255, 224, 192));
        QCOMPARE(s.Label2->palette().color(QPalette::Window), QColor(255, 224, 192));
        QVERIFY(s.Label2->autoFillBackground());
        auto* rule = s.findChild<QFrame*>(QStringLiteral("Line1"));
        QVERIFY(rule);
        // The rule starts at toPixelsY(900), spans the screen width and is 3 pixels tall.
        QCOMPARE(rule->geometry(), QRect(0, Screen::toPixelsY(900), s.width(), 3));
        const QImage picture = s.grab().toImage();
        // The pixel one row below the rule's top, in the middle column, must be red. A pixel near
        // the bottom-left corner shows the background.
        QCOMPARE(picture.pixelColor(s.width() / 2, Screen::toPixelsY(900) + 1), QColor(255, 0, 0));
        QCOMPARE(picture.pixelColor(2, picture.height() - 2), QColor(255, 224, 192));
    }

    // Each tick subtracts 200 twips. The label wraps only once its left is strictly below minus
    // its width of 4710: -4510 goes to -4710 and stays, and the next tick, -4910, jumps to
    // outerWidth().
    void headingScrollsAndWrapsOnlyPastMinusItsWidth()
    {
        EntryScreen s;
        platform::ScrollingHeading* h = s.heading;
        QCOMPARE(h->timer()->interval(), 100);
        QVERIFY(h->timer()->isActive());
        QCOMPARE(s.left(s.Label2), 7320);
        h->tick();
        QCOMPARE(s.left(s.Label2), 7120);

        s.setLeft(s.Label2, -4710 + 200);
        h->tick();
        QCOMPARE(s.left(s.Label2), -4710);  // exactly minus the width: not yet
        h->tick();
        QCOMPARE(s.left(s.Label2), s.outerWidth());  // re-enters from the right
        // outerWidth() is the frame width in twips, so the heading re-enters past the window
        // frame.
        QCOMPARE(s.outerWidth(), Screen::toTwipsX(s.frameGeometry().width()));
        // 15 twips is one pixel at 96 dpi.
        QVERIFY(s.outerWidth() >= 7365 - 15);

        // From -4700 a tick lands at -4900, below -4710, so it wraps without stopping at -4710
        // first.
        s.setLeft(s.Label2, -4700);
        h->tick();  // -4900 < -4710
        QCOMPARE(s.left(s.Label2), s.outerWidth());
    }

    // Runs on the real timer. It waits up to 2 s for at least two 200-twip steps, and the distance
    // moved must be a whole number of steps.
    void headingMovesByItsTimer()
    {
        EntryScreen* s = platform::open<EntryScreen>();
        const int start = s->left(s->Label2);
        QTRY_VERIFY_WITH_TIMEOUT(s->left(s->Label2) <= start - 400, 2000);
        QCOMPARE((start - s->left(s->Label2)) % 200, 0);
    }

    // Return in Text1 and keypad Enter in Text2 both click the enabled default button, never
    // Command2. The key handler installed on Text1 is not called.
    void enterClicksTheEnabledDefaultButtonFromAnyField()
    {
        EntryScreen* s = platform::open<EntryScreen>();
        QVERIFY(s->Command1->isDefault());
        QList<int> seen;
        platform::onKeyPress(s->Text1, [&](int key) {
            seen << key;
            return false;
        });
        s->Text1->setFocus();
        QTest::keyClick(s->Text1, Qt::Key_Return);
        QCOMPARE(s->clicks1, 1);
        QVERIFY(seen.isEmpty());  // the field never saw the key
        QTest::keyClick(s->Text2, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(s->clicks1, 2);
        QCOMPARE(s->clicks2, 0);
    }

    // With the default button disabled, Return reaches the field. The handler gets 0x0D, the
    // carriage-return code, and returnPressed fires once.
    void enterReachesTheFieldWhileTheDefaultButtonIsDisabled()
    {
        EntryScreen* s = platform::open<EntryScreen>();
        s->Command1->setEnabled(false);
        QList<int> seen;
        platform::onKeyPress(s->Text1, [&](int key) {
            seen << key;
            return false;
        });
        QSignalSpy returns(s->Text1, &QLineEdit::returnPressed);
        QTest::keyClick(s->Text1, Qt::Key_Return);
        QCOMPARE(seen, QList<int>{0x0D});
        QCOMPARE(returns.count(), 1);
        QCOMPARE(s->clicks1, 0);
        // Enabled again, Enter goes to the button once more.
        s->Command1->setEnabled(true);
        QTest::keyClick(s->Text1, Qt::Key_Return);
        QCOMPARE(s->clicks1, 1);
        // After re-enabling, Return goes to the button again, so the handler's list stays at its
        // single entry.
        QCOMPARE(seen.size(), 1);
    }

    // A focused button takes Enter itself, whether or not it is the default. Without a default
    // button, Enter in a field clicks nothing.
    void enterOnAFocusedButtonClicksThatButton()
    {
        EntryScreen* s = platform::open<EntryScreen>();
        s->Command2->setFocus();
        QTest::keyClick(s->Command2, Qt::Key_Return);
        QCOMPARE(s->clicks2, 1);
        QCOMPARE(s->clicks1, 0);
        // Also on a screen without a default button.
        s->setDefaultButton(nullptr);
        QVERIFY(!s->Command1->isDefault());
        QTest::keyClick(s->Command1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(s->clicks1, 1);
        QTest::keyClick(s->Text1, Qt::Key_Return);  // no default: nothing clicked
        QCOMPARE(s->clicks1, 1);
        QCOMPARE(s->clicks2, 1);
    }

    // close() returns false and leaves the screen visible and Shown. Instead it calls the
    // end-program handler once.
    void closeBoxEndsTheProgramByDefault()
    {
        EntryScreen* s = platform::open<EntryScreen>();
        QVERIFY(!s->close());  // what the window frame's close box does
        QCOMPARE(endCalls_, 1);
        QVERIFY(s->isVisible());
        QCOMPARE(platform::state<EntryScreen>(), ScreenState::Shown);
    }

private:
    // Counts calls to the end-program handler installed in initTestCase.
    int endCalls_ = 0;
};

QTEST_MAIN(TestScreens)
#include "test_screens.moc"
