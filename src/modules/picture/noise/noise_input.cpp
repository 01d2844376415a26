// The keys: pictures by digit (recorded into the sequence), stepping, random and sequence switches,
// and the speed, skip and blend settings of the current picture.
#include "base/random.h"
#include "base/startup_state.h"
#include "modules/module_picture_lists.h"
#include "modules/picture/noise/noise.h"
#include "modules/picture/pic_lines.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// Any nonzero value counts as on, so a parsed 5 becomes 0.
void toggle(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
}

} // namespace

void noise_input(ModuleCall* call, NoiseState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN || ev->ctrl) return;
    const int32_t count = static_cast<int32_t>(NOISE_PICTURES.size());
    const uint8_t key = ev->key;
    if (key >= '0' && key <= '9') {
        // Key 1 selects index 0 and key 0 selects index 9. A digit beyond the list changes nothing
        // and is not recorded.
        const int32_t pic = key == '0' ? 9 : key - '1';
        if (pic < count) {
            st->pic = pic;
            st->seq[st->seq_pos] = static_cast<uint8_t>(pic);
            // After the eighth digit the position returns to 0 and the oldest entry is
            // overwritten.
            st->seq_pos = static_cast<uint8_t>((st->seq_pos + 1) % 8);
        }
        return;
    }
    // Bound before the switch, so the setting keys change the picture current when the key
    // arrived.
    NoiseAttr& a = st->attrs[pic_wrap(st->pic & 0xFF, count)];
    switch (key) {
    case 'Q': st->pic = module_pic_step(st->pic, count, -1); break;
    case 'W': st->pic = module_pic_step(st->pic, count, 1); break;
    case 'P': toggle(&st->pic_rand); break;
    case 'O': toggle(&st->pic_seq); break;
    case 'A': a.add += 2; break;
    case 'S':
        // Stops above zero: 3 goes to 1, while 2 stays.
        if (a.add > 2) a.add -= 2;
        break;
    case 'D': a.add = 2; break;
    case 'F': a.add = rand_next() % FRAME_HEIGHT; break;
    case 'N': a.addw += 1; break;
    case 'B': a.addw -= 1; break;
    // With addw at the frame width, add counts whole rows.
    case 'M': a.addw = FRAME_WIDTH; break;
    case 'X': a.hadd += 1; break;
    case 'Z': a.hadd -= 1; break;
    case 'C': a.hadd = 0; break;
    case 'V': toggle(&a.hadd_rand); break;
    // Being a byte, the row wraps from 255 to 0, and from 0 to 255 the other way.
    case 'L': ++a.blur; break;
    case 'K': --a.blur; break;
    case 'J': a.blur = 63; break;
    case 'G': toggle(&a.blur_type); break;
    case 'H': toggle(&a.blur_rand); break;
    default: break;
    }
}

} // namespace tv
