// SPDX-License-Identifier: GPL-3.0-or-later
// The picture view and the shared "结构图形" screen: painting on every device,
// saving PNG, SVG and PDF, printing, the radio buttons, the value check box,
// disabled pictures, resizing and the way back.

#include "drawing/drawing.h"
#include "drawing/picture_set.h"
#include "platform/dialogs.h"
#include "platform/picturescreen.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "platform/registry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using platform::PictureKind;

namespace {

// A cantilever with a tip force; each picture kind gets its own value label so
// a test can tell which picture is shown.
drawing::Drawing makePicture(PictureKind kind, const drawing::Options& options)
{
    // A member 4 long from (0,0) to (4,0), with a fixed support at the left end.
    drawing::Structure s;
    s.nodes = {{{0, 0}, 1}, {{4, 0}, 2}};
    s.members = {{{0, 0}, {4, 0}, 1}};
    s.supports = {{{0, 0}, drawing::SupportKind::Fixed, {-1, 0}}};
    switch (kind) {
    case PictureKind::StructureAndLoads: {
        drawing::Loads l;
        // A force of -12.5 on member 0 at position 4, the free tip; tests recognise this picture
        // by the label "12.5".
        l.memberLoads.push_back({0, drawing::MemberLoadKind::Force, 4, 0, -12.5, 0, ""});
        return drawing::drawStructure(s, l, options);
    }
    case PictureKind::Deformed: {
        std::vector<drawing::DeformedMember> d(1);
        // A small deflection that grows toward the tip; tests recognise this picture by its
        // magnification label rather than by a value.
        d[0].points = {{0, {0, 0}}, {2, {0, -0.01}}, {4, {0, -0.03}}};
        return drawing::drawDeformed(s, d, options);
    }
    case PictureKind::Moment:
    case PictureKind::Shear:
    case PictureKind::Axial: {
        // Each diagram gets a value no other picture shows: moment 50 falling to 0 at the tip,
        // shear 12.5 and axial -3.25 constant along the member.
        const double v = kind == PictureKind::Moment ? 50 : (kind == PictureKind::Shear ? 12.5 : -3.25);
        drawing::Diagram d{kind == PictureKind::Moment ? drawing::DiagramKind::Moment
                                                       : (kind == PictureKind::Shear ? drawing::DiagramKind::Shear
                                                                                     : drawing::DiagramKind::Axial),
                           {}};
        d.members.push_back({0, {{0, v}, {4, kind == PictureKind::Moment ? 0 : v}}, 1});
        return drawing::drawDiagram(s, d, options);
    }
    }
    // Reached only for a kind outside the switch, and gives an empty drawing.
    return {};
}

QStringList labelTexts(const drawing::Drawing& d)
{
    // Label texts let a test tell which picture, and which values, a drawing shows.
    QStringList out;
    for (const auto& l : d.labels)
        out << QString::fromStdString(l.text);
    return out;
}

int inkPixels(const QImage& image)
{
    // Only every second row and column is sampled, about a quarter of all pixels (a 400×300 image
    // gives 200×150 = 30000 samples), so the thresholds below apply to that sampled count.
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ++count;
    return count;
}

QString pdfText(const QString& path)
{
    QProcess toText;
    // The "-" argument makes pdftotext write the text to standard output.
    toText.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // Failure to start, no finish within 20 s or a non-zero exit all give an empty string, which
    // callers treat as the tool being unusable.
    if (!toText.waitForFinished(20000) || toText.exitCode() != 0)
        return {};
    return QString::fromUtf8(toText.readAllStandardOutput());
}

}  // namespace

// Works the screen through its real widgets, found by object name, while fake dialogs and a
// save-path provider stand in for the user so nothing waits on input.
class TestPictures final : public QObject
{
    Q_OBJECT
private:
    platform::ScriptedDialogs script_;
    platform::Dialogs* previousDialogs_ = nullptr;
    // One folder shared by all tests for saved files; its validity is checked once in
    // initTestCase.
    QTemporaryDir dir_;

