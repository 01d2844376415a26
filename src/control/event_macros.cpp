#include "control/event_macros.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/log.h"
#include "base/random.h"
#include "base/show_time.h"
#include "control/script_defines.h"
#include "control/script_notices.h"
#include "control/text_copy.h"

namespace tv {

namespace {

struct Macro {
    std::string prefix, suffix;
    std::vector<std::string> args; // args[0] names the macro
};

// Splits "prefix{name,args}suffix"; false when the value holds no macro.
bool macro_split(const char* value, Macro* macro) {
    if (!event_value_has_macro(value)) return false;
    std::string_view text(value);
    size_t open = text.find('{');
    size_t close = text.find('}');
    macro->prefix = text.substr(0, open);
    macro->suffix = text.substr(close + 1);
    std::string_view inner = text.substr(open + 1, close - open - 1);
    int fields = 1;
    for (char c : inner) fields += c == ',';
    for (int n = 0; n < fields; ++n) {
        std::string arg = field_nth(inner, n, ',', 1);
        if (arg.size() > MACRO_ARG_MAX) {
            log("script > macro argument cut to %d characters", MACRO_ARG_MAX);
            arg.resize(MACRO_ARG_MAX);
        }
        macro->args.push_back(arg);
    }
    return true;
}

// Argument n, or the empty text when it is missing.
const char* macro_arg(const Macro& macro, size_t n) {
    return n < macro.args.size() ? macro.args[n].c_str() : "";
}

// Argument n as a number (or, with defines, a define) that it reads as; one that is neither reads as
// 0 and is told, and one that only begins with a number is told as read from that.
const char* macro_number(const Event* event, const Macro& macro, size_t n, bool defines) {
    const char* arg = macro_arg(macro, n);
    const ScriptNumberForm form = script_number_form(arg, defines);
    const std::string what = "the macro " + script_notice_word(macro.args[0]);
    if (form == SCRIPT_NUMBER_NONE)
        script_event_unusable(event, script_notice_no_number(arg, what));
    else if (form == SCRIPT_NUMBER_LEADING)
        script_event_unusable(event, script_notice_read_as(arg, what, std::to_string(util_atoi(arg))));
    return arg;
}

// prefix + middle + suffix, cut to the longest value.
std::string macro_value(const Macro& macro, const std::string& middle) {
    std::string value = macro.prefix + middle + macro.suffix;
    if (value.size() > MACRO_VALUE_MAX) {
        log("script > macro value cut to %d characters", MACRO_VALUE_MAX);
        value.resize(MACRO_VALUE_MAX);
    }
    return value;
}

std::string macro_value(const Macro& macro, int32_t number) {
    return macro_value(macro, std::to_string(number));
}

void set_value(Event* event, const std::string& value) {
    char* copy = control_text_copy(value);
    if (!copy) return;
    std::free(event->value);
    event->value = copy;
}

// {for,from,to,step,duration}: the event runs with from; the later steps are posted pending,
// spread evenly over the duration, and the final value to comes at the end of it. The steps count
// against the budget of the event's line, which nested ramps share.
void macro_for(Event* event, const Macro& macro) {
    int32_t from = script_define_clamped(macro_number(event, macro, 1, true), -10240, 10240);
    int32_t to = script_define_clamped(macro_number(event, macro, 2, true), -10240, 10240);
    int32_t step = script_define_clamped(macro_number(event, macro, 3, true), 0, 512);
    int32_t duration = script_define_clamped(macro_number(event, macro, 4, true), 0, 65536);
    const std::string key = event->key;
    const int32_t start = event->time_ms;
    const PostOrigin work = event_work_origin(event);
    if (from == to) {
        // No ramp: the event itself takes the final value.
        set_value(event, macro_value(macro, to));
        return;
    }
    set_value(event, macro_value(macro, from));
    // A step of 0 would never reach to: only the first and the final value are given.
    if (step > 0) {
        const int32_t dir = from < to ? 1 : -1;
        for (int32_t counter = from + dir * step; dir > 0 ? counter < to : counter > to;
             counter += dir * step) {
            int64_t offset = static_cast<int64_t>(counter - from) * duration / (to - from);
            if (!event_post_step(event, work, show_time_add(start, offset), key.c_str(),
                                 macro_value(macro, counter).c_str()))
                return;
        }
    }
    event_post_step(event, work, show_time_add(start, duration), key.c_str(), macro_value(macro, to).c_str());
}

// {rnd,min,max}: a number drawn from min..max.
void macro_rnd(Event* event, const Macro& macro) {
    int32_t lo = util_atoi_clamped(macro_number(event, macro, 1, false), -512, 512);
    int32_t hi = util_atoi_clamped(macro_number(event, macro, 2, false), -512, 512);
    if (hi < lo) return;
    set_value(event, macro_value(macro, lo + rand_next() % (hi - lo + 1)));
}

// {str,name}: the text of a string variable (none set: the empty text, and told).
void macro_str(Event* event, const Macro& macro) {
    const char* text = script_string_find(macro_arg(macro, 1));
    if (!text)
        script_event_unusable(event, "no string " + script_notice_word(macro_arg(macro, 1)) +
                                         " is set: read as empty");
    set_value(event, macro_value(macro, std::string(text ? text : "")));
}

} // namespace

bool event_value_has_macro(const char* value) {
    if (!value || std::strchr(value, ';')) return false;
    const char* open = std::strchr(value, '{');
    const char* close = std::strchr(value, '}');
    return open && close && close > open;
}

void event_expand_macros(Event* event) {
    Macro macro;
    if (!macro_split(event->value, &macro)) return;
    const std::string& name = macro.args[0];
    if (name == "for")
        macro_for(event, macro);
    else if (name == "rnd")
        macro_rnd(event, macro);
    else if (name == "str")
        macro_str(event, macro);
    else if (std::strcmp(event->key, "log") != 0) // a log text may hold braces of its own
        script_event_unusable(event, "unknown macro " + script_notice_word(name) + ": the value is kept");
}

} // namespace tv
