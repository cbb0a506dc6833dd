// SPDX-License-Identifier: GPL-3.0-or-later
// The shared "计算过程" screen: its text, "打印" through the printer stand-in,
// "保存" through the file-box stand-in, "返回".

#include "platform/dialogs.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "platform/registry.h"
#include "platform/stepsscreen.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>

// init() installs ScriptedDialogs for each test, so questions and messages are recorded and
// answered from a queue. cleanup() puts back the dialogs found before. Output files go into a
// temporary folder.
class TestStepsScreen : public QObject
{
    Q_OBJECT

    platform::ScriptedDialogs script_;
    // Holds what setDialogs returned, so cleanup() can restore it.
    platform::Dialogs* previousDialogs_ = nullptr;
    QTemporaryDir dir_;

    // A report with one line too long for paper.
    static std::string report() { return "计算过程\n一、位移编号\n" + std::string(130, '7') + "\n结束\n"; }

    // The second setSteps argument becomes the stem of the suggested file name, as the save test
    // checks. The return action writes through `returns`, so that int must stay alive until
    // cleanup() closes the screen.
    platform::StepsScreen* opened(int* returns)
    {
        auto* s = platform::open<platform::StepsScreen>();
        s->setSteps(report(), QStringLiteral("框架-计算过程"));
        s->setReturnAction([returns] { ++*returns; });
        return s;
    }

private slots:
    void initTestCase()
    {
        platform::installFontSubstitutions();
        platform::setProgramName(QStringLiteral("frameproject"));
        QVERIFY(dir_.isValid());
    }

    void init()
    {
        // Cleared each test, so counts of questions and messages start at zero.
        script_.clear();
        previousDialogs_ = platform::setDialogs(&script_);
    }

    void cleanup()
    {
        // Resets the save-path provider and closes the screens before restoring the dialogs that
        // init() replaced.
        platform::setSavePathProvider({});
        platform::closeAllScreens();
        platform::setDialogs(previousDialogs_);
    }

    // The text is shown read-only as given. The font gives equal widths to "iiii" and "MMMM", and
    // a Chinese character twice the width of "M".
    void showsTheTextInAFixedWidthFontAndGoesBack()
    {
        int returns = 0;
        auto* s = opened(&returns);
        QCOMPARE(s->windowTitle(), QStringLiteral("计算过程"));
        QCOMPARE(s->Text1->toPlainText(), QString::fromStdString(report()));
        QVERIFY(s->Text1->isReadOnly());
        // Fixed width: every Latin character one column, a Chinese one two.
        const QFontMetricsF metrics(s->Text1->font());
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("MMMM")));
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("结")), 2 * metrics.horizontalAdvance(QStringLiteral("M")));
        // Resizable, unlike the fixed-size screens.
        QVERIFY(s->maximumWidth() > s->minimumWidth());
        QCOMPARE(s->Command1->text(), QStringLiteral("打印"));
        QCOMPARE(s->Command2->text(), QStringLiteral("保存"));
        QCOMPARE(s->Command3->text(), QStringLiteral("返回"));
        // "返回" hides rather than closes the screen, runs the return action once and keeps the
        // steps text.
        QTest::mouseClick(s->Command3, Qt::LeftButton);
        QCOMPARE(platform::state(s), platform::ScreenState::Hidden);
        QCOMPARE(returns, 1);
        QCOMPARE(s->steps(), report());
    }

    // The capture printer is in use only while `use` is in scope. The 130-character line prints as
    // 100 characters, then a continuation of four spaces and the last 30, so the job has 5 lines.
    void printsOneJobWithLongLinesContinued()
    {
        platform::CapturePrinter paper;
        platform::ScopedPrinter use(paper);
        int returns = 0;
        auto* s = opened(&returns);
        QTest::mouseClick(s->Command1, Qt::LeftButton);
        QCOMPARE(paper.jobs().size(), 1);
        const QStringList lines = paper.jobs().first();
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[2], QString(100, QLatin1Char('7')));
        QCOMPARE(lines[3], QStringLiteral("    ") + QString(30, QLatin1Char('7')));
        QCOMPARE(lines[4], QStringLiteral("结束"));
        QCOMPARE(returns, 0);
    }

    // With no printer the suite's offer: a question, then a PDF of several pages.
    void withoutAPrinterAPaginatedPdf()
    {
        // 300 lines, enough to need more than one page.
        std::string longReport;
        for (int i = 1; i <= 300; ++i)
            longReport += "第 " + std::to_string(i) + " 行\n";
        auto* s = platform::open<platform::StepsScreen>();
        s->setSteps(longReport, QStringLiteral("长"));
        const QString pdf = dir_.filePath(QStringLiteral("steps.pdf"));
        platform::QtPrinter& real = platform::systemPrinter();
        // Turns off the default printer and sends the PDF to the temporary folder. The queued true
        // answers the one question. Both settings are restored right after the click so later
        // printouts see the printer as before.
        real.setUseDefaultPrinter(false);
        real.setPdfPathProvider([pdf] { return pdf; });
        script_.queueAnswer(true);
        QTest::mouseClick(s->Command1, Qt::LeftButton);
        real.setPdfPathProvider({});
        real.setUseDefaultPrinter(true);
        QCOMPARE(script_.questions().size(), 1);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Counts page objects by what follows "/Type /Page": a newline, space, slash or '>'. This
        // leaves out "/Type /Pages".
        const qsizetype pages = content.count("/Type /Page\n") + content.count("/Type /Page ")
                                + content.count("/Type /Page/") + content.count("/Type /Page>");
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(script_.messages().size(), 1);  // where the PDF went
        // The printer's own font is back for the other printouts.
        QCOMPARE(real.font().family(), platform::font(QStringLiteral("宋体"), 10.5).family());
    }

    // The suggested name ends in the title plus ".txt", and the file holds the report with each
    // "\n" written as "\r\n". A cancelled box writes nothing and shows no message. A folder with
    // the chosen name gets one message with the reason, and the folder stays as it was.
    void savesUtf8WithCrLfWhereTheFileBoxSays()
    {
        int returns = 0;
        auto* s = opened(&returns);
        QString suggested;
        const QString path = dir_.filePath(QStringLiteral("过程.txt"));
        platform::setSavePathProvider([&](const QString& suggestion) {
            suggested = suggestion;
            return path;
        });
        QTest::mouseClick(s->Command2, Qt::LeftButton);
        QVERIFY(suggested.endsWith(QStringLiteral("框架-计算过程.txt")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected bytes are the report with each "\n" replaced by "\r\n".
        QByteArray expected = QByteArray::fromStdString(report());
        expected.replace("\n", "\r\n");
        QCOMPARE(file.readAll(), expected);
        QCOMPARE(script_.messages(), QStringList{});

        // Cancelled: nothing written, nothing said.
        platform::setSavePathProvider([](const QString&) { return QString(); });
        QTest::mouseClick(s->Command2, Qt::LeftButton);
        QCOMPARE(script_.messages(), QStringList{});

        // A folder of that name: the reason, and the folder left alone.
        const QString folder = dir_.filePath(QStringLiteral("目录.txt"));
        QVERIFY(QDir().mkpath(folder));
        platform::setSavePathProvider([&](const QString&) { return folder; });
        QTest::mouseClick(s->Command2, Qt::LeftButton);
        QCOMPARE(script_.messages().size(), 1);
        QVERIFY(script_.messages().first().contains(QStringLiteral("同名的文件夹已存在")));
        QVERIFY(QFileInfo(folder).isDir());
    }
};

QTEST_MAIN(TestStepsScreen)
#include "test_steps_screen.moc"