    platform::PictureScreen* openScreen()
    {
        auto* s = platform::open<platform::PictureScreen>();
        // makePicture becomes the builder for every picture kind on the screen.
        s->setPictures(makePicture);
        return s;
    }

private slots:
    void initTestCase()
    {
        platform::installFontSubstitutions();
        // The program name set here shows up again in the suggested save name and in print titles
        // below.
        platform::setProgramName(QStringLiteral("framewizard"));
        QVERIFY(dir_.isValid());
    }

    void init()
    {
        script_.clear();
        previousDialogs_ = platform::setDialogs(&script_);
    }

    void cleanup()
    {
        // Drops the test's save-path provider and closes every screen the test left open before
        // the dialogs are restored.
        platform::setSavePathProvider({});
        platform::closeAllScreens();
        platform::setDialogs(previousDialogs_);
    }

    void paintingFillsEveryDevice()
    {
        const auto d = makePicture(PictureKind::Moment, {});
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            // A moment diagram painted into a white 400×300 image must leave more than 500 sampled
            // ink pixels.
            platform::paintDrawing(p, d, QRectF(0, 0, 400, 300), QStringLiteral("弯矩图"));
        }
        QVERIFY(inkPixels(image) > 500);
        // An empty drawing and a zero-sized target paint nothing and do not fail.
        QImage blank(50, 50, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        {
            QPainter p(&blank);
            // Neither this call nor the next may crash; their pixels are not checked.
            platform::paintDrawing(p, drawing::Drawing{}, QRectF(0, 0, 50, 50));
            platform::paintDrawing(p, d, QRectF(0, 0, 0, 0));
        }
    }

    void radioButtonsChangeThePictureAndValuesCanBeHidden()
    {
        auto* s = openScreen();
        QCOMPARE(s->windowTitle(), QStringLiteral("结构图形"));
        auto* view = s->view();
        // The screen opens on structure and loads, recognised by its 12.5 label.
        QVERIFY(labelTexts(view->drawing()).contains(QStringLiteral("12.5")));
        // Each row gives a radio button's object name, its caption (which must also be its
        // accessible name) and a label found only in its picture; Option1 comes last so the loop
        // ends on the starting picture.
        const struct {
            const char* name;
            const char* caption;
            const char* label;
        } cases[] = {
            {"Option2", "变形图", "放大系数 ×10"}, {"Option3", "弯矩图", "50"},       {"Option4", "剪力图", "⊕"},
            {"Option5", "轴力图", "-3.25"},        {"Option1", "结构与荷载", "12.5"},
        };
        for (const auto& c : cases) {
            auto* option = s->findChild<QRadioButton*>(QLatin1String(c.name));
            QVERIFY(option);
            QCOMPARE(option->text(), QString::fromUtf8(c.caption));
            QCOMPARE(option->accessibleName(), QString::fromUtf8(c.caption));
            // The click lands 6 px from the left edge at half height, where the round indicator
            // sits.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
            QVERIFY2(labelTexts(view->drawing()).contains(QString::fromUtf8(c.label)), c.name);
        }
        // Keyboard: arrow keys move between the radio buttons.
        auto* first = s->findChild<QRadioButton*>(QStringLiteral("Option1"));
        // Key presses reach the focused button only once the window is active, so the test waits
        // for that.
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        first->setFocus();
        // Right from Option1 moves to Option2, the deformed shape.
        QTest::keyClick(first, Qt::Key_Right);
        QCOMPARE(s->chosen(), PictureKind::Deformed);

        s->choose(PictureKind::Moment);
        auto* values = s->findChild<QCheckBox*>(QStringLiteral("Check1"));
        QVERIFY(values->isChecked());
        // The values box starts checked; unchecking it removes the label "50" but keeps the
        // diagram's polygons, and Space checks it again.
        QTest::mouseClick(values, Qt::LeftButton, {}, QPoint(6, values->height() / 2));
        QVERIFY(!labelTexts(view->drawing()).contains(QStringLiteral("50")));
        QVERIFY(!view->drawing().polygons.empty());
        QTest::keyClick(values, Qt::Key_Space);
        QVERIFY(labelTexts(view->drawing()).contains(QStringLiteral("50")));
    }

