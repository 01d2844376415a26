// Keys routed to the row: model and texture steps and switches without Ctrl; object 1's deformers with
// Ctrl, object 2's with Ctrl and left Alt. Every change goes to the row's state.
#include "base/log.h"
#include "base/show_time.h"
#include "modules/generative/vq_3d/vq3d_parts.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

void toggle(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
}

// One step through 0..count - 1, wrapping; nothing when there is nothing to step through.
void step_model(int32_t* model, int32_t step) {
    if (VQ3D_MODEL_COUNT <= 0) return;
    int32_t m = *model + step;
    if (m >= VQ3D_MODEL_COUNT) m = 0;
    if (m < 0) m = VQ3D_MODEL_COUNT - 1;
    *model = m;
}

// A texture step: up from the last picture gives 0, down from below 1 gives the last picture, so a
// channel texture steps into the pictures.
void step_texture(int32_t* txt, int32_t step) {
    if (VQ3D_PICTURE_COUNT <= 0) return;
    if (step > 0)
        *txt = *txt + 1 >= VQ3D_PICTURE_COUNT ? 0 : *txt + 1;
    else
        *txt = *txt < 1 ? VQ3D_PICTURE_COUNT - 1 : *txt - 1;
}

void plain_key(Vq3dState* st, uint8_t key) {
    Vq3dObject &a = st->obj[0], &b = st->obj[1];
    switch (key) {
    case 'W': step_model(&a.model, 1); break;
    case 'Q': step_model(&a.model, -1); break;
    case 'S': step_model(&b.model, 1); break;
    case 'A': step_model(&b.model, -1); break;
    case 'R': step_texture(&a.model_txt, 1); break;
    case 'E': step_texture(&a.model_txt, -1); break;
    case 'F': step_texture(&b.model_txt, 1); break;
    case 'D': step_texture(&b.model_txt, -1); break;
    case 'U': toggle(&a.model_on); break;
    case 'Y': toggle(&a.model_flat); break;
    case 'T': toggle(&a.model_tmap); break;
    case 'J': toggle(&b.model_on); break;
    case 'H': toggle(&b.model_flat); break;
    case 'G': toggle(&b.model_tmap); break;
    case 'M': toggle(&st->merge_on); break;
    default: break;
    }
}

void deform_key(Vq3dDeform* d, uint8_t key, bool first) {
    static constexpr int32_t LEVELS[10] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 255};
    if (key >= '0' && key <= '9') {
        d->distort_level = LEVELS[key - '0'];
        return;
    }
    switch (key) {
    case 'Q': d->distort_type = 0; break;
    case 'W': d->distort_type = 1; break;
    case 'E': d->distort_type = 2; break;
    case 'R': d->distort_type = 3; break;
    case 'Z': d->distort_style = 0; break;
    case 'X': d->distort_style = 1; break;
    case 'C': d->distort_style = 2; break;
    case 'V': d->distort_style = 3; break;
    case 'B': d->distort_component ^= 4; break;
    case 'N': d->distort_component ^= 2; break;
    case 'M': d->distort_component ^= 1; break;
    case 'J': d->distort_dir ^= 4; break;
    case 'K': d->distort_dir ^= 2; break;
    case 'L': d->distort_dir ^= 1; break;
    case 'D':
        toggle(&d->fft_distort);
        if (first) log("fft distort: %d", d->fft_distort);
        break;
    case 'T':
        toggle(&d->obj_morph);
        if (d->obj_morph) d->obj_morph_time = SHOW_TIME_MS;
        break;
    case 'I':
        d->distort_component = 7;
        d->distort_style = 0;
        d->distort_type = 0;
        d->distort_dir = 0;
        break;
    default: break;
    }
}

} // namespace

void vq3d_input(Vq3dState* st, const ModuleCall* call) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN) return;
    if (!ev->ctrl)
        plain_key(st, ev->key);
    else if (!ev->lalt)
        deform_key(&st->deform[0], ev->key, true);
    else
        deform_key(&st->deform[1], ev->key, false);
}

} // namespace tv
