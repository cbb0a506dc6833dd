// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys as a user gives them on frameproject's screens: retyping a field,
// and where the Tab key goes next.

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace field_keys {

// Replaces a field's text the way a user does: select all, type.
inline void retype(QLineEdit* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The next control the Tab key reaches.
inline QWidget* nextTab(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

}  // namespace field_keys