    void aPictureSetIsBuiltOncePerChange()
    {
        // Counts the builds of each kind; Deformed only when asked to offer it.
        struct Counting final : drawing::PictureSet {
            // One counter per picture kind; it is mutable because build is const.
            mutable int builds[platform::kPictureKinds] = {};
            bool deformed = true;
            // With deformed false, only the deformed shape is unavailable.
            bool available(PictureKind k) const override { return deformed || k != PictureKind::Deformed; }
            drawing::Drawing build(PictureKind k, const drawing::Options& o) const override
            {
                ++builds[int(k)];
                return makePicture(k, o);
            }
            int total() const { return builds[0] + builds[1] + builds[2] + builds[3] + builds[4]; }
        };
        auto* s = platform::open<platform::PictureScreen>();
        QVERIFY(s);
        auto first = std::make_shared<Counting>();
        // Installing a set builds only the current picture.
        s->setPictureSet(first);
        QCOMPARE(first->total(), 1);  // once on opening
        auto* moment = s->findChild<QRadioButton*>(QStringLiteral("Option3"));
        QTest::mouseClick(moment, Qt::LeftButton, {}, QPoint(6, moment->height() / 2));
        QCOMPARE(first->builds[int(PictureKind::Moment)], 1);  // once per radio button
        QCOMPARE(first->total(), 2);
        // Choosing the picture already shown builds nothing, while each click on the values box
        // rebuilds the current picture; the second click only restores the values and is not
        // counted.
        s->choose(PictureKind::Moment);  // already shown: nothing to build
        QCOMPARE(first->total(), 2);
        auto* values = s->findChild<QCheckBox*>(QStringLiteral("Check1"));
        QTest::mouseClick(values, Qt::LeftButton, {}, QPoint(6, values->height() / 2));
        QCOMPARE(first->total(), 3);
        QTest::mouseClick(values, Qt::LeftButton, {}, QPoint(6, values->height() / 2));

        // Reopened with new results while on a picture the new set lacks:
        // nothing from the old set, one build from the new one.
        s->choose(PictureKind::Deformed);
        const int before = first->total();
        auto second = std::make_shared<Counting>();
        second->deformed = false;
        // The new set lacks the deformed shape that is shown, so the screen falls back to
        // structure and loads and builds it once from the new set, never from the old one, and
        // Option2 is disabled.
        s->setPictureSet(second);
        QCOMPARE(first->total(), before);
        QCOMPARE(second->total(), 1);
        QCOMPARE(s->chosen(), PictureKind::StructureAndLoads);
        QVERIFY(!s->findChild<QRadioButton*>(QStringLiteral("Option2"))->isEnabled());
    }

    void disabledPicturesCannotBeChosen()
    {
        auto* s = openScreen();
        // Deformed is chosen first so that disabling it forces the screen to move away from it.
        s->choose(PictureKind::Deformed);
        for (auto k : {PictureKind::Deformed, PictureKind::Moment, PictureKind::Shear, PictureKind::Axial})
            s->setAvailable(k, false);
        QCOMPARE(s->chosen(), PictureKind::StructureAndLoads);  // moved off the disabled one
        QVERIFY(!s->findChild<QRadioButton*>(QStringLiteral("Option3"))->isEnabled());
        // Choosing a disabled picture is ignored, and the structure picture stays shown.
        s->choose(PictureKind::Moment);
        QCOMPARE(s->chosen(), PictureKind::StructureAndLoads);
        QVERIFY(labelTexts(s->view()->drawing()).contains(QStringLiteral("12.5")));
        // Enabling the kind again makes it choosable.
        s->setAvailable(PictureKind::Moment, true);
        s->choose(PictureKind::Moment);
        QCOMPARE(s->chosen(), PictureKind::Moment);
    }

