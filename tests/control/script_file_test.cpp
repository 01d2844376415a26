/*
 * Writes small scripts below dat, loads them into the event list and compares event_dump with the
 * expected times, keys and values. A load replaces the list that was there, so a test that loads
 * twice keeps or checks the first dump before the second load. The define table is separate state,
 * cleared by hand before a reload that has to define its names itself. Saving goes the other way,
 * from the list to a file that script_load reads back, which is how the round trip and the cut
 * lengths are checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/pack.h"
#include "control/event.h"
#include "control/event_fixture.h"
#include "control/script_defines.h"
#include "control/script_load.h"
#include "control/script_save.h"

namespace tv {
namespace {

using Dump = std::vector<std::string>;
using test::read_file;
using test::TempFolder;
using test::write_file;

// Members are constructed before SetUp runs, so folder already exists when dat is created, and it
// is destroyed after the test body is done.
class ScriptFileTest : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        std::filesystem::create_directory("dat");
    }
    TempFolder folder;
};

bool starts_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The size test has to come first: for a text shorter than end the unsigned subtraction would wrap
// to a huge position, and compare throws std::out_of_range for a position past the end.
bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every line form: absolute, relative (number and define) and missing time stamps, comments,
// empty lines, defines, keys with and without values, mixed case, CR LF and LF line ends.
const char* const SCRIPT = "# Show script\r\n"
                           "; another comment\r\n"
                           "\r\n"
                           "$define,Beat,500\r\n"
                           "00:00:01.000,Start\r\n"
                           "  source,s1,Grass  \r\n"
                           "+250,mixer,blur,10\n"
                           "+$beat,morvax\n"
                           "+beat,fader,cross\n"
                           "00:01:30.250,mixer,cross_fade,{for,0,255,5,4000}\n"
                           "key,\n"
                           "00:00:00.500,back\n"
                           "EOF";

// The running time goes from 1000 to 1250 by +250, then to 1750 by +$beat with beat as 500; +beat
// without the $ adds nothing. Absolute times may go back, as from 90250 to 500, and the list keeps
// the script's order. The closing EOF is loaded as an event too, in lower case and at the running
// time. The trailing d marks an event that is done.
const Dump LOADED = {"0 $define=beat,500 d",
                     "1000 start",
                     "1000 source=s1,grass",
                     "1250 mixer=blur,10",
                     "1750 morvax",
                     "1750 fader=cross",
                     "90250 mixer=cross_fade,{for,0,255,5,4000}",
                     "90250 key=",
                     "500 back",
                     "500 eof"};

TEST_F(ScriptFileTest, LoadReadsEveryLineForm) {
    write_file("dat/show.ctl", SCRIPT);
    event_post(0, "old", nullptr, 0, POST_DIRECT);
    EXPECT_EQ(script_load(test::dat("Show.ctl")), 1);
    EXPECT_EQ(event_dump(), LOADED);
    EXPECT_EQ(script_define_value("$beat"), 500);
}

// Editors save scripts with a byte-order mark: it is no part of the first line, so a first-line
// comment stays a comment and a first-line define defines. Elsewhere the mark's bytes are text.
TEST_F(ScriptFileTest, AByteOrderMarkAtTheStartChangesNoEvent) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string define_first = "$define,bar,250\n00:00:01.000,a\n+$bar,b\n";
    for (const std::string& text : {std::string(SCRIPT), define_first}) {
        write_file("dat/plain.ctl", text);
        write_file("dat/marked.ctl", bom + text);
        // Without this a $bar left by the plain file could serve the marked one, and a first line
        // spoiled by the mark would go unnoticed.
        script_defines_clear();
        ASSERT_EQ(script_load(test::dat("plain.ctl")), 1);
        const Dump plain = event_dump();
        script_defines_clear();
        testing::internal::CaptureStderr();
        ASSERT_EQ(script_load(test::dat("marked.ctl")), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(event_dump(), plain);
    }
    EXPECT_EQ(event_dump(), (Dump{"0 $define=bar,250 d", "1000 a", "1250 b"}));
    write_file("dat/inside.ctl", "a\n" + bom + "b\n");
    ASSERT_EQ(script_load(test::dat("inside.ctl")), 1);
    EXPECT_EQ(event_dump(), (Dump{"0 a", "0 " + bom + "b"}));
}

// A line whose time does not read keeps the running time, so the relative lines after it keep
// theirs; a time read from its digits moved them all.
TEST_F(ScriptFileTest, ATimeThatDoesNotReadMovesNoLaterLine) {
    // The second stamp has a letter l where a digit belongs, so b stays at 1000 and +500 puts c at
    // 1500. 500x and the undefined $none add nothing, which leaves f at 1500 + 250 = 1750.
    write_file("dat/s.ctl", "00:00:01.000,a\n00:00:0l.000,b\n+500,c\n+500x,d\n+$none,e\n+250,f\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(script_load(test::dat("s.ctl")), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(event_dump(), (Dump{"1000 a", "1000 b", "1500 c", "1500 d", "1500 e", "1750 f"}));
    for (const char* told : {"unreadable time \"00:00:0l.000\", read as the running time 00:00:01.000",
                             "unreadable time offset \"500x\"", "unreadable time offset \"$none\""})
        EXPECT_NE(err.find(told), std::string::npos) << told << "\n" << err;
}

TEST_F(ScriptFileTest, LoadTakesThePackBeforeDat) {
    write_file("tarvelin.dat", test::pack_image({{"show.ctl", "00:00:01.000,Packed\r\nEOF", false}}));
    ASSERT_EQ(pack_open("none"), 0);
    // The loose file has the same name but other contents, so a load from dat would show as the
    // event "loose".
    write_file("dat/show.ctl", "loose\n");
    ASSERT_EQ(script_load(test::dat("SHOW.CTL")), 1);
    EXPECT_EQ(event_dump(), (Dump{"1000 packed", "1000 eof"}));
}

TEST_F(ScriptFileTest, SaveAndLoadRoundTrip) {
    write_file("dat/show.ctl", SCRIPT);
    ASSERT_EQ(script_load(test::dat("show.ctl")), 1);
    ASSERT_EQ(script_save(test::dat("rec.ctl")), 1);
    std::string saved = read_file("dat/rec.ctl");
    EXPECT_TRUE(starts_with(saved, "00:00:00.000,$define,beat,500\r\n00:00:01.000,start\r\n")) << saved;
    EXPECT_TRUE(ends_with(saved, "00:00:00.500,back\r\n00:00:00.500,eof\r\nEOF")) << saved;
    script_defines_clear();
    ASSERT_EQ(script_load(test::dat("rec.ctl")), 1);
    // The same events with the same times, done flags read afresh, and one more "eof".
    Dump again = LOADED;
    // script_save wrote the list's own eof event and then its closing EOF, which loads as one more
    // event at the running time 500.
    again.push_back("500 eof");
    EXPECT_EQ(event_dump(), again);
}

TEST_F(ScriptFileTest, SaveTakesAFreeNumberedNameAndDoneEventsToo) {
    event_post(0, "a", "1", 1, POST_DIRECT);
    event_post(10, "b", nullptr, 0, POST_DIRECT);
    ASSERT_EQ(script_save(test::dat("rec.ctl")), 1);
    ASSERT_EQ(script_save(test::dat("rec.ctl")), 1);
    ASSERT_EQ(script_save(test::dat("rec.ctl")), 1);
    const std::string expected = "00:00:00.000,a,1\r\n00:00:00.010,b\r\nEOF";
    EXPECT_EQ(read_file("dat/rec.ctl"), expected);
    EXPECT_EQ(read_file("dat/rec001.ctl"), expected);
    EXPECT_EQ(read_file("dat/rec002.ctl"), expected);
    EXPECT_EQ(std::filesystem::status("dat/rec001.ctl").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // An empty list saves the end line alone.
    event_list_clear();
    ASSERT_EQ(script_save(test::dat("empty.ctl")), 1);
    EXPECT_EQ(read_file("dat/empty.ctl"), "EOF");
}

TEST_F(ScriptFileTest, FailuresLeaveAnEmptyList) {
    event_post(0, "a", nullptr, 0, POST_DIRECT);
    EXPECT_EQ(script_load(test::dat("missing.ctl")), 0);
    EXPECT_EQ(event_count(), 0);
    // An empty list can be saved, so the 0 comes from the names: one climbs out of dat and the
    // other is absolute.
    EXPECT_EQ(script_save(test::dat("../outside.ctl")), 0);
    EXPECT_EQ(script_save(test::dat("/tmp/outside.ctl")), 0);
}

TEST_F(ScriptFileTest, LongLinesAreCutOnReading) {
    // 130 characters: the first 127 are the line, the rest is skipped with a word.
    std::string line = "k," + std::string(125, 'v') + "abc";
    write_file("dat/long.ctl", line + "\nnext\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(script_load(test::dat("long.ctl")), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(event_dump(), (Dump{"0 k=" + std::string(125, 'v'), "0 next"}));
    EXPECT_NE(err.find("WARNING (long.ctl) >> line 1 is longer than 127 characters"), std::string::npos)
        << err;
}

TEST_F(ScriptFileTest, LongValuesAreCutOnSavingSoEachEventReadsBackAsOneLine) {
    std::string value(200, 'x');
    event_post(1000, "key", value.c_str(), 0, POST_DIRECT);
    event_post(2000, std::string(150, 'k').c_str(), nullptr, 0, POST_DIRECT);
    event_post(3000, "next", "v", 0, POST_DIRECT);
    ASSERT_EQ(script_save(test::dat("cut.ctl")), 1);
    std::string saved = read_file("dat/cut.ctl");
    std::string first = saved.substr(0, saved.find("\r\n") + 2);
    EXPECT_EQ(first.size(), 127u);
    ASSERT_EQ(script_load(test::dat("cut.ctl")), 1);
    // Of the 127 bytes two are CR LF, leaving 125 characters. "00:00:01.000,key," takes 17 of
    // them, so 108 remain for the value. The second event loses the end of its key: the time and
    // its comma take 13 and 112 remain.
    EXPECT_EQ(event_dump(), (Dump{"1000 key=" + std::string(125 - 17, 'x'), "2000 " + std::string(112, 'k'),
                                  "3000 next=v", "3000 eof"}));
}

TEST_F(ScriptFileTest, LoadedScriptFiresInTimeOrder) {
    write_file("dat/s.ctl", "00:00:02.000,b\n00:00:01.000,a\n+500,c\n");
    ASSERT_EQ(script_load(test::dat("s.ctl")), 1);
    // The callbacks capture nothing and can reach this vector because it is static. It outlives
    // the test body, hence the clear before use.
    static std::vector<std::string> fired;
    fired.clear();
    // c counts from the line before it, 1000 + 500, and an event due exactly at the given time
    // fires. The next call adds b without firing a and c again.
    event_fire_due(1500, nullptr, [](Event* e) { fired.push_back(e->key); });
    EXPECT_EQ(fired, (Dump{"a", "c"}));
    event_fire_due(2000, nullptr, [](Event* e) { fired.push_back(e->key); });
    EXPECT_EQ(fired, (Dump{"a", "c", "b"}));
}

} // namespace
} // namespace tv
