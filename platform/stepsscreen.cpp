// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stepsscreen.h"

#include "common/step_text.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "platform/registry.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

// The families are tried in the order given, so the first one installed is used; the style hint
// and fixed pitch steer Qt's font matching toward a monospaced face when none of them is present.
QFont stepsFont(double pointSize)
{
    QFont f = font(QStringLiteral("新宋体"), pointSize);
    // Monospaced families with Chinese glyphs twice as wide as the Latin ones.
    f.setFamilies({QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                   QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("NSimSun"), QStringLiteral("新宋体")});
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}

StepsScreen::StepsScreen() : Screen(QStringLiteral("计算过程"), 12600, 8400)
{
    setObjectName(QStringLiteral("StepsScreen"));
    // Resizable, unlike the fixed-size screens.
    makeResizable(7200, 4800);

    // A plain-text view lays out only the lines in sight, so even a report of
    // a few hundred thousand lines scrolls at once.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("计算过程"));
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Report lines are kept whole on screen so their columns stay aligned; only printing continues
    // long lines.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(stepsFont(10.5));
    // The text is read only, so no undo history is kept for it.
    Text1->setUndoRedoEnabled(false);

    auto* buttons = new QHBoxLayout;
    // The stretch comes before the buttons and pushes all three to the right end of the row.
    buttons->addStretch(1);
    Command1 = makeRowButton(this, buttons, QStringLiteral("Command1"), QStringLiteral("打印"));
    Command2 = makeRowButton(this, buttons, QStringLiteral("Command2"), QStringLiteral("保存"));
    Command3 = makeRowButton(this, buttons, QStringLiteral("Command3"), QStringLiteral("返回"));

    auto* layout = new QVBoxLayout(this);
    // The margins are given in twips and converted separately for each axis.
    layout->setContentsMargins(toPixelsX(120), toPixelsY(120), toPixelsX(120), toPixelsY(120));
    layout->addWidget(Text1, 1);
    layout->addLayout(buttons);
    applyBackground();

    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    connect(Command1, &QPushButton::clicked, this, [this] { print(); });
    connect(Command2, &QPushButton::clicked, this, [this] { save(); });
    connect(Command3, &QPushButton::clicked, this, [this] { goBack(); });
    // The screen opens with focus on "返回" rather than on the text.
    Command3->setFocus();
}

StepsScreen::~StepsScreen() = default;

void StepsScreen::setSteps(std::string utf8, const QString& fileName)
{
    // text_ keeps the caller's UTF-8 string, and print() and save() work from it rather than from
    // the widget.
    text_ = std::move(utf8);
    fileName_ = fileName;
    Text1->setPlainText(QString::fromStdString(text_));
    // The view starts at the first line of the report.
    Text1->moveCursor(QTextCursor::Start);
}

StepsScreen* openSteps(Screen* from, std::string utf8, const QString& fileName, std::function<void()> back)
{
    // The calling screen is hidden before the steps screen is opened; when open<StepsScreen>()
    // gives null, nullptr is returned and no action or text is set.
    from->hideScreen();
    auto* screen = open<StepsScreen>();
    if (!screen)
        return nullptr;
    screen->setReturnAction(std::move(back));
    screen->setSteps(std::move(utf8), fileName);
    return screen;
}

void StepsScreen::setReturnAction(std::function<void()> action) { return_ = std::move(action); }

// The screen is hidden before the action runs, so whatever the action shows appears with this
// screen already out of sight; an unset action only hides it.
void StepsScreen::goBack()
{
    hideScreen();
    if (return_)
        return_();
}

void StepsScreen::closeBoxPressed()
{
    // Closing the window only leaves the steps, like "返回".
    goBack();
}

void StepsScreen::print()
{
    // On paper in the same fixed-width font, long lines continued rather than cut.
    QtPrinter& real = systemPrinter();
    // The two printers are compared by address, and the steps font is used only when printer() is
    // the system printer itself; any other target prints with its own font.
    const bool onReal = &printer() == &real;
    // The previous font is restored after the job, so later printing on the system printer keeps
    // its usual font.
    const QFont before = real.font();
    if (onReal)
        real.setFont(stepsFont(9));
    printer().printText(QString::fromStdString(common::wrapLines(text_, kStepsPrintColumns)));
    // The job is ended after the single printText call, so each click on "打印" is one job.
    printer().endJob();
    if (onReal)
        real.setFont(before);
}

void StepsScreen::save()
{
    // When the caller gave no file name, the fixed default is used; ".txt" is appended and the
    // path is placed in the home directory.
    const QString name = fileName_.isEmpty() ? QStringLiteral("计算过程") : fileName_;
    const QString path = askTextSavePath(QDir::home().filePath(name + QStringLiteral(".txt")));
    // An empty path ends the save without writing anything.
    if (path.isEmpty())
        return;
    // Only the saved copy gets CR LF line ends; text_ keeps its own.
    const std::string text = common::withCrLf(text_);
    // A returned failure is shown through dialogs().message, and the screen stays open.
    if (auto failure = writeFileAtomically(path, QByteArray::fromStdString(text)))
        dialogs().message(*failure);
}

}  // namespace platform
