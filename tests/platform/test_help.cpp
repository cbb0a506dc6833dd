// SPDX-License-Identifier: GPL-3.0-or-later
// F1 on a screen of each program opens that program's page of the manual through
// the replaceable browser; without a manual or a browser a message says where it is.

#include "beamwizard/screens/screens.h"
#include "frameproject/screens/forms.h"
#include "framewizard/screens/program.h"
#include "framewizard/screens/wizard_screens.h"

#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/platform.h"
#include "platform/registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Opener = platform::Screen* (*)();

// Wraps platform::open<T> in a plain function with the Opener signature, so each screen type
// becomes a value that a data-driven row can carry and call later.
template <class T> platform::Screen* opener() { return platform::open<T>(); }

void touch(const QString& path)
{
    QFile file(path);
    // Opening for writing is enough to create the empty page; the help lookup in these tests only
    // needs the file to exist, and the file closes when it leaves scope.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

// Registers the function-pointer type so QTest::addColumn<Opener> and QFETCH can store and fetch
// it.
Q_DECLARE_METATYPE(Opener)

class TestHelp : public QObject
{
    Q_OBJECT

    platform::ScriptedDialogs dialogs_;
    // Declared after dialogs_ because members are built in declaration order and this one takes
    // dialogs_ by reference; the same holds for useBrowser_ and browser_ below.
    platform::ScopedDialogs useDialogs_{dialogs_};
    platform::RecordingBrowser browser_;
    platform::ScopedBrowser useBrowser_{browser_};
    // projects_ is the frameproject folder, manual_ holds the three pages, and empty_ is a manual
    // folder with no pages in it.
    QTemporaryDir projects_;
    QTemporaryDir manual_;
    QTemporaryDir empty_;

    // F1 typed into the first text field of the screen, as a user would.
    static void pressF1(platform::Screen* screen)
    {
        // Sends the key to the first line edit when the screen has one, otherwise to the screen
        // itself.
        QWidget* target = screen->findChild<QLineEdit*>();
        QTest::keyClick(target ? target : screen, Qt::Key_F1);
    }

private slots:
    void initTestCase()
    {
        platform::installFontSubstitutions();
        platform::installHelpKey(*qApp);
        // f1OpensTheProgramsPage expects exactly one opened URL, so a doubled handler from this
        // second install would show up there.
        platform::installHelpKey(*qApp);  // a second call must not open the page twice
        // A no-op handler, so anything that ends the program during these tests does not stop the
        // run.
        platform::setEndProgramHandler([] {});
        frameproject::screens::setProjectFolder(projects_.path());
        for (const char* page : {"framewizard.html", "beamwizard.html", "frameproject.html"})
            touch(QDir(manual_.path()).filePath(QLatin1String(page)));
    }

    void init()
    {
        // empty_ comes first, so each F1 must pass over a folder without the page and find it in
        // manual_.
        platform::setManualFolders({empty_.path(), manual_.path()});
        browser_.clear();
        dialogs_.clear();
        // Reset for each test, so framewizard screens start from the same model whatever earlier
        // tests did.
        framewizard::frameModel().memberCount = 2;
    }

    void cleanup()
    {
        platform::closeAllScreens();
        // Delivers pending deferred deletions now, so screens closed above are gone before the
        // next test opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        platform::setManualFolders({});
        platform::setEndProgramHandler({});
    }

    void f1OpensTheProgramsPage_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<Opener>("open");
        // framewizard's Form8 rejects every other non-numeric key with a message.
        QTest::newRow("framewizard Form8") << QStringLiteral("framewizard") << &opener<framewizard::Form8>;
        QTest::newRow("beamwizard Form2") << QStringLiteral("beamwizard") << &opener<beamwizard::Form2>;
        QTest::newRow("frameproject Form1") << QStringLiteral("frameproject") << &opener<frameproject::screens::Form1>;
    }

    void f1OpensTheProgramsPage()
    {
        QFETCH(QString, program);
        QFETCH(Opener, open);
        platform::setProgramName(program);
        platform::Screen* screen = open();
        QVERIFY(screen);
        const auto* field = screen->findChild<QLineEdit*>();
        const QString before = field ? field->text() : QString();
        pressF1(screen);
        const QUrl page = QUrl::fromLocalFile(QDir(manual_.path()).filePath(program + QStringLiteral(".html")));
        // Exactly one URL, the page in manual_; a hit in empty_ or a second open would fail here.
        QCOMPARE(browser_.opened(), QList<QUrl>{page});
        QCOMPARE(dialogs_.messages(), QStringList());
        // F1 must not leave any text in the field it was typed into.
        if (field)
            QCOMPARE(field->text(), before);
    }

    // The Windows zip and installer put the manual in manual/ beside the programs.
    void manualBesideTheProgramIsFound()
    {
        // With the list cleared, manualFolders() falls back to its built-in folders.
        platform::setManualFolders({});
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("manual"));
        QVERIFY2(platform::manualFolders().contains(beside), qPrintable(platform::manualFolders().join(u';')));
    }

    void otherKeysAreLeftAlone()
    {
        platform::setProgramName(QStringLiteral("beamwizard"));
        platform::Screen* screen = platform::open<beamwizard::Form2>();
        // Neither F2 nor Shift+F1 may open the manual.
        QTest::keyClick(screen, Qt::Key_F2);
        QTest::keyClick(screen, Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(browser_.opened().isEmpty());
    }

    void noManualSaysWhereItBelongs()
    {
        platform::setProgramName(QStringLiteral("frameproject"));
        // With empty_ as the only folder, the message names the page's path in that folder.
        platform::setManualFolders({empty_.path()});
        pressF1(platform::open<frameproject::screens::Form1>());
        QVERIFY(browser_.opened().isEmpty());
        const QString expected =
            QStringLiteral("找不到使用手册。手册应在：\n")
            + QDir::toNativeSeparators(QDir(empty_.path()).filePath(QStringLiteral("frameproject.html")));
        QCOMPARE(dialogs_.messages(), QStringList{expected});
    }

    void noBrowserSaysWhereTheManualIs()
    {
        platform::setProgramName(QStringLiteral("framewizard"));
        // The browser still records the attempt, which is why one URL is expected below even
        // though it reports failure.
        browser_.started = false;
        pressF1(platform::open<framewizard::Form8>());
        const QString file = QDir(manual_.path()).filePath(QStringLiteral("framewizard.html"));
        QCOMPARE(browser_.opened().size(), 1);
        QCOMPARE(dialogs_.messages(),
                 QStringList{QStringLiteral("无法打开浏览器。使用手册在：\n") + QDir::toNativeSeparators(file)});
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
