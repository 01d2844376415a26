// Script lines the engine cannot use: an unknown key, row, module, word or name, a value that is no
// number, or a time that does not read. The show plays on as the line leaves it; the log names the
// line and what was wrong, once, so that a channel that stays black has its reason. What was told is
// remembered in a bounded set: past it, one line says that further unusable lines are no longer named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/line_fault.h"
#include "control/event.h"

namespace tv {

// Notices remembered (and so named) before the rest go unnamed.
constexpr int32_t SCRIPT_NOTICES_MAX = 4096;
// The line's text and an outside word in a notice are cut to these lengths.
constexpr size_t SCRIPT_NOTICE_LINE_MAX = SCRIPT_LINE_MAX;
constexpr size_t SCRIPT_NOTICE_WORD_MAX = 31;

// Logs `script > <where>: "<line>": <what>` the first time that line is told (a time that does not
// read). where names the line's source (a script's name, "cmd", an inserted file) or is empty.
void script_line_unusable(std::string_view where, std::string_view line, std::string_view what);
// The same for a due event, its text "key,value" and its show time: told once per key and `what`;
// the steps of one value macro, whose notices differ only in their numbers ("5x", "10x", ...), say it
// once. An event whose value a macro has expanded is quoted as its line was written, then as the step:
// `"mixer,blur,{rnd,1,5}x" expanded to "mixer,blur,3x": <what>`.
void script_event_unusable(const Event* event, std::string_view what);
// The event as a line of script text without its time: "key,value", or the key alone.
std::string script_event_text(const Event* event);
// An outside word in double quotes, cut, for the `what` of a notice; a tab in it is shown as \t and
// another control character as \x and its two hex digits.
std::string script_notice_word(std::string_view word);
// The `what` of a value that is no number where a number is read: `"<text>" for <what> is no
// number, read as 0` (or as the reader's fallback).
std::string script_notice_no_number(std::string_view text, std::string_view what,
                                    std::string_view read = "0");
// The `what` of a value read from its leading part, the text beginning with a number but not being
// wholly one: `"<text>" for <what> is read as <read>`.
std::string script_notice_read_as(std::string_view text, std::string_view what, std::string_view read);
// The `what` of the value fault that a line's reader answered, the value being the fault's field of the
// line, and what the value is for, such as `state word "pic" of module "picblur"`: `no "<value>" for
// <what>`, the notice of no number, that of a number read from its leading part, `extra field
// "<field>" for <what> is not read` (with `: "<word>" takes no value and is read alone` when the word
// takes none) or `empty value for <what> is read as "<word>" alone`; empty for no fault.
std::string script_notice_fault(const LineFault& fault, std::string_view line, std::string_view what);

// Tells the first field of the event's value past the `taken` fields that its handler reads
// (line_fault_extra), as a field for the event's key: "goto,+100,x" reads its time only, and "nop,x"
// (taken 0) reads nothing.
void script_event_extra_fields(const Event* event, int32_t taken);

// The `what` of a "$define" value ("NAME,number") that is not whole: no name, no value, a value that
// is no number (read as 0), one that only begins with a number (read as that), or a field after the
// number; empty for a whole one.
std::string script_define_notice(std::string_view value);

// Notices told so far (for the tests); forgetting them lets every line be told again.
int32_t script_notices_count();
void script_notices_clear();

} // namespace tv
