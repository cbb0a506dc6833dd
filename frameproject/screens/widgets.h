// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the screens of frameproject: text conversions, fonts
// and the styles of the controls made by platform/controls.h.

#include "platform/controls.h"
#include "platform/screen.h"

#include <QString>

#include <string>
#include <string_view>

namespace frameproject::screens {

inline QString toQ(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string toStd(const QString& text) { return text.toStdString(); }

// Plain number text of a stored value, as a field shows it.
QString plain(double value);

// Fonts of the screens: "宋体" 14.25 for labels and buttons, "Times New Roman"
// 14.25 for fields and combo boxes.
QFont labelFont();
QFont fieldFont();
// "图形显示" sits in the narrow space beside a row of buttons: "宋体" one size
// smaller than the buttons, so its caption fits.
QFont pictureButtonFont();

// Labels (at the top, centred or left) and buttons in the label font; fields
// and combo boxes in the field font.
platform::ControlStyle labelStyle(bool centred = false);
platform::ControlStyle buttonStyle();
platform::ControlStyle fieldStyle();

}  // namespace frameproject::screens
