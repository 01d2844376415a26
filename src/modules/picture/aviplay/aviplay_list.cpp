// The clip lists: lines read into the clip bank, placed on banks and keys by hand or automatically,
// with their options; every line read feeds the list hash.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/line_fault.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "gfx/picture_ops.h"
#include "modules/picture/aviplay/aviplay_parts.h"

namespace tv {

const char KEY_ORDER[AVIPLAY_KEYS + 1] = "QWERTYUIOPASDFGHJKLZXCVBNM";

namespace aviplay {
ClipBank bank;
uint32_t list_hash = 0;
int32_t forced_bank = -1;
int32_t free_bank_start = 0;
} // namespace aviplay

using namespace aviplay;

namespace {

constexpr int32_t LINE_CAPACITY = 512; // lines of at most 511 characters
constexpr const char* CLIP_FOLDER = "dat\\aviplay\\";
constexpr const char* LIST_FOLDER = "aviplay\\";

// Copies text into a field of capacity bytes, cut to fit.
template <size_t N> void put_text(char (&field)[N], std::string_view text) {
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// A file's name as the entry keeps it: cut as its path "dat\aviplay\<file>" is cut to its field, so
// that the entry reads the file its path names.
DatName kept_file(const FileOrigin& at, const DatName& name) {
    return file_dat_name_cut(at, name, AVIPLAY_PATH - (std::strlen(CLIP_FOLDER) - std::strlen(LIST_FOLDER)));
}

bool starts_with(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

// The fields of a clip line: separated by single spaces, the third alone may be quoted; an empty
// field (two spaces in a row) ends the line.
std::vector<std::string> clip_fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size() && line[pos] != ' ') {
        size_t end;
        if (fields.size() == 2 && line[pos] == '"') {
            end = line.find('"', pos + 1);
            fields.push_back(
                line.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1));
            end = end == std::string::npos ? line.size() : end + 1;
        } else {
            end = line.find(' ', pos);
            if (end == std::string::npos) end = line.size();
            fields.push_back(line.substr(pos, end - pos));
        }
        pos = end < line.size() ? end + 1 : end;
    }
    return fields;
}

int32_t key_index(uint8_t key) {
    const char* at = std::strchr(KEY_ORDER, key);
    return key && at ? static_cast<int32_t>(at - KEY_ORDER) : -1;
}

// The first key of KEY_ORDER no clip of the bank uses, or 0.
uint8_t free_key(int32_t b) {
    bool used[AVIPLAY_KEYS] = {};
    for (int32_t i = 0; i < bank.clip_count; ++i)
        if (bank.clips[i].bank == b && key_index(bank.clips[i].key) >= 0)
            used[key_index(bank.clips[i].key)] = true;
    for (int32_t k = 0; k < AVIPLAY_KEYS; ++k)
        if (!used[k]) return static_cast<uint8_t>(KEY_ORDER[k]);
    return 0;
}

// Automatic placement: the forced bank (its last key when it is full), else the first bank from
// free_bank_start with room; false when every bank is full.
bool place_automatic(int32_t* b, uint8_t* key) {
    if (forced_bank >= 0) {
        *b = forced_bank;
        *key = free_key(forced_bank);
        if (!*key) *key = static_cast<uint8_t>(KEY_ORDER[AVIPLAY_KEYS - 1]);
        return true;
    }
    for (int32_t n = free_bank_start < 0 ? 0 : free_bank_start; n < AVIPLAY_BANKS; ++n) {
        if (bank.bank_count[n] >= AVIPLAY_KEYS) continue;
        if (const uint8_t k = free_key(n)) {
            *b = n;
            *key = k;
            return true;
        }
    }
    return false;
}

// The value of a valued option ("name=" and its text) when the field holds it.
bool option_value(const std::string& field, const char* option, std::string* value) {
    const size_t at = field.find(option);
    if (at == std::string::npos) return false;
    *value = field.substr(at + std::strlen(option));
    return true;
}

// A number of the clip line that is not wholly one is noted (with a record) as read from its leading
// part, which the line's value (field 1 of a "load" line) is read as: "start_frame=5", "bank 0".
void number_read_as(LineFault* fault, const std::string& text, const char* what, int32_t value) {
    if (!util_is_whole_number(text)) line_fault_read_as(fault, what + std::to_string(value), 1);
}

// A clip's sound that is not there, or a "sound=" that names no file, is told where its line is read:
// a list's line by the list and its number, a "load" line by its notice, which quotes the name (the
// sound, or "sound=" itself). The clip plays without sound, as when the sound does not open.
void sound_told(const FileOrigin& at, const std::string& what, const std::string& name, LineFault* fault) {
    if (at.line > 0)
        log("AVIPLAY: %s line %d: %s", at.where, static_cast<int>(at.line), what.c_str());
    else
        log("AVIPLAY: %s", what.c_str());
    line_fault_name_within(fault, name, 1);
}

void sound_missing(const FileOrigin& at, const DatName& sound, LineFault* fault) {
    sound_told(at, "sound " + sound.str() + " does not exists!", sound.str(), fault);
}

void apply_options(ClipEntry* c, const std::vector<std::string>& fields, const FileOrigin& at,
                   LineFault* fault) {
    for (size_t i = 3; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        if (f == "nostretch") c->nostretch = 1;
        if (f == "preload") c->preload = 1;
        if (f == "noloop") c->loop = 0;
        if (f == "pingpong") c->pingpong = 1;
        if (f == "direct_stream") c->direct_stream = 1;
        if (f == "deinterlace") c->deinterlace = 1;
        if (f == "odd_field") c->even_field = 0;
        if (f == "even_field") c->even_field = 1;
        if (f == "zoom_all") c->zoom_all = 1;
        std::string v;
        if (option_value(f, "start_frame=", &v)) {
            c->start_frame = util_atoi(v);
            number_read_as(fault, v, "start_frame=", c->start_frame);
        }
        if (option_value(f, "end_frame=", &v)) {
            c->end_frame = util_atoi(v);
            number_read_as(fault, v, "end_frame=", c->end_frame);
        }
        if (option_value(f, "name=", &v)) put_text(c->name, v);
        if (option_value(f, "group=", &v)) put_text(c->group, v);
        if (option_value(f, "next=", &v)) put_text(c->next, v);
        if (option_value(f, "prev=", &v)) put_text(c->prev, v);
        if (option_value(f, "midi=", &v)) {
            const int32_t n = util_atoi(v);
            if (!v.empty() && v[0] >= '0' && v[0] <= '9' && n <= 127) {
                c->midi = n;
                number_read_as(fault, v, "midi=", n);
            } else {
                line_fault_name(fault, v.empty() ? "midi=" : v, 1); // no note of that number
            }
        }
        if (option_value(f, "sound=", &v)) {
            if (v.empty()) {
                sound_told(at, "sound= names no file", "sound=", fault);
            } else if (const DatName sound = file_dat_name(at, LIST_FOLDER, v); sound.ok()) {
                c->has_sound = 1;
                put_text(c->sound_path, CLIP_FOLDER + v);
                c->sound = kept_file(at, sound);
                if (!file_exists(sound)) sound_missing(at, sound, fault);
            }
        }
    }
}

// The path with its extension (from the last '.' of its last part) replaced by ".tga".
std::string thumb_name(const std::string& path) {
    const size_t sep = path.find_last_of('\\');
    const size_t dot = path.find_last_of('.');
    const bool has_ext = dot != std::string::npos && (sep == std::string::npos || dot > sep);
    return (has_ext ? path.substr(0, dot) : path) + ".tga";
}

bool read_list(const DatName& path) {
    if (!file_exists(path)) return false;
    TextReader reader;
    if (!text_reader_open(&reader, path, TEXT_LIST, 1)) return false;
    char raw[LINE_CAPACITY];
    bool in_comment = false;
    while (bank.clip_count < AVIPLAY_MAX_CLIPS && text_reader_line(&reader, raw, LINE_CAPACITY)) {
        const std::string line = raw;
        list_hash = aviplay_hash_line(list_hash, line);
        if (in_comment) {
            if (starts_with(line, "*/")) in_comment = false;
            continue;
        }
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (starts_with(line, "/*")) {
            in_comment = true;
            continue;
        }
        const size_t eq = line.find('=');
        const int32_t number = eq == std::string::npos ? 0 : util_atoi(line.substr(eq + 1));
        if (starts_with(line, "into_bank")) {
            forced_bank = (number < 0 ? 0 : number) % AVIPLAY_BANKS;
        } else if (starts_with(line, "bank_free")) {
            forced_bank = -1;
            free_bank_start = number < 0 ? 0 : number;
        } else {
            aviplay_clip_line(line, text_reader_origin(&reader));
        }
    }
    text_reader_close(&reader);
    return true;
}

} // namespace

