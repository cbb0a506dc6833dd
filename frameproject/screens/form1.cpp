// SPDX-License-Identifier: GPL-3.0-or-later
// Form1: the start screen. Takes the project name, reads the project file or,
// after a question, creates an empty one, then hands over to Form2.

#include "frameproject/screens/forms.h"
#include "frameproject/screens/widgets.h"

#include "frameproject/model/project_file.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <filesystem>

namespace frameproject::screens {

namespace {

// Each time Form1 is shown it clears the project's loaded flag and shows the project folder only
// when that is the per-user data folder. Opening takes the typed name through an empty test and
// checkProjectName, checks that the folder exists, then either reads the existing file, refusing
// anything that is not a regular file or a link leading out of the folder, or asks and writes an
// empty file. In both cases the name is stored in the model before Form2 is opened and Form1 is
// hidden.
const QString kOpenTip = QStringLiteral("对于已有的工程，先输入工程名，接着一定要点击“打开工程”按钮");

// Built from UTF-16, so Chinese project and folder names reach the file system without a
// narrow-encoding step.
std::filesystem::path toPath(const QString& text) { return std::filesystem::path(text.toStdU16String()); }

QString projectPath(const QString& name)
{
    // Projects are always looked up in the current projectFolder, any override included.
    return QString::fromStdU16String(ProjectPath(toPath(projectFolder()), toStd(name)).u16string());
}

// A project file must lie in the project folder itself, also when it is a
// link: a link that leads elsewhere is refused.
bool insideProjectFolder(const QFileInfo& file)
{
    // A plain file, or a missing one, passes; only links are followed.
    if (!file.isSymLink())
        return true;
    // The link is resolved to its final target, and the target's folder is compared with the
    // resolved project folder; a dangling link gives an empty path and is refused. Example: a link
    // pointing at a file in another folder resolves to that folder and fails.
    const QString target = QFileInfo(file.canonicalFilePath()).canonicalPath();
    return !target.isEmpty() && target == QFileInfo(projectFolder()).canonicalFilePath();
}

}  // namespace

Form1::Form1() : Screen(QStringLiteral("启动窗口"), 9540, 4605)
{
    setObjectName(QStringLiteral("Form1"));
    setFont(platform::font(QStringLiteral("新宋体"), 15.75, true));
    const QFont heiti = platform::font(QStringLiteral("黑体"), 15.75, true);

    Label5 = platform::makeLabel(this, "Label5", QStringLiteral("    欢 迎 使 用"), 2760, 360, 3735, 375,
                                 {.font = platform::font(QStringLiteral("隶书"), 21.75, true)});

    Label1 = platform::makeLabel(this, "Label1", QStringLiteral("Vorlix"), 2550, 1080, 4275, 495,
                                 {.font = platform::font(QStringLiteral("华文中宋"), 21.75, true),
                                  .background = palette().color(QPalette::Base),
                                  .alignment = Qt::AlignCenter});
    {
        // Sized to its text, around the same centre.
        const int centre = Label1->x() + Label1->width() / 2;
        const QSize fit = Label1->sizeHint();
        Label1->setGeometry(centre - fit.width() / 2, Label1->y(), fit.width(), Label1->height());
    }

    Label3 = platform::makeLabel(this, "Label3", QStringLiteral("工程名称"), 960, 1920, 1455, 495, {.font = heiti});

    Text1 = platform::makeField(this, "Text1", Label3, 2520, 1920, 4335, 495,
                                {.font = platform::font(QStringLiteral("Times New Roman"), 15.75, true)});
    // The field starts with the name 1.
    Text1->setText(QStringLiteral("1"));
    Text1->setToolTip(kOpenTip);

    Label2 = platform::makeLabel(this, "Label2", QStringLiteral(".txt"), 6960, 1920, 975, 495, {.font = heiti});

    Command3 =
        platform::makeButton(this, "Command3", QStringLiteral("打开工程"), 2520, 2400, 2175, 700, {.font = heiti});
    Command3->setToolTip(kOpenTip);
    Command2 =
        platform::makeButton(this, "Command2", QStringLiteral("退出程序"), 4680, 2400, 2200, 700, {.font = heiti});

    Label4 = platform::makeLabel(this, "Label4", QStringLiteral("程序设计：Vorlix\n土木工程学院"), 2760, 3600, 4095,
                                 735, {.font = platform::font(QStringLiteral("隶书"), 15.75, true)});
    Label4->setWordWrap(true);

    // Only an installed program keeps its projects away from itself; the line
    // sits in the free band between the buttons and Label4.
    LabelFolder = new QLabel(this);
    LabelFolder->setObjectName(QStringLiteral("LabelFolder"));
    LabelFolder->setAccessibleName(QStringLiteral("工程文件夹"));
    LabelFolder->setFont(platform::font(QStringLiteral("宋体"), 10.5));
    LabelFolder->setAlignment(Qt::AlignCenter);
    place(LabelFolder, 480, 3180, 8580, 330);
    LabelFolder->hide();

    // Tab goes from open to exit, then to the name field; Enter presses open.
    setTabOrder(Command3, Command2);
    setTabOrder(Command2, Text1);
    setDefaultButton(Command3);

    connect(Command3, &QPushButton::clicked, this, &Form1::openProject);
    connect(Command2, &QPushButton::clicked, this, [] { platform::endProgram(); });
}

void Form1::load()
{
    // Cleared every time the screen appears, so coming back here leaves no earlier project marked
    // as read; Form2 reads this flag to choose between fresh tables and keeping entries.
    theProject().ProjectLoaded = 0;
    if (projectFolderIsDataFolder()) {
        const QString folder = QDir::toNativeSeparators(projectFolder());
        const QString text = QStringLiteral("工程文件保存在：%1").arg(folder);
        // Long paths are shortened in the middle to the label's width; the tooltip keeps the whole
        // path.
        LabelFolder->setText(LabelFolder->fontMetrics().elidedText(text, Qt::ElideMiddle, LabelFolder->width()));
        LabelFolder->setToolTip(text);
        LabelFolder->show();
    } else {
        LabelFolder->hide();
    }
    Command3->setFocus();
}

void Form1::openProject()
{
    const QString name = Text1->text();
    // Tested before checkProjectName, which lets an empty name through.
    if (name.isEmpty()) {
        showMessage(QStringLiteral("工程文件名不能为空！"));
        return;
    }
    if (auto refusal = checkProjectName(name)) {
        showMessage(*refusal);
        return;
    }
    const QString folder = projectFolder();
    // The folder may have vanished since it was chosen, or an override may name one that does not
    // exist.
    if (!QFileInfo(folder).isDir()) {
        showMessage(QStringLiteral("工程目录 %1 不存在！").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    ProjectModel& model = theProject();
    const QString path = projectPath(name);
    const QFileInfo file(path);
    // exists() follows links and is false for a dangling one, so isSymLink brings dangling links
    // here too, where isFile refuses them instead of offering to create a file over the link.
    if (file.exists() || file.isSymLink()) {
        // A directory or other non-regular entry that bears the project's name is not opened.
        if (!file.isFile()) {
            showMessage(QStringLiteral("%1 不是工程文件，无法打开！").arg(QDir::toNativeSeparators(path)));
            return;
        }
        if (!insideProjectFolder(file)) {
            showMessage(
                QStringLiteral("%1 指向工程目录之外，不能作为工程文件打开！").arg(QDir::toNativeSeparators(path)));
            return;
        }
        // Set first, since LoadProject is given only the model and the folder.
        model.ProjectName = toStd(name);
        // Read before loading, so it reflects the file as it was opened.
        const bool emptyFile = file.size() == 0;
        const LoadReport report = LoadProject(model, toPath(folder));
        // A file of 0 bytes is a project created but not yet saved: it opens
        // with control numbers 0, which is no fault.
        if (!report.complete && !emptyFile)
            showMessage(toQ(report.message));
    } else {
        const bool create =
            platform::dialogs().question(name + QStringLiteral(".txt文件不在当前工作目录！是否以该名称创建工程文件？"));
        if (!create)
            return;
        // An empty file is written so the project exists on disk; reopening it later takes the
        // empty-file case above.
        if (auto failure = platform::writeFileAtomically(path, QByteArray())) {
            showMessage(*failure);
            return;
        }
        model.ProjectName = toStd(name);
        // A new project is marked not loaded, so Form2 sizes fresh tables for it.
        model.ProjectLoaded = 0;
    }
    platform::open<Form2>();
    // Form1 is hidden, not closed, once Form2 is open.
    hideScreen();
}

}  // namespace frameproject::screens
