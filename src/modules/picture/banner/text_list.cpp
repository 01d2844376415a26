/*
 * Turns text lines into entries and into the state of the row that shows them. A list line is
 * split into an entry, the entry's file is loaded, and the caller's table holds the result;
 * parameter lines and key presses then pick an entry by its index in that table and start it by
 * noting the show time. Nothing is stored here: entries are reached through the table's callbacks,
 * row state through the pointer handed in. Parsing must come before loading, since it clears the
 * whole record, text and picture pointers included.
 */
#include "modules/picture/banner/text_list.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/line_fault.h"
#include "base/show_time.h"
#include "gfx/picture_ops.h"
#include "gfx/text_ttf.h"
#include "modules/module_lines.h"
#include "modules/picture/pic_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// Cuts the text to capacity - 1 bytes so that the closing zero fits: a 40-character name in a
// 32-byte field keeps its first 31. A capacity of 0 is not allowed.
void copy_text(char* dest, size_t capacity, const std::string& text) {
    const size_t n = text.size() < capacity ? text.size() : capacity - 1;
    std::memcpy(dest, text.data(), n);
    dest[n] = 0;
}

// Splits at the first '=', so a value may itself contain one; without any '=' the value is empty.
std::string after_equals(const std::string& field) {
    const size_t at = field.find('=');
    return at == std::string::npos ? std::string() : field.substr(at + 1);
}

// A "load" line adds an entry as a list line does. Whatever leaves the entry unable to show is
// answered: no text named (an empty value too, which no save writes), a text that does not load, or
// a font that does not open; the entry itself is made or not as from a list.
void load_line(ModuleCall* call, const std::string& value, const TextTable& table) {
    // A new entry goes to the end of the table, so the count before the add is the index of the
    // entry it makes.
    const int32_t before = table.count();
    if (!table.add(value, table.load_name, 0)) {
        line_fault_note(&call->fault, LINE_FAULT_NAME, 1);
        return;
    }
    // The add can succeed without making an entry, as banner's does when its table is full; there
    // is then nothing at this index to check.
    if (table.count() == before) return;
    // A font that does not open is named itself; a line without one has only its whole value.
    const DatName& font = table.at(before)->font;
    if (text_face_open(font)) return;
    if (font.str().empty())
        line_fault_note(&call->fault, LINE_FAULT_NAME, 1);
    else
        line_fault_name_within(&call->fault, font.str(), 1);
}

} // namespace

void text_show_parse(TextShow* show, ModuleCall* call, const TextTable& table) {
    const ModuleLine l = module_line_split(call);
    if (l.name == "banner") {
        int32_t i = 0;
        while (i < table.count() && l.value != table.at(i)->name) ++i;
        if (i < table.count()) {
            show->entry = i;
            // Choosing a text drops the old position, so pos_x and pos_y lines must follow the
            // banner line to count. Whether a text is shown, and since when, stays as it was.
            show->pos_x = show->pos_y = -1;
        } else {
            module_line_no_name(call, l.value);
        }
    } else if (l.name == "time_show") {
        show->time_show = module_line_clamped(call, l.value, 0, 9999999);
    } else if (l.name == "show") {
        module_line_alone(call);
        show->shown = 1;
        // The typing is measured from this moment, so a repeated "show" types the text again from
        // its beginning.
        show->start_time = SHOW_TIME_MS.load(std::memory_order_relaxed);
    } else if (l.name == "pos_x") {
        show->pos_x = module_line_int(call, l.value);
    } else if (l.name == "pos_y") {
        show->pos_y = module_line_int(call, l.value);
    } else if (l.name == "load") {
        load_line(call, l.value, table);
    } else {
        module_line_unknown(call);
    }
}

void text_show_input(TextShow* show, const ModuleCall* call, const TextTable& table, int32_t select_time) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN) return;
    // The first ready text with the key wins when several share it.
    if (!ev->ctrl)
        for (int32_t i = 0; i < table.count(); ++i)
            if (table.at(i)->ready && table.at(i)->key == static_cast<char>(ev->key)) {
                show->entry = i;
                show->shown = 0;
                show->time_show = select_time;
                break;
            }
    // Tested after the selection and not instead of it: a text whose own key is 'S' is selected
    // with shown cleared, then shown by the same key press.
    if (ev->key == 'S') {
        show->shown = 1;
        show->start_time = SHOW_TIME_MS.load(std::memory_order_relaxed);
    }
}

