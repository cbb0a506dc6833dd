// SPDX-License-Identifier: GPL-3.0-or-later
// shots_beamwizard <folder>: renders every screen offscreen to
// <folder>/beamwizard_FormN.png, filled with a three-node beam (two spans of
// length 6, the first under a uniform load of 10) listed and computed.

#include "beamwizard/screens/screens.h"

#include "platform/dialogs.h"
#include "platform/picturescreen.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/stepsscreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

using namespace beamwizard;

namespace {

// Copies the texts into the fields pairwise and stops at the shorter of the two, so surplus fields
// keep their text and surplus texts are dropped.
void fill(std::span<QLineEdit* const> fields, const QStringList& texts)
{
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(fields.size()); ++i)
        fields[std::size_t(i)]->setText(texts[i]);
}

bool shoot(platform::Screen* screen, const QDir& folder)
{
    // Lets pending events such as layout and repaints from the last click run first, so the grab
    // shows the state just set.
    QApplication::processEvents();
    // The screen's objectName decides the file name, so each screen gets its own file in the
    // folder.
    const QString path = folder.filePath(QStringLiteral("beamwizard_%1.png").arg(screen->objectName()));
    if (!platform::saveScreenshot(screen, path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Exactly one argument, the folder, is expected; a usage error exits with 2, which keeps it
    // apart from the 1 of a failed run.
    if (argc != 2) {
        std::fprintf(stderr, "usage: shots_beamwizard <output folder>\n");
        return 2;
    }
    // Offscreen is set only when no platform was chosen, so a caller can still pick a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Comes after qputenv because QApplication reads QT_QPA_PLATFORM when it is constructed.
    QApplication app(argc, argv);
    platform::initialise(app, QStringLiteral("beamwizard"));
    platform::ScriptedDialogs quiet;  // any message is recorded, none blocks
    platform::ScopedDialogs useQuiet(quiet);

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    // Each result is folded in with &=, so one failed picture does not stop the rest; the exit
    // code reports it at the end.
    bool ok = true;
    auto* form1 = platform::open<Form1>();
    ok &= shoot(form1, folder);
    form1->Command1->click();

    auto* form2 = platform::find<Form2>();
    // Node count 3 and support codes 0 and 0, as the beam described at the top needs.
    form2->Combo1->setEditText(QStringLiteral("3"));
    form2->Combo2->setEditText(QStringLiteral("0"));
    form2->Combo3->setEditText(QStringLiteral("0"));
    ok &= shoot(form2, folder);
    form2->Command1->click();

    auto* form3 = platform::find<Form3>();
    // Two spans of length 6 in Text1, a value of 1 for each span in Text2, and a zero for each of
    // the three nodes in Text3.
    fill(form3->Text1, {QStringLiteral("6"), QStringLiteral("6")});
    fill(form3->Text2, {QStringLiteral("1"), QStringLiteral("1")});
    fill(form3->Text3, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    form3->Command1->click();
    form3->Command3->click();
    ok &= shoot(form3, folder);
    form3->Command5->click();

    auto* form4 = platform::find<Form4>();
    // The loaded first span gets ±30 and the second span zeros; for a uniform load of 10 on length
    // 6, qL²/12 = 10×36/12 = 30.
    fill(form4->Text1, {QStringLiteral("-30"), QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("0")});
    ok &= shoot(form4, folder);
    form4->Command1->click();

    auto* form8 = platform::find<Form8>();
    // The same ±30 with the signs swapped comes from qL/2 = 10×6/2 = 30 for the first span.
    fill(form8->Text1, {QStringLiteral("30"), QStringLiteral("-30"), QStringLiteral("0"), QStringLiteral("0")});
    ok &= shoot(form8, folder);
    form8->Command1->click();

    auto* form5 = platform::find<Form5>();
    form5->Command1->click();
    form5->Command3->click();
    ok &= shoot(form5, folder);
    form5->Command5->click();

    auto* form6 = platform::find<Form6>();
    form6->Command1->click();
    ok &= shoot(form6, folder);
    form6->Command3->click();

    auto* form7 = platform::find<Form7>();
    form7->Command1->click();
    ok &= shoot(form7, folder);

    // "图 形 显 示": the three pictures a beam has.
    form7->Command5->click();
    // A missing picture screen counts as a failure, like a picture that cannot be written.
    if (auto* pictures = platform::find<platform::PictureScreen>()) {
        const struct {
            platform::PictureKind kind;
            const char* name;
        } shown[] = {{platform::PictureKind::StructureAndLoads, "structure"},
                     {platform::PictureKind::Moment, "moment"},
                     {platform::PictureKind::Shear, "shear"}};
        for (const auto& p : shown) {
            // Each kind is chosen and its events are processed before the grab, so each file shows
            // a different picture.
            pictures->choose(p.kind);
            QApplication::processEvents();
            const QString path =
                folder.filePath(QStringLiteral("beamwizard_pictures_%1.png").arg(QLatin1String(p.name)));
            ok &= platform::saveScreenshot(pictures, path);
        }
    } else {
        ok = false;
    }

    // "计 算 过 程" of the same beam.
    if (auto* results = platform::find<Form7>()) {
        results->Command6->click();
        auto* steps = platform::find<platform::StepsScreen>();
        // The && keeps a missing steps screen from being grabbed and still marks the run failed.
        ok &= steps && platform::saveScreenshot(steps, folder.filePath(QStringLiteral("beamwizard_steps.png")));
        if (steps)
            steps->Command3->click();
        // Form7 is grabbed again after the steps screen is closed.
        ok &= platform::saveScreenshot(results, folder.filePath(QStringLiteral("beamwizard_Form7_steps_button.png")));
    }

    // Messages that quiet recorded are printed, so a warning raised during the run still shows
    // even though no dialog appeared.
    for (const QString& text : quiet.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    platform::closeAllScreens();
    return ok ? 0 : 1;
}
