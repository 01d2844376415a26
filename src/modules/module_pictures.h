// Loading and releasing a module's own pictures by their file names.
#pragma once

#include <initializer_list>

#include "gfx/picture.h"

namespace tv {

struct PictureFile {
    Picture* picture;
    const char* name;
};

// Loads the picture from its file (a name of the module's own), releasing what it held (a failure is
// logged by the loader and leaves the picture empty).
void module_picture_load(Picture* picture, const char* name);
void module_pictures_load(std::initializer_list<PictureFile> files);
void module_pictures_free(std::initializer_list<Picture*> pictures);

} // namespace tv