void text_show_save(const TextShow* show, ModuleCall* call, const TextTable& table) {
    // With no text chosen (-1) or an index past the table, the banner line is left out, as there
    // is no name to write.
    if (show->entry >= 0 && show->entry < table.count())
        module_writef(call, "banner,%s", table.at(show->entry)->name);
    module_writef(call, "time_show,%d", show->time_show);
}

bool text_list_line(const std::string& line, const char* where, int32_t number, const char* folder,
                    const char* font_folder, TextEntry* entry) {
    // Returns before the entry is touched, whereas a refused text or font further down leaves it
    // partly filled.
    if (line.empty() || line[0] == ';' || line[0] == '#') return false;
    *entry = TextEntry{};
    entry->spacing = 1.1f;
    entry->shift = 1.6f;
    // Stays -1, the sign of a text not loaded, until text_entry_load sets the real length.
    entry->text_length = -1;
    entry->key = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    // Field 0 is the key, taken above, so reading starts at field 1, the file; the options after
    // it may stand in any order.
    for (int32_t n = 1;; ++n) {
        const std::string field = field_nth(line, n, ' ', 0);
        if (field.empty()) break; // reading stops at the first empty field
        if (n == 1) {
            const FileOrigin at{where, number};
            const DatName text = file_dat_name(at, folder, field);
            if (!text.ok()) return false;
            entry->path = file_dat_name_cut(at, text, TEXT_PATH);
        } else if (field.find("name=") != std::string::npos) {
            // Each word is looked for anywhere in the field and the first test that matches takes
            // it, so the order of these branches matters.
            copy_text(entry->name, sizeof entry->name, after_equals(field));
        } else if (field.find("font=") != std::string::npos) {
            const std::string given = after_equals(field);
            // "font=" alone names no font: the entry has none, and no file is looked for.
            if (given.empty()) {
                entry->font = DatName{};
                continue;
            }
            const FileOrigin at{where, number};
            const DatName font = file_dat_name(at, font_folder, given);
            if (!font.ok()) return false;
            entry->font = file_dat_name_cut(at, font, TEXT_FONT_PATH);
        } else if (field.find("size=") != std::string::npos) {
            entry->size = util_atoi(after_equals(field));
        } else if (field.find("spacing=") != std::string::npos) {
            entry->spacing = static_cast<float>(std::strtod(after_equals(field).c_str(), nullptr));
        } else if (field.find("shift=") != std::string::npos) {
            entry->shift = static_cast<float>(std::strtod(after_equals(field).c_str(), nullptr));
        } else if (field.find("unicode") != std::string::npos) {
            entry->unicode = 1;
        }
    }
    return true;
}

bool text_list_read(const char* path, TextAdd add) {
    // The result of add is dropped: a refused line does not turn the whole list into a failure.
    return pic_list_lines(file_dat_name(FileOrigin{"text list"}, path), TEXT_LINE_CHARS + 1, "#;",
                          [add](const char* line, const FileOrigin& at) {
                              add(line, at.where, at.line);
                              return true;
                          });
}

bool text_entry_load(TextEntry* entry) {
    // Frees what an earlier load left, so loading the same entry twice does not leak.
    std::free(entry->text);
    entry->text = nullptr;
    const int32_t size = file_read_all(entry->path, &entry->text);
    if (size < 0) {
        entry->text_length = -1;
        return false;
    }
    // The length leaves out the 2-byte mark, though the buffer still holds it: a 10-byte file
    // gives 8, and a file too short for the mark gives 0, not a negative length.
    entry->text_length = entry->unicode ? (size >= 2 ? size - 2 : 0) : size;
    return true;
}

// The text and the pixels go first, because clearing the record loses the pointers to them.
void text_entry_free(TextEntry* entry) {
    std::free(entry->text);
    gfx_pic_free(&entry->picture);
    *entry = TextEntry{};
}

} // namespace tv
