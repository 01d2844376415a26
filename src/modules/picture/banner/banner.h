// banner: one of up to 128 prepared texts, rendered with a TrueType font, at the bottom centre of the
// frame or at a given position; once shown, the text is typed out character by character over a set
// time. The texts come from banner\list.txt (the text list format of text_list.h).
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "modules/picture/banner/text_list.h"

namespace tv {

// The row state: the text shown (entry), when it started, how long it types, where it stands.
struct BannerState : TextShow {};

// The module-wide texts.
extern TextEntry BANNER_TEXTS[TEXT_ENTRIES];
extern int32_t BANNER_TEXT_COUNT;

void banner_dispatch(uint8_t command, ModuleCall* call);

// The bytes of a text of length bytes shown e ms after its start when it types out over time_show ms:
// none before the start, the whole text from time_show on, and whole characters of a 16-bit text.
int32_t banner_bytes_shown(int64_t e, int32_t length, int32_t time_show, uint8_t wide);

} // namespace tv