    void backHidesTheScreenAndRunsTheReturnAction()
    {
        auto* s = openScreen();
        int returned = 0;
        // Counts how often the return action runs; Command3 is the back button.
        s->setReturnAction([&] { ++returned; });
        s->choose(PictureKind::Shear);
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        QCOMPARE(returned, 1);
        QCOMPARE(platform::state<platform::PictureScreen>(), platform::ScreenState::Hidden);
        // Shown again: the same instance, the same picture.
        QCOMPARE(platform::open<platform::PictureScreen>(), s);
        QCOMPARE(s->chosen(), PictureKind::Shear);
        // The close box goes back too, instead of ending the program.
        s->close();
        QCOMPARE(returned, 2);
        QCOMPARE(platform::state<platform::PictureScreen>(), platform::ScreenState::Hidden);
    }

    void screenIsResizableAndThePictureFollows()
    {
        auto* s = openScreen();
        // The window has to be exposed before its laid-out sizes mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(s));
        const QSize before = s->view()->size();
        s->resize(s->width() + 300, s->height() + 200);
        // The layout settles through the event loop, so this waits until the view has grown in
        // both directions.
        QTRY_VERIFY(s->view()->width() > before.width() && s->view()->height() > before.height());
        QImage shot = s->view()->grab().toImage();
        // Grabbing the view shows that the picture is painted again at the new size.
        QVERIFY(inkPixels(shot) > 200);
    }

