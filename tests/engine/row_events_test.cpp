// The events that put modules on rows and send them parameter lines.
#include "engine/row_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/show_time.h"
#include "engine/event_dispatch.h"
#include "engine/module_fakes.h"

namespace tv::test {
namespace {

// Puts two loadable and two unloadable modules in the table and sends events straight to
// event_dispatch. The tests read the outcome from LAYER_SLOTS and from the calls each fake noted.
class RowEvents : public ModuleHostTest {
  protected:
    // The values install returned, which index MODULE_TABLE and appear in a row's module. FAKES
    // goes by install's first argument instead, so grass is FAKES[0] and barok FAKES[1].
    int grass = -1, barok = -1, spectrum = -1;
    void SetUp() override {
        ModuleHostTest::SetUp();
        configure({"source_grass", "source_barok", "source_vq-3d"});
        grass = install(0, "grass");
        barok = install(1, "barok");
        spectrum = install(2, "spectrum"); // not configured: not loaded
        install(3, "vq-3d");               // configured, but its initialisation fails: not loaded
        // Has to be set before module_load_all, which runs the initialisation that is to fail.
        FAKES[3].init_error = 1;
        module_load_all();
        module_pfx_init();
        LOOP_JUMP = LoopJump{1, 0, 0, 0};
    }
    void TearDown() override {
        // LOOP_JUMP is global and one test leaves it holding events back, so it is put back for
        // whatever runs next.
        LOOP_JUMP = LoopJump{1, 0, 0, 0};
        ModuleHostTest::TearDown();
    }
    // The event lives only for this call and points at the caller's constant text, so a handler
    // must not write through key or value.
    static void dispatch(const char* key, const char* value) {
        Event e{};
        e.key = const_cast<char*>(key);
        e.value = const_cast<char*>(value);
        event_dispatch(&e);
    }
    // The parameter lines a fake received, in order, each led by its row: "1:value,3" is the line
    // value,3 on row 1.
    static std::vector<std::string> lines(int fake) {
        std::vector<std::string> out;
        for (const FakeCall& c : FAKES[fake].calls)
            if (c.command == MODCMD_PARSE) out.push_back(std::to_string(c.layer) + ":" + c.line);
        return out;
    }
};

TEST_F(RowEvents, SourcePutsTheFirstLoadedModuleOfThatNameOnTheRow) {
    // The cases build on each other: row 1 holds barok, then grass, and the unknown name then
    // empties it.
    const struct {
        const char* value;
        int row;
        int module; // the row's module afterwards; -2 for the index of barok, -3 for grass
    } cases[] = {
        {"s2,barok", 1, -2}, // a short row name
        {"up,grass", 1, -3}, // replaces it
        {"up,no_such_module", 1, -1}, {"down,barok", 0, -2},
        {"down,<none>", 0, -1},       {"right,vq-3d", 2, -1}, // configured, but its initialisation failed
        {"right,spectrum", 2, -1},                            // built, but not configured
        {"master,morvax", 3, -1}, // initialised always, but outside the loaded set
    };
    for (const auto& c : cases) {
        dispatch("source", c.value);
        const int want = c.module == -2 ? barok : c.module == -3 ? grass : -1;
        EXPECT_EQ(LAYER_SLOTS[c.row].module, want) << c.value;
        EXPECT_STREQ(LAYER_SLOTS[c.row].module_text, want >= 0 ? MODULE_TABLE[want].name : "") << c.value;
    }
    // Barok was put on row 1, then replaced: reset on attach, detach when it left.
    std::vector<int> seen;
    // Barok was also on row 0 for a while, so only the calls for row 1 count here.
    for (const FakeCall& c : FAKES[1].calls)
        if (c.layer == 1 && c.command != MODCMD_INIT && c.command != MODCMD_COLLECT_PICTURES)
            seen.push_back(c.command);
    EXPECT_EQ(seen, (std::vector<int>{MODCMD_RESET, MODCMD_DETACH}));
}

TEST_F(RowEvents, SourceOnToolAndMixedRowsDoesNothing) {
    dispatch("source", "down,grass");
    // The bare "down" names no module and empties row 0, so it comes last; the values before it
    // must leave grass there.
    for (const char* value : {"tool,barok", "tl,barok", "downup,barok", "all,barok", "down"}) {
        for (auto& m : FAKES) m.calls.clear();
        dispatch("source", value);
        EXPECT_EQ(LAYER_SLOTS[0].module, value == std::string("down") ? -1 : grass) << value;
        EXPECT_EQ(LAYER_SLOTS[4].module, -1) << value;
    }
}

TEST_F(RowEvents, StateSendsTheLineAfterTheRowToOneRowOrAll) {
    dispatch("source", "down,grass");
    dispatch("source", "up,barok");
    dispatch("source", "master,grass");
    // Forgets the calls from filling the rows, so that only those of the state events remain.
    for (auto& m : FAKES) m.calls.clear();
    dispatch("state", "down,value,7");
    dispatch("state", "all,value,3");
    dispatch("state", "downup,value,9");
    dispatch("state", "tool,value,9");
    dispatch("state", "right,value,9"); // an empty row
    dispatch("state", "up");
    dispatch("state", "up,pic,a b,c");
    // Grass sits on rows 0 and 3, so "all" reaches it twice, while "downup" and "tool" reach
    // nobody.
    EXPECT_EQ(lines(0), (std::vector<std::string>{"0:value,7", "0:value,3", "3:value,3"}));
    // Only the first comma parts the row from the line; later commas and spaces arrive unchanged.
    EXPECT_EQ(lines(1), (std::vector<std::string>{"1:value,3", "1:pic,a b,c"}));
    EXPECT_EQ(reinterpret_cast<FakeState*>(LAYER_SLOTS[0].state_buf)->value, 3);
}

TEST_F(RowEvents, AnArmedLoopJumpThatIsNotEnabledHoldsSourceAndKeys) {
    LOOP_JUMP = LoopJump{0, 1, 0, 0};
    dispatch("source", "down,grass");
    EXPECT_EQ(LAYER_SLOTS[0].module, -1);
    LOOP_JUMP = LoopJump{1, 1, 0, 0};
    dispatch("source", "down,grass");
    EXPECT_EQ(LAYER_SLOTS[0].module, grass);
    // Drops the calls from the attach above, which would otherwise stand in the list compared
    // below.
    FAKES[0].calls.clear();
    LOOP_JUMP = LoopJump{0, 1, 0, 0};
    dispatch("key_down", "down,a");
    dispatch("state", "down,value,5");
    // The key was held back but the state line went through: a waiting jump does not stop
    // parameters.
    EXPECT_EQ(FAKES[0].commands(), (std::vector<int>{MODCMD_PARSE}));
}

} // namespace
} // namespace tv::test
