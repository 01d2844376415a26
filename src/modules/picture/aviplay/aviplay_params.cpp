// The parameter lines of a row: saved in a fixed order, parsed one at a time.
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/line_fault.h"
#include "base/show_time.h"
#include "modules/module_lines.h"
#include "modules/picture/aviplay/aviplay_parts.h"

namespace tv {

using namespace aviplay;

void aviplay_save(ModuleCall* call, const AviplayState* st) {
    if (st->clip < 0 || st->clip >= bank.clip_count) {
        module_writef(call, "nofile");
    } else {
        const ClipEntry& c = bank.clips[st->clip];
        module_writef(call, "file,%s", c.path);
        module_writef(call, "frame,%d", static_cast<int>(st->position));
        if (st->direction == 0) module_writef(call, "dir_forward");
        module_writef(call, "%s", c.loop ? "loop" : "noloop");
        if (c.pingpong) module_writef(call, "pingpong");
        if (c.deinterlace) module_writef(call, "deinterlace");
    }
    if (st->rewind_forward) module_writef(call, "rewind_forward,%d", static_cast<int>(st->rewind_forward));
    if (st->rewind_backward) module_writef(call, "rewind_backward,%d", static_cast<int>(st->rewind_backward));
    if (st->rand_frame) module_writef(call, "rand_frame");
    if (st->mouse_pos) module_writef(call, "mouse_pos");
    module_writef(call, "bank,%d", static_cast<int>(st->bank));
}

void aviplay_parse(ModuleCall* call, AviplayState* st) {
    if (!call->line) return;
    const ModuleLine line = module_line_split(call);
    const std::string& v = line.value;
    ClipEntry* c = st->clip >= 0 && st->clip < bank.clip_count ? &bank.clips[st->clip] : nullptr;
    const int32_t row = call->layer;
    if (line.name == "nofile") {
        // No clip: the row lets its clip go, as a selection does.
        module_line_alone(call);
        aviplay_release_clip(st, row);
    } else if (line.name == "file") {
        const int32_t index = aviplay_find_clip(v, -1);
        line_fault_took(&call->fault, 3); // "file,<clip>,prev"
        if (index >= 0)
            aviplay_select(st, row, index, field_third(call->line) == "prev" || st->keep_position);
        else
            module_line_no_name(call, v);
    } else if (line.name == "frame") {
        st->origin = module_line_int(call, v);
        st->base_time = SHOW_TIME_MS.load();
    } else if (line.name == "frame_rate") {
        // Kept with the reader; playback runs at the clip's own rate.
        const float fps = module_line_float(call, v);
        if (c) st->reader.fps = fps;
    } else if (line.name == "dir_forward") {
        module_line_alone(call);
        st->direction = 0;
    } else if (line.name == "dir_backward") {
        module_line_alone(call);
        st->direction = 1;
    } else if (line.name == "loop" || line.name == "noloop") {
        module_line_alone(call);
        if (c) c->loop = line.name == "loop" ? 1 : 0;
    } else if (line.name == "pingpong") {
        module_line_alone(call);
        if (c) c->pingpong = 1;
    } else if (line.name == "deinterlace") {
        // Saved with the clip, but not read back: the clip's list line sets it.
        module_line_alone(call);
    } else if (line.name == "rewind_forward") {
        st->rewind_forward = module_line_int(call, v);
    } else if (line.name == "rewind_backward") {
        st->rewind_backward = module_line_int(call, v);
    } else if (line.name == "rand_frame") {
        module_line_alone(call);
        st->rand_frame = 1;
    } else if (line.name == "rand_seek") {
        module_line_alone(call);
        aviplay_random_seek(st);
    } else if (line.name == "mouse_pos") {
        module_line_alone(call);
        st->mouse_pos = 1;
    } else if (line.name == "bank") {
        st->bank = module_line_int(call, v);
        if (st->bank < 0 || st->bank >= AVIPLAY_BANKS) module_line_no_name(call, v); // no bank of that number
    } else if (line.name == "load") {
        // The rest of the line is a clip line of the lists, appended to the bank.
        line_fault_rest(&call->fault);
        const char* comma = std::strchr(call->line, ',');
        std::string clip_line = comma ? comma + 1 : "";
        field_trim_lower(clip_line);
        if (aviplay_clip_line(clip_line, FileOrigin{"aviplay load"}, &call->fault) == ClipLine::NO_FILE)
            module_line_no_name(call, v);
    } else {
        module_line_unknown(call);
    }
}

} // namespace tv