    void savesPngSvgAndPdfWithTheValueLabels()
    {
        auto* s = openScreen();
        s->choose(PictureKind::Moment);
        auto* save = s->findChild<QPushButton*>(QStringLiteral("Command2"));
        QString asked;
        // The upper-case "m.SVG" requires suffix matching to ignore case.
        for (const char* name : {"m.png", "m.SVG", "m.pdf"}) {
#ifndef SUITE_HAS_SVG  // a Windows build without Qt Svg refuses SVG (next test)
            if (QByteArray(name).endsWith("SVG"))
                continue;
#endif
            const QString path = dir_.filePath(QLatin1String(name));
            // The provider stands in for the save dialog: it records the suggested name and
            // returns the chosen path.
            platform::setSavePathProvider([&](const QString& suggestion) {
                asked = suggestion;
                return path;
            });
            QTest::mouseClick(save, Qt::LeftButton);
            // A successful save must show no message.
            QVERIFY2(script_.messages().isEmpty(), qPrintable(script_.messages().join('\n')));
            QVERIFY2(QFile::exists(path), name);
        }
        // The suggested name is the program name, a dash and the picture caption, with .png.
        QVERIFY(asked.endsWith(QStringLiteral("framewizard-弯矩图.png")));
        QImage png(dir_.filePath(QStringLiteral("m.png")));
        QVERIFY(!png.isNull());
        QVERIFY(inkPixels(png) > 1000);
#ifdef SUITE_HAS_SVG
        QFile svg(dir_.filePath(QStringLiteral("m.SVG")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString svgText = QString::fromUtf8(svg.readAll());
        // ">50<" matches the value as element text rather than inside a coordinate.
        QVERIFY(svgText.contains(QStringLiteral(">50<")));
        QVERIFY(svgText.contains(QStringLiteral("弯矩图")));
#endif
        const QString text = pdfText(dir_.filePath(QStringLiteral("m.pdf")));
        // Skipped rather than failed when pdftotext cannot run.
        if (text.isEmpty())
            QSKIP("pdftotext not usable here");
        QVERIFY2(text.contains(QStringLiteral("50")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("弯矩图")));
    }

    void unwritablePathsAndUnknownSuffixesAreReported()
    {
        auto* s = openScreen();
        auto* save = s->findChild<QPushButton*>(QStringLiteral("Command2"));
        // Several missing folder levels, so nothing can be written.
        const QString missing = dir_.filePath(QStringLiteral("no/such/folder/a.png"));
        platform::setSavePathProvider([&](const QString&) { return missing; });
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(script_.messages().size(), 1);
        // The message shows the path with native separators.
        QCOMPARE(script_.messages().first(),
                 QStringLiteral("无法写入文件 %1：文件夹不存在。").arg(QDir::toNativeSeparators(missing)));
        // Refused names make no file; a build without Qt Svg refuses SVG too.
        QStringList refused{QStringLiteral("a.bmp")};
#ifndef SUITE_HAS_SVG
        refused << QStringLiteral("a.svg");
#endif
        // Each refused name writes no file and adds one message.
        for (const QString& name : refused) {
            const QString odd = dir_.filePath(name);
            platform::setSavePathProvider([&](const QString&) { return odd; });
            QTest::mouseClick(save, Qt::LeftButton);
            QVERIFY(!QFile::exists(odd));
        }
        // One message for the missing folder plus one per refused name.
        const qsizetype shown = 1 + refused.size();
        QCOMPARE(script_.messages().size(), shown);
        // The message for the refused .bmp lists the suffixes that are accepted.
        QVERIFY(script_.messages().at(1).contains(QStringLiteral(".png、.svg 或 .pdf")));
#ifndef SUITE_HAS_SVG
        QVERIFY(script_.messages().last().contains(QStringLiteral("不能保存SVG图形")));
#endif
        // Cancelled: nothing happens.
        platform::setSavePathProvider([](const QString&) { return QString(); });
        // An empty path means the user cancelled: no file is written and no message is added.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(script_.messages().size(), shown);
    }

    void printsOnePageWithTitle()
    {
        auto* s = openScreen();
        // The capture printer records each page instead of printing, and it is used while use
        // exists.
        platform::CapturePicturePrinter paper;
        platform::ScopedPicturePrinter use(paper);
        s->choose(PictureKind::Axial);
        // Command1 is the print button.
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(paper.pages().size(), 1);
        // The title is the program name, two spaces, then the caption of the picture shown.
        QCOMPARE(paper.pages().first().title, QStringLiteral("framewizard  轴力图"));
        QVERIFY(paper.pages().first().labels.contains(QStringLiteral("-3.25")));
    }

    void withoutPrinterThePictureGoesToAPdf()
    {
        // The shared system printer; the test changes its settings and puts them back at the end.
        auto& real = platform::systemPicturePrinter();
        const QString path = dir_.filePath(QStringLiteral("printed.pdf"));
        // With the default printer off and a PDF path supplied, printing takes the PDF route after
        // one question.
        real.setUseDefaultPrinter(false);
        real.setPdfPathProvider([&] { return path; });
        script_.queueAnswer(true);
        real.printPicture(makePicture(PictureKind::Shear, {}), QStringLiteral("framewizard  剪力图"));
        QCOMPARE(script_.questions().size(), 1);
        // The message that follows names the PDF file that was written.
        QVERIFY(script_.messages().last().contains(QDir::toNativeSeparators(path)));
        const QString text = pdfText(path);
        // The content is checked only where pdftotext works.
        if (!text.isEmpty())
            QVERIFY2(text.contains(QStringLiteral("12.5")), qPrintable(text));
        // No: nothing is written.
        QFile::remove(path);
        // Answering no must leave no file behind.
        script_.queueAnswer(false);
        real.printPicture(makePicture(PictureKind::Shear, {}), QStringLiteral("x"));
        QVERIFY(!QFile::exists(path));
        // Restores the printer settings so other tests see them unchanged.
        real.setPdfPathProvider({});
        real.setUseDefaultPrinter(true);
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
