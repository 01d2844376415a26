/*
 * Builds datapack images in memory, writes them to a temporary folder, and checks that the pack
 * code opens, looks up, reads or rejects them. A pack is found by its end: a 77-byte trailer gives
 * the entry count and the distance back to the start, and a directory of 261-byte records sits
 * before it. pack_open must run first, because it fills PACK_PATH and PACK_TABLES, which the
 * lookups and reads then use. The helpers trailer, directory and fix_checksum locate and re-mask
 * fields, so that a test can damage one part of an image and see which check answers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/files.h"
#include "base/pack.h"
#include "base/pack_write.h"

namespace tv {
namespace {

using test::contains;
using test::pack_image;
using test::TempFolder;
using test::write_file;

// Fills n bytes from a seeded generator whose sequence the C++ standard fixes, so a failing case
// repeats with the same bytes. Such data hardly compresses, which exercises the stored form at its
// largest.
std::string noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

// The mix covers text, incompressible data, an empty entry, plain entries with and without binary
// content, and names with folders. The first entry is 22 + 20 = 42 bytes long, a length that a
// later test expects by number.
std::vector<PackWriteEntry> sample_entries() {
    return {
        {"dalmor.ctl", "00:00:00.000,start,0\r\n00:01:00.000,end,0\r\n", false},
        {"tarvelin\\coltab.dat", noise(65536, 1), false},
        {"tarvelin\\empty.txt", "", false},
        {"pics\\photo.jpg", noise(3000, 2), true},
        {"tarvelin\\combos\\a.cmb", "ab", true},
        {"fonts\\sans.ttf", std::string(5000, 'F'), true},
    };
}

// Reads four bytes, lowest first. The cast to uint8_t matters: a negative char would otherwise
// spread its sign into the higher bytes.
uint32_t get32(const std::string& s, size_t pos) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= uint32_t{static_cast<uint8_t>(s[pos + b])} << (8 * b);
    return v;
}
void set32(std::string& s, size_t pos, uint32_t v) {
    for (int b = 0; b < 4; ++b) s[pos + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
}

// The program path is tried first and cannot be opened, so tarvelin.dat is used; the captured log
// must show both attempts in addition to the final PACK_PATH.
TEST(Pack, RoundTripOfCompressedAndPlainEntries) {
    TempFolder tmp;
    std::vector<PackWriteEntry> entries = sample_entries();
    std::string image = pack_image(entries);
    write_file("tarvelin.dat", image);
    testing::internal::CaptureStderr();
    ASSERT_EQ(pack_open("/no/such/program"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "datafile open: /no/such/program"));
    EXPECT_TRUE(contains(err, "datafile open: tarvelin.dat"));
    EXPECT_STREQ(PACK_PATH, "tarvelin.dat");
    EXPECT_EQ(PACK_FILE_SIZE, static_cast<int32_t>(image.size()));
    ASSERT_EQ(PACK_TABLES.count, static_cast<int32_t>(entries.size()));

    int64_t stored = 0;
    for (const PackWriteEntry& e : entries) stored += pack_entry_size(e.name.c_str());
    const int64_t n = static_cast<int64_t>(entries.size());
    // 64 bytes of header come before the blobs, then 4 bytes, the directory and the trailer. With
    // the six sample entries that is 64 + stored + 4 + 1566 + 77.
    EXPECT_EQ(static_cast<int64_t>(image.size()), 64 + stored + 4 + 261 * n + 77);
    const PackWriteEntry& last = entries.back();
    // Offsets count back from the end of the file, which keeps them valid when a program is put in
    // front. The last blob ends where the 4 bytes before the directory begin, so its offset is its
    // own size plus 261 * n + 4 + 77.
    EXPECT_EQ(pack_entry_offset(last.name.c_str()),
              static_cast<uint32_t>(pack_entry_size(last.name.c_str()) + 261 * n + 81));

    for (const PackWriteEntry& e : entries) {
        uint32_t offset = pack_entry_offset(e.name.c_str());
        int32_t size = pack_entry_size(e.name.c_str());
        ASSERT_NE(offset, 0u) << e.name;
        // A plain entry is stored byte for byte, so it can be compared directly inside the image;
        // the others have to go through pack_read_entry, which returns the unpacked length.
        if (e.plain) {
            EXPECT_EQ(size, static_cast<int32_t>(e.data.size()));
            EXPECT_EQ(image.substr(image.size() - offset, static_cast<size_t>(size)), e.data) << e.name;
            continue;
        }
        uint8_t* block = nullptr;
        ASSERT_EQ(pack_read_entry(PACK_PATH, offset, size, &block), static_cast<int32_t>(e.data.size()))
            << e.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), e.data.size()), e.data) << e.name;
        // The block belongs to the caller and is released with free, not delete.
        std::free(block);
    }
}

TEST(Pack, AppendedToTheProgramQuotedOrNot) {
    TempFolder tmp;
    std::string image = pack_image(sample_entries());
    // The literal is split after \x7f because a hex escape takes as many hex digits as follow, and
    // the E of ELF would be read as one of them.
    write_file("tarvelin", "\x7f"
                           "ELF program bytes" +
                               image);
    // The path may come as a quoted command line with arguments after it; PACK_PATH must hold the
    // bare file name in each form.
    for (const char* path : {"tarvelin", "\"tarvelin\"", "\"tarvelin\" 0"}) {
        ASSERT_EQ(pack_open(path), 0) << path;
        EXPECT_STREQ(PACK_PATH, "tarvelin");
        uint8_t* block = nullptr;
        // The upper-case name reaches the lower-case entry here, although pack_entry_offset itself
        // does not fold case.
        EXPECT_EQ(file_read_all(test::dat("DALMOR.CTL"), &block), 42);
        std::free(block);
    }
}

TEST(Pack, LookupIsExactAndTheFirstDuplicateWins) {
    TempFolder tmp;
    write_file(
        "tarvelin.dat",
        pack_image({{"Upper.TXT", "one", false}, {"a.txt", "first", false}, {"a.txt", "second", false}}));
    ASSERT_EQ(pack_open("prog"), 0);
    EXPECT_NE(pack_entry_offset("upper.txt"), 0u); // lower-cased on reading the directory
    // Only the stored name was lower-cased, not the name asked for, so callers must pass lower
    // case. A missing entry is offset 0 and size -1; no real entry can have offset 0, since the
    // trailer lies behind it.
    EXPECT_EQ(pack_entry_offset("Upper.TXT"), 0u);
    EXPECT_EQ(pack_entry_size("Upper.TXT"), -1);
    EXPECT_EQ(pack_entry_offset("absent"), 0u);
    EXPECT_EQ(pack_entry_size("absent"), -1);
    uint8_t* block = nullptr;
    // The length alone tells the duplicates apart: "first" has 5 bytes and "second" has 6.
    ASSERT_EQ(pack_read_entry(PACK_PATH, pack_entry_offset("a.txt"), pack_entry_size("a.txt"), &block), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 5), "first");
    std::free(block);
}

// Where the pieces of a pack image lie, counted from its end.
size_t trailer(const std::string& s) {
    // Within the trailer the checksum is at 0, the masked count at 4, the masked distance at 8 and
    // the version byte at 12.
    return s.size() - 77;
}
size_t directory(const std::string& s) {
    // The start depends on the count stored in the trailer, so this holds only while that count is
    // intact. For six entries the directory begins 77 + 1566 = 1643 bytes before the end.
    return s.size() - 77 - 261 * pack_mask_count(get32(s, trailer(s) + 4));
}

// Writes the checksum that the directory of s now calls for.
void fix_checksum(std::string& s) {
    uint32_t count = pack_mask_count(get32(s, trailer(s) + 4));
    std::vector<uint32_t> sizes(count);
    std::vector<uint8_t> flags(count);
    for (uint32_t j = 0; j < count; ++j) {
        // A record is a 256-byte masked name, a 4-byte masked size and a masked flag byte. The
        // size mask also depends on the record's index, so j must match its position.
        size_t e = directory(s) + 261 * j;
        sizes[j] = pack_mask_size(get32(s, e + 256), static_cast<int32_t>(j));
        flags[j] = pack_mask_flag(static_cast<uint8_t>(s[e + 260]));
    }
    // The checksum covers the unmasked sizes and flags in directory order, but not the names.
    set32(s, trailer(s), pack_checksum(sizes.data(), flags.data(), static_cast<int32_t>(count)));
}

struct Corruption {
    const char* what;
    std::function<void(std::string&)> damage;
    int32_t result;
    const char* log; // expected line, or null
};

std::vector<Corruption> corruptions() {
    // Masked fields are changed through the same mask functions that read them, since masking
    // twice gives the value back. A count of 1025 is over the table limit of 1024, while 1000 is
    // within it but needs 261000 bytes of directory, more than the whole image.
    return {
        {"intact", [](std::string&) {}, 0, nullptr},
        {"version 2", [](std::string& s) { s[trailer(s) + 12] = 2; }, -1, "datapack version"},
        {"version 0", [](std::string& s) { s[trailer(s) + 12] = 0; }, -1, "datapack version"},
        {"version 255", [](std::string& s) { s[trailer(s) + 12] = static_cast<char>(255); }, 0, nullptr},
        {"trailer marker", [](std::string& s) { s[s.size() - 5] ^= 1; }, -1, "datapack version"},
        {"leading marker", [](std::string& s) { s[10] ^= 1; }, -1, "datapack header"},
        {"distance past the start",
         [](std::string& s) {
             set32(s, trailer(s) + 8, pack_mask_distance(static_cast<uint32_t>(s.size() + 1)));
         },
         -1, "datapack header"},
        {"distance too small", [](std::string& s) { set32(s, trailer(s) + 8, pack_mask_distance(100)); }, -1,
         "datapack header"},
        {"checksum", [](std::string& s) { s[trailer(s)] ^= 0x40; }, -1, "datapack crc"},
        {"flag", [](std::string& s) { s[directory(s) + 260] ^= 1; }, -1, "datapack crc"},
        {"count 1025", [](std::string& s) { set32(s, trailer(s) + 4, pack_mask_count(1025)); }, -1,
         "datapack count"},
        {"count huge", [](std::string& s) { set32(s, trailer(s) + 4, pack_mask_count(0xFFFFFFFFu)); }, -1,
         "datapack count"},
        {"count beyond the distance", [](std::string& s) { set32(s, trailer(s) + 4, pack_mask_count(1000)); },
         -1, "datapack count"},
        {"name without its zero",
         [](std::string& s) {
             // 256 characters leave no room for the ending zero once unmasked. The checksum needs
             // no repair, because names are not part of it.
             std::string name(256, 'x');
             pack_mask_name(reinterpret_cast<uint8_t*>(name.data()), 256);
             s.replace(directory(s), 256, name);
         },
         -1, "datapack name"},
        {"size past the blob area",
         [](std::string& s) {
             size_t e = directory(s);
             // Unmasks the first record's size, adds 1000 and masks it again, with index 0 both
             // times.
             set32(s, e + 256, pack_mask_size(pack_mask_size(get32(s, e + 256), 0) + 1000, 0));
             // Without a matching checksum the image would be refused for its checksum, and the
             // size check would go untested.
             fix_checksum(s);
         },
         -1, "datapack size"},
        {"truncated by 10 bytes", [](std::string& s) { s.resize(s.size() - 10); }, -1, "datapack version"},
        {"only 50 bytes", [](std::string& s) { s.resize(50); }, -1, "datapack version"},
        {"empty", [](std::string& s) { s.clear(); }, -1, "datapack version"},
        {"front cut off", [](std::string& s) { s.erase(0, 100); }, -1, "datapack header"},
    };
}

TEST(Pack, CorruptedStandAlonePacks) {
    for (const Corruption& c : corruptions()) {
        TempFolder tmp;
        std::string image = pack_image(sample_entries());
        c.damage(image);
        write_file("tarvelin.dat", image);
        testing::internal::CaptureStderr();
        EXPECT_EQ(pack_open("no-program"), c.result) << c.what;
        std::string err = testing::internal::GetCapturedStderr();
        if (c.log) {
            EXPECT_TRUE(contains(err, c.log)) << c.what << ": " << err;
        }
        // A failed open must leave the tables empty, even right after a case that opened well, so
        // that no lookup answers from an earlier pack.
        if (c.result != 0) {
            EXPECT_EQ(PACK_TABLES.count, 0) << c.what;
            EXPECT_EQ(pack_entry_offset("dalmor.ctl"), 0u) << c.what;
        }
    }
}

// Wrong markers or version mean that the program carries no pack, so the separate file is tried.
// Once the markers match, a bad checksum is final: the result is -1 and PACK_PATH stays on the
// program.
TEST(Pack, DamagedAppendedPackFallsBackOnlyWhenItsMarkersAreWrong) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        int32_t result;
        const char* path;
        const char* log;
    } cases[] = {
        {"no pack at all",
         [](std::string& s) {
             s = "program without a pack, long enough for a trailer" + std::string(100, 'p');
         },
         0, "tarvelin.dat", nullptr},
        {"leading marker", [](std::string& s) { s[4 + 10] ^= 1; }, 0, "tarvelin.dat", nullptr},
        {"version 2", [](std::string& s) { s[s.size() - 65] = 2; }, 0, "tarvelin.dat", nullptr},
        {"checksum", [](std::string& s) { s[s.size() - 77] ^= 1; }, -1, "tarvelin", "datapack crc"},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        std::string program = "\x7f"
                              "ELF" +
                              pack_image({{"which.txt", "appended", false}});
        c.damage(program);
        write_file("tarvelin", program);
        write_file("tarvelin.dat", pack_image({{"which.txt", "separate", false}}));
        testing::internal::CaptureStderr();
        EXPECT_EQ(pack_open("tarvelin"), c.result) << c.what;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(PACK_PATH, c.path) << c.what;
        if (c.log) {
            EXPECT_TRUE(contains(err, c.log)) << c.what;
        }
        // Falling back is normal for a program without a pack, so it must not log the messages
        // that a damaged separate pack gives.
        EXPECT_FALSE(contains(err, "datapack version")) << c.what;
        EXPECT_FALSE(contains(err, "datapack header")) << c.what;
    }
    TempFolder tmp;
    write_file("tarvelin", "no pack");
    EXPECT_EQ(pack_open("tarvelin"), -1);
    EXPECT_STREQ(PACK_PATH, "");
    // A program path longer than the path buffer holds is not opened; the separate pack still is.
    write_file("tarvelin.dat", pack_image({{"which.txt", "separate", false}}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(pack_open(std::string(300, 'p').c_str()), 0);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "datapack path too long"));
    EXPECT_STREQ(PACK_PATH, "tarvelin.dat");
}

TEST(Pack, DamagedEntriesFailTheirReadOnly) {
    TempFolder tmp;
    std::string image =
        pack_image({{"a.txt", "first entry", false}, {"b.txt", std::string(1000, 'b'), false}});
    const size_t a = 64; // the first blob's size word
    // The size word of a.txt claims an absurd length; the body of b.txt is damaged.
    set32(image, a, pack_mask_length(0x7FFFFFF0u));
    write_file("tarvelin.dat", image);
    // Opening succeeds despite the absurd length, because that word lies in the blob and is looked
    // at only when the entry is read.
    ASSERT_EQ(pack_open("x"), 0);
    std::string damaged = image;
    // The offset is known only after the open, so the second damage is written afterwards. The
    // file keeps its length, which leaves the offsets already loaded valid, and + 8 lands past the
    // 4-byte size word.
    size_t b_start = image.size() - pack_entry_offset("b.txt");
    damaged[b_start + 8] ^= 0x55;
    write_file("tarvelin.dat", damaged);
    // Starts as a non-null pointer that is never read through, so that the null check below proves
    // a failed read clears it.
    uint8_t* block = reinterpret_cast<uint8_t*>(&tmp);
    testing::internal::CaptureStderr();
    EXPECT_EQ(file_read_all(test::dat("a.txt"), &block), -1);
    EXPECT_EQ(file_read_all(test::dat("b.txt"), &block), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "datapack entry length 2147483632 out of range")) << err;
    EXPECT_TRUE(contains(err, "FILEREAD ERROR: a.txt"));
    EXPECT_TRUE(contains(err, "FILEREAD ERROR: b.txt"));
    EXPECT_EQ(block, nullptr);
    // Offsets and sizes that point outside the file are refused before any read.
    testing::internal::CaptureStderr();
    EXPECT_EQ(pack_read_entry(PACK_PATH, static_cast<uint32_t>(image.size() + 1), 10, &block), -1);
    EXPECT_EQ(pack_read_entry(PACK_PATH, 20, 30, &block), -1);
    // Three bytes do lie inside the file, but they cannot hold the 4-byte size word that begins a
    // blob.
    EXPECT_EQ(pack_read_entry(PACK_PATH, 20, 3, &block), -1);
    EXPECT_EQ(pack_read_entry("missing.dat", 20, 10, &block), -1);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "datapack entry outside the file"));
}

TEST(Pack, UnscrambleIsItsOwnInverseAndReturnsTheKeyLength) {
    std::string data = noise(1000, 3);
    std::string copy = data;
    EXPECT_EQ(pack_unscramble(reinterpret_cast<uint8_t*>(copy.data()), 1000), 161);
    EXPECT_NE(copy, data);
    pack_unscramble(reinterpret_cast<uint8_t*>(copy.data()), 1000);
    EXPECT_EQ(copy, data);
    // A zero or negative length changes nothing and still returns the key length.
    EXPECT_EQ(pack_unscramble(reinterpret_cast<uint8_t*>(copy.data()), 0), 161);
    EXPECT_EQ(pack_unscramble(reinterpret_cast<uint8_t*>(copy.data()), -5), 161);
    EXPECT_EQ(copy, data);
}

TEST(Pack, WriterRefusesWhatTheTablesCannotHold) {
    std::string image, error;
    std::vector<PackWriteEntry> many(1025, PackWriteEntry{"x", "", false});
    EXPECT_FALSE(pack_build_image(many, &image, &error));
    EXPECT_TRUE(contains(error, "too many entries"));
    // The name field has 256 bytes including the ending zero, so 255 characters are the most it
    // can hold.
    EXPECT_FALSE(pack_build_image({{std::string(256, 'n'), "", false}}, &image, &error));
    EXPECT_FALSE(pack_build_image({{"", "", false}}, &image, &error));
    many.resize(1024);
    // Exactly 1024 entries still fit, and the writer accepts them although they share one name.
    EXPECT_TRUE(pack_build_image(many, &image, &error));
}

} // namespace
} // namespace tv
