// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include "platform/platform.h"
#include "platform/screen.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace platform {

namespace {

// Applies only the ControlStyle members that are set, so an unset font, text colour or background
// leaves what the control already has from its screen and palette.
void applyStyle(QWidget* control, const ControlStyle& style)
{
    if (style.font)
        control->setFont(*style.font);
    if (style.textColour)
        setTextColour(control, *style.textColour);
    if (style.background)
        setBackground(control, *style.background);
}

// A null label gives an empty caption, so the label overloads of makeField and makeCombo still
// build the control and just leave it unnamed.
QString captionOf(const QLabel* label) { return label ? label->text() : QString(); }

}  // namespace

// Builds the QLabel with the screen as its parent, which owns it. A default ControlStyle has a
// zero alignment, which the check below skips so QLabel keeps its own. Alignment is applied only
// here; the other builders ignore it.
QLabel* makeLabel(Screen* screen, const QString& name, const QString& caption, int left, int top, int width, int height,
                  const ControlStyle& style)
{
    auto* label = new QLabel(caption, screen);
    label->setObjectName(name);
    applyStyle(label, style);
    if (style.alignment)
        label->setAlignment(style.alignment);
    screen->place(label, left, top, width, height);
    return label;
}

QPushButton* makeButton(Screen* screen, const QString& name, const QString& caption, int left, int top, int width,
                        int height, const ControlStyle& style)
{
    auto* button = new QPushButton(caption, screen);
    button->setObjectName(name);
    applyStyle(button, style);
    // Turned off so that focusing this button does not make it the default and change what Enter
    // presses.
    button->setAutoDefault(false);
    screen->place(button, left, top, width, height);
    return button;
}

QPushButton* makeRowButton(Screen* screen, QBoxLayout* row, const QString& name, const QString& caption)
{
    // The 0,0 place and 1200×375 size are only a start: once added to `row`, the layout sets the
    // geometry. The minimum width, converted by Screen::toPixelsX, stops the layout from shrinking
    // the button below 1200.
    QPushButton* button =
        makeButton(screen, name, caption, 0, 0, 1200, 375, {.font = font(QStringLiteral("黑体"), 10.5, true)});
    button->setMinimumWidth(Screen::toPixelsX(1200));
    row->addWidget(button);
    return button;
}

QLineEdit* makeField(Screen* screen, const QString& name, const QString& accessibleName, int left, int top, int width,
                     int height, const ControlStyle& style)
{
    auto* field = new QLineEdit(screen);
    field->setObjectName(name);
    applyStyle(field, style);
    screen->place(field, left, top, width, height);
    // The naming walks the parts that exist now, so it must come after the control is fully built
    // and styled.
    setAccessibleName(field, accessibleName);
    return field;
}

QLineEdit* makeField(Screen* screen, const QString& name, QLabel* label, int left, int top, int width, int height,
                     const ControlStyle& style)
{
    // Names the field with the label's current text, then makes it the label's buddy, so the
    // label's shortcut moves focus to the field.
    QLineEdit* field = makeField(screen, name, captionOf(label), left, top, width, height, style);
    if (label)
        label->setBuddy(field);
    return field;
}

QComboBox* makeCombo(Screen* screen, const QString& name, const QString& accessibleName, int left, int top, int width,
                     int height, const ControlStyle& style, ComboEntry entry)
{
    auto* combo = new QComboBox(screen);
    combo->setObjectName(name);
    // setEditable(true) creates the combo's line edit. This must happen before the naming below,
    // or the edit field would miss the accessible name.
    combo->setEditable(entry == ComboEntry::Typed);
    // NoInsert keeps typed text out of the list, even when the combo is editable.
    combo->setInsertPolicy(QComboBox::NoInsert);
    applyStyle(combo, style);
    screen->place(combo, left, top, width, height);
    setAccessibleName(combo, accessibleName);
    return combo;
}

QComboBox* makeCombo(Screen* screen, const QString& name, QLabel* label, int left, int top, int width, int height,
                     const ControlStyle& style, ComboEntry entry)
{
    QComboBox* combo = makeCombo(screen, name, captionOf(label), left, top, width, height, style, entry);
    if (label)
        label->setBuddy(combo);
    return combo;
}

QListWidget* makeList(Screen* screen, const QString& name, const QString& accessibleName, int left, int top, int width,
                      int height, const ControlStyle& style)
{
    auto* list = new QListWidget(screen);
    list->setObjectName(name);
    applyStyle(list, style);
    screen->place(list, left, top, width, height);
    setAccessibleName(list, accessibleName);
    return list;
}

void setAccessibleName(QWidget* control, const QString& name)
{
    // A null control is ignored, so setCaption can pass a label's missing buddy.
    if (!control)
        return;
    // A combo box makes its drop-down list on first use; make it now so that
    // it is named with the rest.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->view();
    control->setAccessibleName(name);
    // findChildren searches recursively, so nested parts (the popup's frame, its view and the
    // view's scroll bars) are named too. Parts created later are not.
    for (QWidget* part : control->findChildren<QWidget*>())
        part->setAccessibleName(name);
}

// A null label does nothing. A label without a buddy only changes its text, because
// setAccessibleName ignores the null buddy.
void setCaption(QLabel* label, const QString& caption)
{
    if (!label)
        return;
    label->setText(caption);
    setAccessibleName(label->buddy(), caption);
}

// Pairs an existing label with an existing control and names the control with the label's current
// text. If either is null, nothing changes.
void labelFor(QLabel* label, QWidget* control)
{
    if (!label || !control)
        return;
    label->setBuddy(control);
    setAccessibleName(control, label->text());
}

}  // namespace platform
