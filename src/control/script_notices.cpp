#include "control/script_notices.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "base/fields.h"
#include "base/log.h"
#include "control/event.h"
#include "control/script_time.h"

namespace tv {

namespace {

std::mutex NOTICES_LOCK;
std::unordered_set<std::string> TOLD;
bool FULL_TOLD = false;

std::string_view cut(std::string_view text, size_t max) {
    return text.size() > max ? text.substr(0, max) : text;
}

// True the first time the notice is asked for; once the set is full, false for every new notice, and
// the first of those says so.
bool first_time(std::string memory) {
    std::lock_guard<std::mutex> guard(NOTICES_LOCK);
    if (TOLD.count(memory)) return false;
    if (TOLD.size() >= static_cast<size_t>(SCRIPT_NOTICES_MAX)) {
        if (!FULL_TOLD)
            log("script > %d unusable lines named; further ones are no longer named", SCRIPT_NOTICES_MAX);
        FULL_TOLD = true;
        return false;
    }
    TOLD.insert(std::move(memory));
    return true;
}

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The notice of a macro's step as it is remembered: each number in it (a run of digits that does not
// go on a name, such as the "2" of "cross_fade2", with its sign) becomes '#'. The steps of one value
// macro differ only in their numbers ("5x" read as 5, "10x" as 10), so they are remembered as one
// notice of their line.
std::string without_numbers(std::string_view what) {
    std::string kept;
    for (size_t i = 0; i < what.size(); ++i) {
        const char c = what[i];
        const bool digit = c >= '0' && c <= '9';
        if (!digit || (i > 0 && name_char(what[i - 1]))) {
            kept.push_back(c);
            continue;
        }
        const bool sign = i > 0 && what[i - 1] == '-' && (i < 2 || !name_char(what[i - 2]));
        if (sign)
            kept.back() = '#';
        else
            kept.push_back('#');
        while (i + 1 < what.size() && what[i + 1] >= '0' && what[i + 1] <= '9') ++i;
    }
    return kept;
}

// Logs the notice of the line, quoted; a line that a value macro expanded is quoted as it was written,
// then as what it expanded to.
void tell(std::string_view where, std::string_view line, std::string_view what,
          std::string_view expanded = {}) {
    std::string text = "\"" + std::string(cut(line, SCRIPT_NOTICE_LINE_MAX)) + "\"";
    if (!expanded.empty())
        text += " expanded to \"" + std::string(cut(expanded, SCRIPT_NOTICE_LINE_MAX)) + "\"";
    const std::string reason(what);
    if (where.empty())
        log("script > %s: %s", text.c_str(), reason.c_str());
    else
        log("script > %s: %s: %s", std::string(where).c_str(), text.c_str(), reason.c_str());
}

// The event's line as it was written when a value macro has changed its value since (the steps of a
// ramp share their line's), else empty.
std::string written_text(const Event* event) {
    const char* written =
        event->family && event->family->written[0] ? event->family->written : event->unexpanded;
    if (!written || !event->value || std::strcmp(written, event->value) == 0) return {};
    return std::string(cut(event->key ? event->key : "", SCRIPT_NOTICE_LINE_MAX)) + "," + written;
}

} // namespace

void script_line_unusable(std::string_view where, std::string_view line, std::string_view what) {
    std::string memory = "line\n";
    memory += cut(line, SCRIPT_NOTICE_LINE_MAX);
    if (first_time(std::move(memory))) tell(where, line, what);
}

void script_event_unusable(const Event* event, std::string_view what) {
    const std::string_view key = event->key ? event->key : "";
    std::string memory = "event\n";
    memory += cut(key, SCRIPT_NOTICE_LINE_MAX);
    memory += '\n';
    if (event->family) {
        memory += "steps " + std::to_string(event->family->id) + '\n';
        memory += without_numbers(what);
    } else {
        memory += what;
    }
    if (!first_time(std::move(memory))) return;
    const std::string written = written_text(event);
    if (written.empty())
        tell("at " + script_format_time(event->time_ms), script_event_text(event), what);
    else
        tell("at " + script_format_time(event->time_ms), written, what, script_event_text(event));
}

std::string script_event_text(const Event* event) {
    std::string line(cut(event->key ? event->key : "", SCRIPT_NOTICE_LINE_MAX));
    if (event->value) line.append(",").append(cut(event->value, SCRIPT_NOTICE_LINE_MAX));
    return line;
}

std::string script_notice_word(std::string_view word) {
    std::string quoted(1, '"');
    // A tab or another control character would not be seen in the log: it is written as its escape.
    for (const char c : cut(word, SCRIPT_NOTICE_WORD_MAX)) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 32 || byte == 127) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            quoted += escape;
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('"');
    return quoted;
}

std::string script_notice_no_number(std::string_view text, std::string_view what, std::string_view read) {
    std::string notice = script_notice_word(text);
    notice.append(" for ").append(what).append(" is no number, read as ").append(read);
    return notice;
}

std::string script_notice_read_as(std::string_view text, std::string_view what, std::string_view read) {
    std::string notice = script_notice_word(text);
    notice.append(" for ").append(what).append(" is read as ").append(read);
    return notice;
}

std::string script_notice_fault(const LineFault& fault, std::string_view line, std::string_view what) {
    const std::string value = field_nth(line, fault.field, ',', 1);
    if (fault.kind == LINE_FAULT_NAME)
        return "no " + script_notice_word(fault.read[0] ? std::string(fault.read) : value) + " for " +
               std::string(what);
    if (fault.kind == LINE_FAULT_NUMBER)
        return script_notice_no_number(value, what, fault.read[0] ? fault.read : "0");
    if (fault.kind == LINE_FAULT_READ_AS) return script_notice_read_as(value, what, fault.read);
    if (fault.kind == LINE_FAULT_EXTRA) {
        std::string notice =
            "extra field " + script_notice_word(fault.read) + " for " + std::string(what) + " is not read";
        // A word that takes no value did what it does alone: "fire,0" still turns fire on.
        if (fault.taken == LINE_TAKEN_WORD)
            notice += ": " + script_notice_word(line_field(line, 0)) + " takes no value and is read alone";
        return notice;
    }
    if (fault.kind == LINE_FAULT_EMPTY)
        return "empty value for " + std::string(what) + " is read as " +
               script_notice_word(line_field(line, 0)) + " alone";
    return {};
}

void script_event_extra_fields(const Event* event, int32_t taken) {
    const std::string_view value = event->value ? event->value : "";
    LineFault fault{};
    line_fault_extra_after(&fault, value, taken);
    if (fault.kind != LINE_FAULT_NONE)
        script_event_unusable(event, script_notice_fault(fault, value, script_notice_word(event->key)));
}

std::string script_define_notice(std::string_view value) {
    const std::string name = field_first(value), number = field_second(value);
    if (name.empty()) return "no name to define";
    const std::string define = script_notice_word("$" + name);
    if (number.empty()) return "no value for " + define + ", read as 0";
    // The value as script_define_line reads it.
    LineFault fault{};
    line_number(&fault, number, 1);
    line_fault_extra_after(&fault, value, 2); // the name and its number
    return script_notice_fault(fault, value, fault.kind == LINE_FAULT_EXTRA ? "\"$define\"" : define);
}

int32_t script_notices_count() {
    std::lock_guard<std::mutex> guard(NOTICES_LOCK);
    return static_cast<int32_t>(TOLD.size());
}

void script_notices_clear() {
    std::lock_guard<std::mutex> guard(NOTICES_LOCK);
    TOLD.clear();
    FULL_TOLD = false;
}

} // namespace tv
