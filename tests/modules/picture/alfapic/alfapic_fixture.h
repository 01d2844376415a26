// alfapic on the module harness at 160 x 120, over a picture list the test writes under dat/.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "modules/module_harness.h"
#include "modules/picture/alfapic/alfapic.h"
#include "modules/picture/picture_fixture.h"

namespace tv::test {

constexpr int32_t ALFA_W = 160, ALFA_H = 120;

class AlfapicTest : public ::testing::Test {
  protected:
    TempFolder folder;
    PictureStore pictures;
    ModuleHarness h;

    void TearDown() override { harness_close(&h); }
    // Writes the pictures (file name and bytes) and their list, opens the module and attaches row 0.
    void open(const std::vector<std::pair<std::string, std::string>>& files, const std::string& list = "") {
        std::string lines = list;
        for (const auto& f : files) {
            write_file("dat/alfapic/" + f.first, f.second);
            if (list.empty()) lines += f.first + "\n";
        }
        write_file("dat/alfapic/list.txt", lines);
        ASSERT_TRUE(harness_open(&h, "alfapic", ALFA_W, ALFA_H, {"source_alfapic"}));
        harness_attach(&h, 0);
    }
    AlfapicState* st(int row = 0) { return static_cast<AlfapicState*>(harness_row_state(&h, row)); }
    uint32_t pixel(int x, int y, int row = 0) { return harness_frame(&h, row)[y * ALFA_W + x] & 0xFFFFFF; }
    void parse(const std::string& line, int row = 0) { harness_parse(&h, row, line.c_str()); }
};

} // namespace tv::test
