// SPDX-License-Identifier: GPL-3.0-or-later
// Form5: runs the analysis when it is loaded, lists the node displacements and
// the section forces, and writes both lists to the results file.

#include "framewizard/screens/look.h"
#include "framewizard/screens/program.h"
#include "framewizard/screens/wizard_screens.h"

#include "framewizard/engine/analysis.h"
#include "framewizard/engine/influence.h"
#include "framewizard/engine/results_text.h"
#include "framewizard/engine/steps.h"
#include "framewizard/pictures/frame_pictures.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/influencescreen.h"
#include "platform/paths.h"
#include "platform/picturescreen.h"
#include "platform/registry.h"
#include "platform/scrolling.h"
#include "platform/stepsscreen.h"

#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

namespace framewizard {

using namespace look;

namespace {

// Appends the lines of the analysis run to the two lists as they come.
class ListFiller final : public engine::AnalysisListener
{
public:
    ListFiller(QListWidget* list1, QListWidget* list2) : list1_(list1), list2_(list2) {}
    void addList1Item(const std::string& text) override { list1_->addItem(QString::fromStdString(text)); }
    void addList2Item(const std::string& text) override { list2_->addItem(QString::fromStdString(text)); }

private:
    QListWidget* list1_;
    QListWidget* list2_;
};

// Marks the warnings (accuracy, loads off their member, EA or EI = 0), which
// are shown below the node lines but are no records of the results file.
constexpr int kWarningRole = Qt::UserRole + 1;

std::vector<std::string> itemsOf(const QListWidget* list)
{
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->data(kWarningRole).toBool())
            items.push_back(list->item(i)->text().toStdString());
    return items;
}

}  // namespace

Form5::Form5() : Screen(QStringLiteral("列表输出"), 10620, 5265)
{
    setObjectName(QStringLiteral("Form5"));
    Label1 = platform::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("请 看 计 算 结 果"), 10560, 360, 5055,
                                 525, labelStyle(labelFont(26.25), kDarkGreen));
    addRule(960 - 60)->setObjectName(QStringLiteral("Line1"));
    const platform::ControlStyle white{.background = QColor(Qt::white)};
    List1 = platform::makeList(this, QStringLiteral("List1"), QStringLiteral("结点位移"), 360, 960, 9855, 1500, white);
    List2 = platform::makeList(this, QStringLiteral("List2"), QStringLiteral("截面内力"), 360, 2640, 9855, 2040, white);
    const QFont f = platform::font(QStringLiteral("黑体"), 12, true);
    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("下 一 步"), 480, 4920, 1455, 375,
                                    {.font = f});
    Command2 = platform::makeButton(this, QStringLiteral("Command2"), QStringLiteral("上 一 步"), 2160, 4920, 1335, 375,
                                    {.font = f});
    Command3 = platform::makeButton(this, QStringLiteral("Command3"), QStringLiteral("文件输出"), 3720, 4920, 1335, 375,
                                    {.font = f});
    // In the free space right of "文件输出", at the same spacing.
    Command4 = platform::makeButton(this, QStringLiteral("Command4"), QStringLiteral("图形显示"), 5280, 4920, 1335, 375,
                                    {.font = f});
    // Next on the same row and at the same spacing.
    Command5 = platform::makeButton(this, QStringLiteral("Command5"), QStringLiteral("计算过程"), 6840, 4920, 1335, 375,
                                    {.font = f});
    setTabOrder(List2, List1);
    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    // Next again on the row, at the same spacing.
    Command6 = platform::makeButton(this, QStringLiteral("Command6"), QStringLiteral("影响线"), 8400, 4920, 1335, 375,
                                    {.font = f});
    setTabOrder(Command5, Command6);
    applyBackground();
    Timer1 = scrollHeading(Label1, 200);
    Timer1->timer()->setObjectName(QStringLiteral("Timer1"));

    connect(Command1, &QPushButton::clicked, this, [this] {
        hideScreen();
        platform::open<Form12>();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        closeScreen();
        platform::open<Form11>();
    });
    connect(Command3, &QPushButton::clicked, this, &Form5::writeFile);
    connect(Command4, &QPushButton::clicked, this, &Form5::showPictures);
    connect(Command5, &QPushButton::clicked, this, &Form5::showSteps);
    connect(Command6, &QPushButton::clicked, this, &Form5::showInfluence);
}

