// Thumbnails while a display shows the GUI: made from the clips' middle frames and written beside
// them, kept in the list's thumbnail cache, read back from it while it fits the list, rebuilt when not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "aviplay_fixture.h"
#include "gfx/picture_ops.h"
#include "gfx/tga.h"
#include "modules/picture/picture_fixture.h"

namespace tv::test {
namespace {

class AviplayThumbs : public AviplayTest {
  protected:
    void SetUp() override {
        AviplayTest::SetUp();
        GUI_SHOWN = 1;
        // Flat frames: the middle frame (1 of 3) of each clip has its own colour.
        write_clip("red.avi", 72, 54, {0x100000, 0xC00000, 0x200000});
        write_clip("green.avi", 36, 27, {0x001000, 0x00C000, 0x002000});
        write_clip("blue.avi", 72, 54, {0x100010, 0x8000C0, 0x200020});
        write_file("dat/aviplay/broken.avi", "not a clip");
    }
    static uint32_t centre(int i) { return clip(i).thumb.pixels32()[13 * 36 + 18] & 0xFFFFFF; }
    static Picture cache() {
        Picture p{};
        tga_load(test::dat("aviplay\\list.txt.thumbcache"), &p);
        return p;
    }
};

TEST_F(AviplayThumbs, MadeFromTheMiddleFrameThenCachedAndReadBack) {
    list("0 q red.avi\n0 w green.avi\n0 e blue.avi\n0 r broken.avi\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("AVI dat\\aviplay\\broken.avi CORRUPTED ? can't create thumbnail.."),
              std::string::npos)
        << err;
    ASSERT_EQ(count(), 4);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(clip(i).thumb.pixels, nullptr) << i;
        EXPECT_EQ(clip(i).thumb.width, 36);
        EXPECT_EQ(clip(i).thumb.height, 27);
    }
    // Near the centre, of the middle frame (its pattern touches only the low bytes).
    EXPECT_EQ(centre(0) & 0xFF0000, 0xC00000u);
    EXPECT_EQ(centre(1) & 0xFFF000, 0x00C000u);
    EXPECT_EQ(centre(2) & 0xFF0000, 0x800000u);
    EXPECT_EQ(clip(3).thumb.pixels, nullptr);
    EXPECT_EQ(clip(3).failed, 1);
    EXPECT_TRUE(std::filesystem::exists("dat/aviplay/red.tga"));
    EXPECT_FALSE(std::filesystem::exists("dat/aviplay/broken.tga"));

    // The cache: a header row with the hash and the count, then 27 rows a clip (zero for none).
    Picture c = cache();
    ASSERT_NE(c.pixels, nullptr);
    EXPECT_EQ(c.width, 36);
    EXPECT_EQ(c.height, 4 * 27 + 1);
    const uint32_t* px = c.pixels32();
    uint32_t hash = 0;
    for (int i = 0; i < 4; ++i) hash |= (px[i] & 0xFF) << (8 * i);
    EXPECT_EQ(hash, aviplay::list_hash);
    EXPECT_EQ(px[4] & 0xFF, 4u);
    EXPECT_EQ(px[5] & 0xFF, 0u);
    EXPECT_EQ(px[6] & 0xFFFFFF, 0u);
    EXPECT_EQ(px[(1 + 13) * 36 + 18] & 0xFFFFFF, centre(0));
    EXPECT_EQ(px[(1 + 3 * 27 + 13) * 36 + 18] & 0xFFFFFF, 0u);
    gfx_pic_free(&c);

    // Read back: the pictures beside the clips are not needed any more.
    harness_close(&h);
    std::filesystem::remove("dat/aviplay/red.tga");
    ASSERT_TRUE(open());
    EXPECT_FALSE(std::filesystem::exists("dat/aviplay/red.tga"));
    EXPECT_EQ(centre(0) & 0xF00000, 0xC00000u);
    EXPECT_EQ(clip(3).failed, 0); // the broken clip was not opened this time
}

TEST_F(AviplayThumbs, ACacheThatNoLongerFitsTheListIsRebuilt) {
    list("0 q red.avi\n0 w green.avi\n");
    ASSERT_TRUE(open());
    harness_close(&h);
    // A picture beside a clip is taken as it is when it is 36 x 27.
    write_file("dat/aviplay/green.tga", tga_solid(36, 27, 0x777777, 32));
    // One character of the list changed: the hash differs, every thumbnail comes again.
    list("0 q red.avi\n0 e green.avi\n");
    std::filesystem::remove("dat/aviplay/red.tga");
    ASSERT_TRUE(open());
    EXPECT_TRUE(std::filesystem::exists("dat/aviplay/red.tga"));
    EXPECT_EQ(centre(1), 0x777777u);
    harness_close(&h);

    // A cache whose count does not match its height is ignored and written anew.
    Picture c = cache();
    ASSERT_NE(c.pixels, nullptr);
    c.pixels32()[4] = 3;
    ASSERT_EQ(tga_save(test::dat("aviplay\\list.txt.thumbcache"), c.pixels32(), c.width, c.height), 0);
    gfx_pic_free(&c);
    ASSERT_TRUE(open());
    c = cache();
    EXPECT_EQ(c.pixels32()[4] & 0xFF, 2u);
    gfx_pic_free(&c);
    // A missing clip changes the count but not the hash: the cache is rebuilt for the clips there are.
    harness_close(&h);
    std::filesystem::remove("dat/aviplay/red.avi");
    ASSERT_TRUE(open());
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(centre(0), 0x777777u);
    c = cache();
    EXPECT_EQ(c.height, 28);
    gfx_pic_free(&c);
}

TEST_F(AviplayThumbs, NoThumbnailsWithoutTheGuiAndNoCacheForHugeBanks) {
    GUI_SHOWN = 0;
    list("0 q red.avi\n");
    ASSERT_TRUE(open());
    EXPECT_EQ(clip(0).thumb.pixels, nullptr);
    EXPECT_FALSE(std::filesystem::exists("dat/aviplay/list.txt.thumbcache"));
    harness_close(&h);
    // More clips than the cache's height can hold: no cache is written.
    std::string text;
    for (int i = 0; i < AVIPLAY_CACHE_MAX_CLIPS + 1; ++i) text += std::to_string(i % 100) + " q green.avi\n";
    list(text);
    write_file("dat/aviplay/green.tga", tga_solid(36, 27, 0x123456, 32));
    GUI_SHOWN = 1;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("too many for a thumbnail cache"), std::string::npos) << err;
    EXPECT_EQ(count(), AVIPLAY_CACHE_MAX_CLIPS + 1);
    EXPECT_FALSE(std::filesystem::exists("dat/aviplay/list.txt.thumbcache"));
}

} // namespace
} // namespace tv::test
