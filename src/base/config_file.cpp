/*
 * Loads a list file whole and sets the reader at its start, trying the configured name first, then
 * the default.
 */
#include "base/config_file.h"

#include <string>

#include "base/config.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"

namespace tv {

int config_file_open(ListReader* reader) {
    std::string folder(reader->folder ? reader->folder : "");
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    // A configured name that leaves dat/ is refused by the gate, and the default name read in its place.
    DatName named;
    if (reader->config_key && config_has_value(reader->config_key))
        named = file_dat_name(FileOrigin{reader->config_key}, folder, config_text(reader->config_key));
    bool configured = named.ok();
    // At most two passes: a configured name that fails to load clears the flag, and the default's
    // pass returns either way.
    for (;;) {
        const DatName path =
            configured ? named : file_dat_name(FileOrigin{reader->owner}, folder, reader->default_name);
        uint8_t* block = nullptr;
        int32_t size = file_read_all(path, &block);
        // Size 0 counts as opened; only a negative size is a failure, which leaves the reader's
        // fields as they were.
        if (size >= 0) {
            reader->data = reinterpret_cast<char*>(block);
            reader->size = size;
            file_reader_init(&reader->reader, &reader->data, size);
            reader->text = TextReader{};
            reader->name = path;
            reader->line_count = 0;
            return 1;
        }
        if (!configured) {
            log("%s: can't open default config: %s", reader->owner, path.c_str());
            return 0;
        }
        log("%s: can't open config: %s defined by '%s'", reader->owner, path.c_str(), reader->config_key);
        configured = false;
    }
}

} // namespace tv
