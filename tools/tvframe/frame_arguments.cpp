#include "frame_arguments.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/fields.h"
#include "modules/module_table.h"

namespace tv {

namespace {

constexpr const char* USAGE = "usage: tvframe [-c CONFIG_LINE]... [-s SCRIPT] SHOWDIR TIME_MS OUT.png\n";

bool refuse(int* exit_code, const std::string& why) {
    std::fprintf(stderr, "tvframe: %s\n%s", why.c_str(), USAGE);
    *exit_code = 2;
    return false;
}

// The kind bits (source or tool) of the module of that name, 0 when the table has none.
uint8_t module_kind(const std::string& name) {
    for (int32_t i = 0; MODULE_TABLE[i].dispatch; ++i)
        if (name == MODULE_TABLE[i].name) return MODULE_TABLE[i].kind & (MODKIND_SOURCE | MODKIND_TOOL);
    return 0;
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Whole milliseconds, 0 or more, in the 32-bit range: digits only.
bool read_ms(const std::string& text, int32_t* ms) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, *ms);
    return !text.empty() && text[0] != '-' && ec == std::errc() && p == end;
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

bool png_name(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name) c = util_tolower(c);
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// Why a configuration line cannot switch on the module it names, empty when it can or names none:
// "source_<name>" (or "source_<name>_overcontrol") wants a source of the module table, "tool_<name>"
// a tool.
std::string module_line_fault(const std::string& line) {
    // The key as the configuration store keeps it: up to the '=', trimmed and in lower case.
    std::string key = line.substr(0, line.find_first_of("=\r\n"));
    field_trim_lower(key);
    const bool source = starts_with(key, "source_");
    if (!source && !starts_with(key, "tool_")) return "";
    std::string name = key.substr(source ? 7 : 5);
    const std::string overcontrol = "_overcontrol";
    if (source && name.size() > overcontrol.size() &&
        name.compare(name.size() - overcontrol.size(), overcontrol.size(), overcontrol) == 0 &&
        module_kind(name.substr(0, name.size() - overcontrol.size())) == MODKIND_SOURCE)
        return "";
    const uint8_t kind = module_kind(name);
    if (kind == 0) return "no module is named " + name;
    if (source && kind == MODKIND_TOOL) return name + " is a tool: tool_" + name + " switches it on";
    if (!source && kind == MODKIND_SOURCE) return name + " is a source: source_" + name + " switches it on";
    return "";
}

} // namespace

bool frame_arguments(int argc, char** argv, FrameArguments* args, int* exit_code) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            std::printf("%s", USAGE);
            *exit_code = 0;
            return false;
        }
        if (a == "-c" || a == "-s") {
            if (i + 1 >= argc || argv[i + 1][0] == 0) return refuse(exit_code, a + " wants a value");
            const std::string value = argv[++i];
            if (a == "-s") {
                args->script = absolute(value);
                continue;
            }
            const std::string fault = module_line_fault(value);
            if (!fault.empty()) return refuse(exit_code, "-c " + value + ": " + fault);
            args->config_lines.push_back(value);
            continue;
        }
        // A word of a '-' and a digit is a (negative) time, refused as such below.
        if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9'))
            return refuse(exit_code, "unknown option " + a);
        words.push_back(a);
    }
    if (words.size() != 3) return refuse(exit_code, "wants a show folder, a time and a picture name");
    if (!read_ms(words[1], &args->until_ms))
        return refuse(exit_code, "the time is whole milliseconds, 0 to 2147483647: " + words[1]);
    if (!png_name(words[2]))
        return refuse(exit_code, "the picture is written as PNG, its name ends in .png: " + words[2]);
    args->show_dir = words[0];
    args->out = absolute(words[2]);
    return true;
}

} // namespace tv
