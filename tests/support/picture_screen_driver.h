// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screen tests of the three programs do on the shared picture
// screen: read the value labels of the picture shown, find a radio button
// by its number, and click it as a user would.

#include "platform/picturescreen.h"
#include "platform/pictureview.h"

#include <QPoint>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTest>

namespace picture_driver {

inline QStringList pictureLabels(const platform::PictureScreen* s)
{
    QStringList out;
    for (const auto& l : s->view()->drawing().labels)
        out << QString::fromStdString(l.text);
    return out;
}

inline QRadioButton* option(const platform::PictureScreen* s, int number)
{
    return s->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(number));
}

// A click on the button's circle, not on its caption.
inline void choose(QRadioButton* option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

}  // namespace picture_driver