Form5::~Form5() = default;

void Form5::load()
{
    // The screen is up before the analysis runs, so a long analysis or its
    // message has the results screen behind it.
    show();
    activateWindow();
    Command1->setFocus();
    ListFiller filler(List1, List2);
    analysis_ = std::make_shared<engine::FrameAnalysis>(frameModel());
    engine::StepsReport steps;
    analysis_->setObserver(&steps);
    const engine::AnalysisOutcome outcome = analysis_->run(&filler);
    analysis_->setObserver(nullptr);
    if (outcome.ok())
        steps_ = steps.text();
    // The reduced band stays: the influence lines solve with it once more.
    if (!outcome.ok()) {
        analysis_.reset();
        // No results of a frame that could not be analysed are ever shown:
        // the message, then back to the sections as "上 一 步" does.
        List1->clear();
        List2->clear();
        platform::dialogs().message(QString::fromStdString(outcome.error->message));
        closeScreen();
        platform::open<Form11>();
        return;
    }
    // The warnings close the list, the accuracy warning first.
    std::vector<std::string> warnings;
    if (outcome.warning)
        warnings.push_back(outcome.warning->message);
    warnings.insert(warnings.end(), outcome.inputWarnings.begin(), outcome.inputWarnings.end());
    for (const std::string& warning : warnings) {
        auto* item = new QListWidgetItem(QString::fromStdString(warning), List1);
        item->setData(kWarningRole, true);
        item->setForeground(QColor(192, 0, 0));
        List1->scrollToItem(item);
    }
}

QString Form5::itemText(const QListWidget* list, int index)
{
    const QListWidgetItem* item = index >= 0 && index < list->count() ? list->item(index) : nullptr;
    return item ? item->text() : QString();
}

std::shared_ptr<const drawing::PictureSet> Form5::pictures()
{
    if (!pictures_ && analysis_)
        pictures_ = std::make_shared<const framewizard::pictures::FramePictureSet>(*analysis_);
    return pictures_;
}

void Form5::showPictures()
{
    std::shared_ptr<const drawing::PictureSet> set = pictures();
    if (!set)
        return;
    hideScreen();
    auto* screen = platform::open<platform::PictureScreen>();
    if (!screen)
        return;
    screen->setReturnAction([] { platform::open<Form5>(); });
    screen->setPictureSet(std::move(set));
}

void Form5::showSteps()
{
    if (analysis_)
        platform::openSteps(this, steps_, QStringLiteral("刚架计算过程"), [] { platform::open<Form5>(); });
}

namespace {

// The solved analysis shared with the influence screen, which may outlive
// this screen; the structure and the path from the model it was solved for.
class FrameInfluence final : public platform::InfluenceSource
{
public:
    explicit FrameInfluence(std::shared_ptr<const engine::FrameAnalysis> solved)
        : solved_(std::move(solved)), structure_(pictures::frameStructure(solved_->model())),
          path_(engine::defaultInfluencePath(solved_->model()))
    {}
    common::influence::Outcome compute(const common::influence::Request& request) const override
    {
        return engine::influenceLine(*solved_, request);
    }
    std::string defaultPath() const override { return path_; }
    drawing::Structure structure() const override { return structure_; }

private:
    std::shared_ptr<const engine::FrameAnalysis> solved_;
    drawing::Structure structure_;
    std::string path_;
};

}  // namespace

void Form5::showInfluence()
{
    if (analysis_)
        platform::openInfluence(this, std::make_shared<const FrameInfluence>(analysis_),
                                [] { platform::open<Form5>(); });
}

void Form5::writeFile()
{
    const std::string content = engine::resultsFileText(itemsOf(List1), itemsOf(List2));
    // Without drive D: the user may take the same name under his documents instead.
    const QString path = platform::fixedFileOrDocuments(resultsFilePath());
    if (path.isEmpty())
        return;
    if (auto error = engine::writeResultsFile(path.toStdString(), content))
        platform::dialogs().message(platform::fileFailureText(path, error->failure, error->oldFileKept));
}

}  // namespace framewizard
