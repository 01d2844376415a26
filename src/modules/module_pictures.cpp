/*
 * Frees a picture's old content before loading a named file into the same record, so the loader
 * does not overwrite content that still needs releasing; the list forms work in list order.
 */
#include "modules/module_pictures.h"

#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"

namespace tv {

void module_picture_load(Picture* picture, const char* name) {
    gfx_pic_free(picture);
    file_load_picture(file_dat_name(FileOrigin{"module picture"}, name), picture);
}

void module_pictures_load(std::initializer_list<PictureFile> files) {
    for (const PictureFile& f : files) module_picture_load(f.picture, f.name);
}

void module_pictures_free(std::initializer_list<Picture*> pictures) {
    for (Picture* p : pictures) gfx_pic_free(p);
}

} // namespace tv
