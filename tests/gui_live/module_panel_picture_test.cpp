// Module panels as the live screen draws them in a row's source menu, on its in-memory surface with
// the pictures and the font that tvcontent made, compared with reference pictures.
#include <gtest/gtest.h>

#include <vector>

#include "../tools/reference_picture.h"
#include "base/show_time.h"
#include "engine/module_host.h"
#include "live_fixture.h"

namespace tv {
namespace {

class ModulePanelPicture : public test::LiveScreenContentTest {
  protected:
    std::vector<const char*> extra_lines() const override {
        return {"source_black", "source_picblur", "source_copper", "source_vq-3d"};
    }
};

// The module slot of the row frame's source menu: the panel's cells from (0, -1), its black
// background reaching 374 x 187 pixels from (1, -4).
constexpr int32_t SLOT_X = LIVE_RIGHT_X * 8, SLOT_Y = (LIVE_ROW_FRAME_Y + 10) * 8 - 8;
constexpr int32_t SLOT_W = 376, SLOT_H = 192;

TEST_F(ModulePanelPicture, ThreePanelsInTheRowsMenuMatchTheirReferences) {
    for (const char* name : {"picblur", "copper", "vq-3d"}) {
        SCOPED_TRACE(name);
        const int32_t m = module_index(name);
        ASSERT_GE(m, 0);
        ASSERT_NE(MODULE_TABLE[m].panel, nullptr);
        LAYER_SLOTS[0].module = m;
        module_attach(0);
        for (int32_t t : {1000, 1020, 1040}) {
            SHOW_TIME_MS = t;
            frame();
        }
        std::vector<uint32_t> slot;
        for (int32_t y = SLOT_Y; y < SLOT_Y + SLOT_H; ++y)
            for (int32_t x = SLOT_X; x < SLOT_X + SLOT_W; ++x) slot.push_back(at(x, y));
        test::expect_pixels_match_reference(slot, SLOT_W, SLOT_H, std::string("panel_") + name, 2, 4.0);
    }
}

} // namespace
} // namespace tv
