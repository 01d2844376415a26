// The configuration error report: the output folders and the files the configuration names that
// do not exist.
#include <cctype>
#include <cstdio>
#include <string>

#include "base/files.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gui/setup/config_schema.h"

namespace tv {

// Grows by appending: a line added through config_error_line stays until config_error_report
// clears the text.
std::string CONFIG_REPORT;
int32_t CONFIG_ERROR_COUNT = 0;
int32_t CONFIG_REPORT_TIME = 0;
int32_t CONFIG_REPORT_ROWS = 1;

namespace {

// The cast to unsigned char matters because toupper is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The message of a check with the row's text, when the row is switched on.
bool row_text(const char* key, const char** text) {
    // Only the general and sources tables are searched, so a key of a MIDI table is never found
    // here.
    const ConfigKeyDesc* d = config_find_enabled_desc(key);
    // A switched-off row is not checked at all, so a missing file behind it is no error.
    if (!d) return false;
    *text = config_desc_text(d);
    return true;
}

// The format must hold exactly one %s. The buffer cuts long paths, and config_error_line then cuts
// the message to its own, shorter limit.
void add_formatted(const char* format, const char* text) {
    char message[512];
    std::snprintf(message, sizeof message, format, text);
    config_error_line(message);
}

} // namespace

// A null message still adds a line and counts as an error. The limit covers the message alone,
// without the bullet and the line end.
void config_error_line(const char* message) {
    CONFIG_REPORT += "* ";
    CONFIG_REPORT += std::string(message ? message : "").substr(0, CONFIG_ERROR_MESSAGE_MAX);
    CONFIG_REPORT += "\n";
    ++CONFIG_ERROR_COUNT;
}

void config_check_dir(const char* key, const char* format, uint8_t search) {
    const char* text;
    if (!row_text(key, &text)) return;
    // With search the folder lies under dat/; else it is a folder of the host, as the key names it.
    const int found =
        search ? file_match_exists(file_dat_name(FileOrigin{key}, text)) : file_host_match_exists(text);
    if (!found) add_formatted(format, text);
}

void config_check_file(const char* key, const char* format) {
    const char* text;
    // The order of the two tests matters: text is set only when row_text returns true.
    if (row_text(key, &text) && !file_exists(file_dat_name(FileOrigin{key}, text)))
        add_formatted(format, text);
}

void config_error_report() {
    // The checks below append and count, so the text and the counter must be reset first.
    CONFIG_REPORT.clear();
    CONFIG_ERROR_COUNT = 0;
    CONFIG_REPORT_TIME = SHOW_TIME_MS.load();
    CONFIG_REPORT_ROWS = 1;
    char line[512];
    std::snprintf(line, sizeof line, "*** config #F1#%s#F7# error report ***\n \n", CONFIG_NAME.c_str());
    CONFIG_REPORT += upper(line);
    config_check_dir("avi_dir", "INVALID OUTPUT DIRECTORY for saving AVI video files: %s", 0);
    config_check_dir("snap_dir", "INVALID OUTPUT DIRECTORY for saving TGA image snapshots: %s", 0);
    config_check_dir("state_dir", "INVALID OUTPUT DIRECTORY for saving TVS files (tarvelin's presents): %s",
                     0);
    // With the built-in switches this row and the next two are off, so only the three folders
    // above are checked.
    config_check_file("replay", "MISSING REPLAY FILE for CTL timeline script recordings: dat\\%s");
    config_check_file("output_shader", "MISSING IMAGE FILE for output shader: dat\\%s");
    config_check_file("gui_wallpaper",
                      "MISSING IMAGE FILE for gui wallpaper (higher than 1024x768 mode): dat\\%s");
    CONFIG_REPORT += "\n";
    // Valid only after the last check, since each check may raise the count.
    if (CONFIG_ERROR_COUNT > 0) {
        std::snprintf(line, sizeof line, "#fd#[! ^O%d^o error%s found !]\n", CONFIG_ERROR_COUNT,
                      CONFIG_ERROR_COUNT == 1 ? "" : "s");
        CONFIG_REPORT += upper(line);
    } else {
        CONFIG_REPORT += "#F3#NO ERRORS FOUND";
    }
}

} // namespace tv
