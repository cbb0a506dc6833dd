// SPDX-License-Identifier: GPL-3.0-or-later
#include "framewizard/screens/look.h"

#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screen.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace framewizard::look {

// The two rejection messages differ only by the space before the comma.
QString messageA() { return QStringLiteral("wrong lettle ,输入数字，请重输！"); }

QString messageB() { return QStringLiteral("wrong lettle,输入数字，请重输！"); }

QFont labelFont(double points) { return platform::font(QStringLiteral("楷体_GB2312"), points, true); }

QFont buttonFont(double points) { return platform::font(QStringLiteral("隶书"), points, true); }

QFont fieldFont() { return platform::font(QStringLiteral("宋体"), 18); }

// The colour defaults to red in the header, so most labels only pass a font.
platform::ControlStyle labelStyle(const QFont& font, const QColor& textColour)
{
    return {.font = font, .textColour = textColour};
}

platform::ControlStyle fieldStyle() { return {.font = fieldFont(), .background = QColor(Qt::white)}; }

QLabel* heading(platform::Screen* screen, const QString& name, const QString& caption, int left, int width,
                const QColor& colour)
{
    // 26.25 points where the caption fits its width, a little smaller where not.
    QFont font = labelFont(26.25);
    // The layout width is converted to pixels before it is compared with the caption's advance.
    const int room = platform::Screen::toPixelsX(width);
    // Shrinks in 0.75-point steps while the caption is too wide and the size is above 14. From
    // 26.25, 16 steps reach 14.25, and one more step gives 13.5, the smallest size possible.
    while (font.pointSizeF() > 14 && QFontMetrics(font).horizontalAdvance(caption) > room)
        font.setPointSizeF(font.pointSizeF() - 0.75);
    // The label sits at top 120 and is 600 tall, so it ends at 720, just above the rule added at
    // 780.
    QLabel* l = platform::makeLabel(screen, name, caption, left, 120, width, 600, labelStyle(font, colour));
    screen->addRule(780)->setObjectName(QStringLiteral("Line1"));
    return l;
}

bool isNumberKey(int key)
{
    switch (key) {
    case 8:   // Backspace
    case 13:  // Enter
    case 16:
    case 17:
    case 18:  // Shift, Ctrl, Alt by themselves
    case 45:
    case 46:  // Insert, Delete
    case 69:  // E of an exponent
    case 107:
    case 109:
    case 110:  // keypad + - .
    case 187:
    case 189:
    case 190:  // = + / - _ / . >
        return true;
    // Apart from the listed codes, only 48 to 57 and 96 to 105 pass: the digit row and the keypad
    // digits.
    default: return (key >= 48 && key <= 57) || (key >= 96 && key <= 105);
    }
}

void checkNumberKeys(QLineEdit* field, const QString& message, QWidget* successor)
{
    // The QPointer becomes null if the successor is destroyed, so the check below skips it instead
    // of touching a deleted widget.
    QPointer<QWidget> next = successor;
    platform::onKeyPress(field, [field, message, next](int key) {
        // Returning false lets the key through to the field; returning true drops it.
        if (key == 9)  // Tab walks the tab order as in any window
            return false;
        if (!isNumberKey(key)) {
            platform::dialogs().message(message);
            field->clear();
            return true;
        }
        // Enter is always consumed. It moves the focus only when the field holds text and the
        // successor still exists and is enabled.
        if (key == 13) {
            if (!field->text().isEmpty() && next && next->isEnabled())
                next->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    });
}

}  // namespace framewizard::look
