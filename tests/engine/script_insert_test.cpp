#include "engine/script_insert.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/pack.h"
#include "base/random.h"
#include "engine/interpreter_fixture.h"

namespace tv::test {
namespace {

using ScriptInsert = InterpreterTest;

// How many events carry the key and value.
int events_of(const char* key, const char* value) {
    int n = 0;
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        n += std::string(e->key) == key && e->value && std::string(e->value) == value;
    return n;
}

TEST_F(ScriptInsert, LinesArePostedFromTheEventsTime) {
    write_file("dat/part.tvs", "# a part\r\nlog,a\r\n+250,log,b\r\n\r\n00:00:09.000,log,c\r\n; end\r\nEOF");
    run(5000, "insert,part.tvs");
    EXPECT_EQ(event_dump(), (std::vector<std::string>{"5000 insert=part.tvs d", "5000 log=a d", "5250 log=b",
                                                      "9000 log=c", "9000 eof"}));
    for (const Event* e = EVENT_FIRST->prev; e != EVENT_HEAD; e = e->prev) EXPECT_EQ(e->depth, 1) << e->key;
    EXPECT_EQ(EVENT_FIRST->depth, 0);
    // A line posted after the insertion is nobody's work.
    post_line(9500, "log,d");
    EXPECT_EQ(EVENT_HEAD->next->depth, 0);
}

// An inserted script or state file saved with a byte-order mark posts what it posts without one.
TEST_F(ScriptInsert, AByteOrderMarkAtTheStartChangesNothingInserted) {
    const std::string text = "# a state\n+300,log,a\n";
    write_file("dat/plain.tvs", text);
    write_file("dat/marked.tvs", "\xEF\xBB\xBF" + text);
    std::vector<std::string> posted[2];
    for (int i = 0; i < 2; ++i) {
        reset();
        testing::internal::CaptureStderr();
        run(5000, i ? "insert,marked.tvs" : "insert,plain.tvs");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        posted[i] = event_dump();
        posted[i].erase(posted[i].begin()); // the insert event itself
    }
    EXPECT_EQ(posted[1], posted[0]);
    EXPECT_EQ(posted[0], (std::vector<std::string>{"5300 log=a"}));
}

// A comment longer than a script line is one comment: its tail posts nothing.
TEST_F(ScriptInsert, ALongCommentPostsNothing) {
    write_file("dat/part.tvs", "# " + std::string(300, 'x') + ",end\n+100,log,a\n");
    run(5000, "insert,part.tvs");
    EXPECT_EQ(event_dump(), (std::vector<std::string>{"5000 insert=part.tvs d", "5100 log=a"}));
}

// The text as UTF-16, little or big end first, with or without its byte-order mark.
std::string utf16(const std::string& text, bool little, bool mark) {
    std::string out;
    if (mark) out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}

// A script saved as UTF-16 is told when it is inserted, as when it is the show's script, with or
// without its byte-order mark; 8-bit text is not, a stray zero byte in it neither.
TEST_F(ScriptInsert, AUtf16ScriptIsToldAsTheShowsScriptIs) {
    const std::string text = "# a part\r\n+300,log,a\r\n";
    const struct {
        const char* what;
        std::string bytes;
        bool told;
    } cases[] = {
        {"little end first, marked", utf16(text, true, true), true},
        {"big end first, marked", utf16(text, false, true), true},
        {"little end first", utf16(text, true, false), true},
        {"big end first", utf16(text, false, false), true},
        {"one character", utf16("k\n", true, false), true},
        {"UTF-8, marked", "\xEF\xBB\xBF" + text, false},
        {"8-bit", text, false},
        {"a stray zero byte", "log,a" + std::string(1, '\0') + "b\nlog,c\n", false},
    };
    const std::string warning = "the script is UTF-16 text, which is read byte by byte: save it as UTF-8";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("dat/part.tvs", c.bytes);
        reset();
        testing::internal::CaptureStderr();
        run(5000, "insert,part.tvs");
        const std::string inserted = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count_of(inserted, "WARNING (part.tvs) >> " + warning), c.told ? 1 : 0) << inserted;
        reset();
        testing::internal::CaptureStderr();
        script_load_text(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), "show.ctl");
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count_of(shown, "WARNING (show.ctl) >> " + warning), c.told ? 1 : 0) << shown;
    }
}

