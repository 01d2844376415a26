#include "posteffects/pfx_lists.h"

#include "base/file_names.h"
#include "base/list_reader.h"

namespace tv {

namespace {
// Lines read from a list: room to report the items past the stores' 32.
constexpr int32_t LIST_LINES = 1024;
constexpr uint32_t TEXT_ROOM = 261; // texts of up to 260 characters
} // namespace

void pfx_read_list(
    const char* owner, const char* folder, const char* first, const char* second, int32_t names,
    const std::function<void(int32_t line, const char* a, const char* b, const PfxListFiles& files)>& item) {
    ListReader list{};
    list.owner = owner;
    list.folder = folder;
    list.default_name = "list.txt";
    list.line_limit = LIST_LINES;
    char a[TEXT_ROOM], b[TEXT_ROOM];
    const ListField columns[] = {{LIST_TEXT, first, a, 0, 0, sizeof a},
                                 {LIST_TEXT, second, b, 0, 0, sizeof b},
                                 {LIST_END, nullptr, nullptr, 0, 0, 0}};
    if (!config_file_open(&list)) return;
    for (;;) {
        a[0] = b[0] = 0;
        if (!config_file_next(&list, columns)) break;
        // The names come from the list read, at the line just read.
        const FileOrigin at = text_reader_origin(&list.text);
        PfxListFiles files;
        if (names > 0 && !(files.first = file_dat_name(at, folder, a)).ok()) continue;
        if (names > 1 && !(files.second = file_dat_name(at, folder, b)).ok()) continue;
        item(at.line, a, b, files);
    }
    config_file_close(&list);
}

} // namespace tv
