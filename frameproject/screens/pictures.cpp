// SPDX-License-Identifier: GPL-3.0-or-later
// "图形显示" of Form8 and Form9: the shared picture screen fed from the project.

#include "frameproject/screens/forms.h"

#include "frameproject/pictures/frame_pictures.h"
#include "platform/picturescreen.h"

#include <memory>

namespace frameproject::screens {

void openPictures(bool withResults, std::function<void()> back)
{
    auto* screen = platform::open<platform::PictureScreen>();
    if (!screen)
        return;
    // The set keeps copies: the picture screen outlives the screen that
    // opened it, and the project may be edited while it is hidden.
    const pictures::FrameResults* found = withResults ? pictures::resultsFor(theProject()) : nullptr;
    screen->setReturnAction(std::move(back));
    screen->setPictureSet(found ? std::make_shared<const pictures::ProjectPictureSet>(*found)
                                : std::make_shared<const pictures::ProjectPictureSet>(theProject()));
}

}  // namespace frameproject::screens
