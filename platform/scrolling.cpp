// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scrolling.h"

#include "platform/screen.h"

#include <QLabel>
#include <QTimer>

namespace platform {

ScrollingHeading::ScrollingHeading(Screen* screen, QLabel* label, int stepTwips, int intervalMs)
    : QObject(screen), screen_(screen), label_(label), timer_(new QTimer(this)), step_(stepTwips)
{
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &ScrollingHeading::tick);
    timer_->start();
}

void ScrollingHeading::tick()
{
    if (!screen_ || !label_)
        return;
    const int moved = screen_->left(label_) - step_;
    if (moved < -screen_->widthOf(label_))
        screen_->setLeft(label_, screen_->outerWidth());
    else
        screen_->setLeft(label_, moved);
}

}  // namespace platform
