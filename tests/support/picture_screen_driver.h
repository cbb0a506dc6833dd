// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screen tests of the three programs do on the shared picture
// screen: read the value labels of the picture shown, find a radio button
// by its number, and click it as a user would; move the mouse to a point of
// the structure and type a section query.

#include "platform/picturescreen.h"
#include "platform/pictureview.h"

#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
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

// The widget point of the view that shows structure point `p` (the view's
// mapping read back through toDrawing at two corners).
inline QPoint widgetPoint(const platform::PictureView* view, drawing::Point p)
{
    const auto origin = view->toDrawing(QPointF(0, 0));
    const auto corner = view->toDrawing(QPointF(100, 100));
    if (!origin || !corner)
        return {};
    const double scale = 100 / (corner->x - origin->x);
    return QPoint(qRound((p.x - origin->x) * scale), qRound((origin->y - p.y) * scale));
}

// A real mouse move over the picture to the structure point `p`.
inline void hover(platform::PictureScreen* s, drawing::Point p)
{
    QTest::mouseMove(s->view(), widgetPoint(s->view(), p));
}

// Types member and distance into "单元" and "距离", clicks "查询" and returns the line.
inline QString ask(platform::PictureScreen* s, const QString& member, const QString& x)
{
    auto* memberField = s->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* distanceField = s->findChild<QLineEdit*>(QStringLiteral("Text2"));
    // Keystrokes where QTest has keys for them, else as an input method would insert the text.
    const auto typeInto = [](QLineEdit* field, const QString& text) {
        field->clear();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(field, text);
        else
            field->insert(text);
    };
    typeInto(memberField, member);
    typeInto(distanceField, x);
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    return s->sectionText();
}

}  // namespace picture_driver
