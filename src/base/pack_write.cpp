/*
 * Builds a pack in memory in the layout that the reader in base/pack.cpp expects. pack_build_image
 * first stores the blobs and records their sizes and flags, then writes the directory from those
 * records and the trailer from the resulting length. Masks and checksum are the reader's own
 * functions, so a change there alters both sides at once. The caller's image is replaced only on
 * success.
 */
#include "base/pack_write.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

#include "base/pack.h"

namespace tv {

namespace {

void put32(std::string* out, uint32_t v) {
    for (int b = 0; b < 4; ++b) out->push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
}

// One compressed blob: the scrambled length word and the scrambled zlib stream.
bool compressed_blob(const std::string& data, std::string* blob) {
    // cap goes in as the worst-case size and comes back as the stream's real length, so the body
    // is cut to it before scrambling.
    uLongf cap = compressBound(static_cast<uLong>(data.size()));
    std::string body(cap, '\0');
    if (compress2(reinterpret_cast<Bytef*>(body.data()), &cap, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    body.resize(cap);
    pack_unscramble(reinterpret_cast<uint8_t*>(body.data()), static_cast<int32_t>(body.size()));
    blob->clear();
    put32(blob, pack_mask_length(static_cast<uint32_t>(data.size())));
    *blob += body;
    return true;
}

} // namespace

bool pack_build_image(const std::vector<PackWriteEntry>& entries, std::string* image, std::string* error) {
    if (entries.size() > PACK_CAPACITY) {
        *error = "too many entries: " + std::to_string(entries.size()) + " (at most " +
                 std::to_string(PACK_CAPACITY) + ")";
        return false;
    }
    int32_t count = static_cast<int32_t>(entries.size());
    std::vector<uint32_t> sizes(entries.size());
    std::vector<uint8_t> flags(entries.size());
    std::string out(PACK_MARKER, PACK_MARKER_LEN);
    std::string blob;
    for (int32_t j = 0; j < count; ++j) {
        const PackWriteEntry& e = entries[static_cast<size_t>(j)];
        // At most 255 bytes, so that the zeroed field keeps a closing zero, without which
        // read_directory refuses the pack; a zero inside would cut the name short.
        if (e.name.empty() || e.name.size() >= PACK_NAME_LEN || e.name.find('\0') != std::string::npos) {
            *error = "name not storable: " + e.name;
            return false;
        }
        if (e.data.size() >= INT32_MAX) {
            *error = "file too large: " + e.name;
            return false;
        }
        if (e.plain) {
            blob = e.data;
        } else if (!compressed_blob(e.data, &blob)) {
            *error = "compression failed: " + e.name;
            return false;
        }
        sizes[static_cast<size_t>(j)] = static_cast<uint32_t>(blob.size());
        flags[static_cast<size_t>(j)] = e.plain ? PACK_FLAG_PLAIN : PACK_FLAG_COMPRESSED;
        out += blob;
        // Counts the directory and trailer still to come, so the distance computed below fits its
        // 32-bit word.
        if (out.size() + uint64_t{PACK_ENTRY_SIZE} * entries.size() + PACK_DIR_TAIL > UINT32_MAX) {
            *error = "pack larger than 4 GB";
            return false;
        }
    }
    put32(&out, 0); // reserved word
    for (int32_t j = 0; j < count; ++j) {
        uint8_t entry[PACK_ENTRY_SIZE] = {};
        const std::string& name = entries[static_cast<size_t>(j)].name;
        std::memcpy(entry, name.data(), name.size());
        pack_mask_name(entry, PACK_NAME_LEN);
        uint32_t size = pack_mask_size(sizes[static_cast<size_t>(j)], j);
        for (int b = 0; b < 4; ++b) entry[PACK_NAME_LEN + b] = static_cast<uint8_t>((size >> (8 * b)) & 0xFF);
        entry[PACK_NAME_LEN + 4] = pack_mask_flag(flags[static_cast<size_t>(j)]);
        out.append(reinterpret_cast<const char*>(entry), sizeof entry);
    }
    // Includes the trailer before it is appended: a pack without entries gives 68 + 77 = 145, the
    // least distance read_tail accepts.
    uint32_t distance = static_cast<uint32_t>(out.size() + PACK_TRAILER_SIZE);
    // Taken over unmasked values, because the reader compares after unmasking.
    put32(&out, pack_checksum(sizes.data(), flags.data(), count));
    put32(&out, pack_mask_count(static_cast<uint32_t>(count)));
    put32(&out, pack_mask_distance(distance));
    out.push_back(static_cast<char>(PACK_VERSION));
    out.append(PACK_MARKER, PACK_MARKER_LEN);
    *image = std::move(out);
    return true;
}

} // namespace tv
