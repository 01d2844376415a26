/*
 * Gathers registered pictures into a list and turns a parameter value or a key press into an index
 * of it. The index ties the functions together: module_pic_from_line and module_pic_keys produce
 * it, and module_pic_name checks its range again, since a list gathered anew may be shorter.
 */
#include "modules/module_picture_lists.h"

#include <cstdlib>

#include "base/fields.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "modules/module_lines.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

void module_collect_pictures(std::vector<Picture*>* list, size_t limit, const char* own_group,
                             bool (*fits)(const Picture*)) {
    const int32_t n = picreg_count_group(own_group);
    // The limit also counts entries that were in the list before the call.
    for (int32_t i = 0; i < n && list->size() < limit; ++i) {
        Picture* p = picreg_nth_in_group(i, own_group);
        if (p && p->pixels && fits(p)) list->push_back(p);
    }
}

int32_t module_pic_from_line(ModuleCall* call, const std::vector<Picture*>& list, const std::string& value,
                             int32_t current) {
    if (const Picture* found = picreg_find(value.c_str())) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == found) return static_cast<int32_t>(i);
        // A registered name outside the list is refused here and not tried as a number, even if
        // the name is "3".
        module_line_no_name(call, value);
        return current;
    }
    // Only a value that is wholly a number is an index: a misspelt name that begins with digits is a
    // name of nothing, not the picture of its leading number.
    const int32_t n = util_atoi(value);
    const bool in_list = util_is_whole_number(value) && n >= 0 && n < static_cast<int32_t>(list.size());
    if (!in_list) module_line_no_name(call, value);
    return in_list ? n : current;
}

const char* module_pic_name(const std::vector<Picture*>& list, int32_t pic) {
    if (pic < 0 || pic >= static_cast<int32_t>(list.size())) return "unknown";
    return picreg_name_of(list[static_cast<size_t>(pic)]);
}

int32_t module_pic_step(int32_t pic, int32_t count, int32_t direction) {
    if (count <= 0) return pic;
    // With five pictures, -1 from 0 gives 4 and +1 from 4 gives 0; an index past the end goes to 0
    // on a forward step.
    if (direction < 0) return pic - 1 < 0 ? count - 1 : pic - 1;
    return pic + 1 >= count ? 0 : pic + 1;
}

void module_pic_keys(const ModuleCall* call, int32_t* pic, int32_t count) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN || ev->ctrl) return;
    if (ev->key == 'Q') *pic = module_pic_step(*pic, count, -1);
    if (ev->key == 'W') *pic = module_pic_step(*pic, count, 1);
}

Picture* module_picture_new(const Picture& loaded) {
    return new Picture(loaded);
}

void module_picture_delete(Picture* picture) {
    if (!picture) return;
    // This comes first because it needs the record that delete destroys.
    gfx_pic_free(picture);
    delete picture;
}

} // namespace tv
