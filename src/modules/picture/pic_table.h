// The picture tables of the picture modules: the pictures a module loads from its own list file
// (registered under the module's name), and the 32-bit pictures it collects from the other modules
// through the picture registry once every module is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/file_names.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t PIC_TABLE_MAX = 256;
constexpr int32_t PIC_TABLE_OWN_MAX = 128;

struct PicTable {
    const char* group; // the module's name: its registry group
    int32_t capacity;  // the module's limit, at most PIC_TABLE_MAX
    int32_t count;
    Picture* pics[PIC_TABLE_MAX];
    // The pictures loaded from the list. The registry and other modules keep pointers to these
    // records, so they stay where they are; releasing them frees only their pixels.
    int32_t own_count;
    Picture own[PIC_TABLE_OWN_MAX];
};

// How a module reads its list file.
struct PicListRules {
    const char* list_path;    // "alfapic\\list.txt"
    const char* folder;       // "alfapic": pictures are "<folder>\<line>"
    uint8_t skip_comments;    // empty lines and lines beginning with '#' or ';' are skipped
    uint8_t to32;             // 8-bit pictures are made 32-bit and opaque
    const char* access_error; // logged with the list path when it cannot be read, or null
    const char* load_error;   // logged with the picture path when a picture does not load
};

// Empties the table and frees the pixels of the pictures it loaded.
void pic_table_free(PicTable* t);
// Calls line(text, at) for each line of the file (trimmed, lower-cased, at most capacity - 1
// characters; at is the file and the line's number) until it returns false; false when the file
// cannot be read. comments are the characters that begin a comment line of the list ("" for a list
// that has none): a comment longer than the room is handed on as its first piece alone.
bool pic_list_lines(const DatName& path, int32_t capacity, const char* comments,
                    const std::function<bool(const char* text, const FileOrigin& at)>& line);
// The picture a list line names in the folder (which ends with its separator), through the gate, into
// *picture, with its path; false when the gate refused the name, or when the picture did not load
// (logged with the load_error format and the path).
bool pic_list_picture(const FileOrigin& at, const std::string& folder, const char* name,
                      const char* load_error, Picture* picture, std::string* path);
// Loads the list's pictures into the table, each registered under its lower-cased path and the
// table's group, while the table and the own records have room.
void pic_table_load_list(PicTable* t, const PicListRules& rules);
// Appends the registry's 32-bit pictures of the other modules that the table does not hold yet,
// while it has room.
void pic_table_collect(PicTable* t);

// The picture at index i, or null.
Picture* pic_table_at(const PicTable* t, int32_t i);
// The index of the picture in the table, or -1.
int32_t pic_table_index_of(const PicTable* t, const Picture* picture);
// The registry name of the picture at index i ("unknown" when there is none).
const char* pic_table_name(const PicTable* t, int32_t i);
// A parameter line's picture: the table index of the picture registered under the name (the index
// unchanged when the table does not hold it); with by_number, a name that is not registered and is
// wholly a number is read as an index, taken when it lies inside the table. False when the value
// names no picture of the table (by name, or by number).
bool pic_table_parse(const PicTable* t, const std::string& value, int32_t* index, bool by_number);
// index + step wrapped over the table's count; the index unchanged when the table is empty.
int32_t pic_table_step(const PicTable* t, int32_t index, int32_t step);

} // namespace tv
