// The configuration file writer: the four schema tables, section by section, switched-off rows
// commented out, every line ended by CR LF. The new file is written beside the old one and then
// put in its place, the old one kept as a backup, so that a failed write never loses it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fd_io.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/startup_state.h"
#include "gui/setup/config_schema.h"

namespace tv {

int (*CONFIG_RENAME)(const char* from, const char* to) = std::rename;

namespace {

const char* const HOT_KEY_NAMES[21] = {"",    "f1",  "f2",  "f3",  "f4",  "f5",  "f6",
                                       "f7",  "f8",  "f9",  "f10", "cf1", "cf2", "cf3",
                                       "cf4", "cf5", "cf6", "cf7", "cf8", "cf9", "cf10"};
constexpr size_t SOURCE_PREFIX = 7; // "source_"

bool write_file(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = fd_write_full(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

void fail(const char* what, const std::string& path) {
    log("ERROR (config_save) >> %s %s: %s", what, path.c_str(), std::strerror(errno));
}

} // namespace

std::string config_write_table(const ConfigKeyDesc* table) {
    std::string out;
    for (const ConfigKeyDesc* d = table; d && d->key; ++d) {
        if (d->type == CFG_SKIP || d->key == CONFIG_KEY_MARKER) continue;
        if (d->section) {
            out += "# ----------------------------------\r\n# ";
            out += d->section;
            out += "\r\n# ----------------------------------\r\n";
        }
        std::string line = d->enabled ? "" : ";";
        line += d->key;
        std::string second;
        switch (d->type) {
        case CFG_INT:
        case CFG_MIDI_CONTROLLER:
        case CFG_MIDI_BUTTON: line += "=" + std::to_string(d->value); break;
        case CFG_TEXT: line += std::string("=") + config_desc_text(d); break;
        case CFG_DISPLAY:
        case CFG_DISPLAY_SECOND:
            if (d->value == 0) line += "=<none>";
            if (d->value == 1) line += "=gui";
            if (d->value == 2) line += "=output";
            break;
        case CFG_SOURCE:
            if (d->value >= 1 && d->value <= 20 && std::strlen(d->key) > SOURCE_PREFIX)
                second = std::string(HOT_KEY_NAMES[d->value]) + "=" + (d->key + SOURCE_PREFIX);
            break;
        default: break;
        }
        out += line + "\r\n";
        if (!second.empty()) out += second + "\r\n";
    }
    return out;
}

int32_t config_save() {
    const std::string name = CONFIG_NAME;
    if (name.empty()) {
        log("ERROR (config_save) >> no configuration file is named");
        return -1;
    }
    if (!file_name_stays_inside(name.c_str())) {
        log("ERROR (config_save) >> %s lies outside the working folder", name.c_str());
        return -1;
    }
    const std::string text = config_write_table(CONFIG_GENERAL) + config_write_table(CONFIG_SOURCES) +
                             config_write_table(CONFIG_MIDI_MIXER) + config_write_table(CONFIG_MIDI_OTHER);
    const std::string fresh = name + ".tmp", backup = name + ".bak";
    if (!write_file(fresh, text)) {
        fail("can't write", fresh);
        ::unlink(fresh.c_str());
        return -1;
    }
    // The old file is copied to the backup before the new one takes its place.
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) {
        ::chmod(backup.c_str(), 0600);
        ::unlink(backup.c_str());
        uint8_t* old = nullptr;
        const int32_t size = file_read_all(name.c_str(), &old, 1);
        const bool kept =
            size >= 0 &&
            write_file(backup, size > 0 ? std::string(reinterpret_cast<char*>(old), size_t(size)) : "");
        std::free(old);
        if (!kept) {
            fail("can't keep the backup", backup);
            ::unlink(fresh.c_str());
            return -1;
        }
    }
    if (CONFIG_RENAME(fresh.c_str(), name.c_str()) != 0) {
        fail("can't replace", name);
        ::unlink(fresh.c_str());
        return -1;
    }
    log("> config < saved %s", name.c_str());
    return 0;
}

} // namespace tv
