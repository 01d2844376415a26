// Opening a typed list file: the configured name first, then the default name, through the file layer.
// The reader's record and its line functions are in base/list_reader.h.
#pragma once

#include "base/list_reader.h"

namespace tv {

// 1 when a list file was read into memory (reader->data, reader->size, reader->reader set up and
// line_count 0), 0 when none could be read; each failed attempt logs one line.
int config_file_open(ListReader* reader);

} // namespace tv
