// The text list format that banner and poemviz read: one text a line, its fields separated by single
// blanks ("key file [name=..] [font=..] [size=..] [spacing=..] [shift=..] [unicode]"), lines trimmed
// and lower-cased, lines beginning with ';' or '#' skipped, at most 128 texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/file_names.h"
#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t TEXT_ENTRIES = 128;
constexpr int32_t TEXT_LINE_CHARS = 1023;
constexpr size_t TEXT_PATH = 128, TEXT_FONT_PATH = 131;

// One text of a list as the list line gives it.
struct TextEntry {
    uint8_t ready;       // the text was loaded and rendered
    uint8_t* text;       // the whole file
    int32_t text_length; // bytes (after the mark of a 16-bit text); -1 when the file is missing
    Picture picture;
    // The names passed the file layer's gate when the line was read; kept at most TEXT_PATH - 1 and
    // TEXT_FONT_PATH - 1 characters long.
    DatName path; // the module's folder + the file name
    char name[32];
    char key;     // upper-cased first character of the line
    DatName font; // the font folder + the font file
    int32_t size;
    float spacing;   // advance factor of the text renderer
    float shift;     // line factor of the text renderer
    uint8_t unicode; // 16-bit characters after a 2-byte mark
};

// What banner and poemviz keep per row about the text they show.
struct TextShow {
    int32_t entry;        // the text shown, -1 none
    int32_t start_time;   // show time when the text was started
    int32_t time_show;    // typing time in ms
    int32_t pos_x, pos_y; // top-left position; pos_x -1: bottom centre
    uint8_t shown;
};

// Adds a list line to a module's texts, with where it came from; false when the line names no text
// (empty, or a comment), a text that does not load, or a name that the gate refused.
using TextAdd = bool (*)(const std::string& line, const char* where, int32_t number);

// A module's texts: the entry of an index below the count, and a list line to add with where it came
// from (the list's path and the line's number, or load_name and 0 for a "load" parameter line).
struct TextTable {
    TextEntry* (*at)(int32_t index);
    int32_t (*count)();
    TextAdd add;
    const char* load_name; // "banner load"
};

// Parameter lines: "banner" (the first text of that name; the position back to the bottom centre),
// "time_show" (0..9999999), "show", "pos_x", "pos_y", "load" (a list line). A text name that the
// table does not hold, a "load" line that names no text, or one whose text does not load or whose
// font does not open, a number that is none and any other word are answered in the call.
void text_show_parse(TextShow* show, ModuleCall* call, const TextTable& table);
// Key down: without Ctrl, the key of a ready text selects it (not shown, typed over select_time ms);
// 'S', with or without Ctrl, shows it.
void text_show_input(TextShow* show, const ModuleCall* call, const TextTable& table, int32_t select_time);
// "banner,%s" (only with a text) and "time_show,%d".
void text_show_save(const TextShow* show, ModuleCall* call, const TextTable& table);

// Fills the entry from one list line (trimmed, lower-cased); the texts' folder and the fonts' folder
// end with a backslash. False for a line that names no text (empty, or a comment), and for a line whose
// text or font leaves dat/ (refused by the file layer's gate, with a log line naming where and number).
// "font=" with nothing after it leaves the entry without a font, as a line without the option does.
bool text_list_line(const std::string& line, const char* where, int32_t number, const char* folder,
                    const char* font_folder, TextEntry* entry);
// Reads the list's lines, each cut to TEXT_LINE_CHARS, into add with the list's path and the line's
// number; false when the list cannot be read.
bool text_list_read(const char* path, TextAdd add);
// Loads the entry's text whole (text and text_length); false when the file is missing.
bool text_entry_load(TextEntry* entry);
// Releases the text and the picture and clears the entry.
void text_entry_free(TextEntry* entry);

} // namespace tv