TEST_F(ScriptInsert, ADefineOfAnInsertedScriptServesItsLaterLines) {
    write_file("dat/defs.tvs", "$define,gap,300\ngoto,+$gap\n");
    run(5000, "insert,defs.tvs");
    EXPECT_EQ(SHOW_TIME_MS.load(), 5300);
}

TEST_F(ScriptInsert, ThePackComesBeforeDat) {
    write_file("tarvelin.dat", pack_image({{"part.tvs", "log,from the pack\n", false}}));
    write_file("dat/part.tvs", "log,from dat\n");
    ASSERT_EQ(pack_open_file("tarvelin.dat"), 0);
    run(0, "insert,part.tvs");
    pack_clear();
    EXPECT_EQ(events_of("log", "from the pack"), 1);
    EXPECT_EQ(events_of("log", "from dat"), 0);
}

TEST_F(ScriptInsert, NamesOutsideDatAndMissingFilesAreRefused) {
    write_file("secret.tvs", "log,leaked\n");
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"insert,../secret.tvs", "insert refused, the name leaves dat/: ../secret.tvs"},
        {"insert,sub\\..\\..\\secret.tvs", "insert refused"},
        {"insert,/etc/hostname", "insert refused"},
        {"insert_rand,..", "insert_rand refused"},
        {"insert,missing.tvs", "script > can't insert missing.tvs"},
        {"insert", "script > can't insert "},
    };
    for (const Case& c : cases) {
        reset();
        testing::internal::CaptureStderr();
        run(0, c.line);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.line << ": " << err;
        EXPECT_EQ(event_count(), 1) << c.line;
    }
}

TEST_F(ScriptInsert, ASelfInsertingScriptStopsAtTheDepthLimit) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        const char* first;
    };
    const Case cases[] = {
        {"itself", {{"dat/self.tvs", "log,round\ninsert,self.tvs\n"}}, "insert,self.tvs"},
        {"through another",
         {{"dat/a.tvs", "log,round\ninsert,b.tvs\n"}, {"dat/b.tvs", "insert,a.tvs\n"}},
         "insert,a.tvs"},
        {"through a command", {{"dat/c.tvs", "log,round\ncmd,nop;insert,c.tvs\n"}}, "insert,c.tvs"},
        {"through insert_rand", {{"dat/set/r.tvs", "log,round\ninsert_rand,set\n"}}, "insert_rand,set"},
    };
    for (const Case& c : cases) {
        reset();
        for (const auto& [path, text] : c.files) write_file(path, text);
        testing::internal::CaptureStderr();
        run(1000, c.first);
        frame(1020);
        const std::string err = testing::internal::GetCapturedStderr();
        // Sixteen nested readings, one message, and nothing more in the next frame.
        // A command line is a posting step of its own, as an inserted script is.
        const int rounds = events_of("log", "round");
        EXPECT_EQ(rounds, c.files.size() == 2 || std::string(c.name) == "through a command" ? 8 : 16)
            << c.name;
        EXPECT_EQ(count_of(err, "script > work depth"), 1) << c.name << ": " << err;
        EXPECT_EQ(count_of(err, "work limit"), 0) << c.name;
    }
}

TEST_F(ScriptInsert, AScriptThatInsertsItselfLaterAlsoStopsAtTheDepthLimit) {
    write_file("dat/later.tvs", "log,tick\n+100,insert,later.tvs\n");
    testing::internal::CaptureStderr();
    run(0, "insert,later.tvs");
    for (int32_t now = 20; now <= 3000; now += 20) frame(now);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(events_of("log", "tick"), 16);
    EXPECT_EQ(count_of(err, "script > work depth"), 1);
}

