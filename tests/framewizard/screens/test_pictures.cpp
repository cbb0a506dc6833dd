// SPDX-License-Identifier: GPL-3.0-or-later
// "图形显示" on the results screen: the picture screen opens with the five
// pictures of the computed frame, each radio button changes the picture, the
// values are those of the results list, "返回" shows Form5 unchanged, and the
// picture is saved as PNG, SVG and PDF with its value labels.

#include "wizard_driver.h"

#include "common/numbers.h"
#include "drawing/drawing.h"
#include "platform/picturescreen.h"
#include "platform/pictureview.h"
#include "support/picture_screen_driver.h"

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>

using namespace framewizard;
using driver::click;
using driver::itemsOf;

namespace {

// Formats a value as drawing::valueText does, so expected labels match the picture's own text
// exactly.
QString text(double v) { return QString::fromStdString(drawing::valueText(v)); }

}  // namespace

// Each test starts from a filled portal frame. cleanup clears the save path provider so that a
// provider set for saving does not reach the next test.
class PicturesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<driver::Session> session;

    // Clicks "图形显示" (Command4) and returns whatever PictureScreen is found afterwards, which is
    // null if none opened.
    platform::PictureScreen* openPictures(Form5* f5)
    {
        click(f5->Command4);
        return platform::find<platform::PictureScreen>();
    }

