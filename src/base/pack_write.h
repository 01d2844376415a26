// Building a data pack image: the writer's half of the pack layout (see base/pack.h).
#pragma once

#include <string>
#include <vector>

namespace tv {

struct PackWriteEntry {
    std::string name; // as the program asks for it: lower case, '\' separators
    std::string data; // the file's bytes
    bool plain;       // stored as the file itself, for readers that use the bytes in place
};

// Flags of the directory entries: which form an entry is stored in (no reader depends on it).
constexpr unsigned char PACK_FLAG_COMPRESSED = 0;
constexpr unsigned char PACK_FLAG_PLAIN = 1;

// The whole pack for the entries, in their order. False with a message in error when an entry cannot
// be stored (name too long or empty, too many entries, a pack past 4 GB, a compression failure).
bool pack_build_image(const std::vector<PackWriteEntry>& entries, std::string* image, std::string* error);

} // namespace tv