TEST_F(ScriptInsert, ReadingStopsAtTheLineLimitOfAFrame) {
    // Every reading inserts the script twice: without the limit a frame would read 2^16 copies.
    write_file("dat/wide.tvs", "insert,wide.tvs\ninsert,wide.tvs\nlog,x\n");
    testing::internal::CaptureStderr();
    run(1000, "insert,wide.tvs");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(err, "script > work limit"), 1);
    // One event per line read, and the first event.
    EXPECT_EQ(event_count(), WORK_EVENTS_PER_FRAME + 1);
    // Every insert of that frame has run or been refused; the next frame reads nothing more.
    testing::internal::CaptureStderr();
    frame(1020);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(event_count(), WORK_EVENTS_PER_FRAME + 1);
    EXPECT_EQ(count_of(err, "work limit"), 0);
    // A new frame reads again.
    write_file("dat/small.tvs", "log,small\n");
    run(1040, "insert,small.tvs");
    EXPECT_EQ(events_of("log", "small"), 1);
}

// Every jump back runs the inserts of the stretch again: what they inserted in the pass before leaves
// the list, so each pass reads its frame's worth of lines anew and the list does not grow.
TEST_F(ScriptInsert, JumpsBackDoNotFillTheListWithoutEnd) {
    write_file("dat/wide.tvs", "insert,wide.tvs\ninsert,wide.tvs\nlog,x\n");
    load("00:00:00.100,insert,wide.tvs\n00:00:00.500,goto,0\n");
    testing::internal::CaptureStderr();
    for (int32_t round = 0; round < 4; ++round) {
        frame(100);
        EXPECT_EQ(event_work_count(), WORK_EVENTS_PER_FRAME) << round;
        frame(300);
        frame(500);
        EXPECT_EQ(event_work_count(), 0) << round;
        EXPECT_EQ(event_count(), 2) << round;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(err, "script > work limit"), 4);
}

// Without a jump the work events the list holds are bounded too: ramps a second apart, each of the
// longest a macro gives, fill it up to the bound and the ramps after it are dropped.
TEST_F(ScriptInsert, TheListHoldsABoundedAmountOfWork) {
    const int32_t ramps = WORK_EVENTS_MAX / 20481 + 2;
    std::string script;
    for (int32_t n = 0; n < ramps; ++n) script += "+1000,mixer,blur,{for,-10240,10240,1,65536}\n";
    load(script);
    testing::internal::CaptureStderr();
    for (int32_t n = 1; n <= ramps; ++n) frame(1000 * n);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(event_work_count(), WORK_EVENTS_MAX);
    EXPECT_EQ(event_count(), WORK_EVENTS_MAX + ramps);
    EXPECT_EQ(count_of(err, "script > work limit"), 2);
    // Events that leave the list make room again.
    event_cut_after(0);
    EXPECT_EQ(event_work_count(), 0);
    write_file("dat/small.tvs", "log,small\n");
    run(1000, "insert,small.tvs");
    EXPECT_EQ(events_of("log", "small"), 1);
    EXPECT_EQ(event_work_count(), 1);
    event_list_clear();
    EXPECT_EQ(event_work_count(), 0);
}

TEST_F(ScriptInsert, InsertRandPicksWithTheThreadsGenerator) {
    const std::vector<std::string> names = {"a", "b", "c"};
    for (const std::string& n : names) write_file("dat/sets/" + n + ".tvs", "log,picked " + n + "\n");
    write_file("dat/sets/notes.txt", "log,never\n");
    std::vector<int> picked(3, 0);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        reset();
        rand_seed(seed);
        const int expected = rand_next() % 3;
        rand_seed(seed);
        // Another thread's draws leave this thread's sequence alone.
        std::thread other([] {
            rand_seed(99);
            for (int i = 0; i < 1000; ++i) rand_next();
        });
        other.join();
        run(0, "insert_rand,sets");
        EXPECT_EQ(events_of("log", ("picked " + names[size_t(expected)]).c_str()), 1) << seed;
        EXPECT_EQ(event_count(), 2) << seed;
        ++picked[size_t(expected)];
    }
    for (int p : picked) EXPECT_GT(p, 0);

    testing::internal::CaptureStderr();
    run(0, "insert_rand,nothing_here");
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "WARNING (insert_rand) >> no *.tvs files here nothing_here"),
              std::string::npos);
}

} // namespace
} // namespace tv::test
