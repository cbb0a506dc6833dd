// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of every screen, made in one place: each builder creates the
// control on a screen, gives it its name (objectName), caption, font and place
// in layout units (twips, see screen.h), and names it for assistive tools.
//
// What differs between the programs (fonts, text colour, alignment) is passed
// as a ControlStyle; each program keeps its few styles beside its screens:
//
//   QLabel* l = platform::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("结点数"),
//                                   960, 720, 2640, 495, {.font = labelFont(18)});
//   QLineEdit* f = platform::makeField(this, QStringLiteral("Text1"), l, 3720, 720, 1575, 495);
//
// A composite control (a combo box with its edit field and drop-down list, a
// list with its scroll bars) gets its accessible name on every part, so a
// screen reader entering any part announces the control it belongs to.

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class QBoxLayout;

namespace platform {

class Screen;

// How a control differs from what Qt makes. Unset members leave the control
// as it is: the screen's font, the palette's colours, QLabel's own alignment
// (left, vertically centred).
struct ControlStyle {
    std::optional<QFont> font = {};
    std::optional<QColor> textColour = {};  // label text, button caption, field text
    std::optional<QColor> background = {};  // a label's fill, a field's white area
    Qt::Alignment alignment = {};           // labels only
};

// A label showing `caption`. An empty name leaves the label unnamed.
QLabel* makeLabel(Screen* screen, const QString& name, const QString& caption, int left, int top, int width, int height,
                  const ControlStyle& style = {});

// A push button. It never becomes the default button by taking the focus;
// Screen::setDefaultButton chooses the one default button of a screen.
QPushButton* makeButton(Screen* screen, const QString& name, const QString& caption, int left, int top, int width,
                        int height, const ControlStyle& style = {});

// A button of the bottom row of a resizable screen ("打印", "返回" ...):
// "黑体" 10.5 bold, at least 1200 twips wide, added to `row`, whose layout
// keeps it in place.
QPushButton* makeRowButton(Screen* screen, QBoxLayout* row, const QString& name, const QString& caption);

// A single-line text field, named `accessibleName` for assistive tools.
QLineEdit* makeField(Screen* screen, const QString& name, const QString& accessibleName, int left, int top, int width,
                     int height, const ControlStyle& style = {});
// A field with a caption label: the label becomes its buddy and the label's
// caption its accessible name (setCaption keeps the two in step). A null
// label leaves the field unnamed.
QLineEdit* makeField(Screen* screen, const QString& name, QLabel* label, int left, int top, int width, int height,
                     const ControlStyle& style = {});

// ChooseOnly: a drop-down list to pick from. Typed: the value may also be
// typed in; typed text is never added to the list.
enum class ComboEntry { ChooseOnly, Typed };

// A combo box named `accessibleName`, down to its edit field and drop-down list.
QComboBox* makeCombo(Screen* screen, const QString& name, const QString& accessibleName, int left, int top, int width,
                     int height, const ControlStyle& style = {}, ComboEntry entry = ComboEntry::ChooseOnly);
// A combo box with a caption label, as makeField with a label.
QComboBox* makeCombo(Screen* screen, const QString& name, QLabel* label, int left, int top, int width, int height,
                     const ControlStyle& style = {}, ComboEntry entry = ComboEntry::ChooseOnly);

// A list of lines, named `accessibleName` down to its scroll bars.
QListWidget* makeList(Screen* screen, const QString& name, const QString& accessibleName, int left, int top, int width,
                      int height, const ControlStyle& style = {});

// Gives `control` and every part inside it (a combo box's edit field and
// drop-down list, a list's scroll bars) the accessible name `name`. Call it
// again after replacing a part (QComboBox::setLineEdit, setView).
void setAccessibleName(QWidget* control, const QString& name);

// Changes a label's caption; the control it labels (its buddy) takes the new
// caption as accessible name, down to its parts.
void setCaption(QLabel* label, const QString& caption);

}  // namespace platform
