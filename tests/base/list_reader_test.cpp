#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/list_reader.h"

namespace tv {
namespace {

char* block_of(const char* text) {
    char* block = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(block, text);
    return block;
}

TEST(LineReader, LinesFromABlock) {
    const char text[] = "a\r\nb\n\nlong-line\x0fx";
    TextReader r;
    text_reader_init(&r, text, sizeof text - 1, "table", TEXT_PLAIN);
    char line[5];
    const char* want[] = {"a", "b", "", "long", "-lin", "e\x0fx"};
    for (const char* w : want) {
        ASSERT_EQ(text_reader_line(&r, line, sizeof line), 1);
        EXPECT_STREQ(line, w);
    }
    EXPECT_EQ(text_reader_line(&r, line, sizeof line), 0);
}

// The lines a text reader gives, each with its line number.
std::vector<std::string> lines_of(const std::string& text, uint8_t rules, int32_t capacity) {
    TextReader r;
    text_reader_init(&r, text.data(), static_cast<int32_t>(text.size()), "list.txt", rules);
    std::vector<std::string> out;
    std::vector<char> line(static_cast<size_t>(capacity));
    while (text_reader_line(&r, line.data(), capacity))
        out.push_back(std::to_string(r.line) + " " + line.data());
    return out;
}

// Editors write a byte-order mark at the start of a text: it is no part of the first line, under every
// rule; anywhere else its bytes are the text's own.
TEST(LineReader, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string text = "# first\nsecond\n";
    for (const uint8_t rules : {TEXT_CHECKED, TEXT_LIST, TEXT_PLAIN}) {
        SCOPED_TRACE(int{rules});
        EXPECT_EQ(lines_of(bom + text, rules, 64), lines_of(text, rules, 64));
        EXPECT_EQ(lines_of(bom + text, rules, 64), (std::vector<std::string>{"1 # first", "2 second"}));
        EXPECT_EQ(lines_of(bom, rules, 64), (std::vector<std::string>{}));
        // Only the very first bytes are a mark.
        EXPECT_EQ(lines_of("a\n" + bom + "b\n", rules, 64),
                  (std::vector<std::string>{"1 a", "2 " + bom + "b"}));
        EXPECT_EQ(lines_of(bom + bom + "a", rules, 64), (std::vector<std::string>{"1 " + bom + "a"}));
        EXPECT_EQ(lines_of(" " + bom + "a", rules, 64), (std::vector<std::string>{"1  " + bom + "a"}));
        EXPECT_EQ(lines_of("\xEF\xBB" + text, rules, 64)[0], "1 \xEF\xBB# first");
    }
}

// The pieces of a line longer than the room keep that line's number, so what follows it is named by its
// own line of the file.
TEST(LineReader, ThePiecesOfALongLineKeepItsNumber) {
    const struct {
        const char* text;
        int32_t capacity;
        std::vector<std::string> lines;
    } cases[] = {
        {"abcdefgh\nnext\n", 4, {"1 abc", "1 def", "1 gh", "2 nex", "2 t"}},
        {"abc\r\nd\n", 4, {"1 abc", "1 ", "2 d"}},
        {"ab\x0f"
         "cd\ne\n",
         8,
         {"1 ab", "1 cd", "2 e"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines_of(c.text, TEXT_LIST, c.capacity), c.lines) << c.text;
    }
    EXPECT_EQ(lines_of("abcdefgh\nnext\n", TEXT_PLAIN, 4),
              (std::vector<std::string>{"1 abc", "1 def", "1 gh", "2 nex", "2 t"}));
    // A checked text cuts the long line and skips its rest.
    testing::internal::CaptureStderr();
    EXPECT_EQ(lines_of("abcdefgh\nnext\n", TEXT_CHECKED, 4), (std::vector<std::string>{"1 abc", "2 nex"}));
    testing::internal::GetCapturedStderr();
}

// A comment of a list is one line however long it is: its first piece is read (the list's reader
// skips it), the rest of it up to its line feed is no line of its own, and the lines after it keep
// their numbers. Only a line's first piece can begin a comment, and a table has none.
TEST(LineReader, ALongCommentOfAListStaysOneLine) {
    const struct {
        std::string text;
        uint8_t rules;
        std::vector<std::string> lines;
    } cases[] = {
        {"# abcdefgh\nnext\n", TEXT_LIST, {"1 # a", "2 nex", "2 t"}},
        {";abcdefgh\r\nx\n", TEXT_LIST, {"1 ;ab", "2 x"}},
        {";ab\nx\n", TEXT_LIST, {"1 ;ab", "2 x"}}, // fills the room to its line feed
        {";a\x0f"
         "bc\nx\n",
         TEXT_LIST,
         {"1 ;a", "1 bc", "2 x"}}, // byte 15 ended it, not the room
        {"# " + std::string(70000, 'c') + "\n#\nx\n", TEXT_LIST, {"1 # c", "2 #", "3 x"}},
        {"abc#defg\n;\n", TEXT_LIST, {"1 abc", "1 #de", "1 fg", "2 ;"}},
        {"#abcdefg\n", TEXT_PLAIN, {"1 #ab", "1 cde", "1 fg"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines_of(c.text, c.rules, 4), c.lines) << c.text.substr(0, 16);
    }
    // A trimmed list knows a comment after its blanks, as its reader does.
    const std::string text = "   ;Abcdef\nB\n";
    TextReader r;
    text_reader_init(&r, text.data(), static_cast<int32_t>(text.size()), "list.txt", TEXT_LIST, 1);
    char line[6];
    std::vector<std::string> read;
    while (text_reader_line(&r, line, sizeof line)) read.push_back(std::to_string(r.line) + " " + line);
    EXPECT_EQ(read, (std::vector<std::string>{"1 ;a", "2 b"}));
    // A list whose comments begin otherwise reads a long line of another mark in pieces, as any line.
    const std::string other = "#abcdefg\n;abcdefg\nx\n";
    text_reader_init(&r, other.data(), static_cast<int32_t>(other.size()), "list.txt", TEXT_LIST, 0);
    r.comments = ";";
    read.clear();
    while (text_reader_line(&r, line, sizeof line)) read.push_back(std::to_string(r.line) + " " + line);
    EXPECT_EQ(read, (std::vector<std::string>{"1 #abcd", "1 efg", "2 ;abcd", "3 x"}));
}

// A checked text whose reader says which characters begin its comments cuts a long comment without a
// word, after spaces too; a long line that is no comment is cut and told, as are the comments of a
// reader that names none (a script's). Either way the rest of the line is skipped.
TEST(LineReader, ACheckedTextCutsALongCommentWithoutAWord) {
    const struct {
        std::string text;
        const char* comments; // null: the reader's own (none)
        std::vector<std::string> lines;
        bool told;
    } cases[] = {
        {"# abcdefgh\nnx\n", "#;", {"1 # a", "2 nx"}, false},
        {"  ;abcdefgh\r\nx\n", "#;", {"1   ;", "2 x"}, false},
        {"\t#abcdefgh\nx\n", "#;", {"1 \t#a", "2 x"}, true}, // a tab is no space
        {"abcdefgh\n#\n", "#;", {"1 abc", "2 #"}, true},
        {"# abcdefgh\nnx\n", nullptr, {"1 # a", "2 nx"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextReader r;
        text_reader_init(&r, c.text.data(), static_cast<int32_t>(c.text.size()), "list.txt", TEXT_CHECKED);
        if (c.comments) r.comments = c.comments;
        char line[4];
        std::vector<std::string> read;
        testing::internal::CaptureStderr();
        while (text_reader_line(&r, line, sizeof line)) read.push_back(std::to_string(r.line) + " " + line);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read, c.lines);
        EXPECT_EQ(err, c.told ? "WARNING (list.txt) >> line 1 is longer than 3 characters: cut, its rest "
                                "skipped\n"
                              : "");
    }
}

// What the log says of a name on the line after a long one: the list's line of that name.
TEST(LineReader, ANameAfterALongLineIsToldWithItsOwnLine) {
    const std::string list = std::string(300, 'a') + ".tga\n../outside.tga\n";
    TextReader r;
    text_reader_init(&r, list.data(), static_cast<int32_t>(list.size()), "pics\\list.txt", TEXT_LIST, 1);
    char line[128];
    testing::internal::CaptureStderr();
    while (text_reader_line(&r, line, sizeof line)) file_dat_name(text_reader_origin(&r), line);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "> files < pics\\list.txt line 2 refused, the name leaves dat/: ../outside.tga\n");
}

struct FontRow {
    char file[16];
    char title[16];
    char size[8];
    uint8_t count;
    char letter;
};

TEST(ListReader, ParsesTypedColumns) {
    FontRow row{};
    const ListField cols[] = {
        {LIST_TEXT, "file", row.file, 0, 0, sizeof row.file},
        {LIST_TEXT, "size", row.size, 0, 0, sizeof row.size},
        {LIST_NUMBER, "count", &row.count, 1, 16, 0},
        {LIST_LETTER, "key", &row.letter, 0, 0, 0},
        {LIST_QUOTED, "title", row.title, 0, 0, sizeof row.title},
        {LIST_END, nullptr, nullptr, 0, 0, 0},
    };
    config_file_parse("Font.TGA 8X8 40 q \"My Font\" extra", cols);
    EXPECT_STREQ(row.file, "font.tga");
    EXPECT_STREQ(row.title, "my font");
    EXPECT_STREQ(row.size, "8x8");
    EXPECT_EQ(row.count, 16);
    EXPECT_EQ(row.letter, 'Q');

    config_file_parse("a.tga 4x4 0 z", cols);
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.letter, 'Z');

    // A word in a number column stores nothing and stops the line.
    config_file_parse("b.tga 2x2 many r", cols);
    EXPECT_STREQ(row.file, "b.tga");
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.letter, 'Z');

    // Too long a text and a letter column holding a word stop the line too.
    config_file_parse("c.tga 123456789 3 rr", cols);
    EXPECT_STREQ(row.size, "2x2");
    EXPECT_EQ(row.count, 1);
    config_file_parse("d.tga 1x1 3 rr", cols);
    EXPECT_EQ(row.count, 3);
    EXPECT_EQ(row.letter, 'Z');
}

// A typed list saved with a byte-order mark gives the records it gives without one.
TEST(ListReader, AByteOrderMarkChangesNoRecord) {
    char name[16];
    uint8_t size = 0;
    const ListField cols[] = {{LIST_TEXT, "file", name, 0, 0, sizeof name},
                              {LIST_NUMBER, "size", &size, 0, 0, 0},
                              {LIST_END, nullptr, nullptr, 0, 0, 0}};
    auto records = [&](const std::string& text) {
        ListReader r{};
        r.line_limit = 32;
        char* block = block_of(text.c_str());
        file_reader_init(&r.reader, &block, static_cast<int32_t>(text.size()));
        std::vector<std::string> out;
        name[0] = 0;
        size = 0;
        while (config_file_next(&r, cols)) out.push_back(std::string(name) + " " + std::to_string(size));
        config_file_close(&r);
        return out;
    };
    const std::string text = "font.tga 8\nsmall.tga 4\n";
    EXPECT_EQ(records("\xEF\xBB\xBF" + text), records(text));
    EXPECT_EQ(records(text), (std::vector<std::string>{"font.tga 8", "small.tga 4"}));
    // A comment first ends the list, with the mark before it too.
    EXPECT_EQ(records("\xEF\xBB\xBF# fonts\n" + text), (std::vector<std::string>{}));
}

TEST(ListReader, NextStopsAtCommentsAndTheLineLimit) {
    const char text[] = "1\n\n2\n3\n#stop\n4\n";
    uint8_t value = 0;
    const ListField cols[] = {{LIST_NUMBER, "n", &value, 0, 0, 0}, {LIST_END, nullptr, nullptr, 0, 0, 0}};
    struct Case {
        int limit;
        int lines;
        int last;
    } cases[] = {{32, 4, 3}, {2, 2, 1}};
    for (const Case& c : cases) {
        ListReader r{};
        r.line_limit = c.limit;
        char* block = block_of(text);
        file_reader_init(&r.reader, &block, sizeof text - 1);
        value = 0;
        int n = 0;
        while (config_file_next(&r, cols)) ++n;
        EXPECT_EQ(n, c.lines);
        EXPECT_EQ(r.line_count, c.lines);
        EXPECT_EQ(value, c.last); // the empty line keeps the previous value
        config_file_close(&r);
    }
}

} // namespace
} // namespace tv