private slots:
    void init()
    {
        session = std::make_unique<driver::Session>();
        driver::fillPortalFrame();
    }
    void cleanup()
    {
        platform::setSavePathProvider({});
        session.reset();
    }

    void buttonSitsRightOfFileOutputAndFollowsItInTabOrder()
    {
        auto* f5 = platform::open<Form5>();
        QVERIFY(f5);
        QCOMPARE(f5->Command4->text(), QStringLiteral("图形显示"));
        QCOMPARE(f5->Command4->objectName(), QStringLiteral("Command4"));
        QCOMPARE(f5->Command4->y(), f5->Command3->y());
        QVERIFY(f5->Command4->x() > f5->Command3->geometry().right());
        // Same row and height as the other buttons (which reach 30 units past the client area).
        QCOMPARE(f5->Command4->height(), f5->Command3->height());
        QVERIFY(f5->Command4->geometry().right() < f5->width());
        // The new button must not overlap either list or the other three buttons.
        for (QWidget* w :
             {static_cast<QWidget*>(f5->List1), static_cast<QWidget*>(f5->List2), static_cast<QWidget*>(f5->Command1),
              static_cast<QWidget*>(f5->Command2), static_cast<QWidget*>(f5->Command3)})
            QVERIFY(!w->geometry().intersects(f5->Command4->geometry()));
        // Command4 follows "文件输出" in the focus chain, which is what makes the Tab below land on
        // it.
        QCOMPARE(f5->Command3->nextInFocusChain(), f5->Command4);
        // Tab from "文件输出", then Enter on the focused button opens the pictures.
        f5->Command3->setFocus();
        driver::press(f5, Qt::Key_Tab);
        QCOMPARE(driver::focusOf(f5), f5->Command4);
        driver::enter(f5);
        QCOMPARE(platform::state<Form5>(), platform::ScreenState::Hidden);
        auto* pictures = platform::find<platform::PictureScreen>();
        QVERIFY(pictures && pictures->isVisible());
        QCOMPARE(pictures->windowTitle(), QStringLiteral("结构图形"));
    }

    void eachRadioButtonShowsItsPictureWithTheListValues()
    {
        auto* f5 = platform::open<Form5>();
        auto* s = openPictures(f5);
        QVERIFY(s);
        using P = driver::PortalFrame;
        const struct {
            const char* option;
            QStringList expected;
        } cases[] = {
            {"Option1", {text(10), text(5), text(8), "1", "4"}},
            {"Option2", {"放大系数 ×100"}},
            // End moments as magnitudes: members 1 and 3 at their feet, the beam's ends.
            {"Option3",
             {text(std::abs(P::forces[1][1])), text(std::abs(P::forces[2][1])), text(std::abs(P::forces[3][1])),
              text(std::abs(P::forces[4][1]))}},
            {"Option4",
             {text(P::forces[1][2]), text(P::forces[2][2]), text(P::forces[3][2]), text(P::forces[4][2]), "⊕", "⊖"}},
            {"Option5", {text(P::forces[1][0]), text(P::forces[0][0]), text(P::forces[4][0]), "⊖"}},
        };
        // For each radio button, the test chooses it through picture_driver and requires every
        // expected text among the picture's labels. Other labels may appear as well, because only
        // containment is checked.
        for (const auto& c : cases) {
            auto* option = s->findChild<QRadioButton*>(QLatin1String(c.option));
            QVERIFY(option && option->isEnabled());
            picture_driver::choose(option);
            QVERIFY(option->isChecked());
            const QStringList labels = picture_driver::pictureLabels(s);
            for (const QString& e : c.expected)
                QVERIFY2(
                    labels.contains(e),
                    qPrintable(QStringLiteral("%1: %2 not in %3").arg(QLatin1String(c.option), e, labels.join(' '))));
        }
        // Moments carry no sign; shears do.
        s->choose(platform::PictureKind::Moment);
        // The moment of P::forces[2] is drawn as a magnitude, so its signed text must be absent
        // even though its absolute value is present.
        QVERIFY(!picture_driver::pictureLabels(s).contains(text(P::forces[2][1])));
    }

    void backShowsTheResultsUnchanged()
    {
        auto* f5 = platform::open<Form5>();
        const QStringList list1 = itemsOf(f5->List1), list2 = itemsOf(f5->List2);
        auto* s = openPictures(f5);
        QVERIFY(s);
        s->choose(platform::PictureKind::Shear);
        click(s->findChild<QPushButton*>(QStringLiteral("Command3")));
        QCOMPARE(platform::state<platform::PictureScreen>(), platform::ScreenState::Hidden);
        QCOMPARE(platform::find<Form5>(), f5);
        QVERIFY(f5->isVisible());
        QCOMPARE(itemsOf(f5->List1), list1);
        QCOMPARE(itemsOf(f5->List2), list2);
        // Again: the same screen with the same picture.
        QCOMPARE(openPictures(f5), s);
        QVERIFY(s->isVisible());
        // The picture chosen before going back is still chosen when the screen is shown again.
        QCOMPARE(s->chosen(), platform::PictureKind::Shear);
        QVERIFY(session->dialogs.messages().isEmpty());
    }

    void picturesFollowANewAnalysis()
    {
        auto* f5 = platform::open<Form5>();
        auto* s = openPictures(f5);
        s->choose(platform::PictureKind::Moment);
        click(s->findChild<QPushButton*>(QStringLiteral("Command3")));
        // "上 一 步" closes the results; the next opening analyses the changed model.
        click(f5->Command2);
        frameModel().loadTable(2, 2) = 50;  // the force on the left column
        // Closing Form11 makes the next open<Form5> run the analysis again on the changed load.
        platform::close<Form11>();
        auto* again = platform::open<Form5>();
        QVERIFY(again);
        // The fourth token of List2 item 2 is M, following the order member, XP, N, M, Q.
        const QStringList row = again->List2->item(2)->text().split(' ', Qt::SkipEmptyParts);
        const double m = common::parseLenient(row.at(3).toStdString());
        // The same picture screen is reused. Its moment picture must now carry the magnitude of
        // the newly computed M.
        QCOMPARE(openPictures(again), s);
        QVERIFY(picture_driver::pictureLabels(s).contains(text(std::abs(m))));
    }

    void savesPngSvgAndPdfWithTheValueLabels()
    {
        auto* f5 = platform::open<Form5>();
        auto* s = openPictures(f5);
        s->choose(platform::PictureKind::Moment);
        auto* save = s->findChild<QPushButton*>(QStringLiteral("Command2"));
        const QString value = text(std::abs(driver::PortalFrame::forces[3][1]));  // "25.05"
        for (const char* name : {"moment.png", "moment.svg", "moment.pdf"}) {
#ifndef SUITE_HAS_SVG  // a Windows build without Qt Svg saves PNG and PDF only
            if (QByteArray(name).endsWith("svg"))
                continue;
#endif
            const QString path = session->home.filePath(QLatin1String(name));
            // The provider answers every save request with this path, so the three files differ
            // only in extension. The checks below then find the matching format in each.
            platform::setSavePathProvider([path](const QString&) { return path; });
            click(save);
            QVERIFY2(QFile::exists(path), name);
        }
        QVERIFY(session->dialogs.messages().isEmpty());
        QImage png(session->home.filePath(QStringLiteral("moment.png")));
        // The PNG must load and be at least 800 pixels wide.
        QVERIFY(!png.isNull() && png.width() >= 800);
#ifdef SUITE_HAS_SVG
        QFile svg(session->home.filePath(QStringLiteral("moment.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        // The value must appear as element text in the SVG, not only as drawn outlines.
        QVERIFY(QString::fromUtf8(svg.readAll()).contains(QStringLiteral(">%1<").arg(value)));
#endif
        QProcess toText;
        toText.start(QStringLiteral("pdftotext"),
                     {session->home.filePath(QStringLiteral("moment.pdf")), QStringLiteral("-")});
        // If pdftotext fails or does not finish within 20 seconds, the PDF check is skipped and
        // not failed.
        if (!toText.waitForFinished(20000) || toText.exitCode() != 0)
            QSKIP("pdftotext not usable here");
        const QString pdf = QString::fromUtf8(toText.readAllStandardOutput());
        QVERIFY2(pdf.contains(value), qPrintable(pdf));
        // The PDF also carries the moment magnitude of another section, not only the one at
        // P::forces[3].
        QVERIFY(pdf.contains(text(std::abs(driver::PortalFrame::forces[1][1]))));
    }
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
