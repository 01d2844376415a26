// Fuzz target: the script's value macros and defines. Each input line is one step: "d,NAME,number"
// defines a number, "s,name,text" sets a string variable, "v,text" reads a value through the defines,
// and any other line is an event value whose macro is expanded (a "for" ramp posts its later steps).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/event.h"
#include "control/event_macros.h"
#include "control/script_defines.h"
#include "control/text_copy.h"
#include "fuzz_target.h"

namespace {

void expand(const std::string& value) {
    tv::Event e{};
    e.time_ms = 1000;
    e.key = tv::control_text_copy("mixer");
    e.value = tv::control_text_copy(value);
    tv::event_expand_macros(&e);
    if (e.value && std::strcmp(e.value, value.c_str()) != 0)
        tv::fuzz::fuzz_check(std::strlen(e.value) <= tv::MACRO_VALUE_MAX,
                             "an expanded value within its limit");
    std::free(e.key);
    std::free(e.value);
    // The steps a ramp posted share the family with this event, which holds one reference to it.
    if (e.family && --e.family->refs == 0) std::free(e.family);
}

void macros_one(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int n = 0; n < 64 && start < text.size(); ++n) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, 2, "d,") == 0) {
            tv::script_define_line(line.c_str() + 2);
        } else if (line.compare(0, 2, "s,") == 0) {
            size_t comma = line.find(',', 2);
            std::string name = line.substr(2, comma == std::string::npos ? std::string::npos : comma - 2);
            tv::script_set_string(name.c_str(), comma == std::string::npos ? "" : line.c_str() + comma + 1);
        } else if (line.compare(0, 2, "v,") == 0) {
            int32_t v = tv::script_define_clamped(line.c_str() + 2, -100, 100);
            tv::fuzz::fuzz_check(v >= -100 && v <= 100, "a clamped define inside its range");
            tv::script_define_exists(line.c_str() + 2);
        } else {
            expand(line);
        }
    }
    tv::fuzz::fuzz_check(tv::DEFINE_COUNT <= tv::DEFINE_CAPACITY, "defines within their capacity");
    for (int32_t i = 0; i < tv::DEFINE_COUNT; ++i)
        tv::fuzz::fuzz_check(std::memchr(tv::DEFINE_TABLE[i].name, 0, sizeof tv::DEFINE_TABLE[i].name) !=
                                 nullptr,
                             "define names end inside their field");
    tv::event_list_clear();
    tv::script_defines_clear();
}

} // namespace

TV_FUZZ_TARGET(macros, nullptr, macros_one);
