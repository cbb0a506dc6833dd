// SPDX-License-Identifier: GPL-3.0-or-later
// Form8: saves the project, echoes the input and runs the computation, whose
// report lines it lists.

#include "frameproject/screens/forms.h"
#include "frameproject/screens/widgets.h"

#include "frameproject/model/project_file.h"
#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/reports.h"
#include "frameproject/solver/solver.h"
#include "frameproject/solver/steps.h"
#include "platform/files.h"

#include <QColor>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace frameproject::screens {

namespace {

// Collects the computation's lines and hands them to the list in bulk. A
// message box the computation asks for first shows the lines emitted before
// it, so the list and the messages keep their order.
class ListSink final : public solver::ReportSink
{
public:
    explicit ListSink(Form8& screen) : screen_(screen) {}

    void line(std::string_view text) override { lines_.emplace_back(text); }
    void message(std::string_view text) override
    {
        flush();
        showMessage(toQ(text));
    }
    void flush()
    {
        screen_.appendLines(lines_);
        lines_.clear();
    }

private:
    Form8& screen_;
    std::vector<std::string> lines_;
};

}  // namespace

// The window is one row taller than the others' layout: "计算过程" sits under
// "图形显示", the button row having no room left.
Form8::Form8() : Screen(QStringLiteral("原始数据输出"), 9915, 7485)
{
    setObjectName(QStringLiteral("Form8"));

    List1 = platform::makeList(this, "List1", QStringLiteral("原始数据输出"), 240, 0, 9735, 6045,
                               {.font = platform::font(QStringLiteral("Times New Roman"), 12)});
    // Every line has the same height: the view then lays out thousands of
    // lines without measuring each one.
    List1->setUniformItemSizes(true);
    List1->setLayoutMode(QListView::Batched);

    Command2 = platform::makeButton(this, "Command2", QStringLiteral("上一步"), 1440, 6360, 1600, 465, buttonStyle());
    Command1 =
        platform::makeButton(this, "Command1", QStringLiteral("输出原始数据"), 3120, 6360, 1920, 465, buttonStyle());
    Command3 = platform::makeButton(this, "Command3", QStringLiteral("开始计算"), 5160, 6360, 1365, 465, buttonStyle());
    Command4 = platform::makeButton(this, "Command4", QStringLiteral("清除重算"), 6720, 6360, 1605, 465, buttonStyle());
    Command5 = platform::makeButton(this, "Command5", QStringLiteral("下一步"), 8520, 6360, 1245, 465, buttonStyle());
    // In the free space left of "上一步", on the same row.
    Command6 = platform::makeButton(this, "Command6", QStringLiteral("图形显示"), 120, 6360, 1230, 465,
                                    {.font = pictureButtonFont()});
    Command7 = platform::makeButton(this, "Command7", QStringLiteral("计算过程"), 120, 6915, 1230, 465,
                                    {.font = pictureButtonFont()});
    Command7->setEnabled(false);
    // In the free space right of "计算过程", on its row.
    Command8 = platform::makeButton(this, "Command8", QStringLiteral("影响线"), 1440, 6915, 1230, 465,
                                    {.font = pictureButtonFont()});
    Command8->setEnabled(false);

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    setTabOrder(Command5, Command6);
    setTabOrder(Command6, Command7);
    setTabOrder(Command7, Command8);
    setTabOrder(Command8, List1);

    connect(Command1, &QPushButton::clicked, this, &Form8::saveAndEcho);
    connect(Command2, &QPushButton::clicked, this, &Form8::back);
    connect(Command3, &QPushButton::clicked, this, &Form8::compute);
    connect(Command4, &QPushButton::clicked, this, &Form8::clearAndRestart);
    connect(Command5, &QPushButton::clicked, this, &Form8::next);
    connect(Command6, &QPushButton::clicked, this, &Form8::showPictures);
    connect(Command7, &QPushButton::clicked, this, &Form8::showSteps);
    connect(Command8, &QPushButton::clicked, this, [this] { openInfluence(this, [] { platform::open<Form8>(); }); });
    Command1->setFocus();
}

void Form8::appendLines(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        texts.append(toQ(line));
    List1->addItems(texts);
    List1->scrollToBottom();
}

void Form8::saveAndEcho()
{
    const ProjectModel& model = theProject();
    const std::filesystem::path folder(projectFolder().toStdU16String());
    if (auto failed = SaveProject(model, folder)) {
        const QString path = QString::fromStdU16String(ProjectPath(folder, model.ProjectName).u16string());
        showMessage(failed->failure ? platform::fileFailureText(path, *failed->failure, failed->oldFileKept)
                                    : toQ(failed->message));
    }
    appendLines(solver::EchoLines(model));
    Command3->setFocus();
}

void Form8::compute()
{
    ListSink sink(*this);
    solver::PlaneFrameSolver run(theProject());
    solver::StepsReport steps;
    run.setObserver(&steps);
    const solver::SolveOutcome outcome = run.Run(sink);
    sink.flush();
    // The pictures and the steps keep what a successful run found, as
    // ResultText keeps its lines.
    computed_ = outcome.ok();
    if (computed_) {
        pictures::lastResults() = pictures::captureResults(theProject(), run);
        lastSteps() = steps.text();
        lastFactorization() = std::make_shared<const solver::Factorization>(run.TakeFactorization());
    } else {
        pictures::lastResults().reset();
        lastSteps().reset();
        lastFactorization().reset();
    }
    Command7->setEnabled(computed_);
    Command8->setEnabled(computed_);
    if (!outcome.ok())
        showMessage(toQ(outcome.error->message));
    else {
        // The warnings are the run's last lines: the accuracy warning, then the input warnings.
        const int warnings = (outcome.warning ? 1 : 0) + int(outcome.inputWarnings.size());
        for (int i = std::max(0, List1->count() - warnings); i < List1->count(); ++i)
            List1->item(i)->setForeground(QColor(192, 0, 0));
    }
    Command5->setFocus();
}

void Form8::clearAndRestart()
{
    List1->clear();
    platform::open<Form2>();
    closeScreen();
}

void Form8::back()
{
    hideScreen();
    const ProjectModel& model = theProject();
    if (model.NPF != 0)
        platform::open<Form7>();
    else if (model.NPJ != 0)
        platform::open<Form6>();
    else
        platform::open<Form5>();
}

void Form8::showPictures()
{
    // Before a successful computation only the structure: after a mechanism
    // message it shows the supports and ties to look for what is missing.
    hideScreen();
    openPictures(computed_, [] { platform::open<Form8>(); });
}

void Form8::showSteps()
{
    openSteps(this, [] { platform::open<Form8>(); });
}

void Form8::next()
{
    platform::open<Form9>();
    closeScreen();
}

}  // namespace frameproject::screens