uint32_t aviplay_hash_line(uint32_t hash, std::string_view line) {
    uint32_t h = hash;
    for (char ch : line) {
        const uint32_t b = ((h << 8) | static_cast<uint8_t>(ch)) ^ (h >> 24);
        h = static_cast<uint32_t>(static_cast<int32_t>(b) >> 1) ^ (b << 1);
    }
    return h;
}

void aviplay_bank_clear() {
    for (int32_t i = 0; i < bank.clip_count; ++i) {
        clip_free_buffers(&bank.clips[i]);
        gfx_pic_free(&bank.clips[i].thumb);
    }
    for (ClipEntry& c : bank.clips) c = ClipEntry{};
    std::memset(bank.bank_count, 0, sizeof bank.bank_count);
    bank.clip_count = 0;
    list_hash = 0;
    forced_bank = -1;
    free_bank_start = 0;
}

ClipLine aviplay_clip_line(const std::string& line, const FileOrigin& at, LineFault* fault) {
    if (bank.clip_count >= AVIPLAY_MAX_CLIPS) return ClipLine::NOT_PLACED;
    const std::vector<std::string> fields = clip_fields(line);
    if (fields.size() < 3 || fields[2].empty()) return ClipLine::NOT_PLACED;
    int32_t b = 0;
    uint8_t key = 0;
    const bool automatic = line.size() >= 3 && line[0] == '_' && line[2] == '_';
    if (automatic) {
        if (!place_automatic(&b, &key)) return ClipLine::NOT_PLACED;
    } else {
        b = util_atoi(fields[0]);
        key = static_cast<uint8_t>(fields[1][0] >= 'a' && fields[1][0] <= 'z' ? fields[1][0] - 'a' + 'A'
                                                                              : fields[1][0]);
        if (b < 0 || b >= AVIPLAY_BANKS || key_index(key) < 0) {
            log("AVIPLAY: bank %s key %s is no place for %s", fields[0].c_str(), fields[1].c_str(),
                fields[2].c_str());
            return ClipLine::NOT_PLACED;
        }
    }
    const std::string& file = fields[2];
    // Clips and sounds stay inside the clip folder: the gate refuses a drive, an absolute path or "..".
    const DatName clip = file_dat_name(at, LIST_FOLDER, file);
    if (!clip.ok()) return ClipLine::NO_FILE;
    const std::string& lookup = clip.str();
    if (!file_exists(clip)) {
        log("AVIPLAY: %s does not exists!", lookup.c_str());
        return ClipLine::NO_FILE;
    }
    ClipEntry* c = &bank.clips[bank.clip_count];
    *c = ClipEntry{};
    c->loop = 1;
    c->start_frame = c->end_frame = c->loop_in = c->loop_out = c->midi = -1;
    c->bank = static_cast<uint8_t>(b);
    c->key = key;
    put_text(c->path, CLIP_FOLDER + file);
    c->file = kept_file(at, clip);
    ++bank.bank_count[b];
    // Beside the clip: its checked name with another ending stays inside dat/.
    c->thumb_name = file_dat_name_cut(at, file_dat_name(at, thumb_name(lookup)), AVIPLAY_PATH);
    if (!automatic) number_read_as(fault, fields[0], "bank ", b);
    apply_options(c, fields, at, fault);
    if (!c->name[0]) {
        const std::string path = c->path;
        const size_t sep = path.find_last_of('\\');
        const std::string last = sep == std::string::npos ? path : path.substr(sep + 1);
        put_text(c->name, last.substr(0, last.size() > 4 ? last.size() - 4 : 0));
    }
    ++bank.clip_count;
    return ClipLine::PLACED;
}

DatName aviplay_main_list() {
    return config_has("aviplay_list")
               ? file_dat_name(FileOrigin{"aviplay_list"}, LIST_FOLDER, config_text("aviplay_list"))
               : file_dat_name(FileOrigin{"aviplay"}, LIST_FOLDER, "list.txt");
}

void aviplay_read_lists() {
    if (config_has("aviplay_hd_list") && std::strcmp(config_text("aviplay_hd_list"), "<none>") != 0) {
        const DatName hd =
            file_dat_name(FileOrigin{"aviplay_hd_list"}, LIST_FOLDER, config_text("aviplay_hd_list"));
        if (hd.ok()) {
            log("AVIPLAY loading HD list %s", hd.c_str());
            if (!read_list(hd)) log("AVIPLAY_HD_LIST file %s NOT found!", hd.c_str());
        }
    }
    if (config_has("aviplay_list") && std::strcmp(config_text("aviplay_list"), "<none>") == 0) return;
    const DatName main = aviplay_main_list();
    if (!main.ok()) return;
    if (!read_list(main)) log("AVIPLAY_LIST file %s NOT found!", main.c_str());
}

} // namespace tv
