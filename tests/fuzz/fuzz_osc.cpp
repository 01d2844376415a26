// Fuzz target: any bytes as the argument part of an OSC message, parsed by its type tags or by
// guessing, and once more with guessing only. The bytes are copied into a block of exactly their
// length, so any read past the end is seen.
#include <cstdint>
#include <cstring>
#include <vector>

#include "control/osc.h"
#include "fuzz_target.h"

namespace {

size_t DIAGNOSTIC_BYTES = 0;

void osc_one(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    const uint8_t* at = copy.empty() ? nullptr : copy.data();
    tv::OscMessage message;
    tv::osc_message_init(&message);
    tv::TypeTaggedArgs(at, size, &message);
    tv::HeuristicallyTypeGuessedArgs(at, size, size & 1, &message);
    if (at) {
        tv::IsNiceString(at, at + size);
        tv::DataAfterAlignedString(at, at + size);
    }
    // A diagnostic sink formats every text the parser gives.
    tv::OSC_DIAGNOSTIC = [](const char* text) { DIAGNOSTIC_BYTES += std::strlen(text); };
    tv::TypeTaggedArgs(at, size, &message);
    tv::OSC_DIAGNOSTIC = nullptr;
}

} // namespace

TV_FUZZ_TARGET(osc, nullptr, osc_one);
