// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "计算过程": the screen the three programs share that shows the steps of the
// matrix displacement method as text, in a fixed-width font with Chinese
// glyphs. Like the picture screen it can be resized and is part of the
// program's screen flow.
//
//   platform::openSteps(this, report.text(), QStringLiteral("计算过程"),   // UTF-8, "\n" line ends
//                       [] { platform::open<Form5>(); });                 // after "返回" hid it
//
// Controls (objectName, caption): Text1 the text (read only), Command1 "打印"
// (paginated, through printer()), Command2 "保存" (a UTF-8 .txt chosen in the
// file box, see askTextSavePath), Command3 "返回".

#include "platform/screen.h"

#include <QString>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace platform {

// Display columns of a printed line; longer lines continue on the next.
inline constexpr std::size_t kStepsPrintColumns = 100;

// Fixed-width font that has the Chinese glyphs (two columns each).
QFont stepsFont(double pointSize);

class StepsScreen final : public Screen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StepsScreen)
public:
    StepsScreen();
    ~StepsScreen() override;

    // The text shown, printed and saved, and the name suggested in the file box.
    void setSteps(std::string utf8, const QString& fileName);
    const std::string& steps() const { return text_; }
    // Runs after "返回" (or the close box) has hidden the screen.
    void setReturnAction(std::function<void()> action);

    QPlainTextEdit* Text1;
    QPushButton* Command1;  // "打印"
    QPushButton* Command2;  // "保存"
    QPushButton* Command3;  // "返回"

protected:
    void closeBoxPressed() override;

private:
    void goBack();
    void print();
    void save();

    std::string text_;
    QString fileName_;
    std::function<void()> return_;
};

// Hides `from` and shows the steps screen with `utf8`; "返回" runs `back`.
StepsScreen* openSteps(Screen* from, std::string utf8, const QString& fileName, std::function<void()> back);

}  // namespace platform
