#include "modules/module_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/fields.h"
#include "base/line_fault.h"

namespace tv {

ModuleLine module_line_split(ModuleCall* call) {
    if (!call->line) return {};
    // The word and its value are the line's first two fields; a word that reads more says so.
    line_fault_took(&call->fault, 2);
    return {field_first(call->line), field_second(call->line)};
}

float module_line_float(const std::string& text) {
    // The program never changes the numeric locale, so strtod reads the C notation.
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

void module_line_unknown(ModuleCall* call) {
    call->unknown = 1;
}

void module_line_no_name(ModuleCall* call, std::string_view value, int32_t field) {
    // "unknown" is what saves write for no picture, as the registry names none. An empty value names
    // nothing either and changes nothing; only the script's own line is told, as no reader of saved
    // lines tells what the module answers.
    if (value != "unknown") line_fault_note(&call->fault, LINE_FAULT_NAME, field);
}

void module_line_alone(ModuleCall* call) {
    line_fault_word_alone(&call->fault);
}

int32_t module_line_int(ModuleCall* call, std::string_view text, int32_t field) {
    line_fault_took(&call->fault, field + 1);
    return line_number(&call->fault, text, field);
}

int32_t module_line_clamped(ModuleCall* call, std::string_view text, int32_t low, int32_t high,
                            int32_t field) {
    return util_clamp(module_line_int(call, text, field), low, high);
}

float module_line_float(ModuleCall* call, const std::string& text, int32_t field) {
    line_fault_took(&call->fault, field + 1);
    return static_cast<float>(line_decimal(&call->fault, text, field));
}

namespace {
// Formats one line of at most 255 characters (longer lines are cut) for the writer.
void write_formatted(void (*write_line)(const char* line), const char* format, va_list args) {
    if (!write_line) return;
    char line[256];
    std::vsnprintf(line, sizeof line, format, args);
    write_line(line);
}
} // namespace

void module_writef(ModuleCall* call, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write_formatted(call->write_line, format, args);
    va_end(args);
}

void module_write_line(void (*write_line)(const char* line), const char* format, ...) {
    va_list args;
    va_start(args, format);
    write_formatted(write_line, format, args);
    va_end(args);
}

} // namespace tv
