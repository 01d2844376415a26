// Choosing a fader's transition by name and routing input events to it.
#pragma once

#include <cstdint>

namespace tv {

// Fader k (0..2) takes the named transition; -1 when the name is unknown, else the new list index.
int32_t trans_set_fader(int32_t fader, const char* name);
int32_t trans_set_fader1(const char* name);
int32_t trans_set_fader2(const char* name);
int32_t trans_set_fader3(const char* name);

// Routes MIXER_INPUT to fader k's transition; -1 when its name is unknown, 0 when the parameter text
// stayed, else the list index.
int32_t trans_key_fader(int32_t fader);
int32_t trans_key_fader1();
int32_t trans_key_fader2();
int32_t trans_key_fader3();

// The input context set of fader k's view: 1, 2 and 0 for faders 1, 2 and 3.
inline int32_t trans_fader_context(int32_t fader) {
    return fader == 2 ? 0 : fader + 1;
}

} // namespace tv
