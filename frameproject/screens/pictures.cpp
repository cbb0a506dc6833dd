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
    // Copies: the picture screen outlives the screen that opened it, and the
    // project may be edited while it is hidden.
    const pictures::FrameResults* found = withResults ? pictures::resultsFor(theProject()) : nullptr;
    std::shared_ptr<const pictures::FrameResults> results;
    std::shared_ptr<const ProjectModel> project;
    if (found)
        results = std::make_shared<const pictures::FrameResults>(*found);
    else
        project = std::make_shared<const ProjectModel>(theProject());

    using Kind = platform::PictureKind;
    screen->setAvailable(Kind::StructureAndLoads, true);
    for (Kind kind : {Kind::Deformed, Kind::Moment, Kind::Shear, Kind::Axial})
        screen->setAvailable(kind, results != nullptr);
    screen->setReturnAction(std::move(back));
    screen->setPictures([results, project](Kind kind, const drawing::Options& options) {
        if (!results)
            return pictures::drawStructurePicture(*project, options);
        switch (kind) {
        case Kind::StructureAndLoads: return pictures::drawPicture(*results, pictures::Picture::StructureAndLoads, options);
        case Kind::Deformed: return pictures::drawPicture(*results, pictures::Picture::Deformed, options);
        case Kind::Moment: return pictures::drawPicture(*results, pictures::Picture::Moment, options);
        case Kind::Shear: return pictures::drawPicture(*results, pictures::Picture::Shear, options);
        case Kind::Axial: return pictures::drawPicture(*results, pictures::Picture::Axial, options);
        }
        return pictures::drawStructurePicture(results->model, options);
    });
}

} // namespace frameproject::screens
