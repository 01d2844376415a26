// The launcher list "tarvelin\launcher\list.txt": sections of pad entries for the sources, samples,
// records and mixer modes, filled pad after pad, eight to a row.
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "control/launchpad.h"
#include "control/launchpad_parts.h"
#include "control/launchpad_states.h"
#include "control/media_slots.h"

namespace tv {

namespace {

constexpr const char* LIST_NAME = "tarvelin\\launcher\\list.txt";
constexpr const char* SOURCES_FOLDER = "tarvelin\\launcher\\sources\\";
constexpr const char* RECORDS_FOLDER = "tarvelin\\launcher\\records\\";
// The longest line in characters; the buffer in launchpad_read_list is one larger for the
// terminating zero.
constexpr int32_t LIST_LINE_LENGTH = 255;
constexpr int32_t LIST_ROWS = 16; // a section's rows; sources use two pages of eight
// One record for each pad of an 8 by 8 grid; reaching this count makes pad_entry go on to the next
// records section.
constexpr int32_t RECORDS_PER_SECTION = 64;

// Where the next entry goes, carried from line to line. A $line entry sets the row and the column
// counts on from there, while records counts files that were loaded, not entries seen.
struct ListPosition {
    int32_t section = LP_MODE_SOURCES;
    int32_t row = 0;
    int32_t column = 0; // counts on past 7 into the next rows
    int32_t records = 0;
};

// The blank-separated words of a line.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start at the line's size, so nothing is pushed and no
        // word is empty.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole file as text; false when it cannot be read.
bool read_text(const DatName& name, std::string* text) {
    uint8_t* block = nullptr;
    // After a good read launchpad_take_text frees the block, so it must not be used or freed again
    // here.
    const int32_t length = file_read_all(name, &block);
    return launchpad_take_text(block, length, text);
}

// Relies on the three records modes having consecutive numbers, as does the step to the next
// section in pad_entry.
bool is_records(int32_t section) {
    return section >= LP_MODE_RECORDS1 && section <= LP_MODE_RECORDS3;
}

void scene_line(ListPosition& at, const std::string& name) {
    if (name == "sources")
        at.section = LP_MODE_SOURCES;
    else if (name == "mixer")
        at.section = LP_MODE_MIXER;
    else if (name == "samples")
        at.section = LP_MODE_SAMPLES;
    else if (name == "records")
        at.section = LP_MODE_RECORDS1;
    else if (name == "records2" || name == "records3") {
        at.section = name == "records2" ? LP_MODE_RECORDS2 : LP_MODE_RECORDS3;
        at.records = 0;
    }
    // This also runs for an unknown name: the section then stays as it was, but filling starts
    // again at its first pad.
    at.row = at.column = 0;
}

// A sources entry on page 0 (rows 0..7) or 1 (rows 8..15); false when it takes no pad.
bool source_entry(int32_t pad_row, int32_t column, const std::string& name, const FileOrigin& at) {
    const std::string path = SOURCES_FOLDER + name;
    // Row 11 of the section, for example, is page 1 (11 >= 8), row 3 (11 % 8).
    LaunchpadPad& pad = LP_GRID.pads[pad_row >= 8 ? 1 : 0][pad_row % 8][column];
    // The first entry to fill a pad keeps it. The test comes before the read, which would replace
    // the script already there.
    if (pad.filled) {
        log("launcher source: assigning %s on already taken target", path.c_str());
        return false;
    }
    const DatName file = file_dat_name(at, SOURCES_FOLDER, name);
    if (!file.ok() || !read_text(file, &pad.script)) {
        log("launcher source: error loading target %s", path.c_str());
        return false;
    }
    // Set only after a good read, so a failed file leaves the pad empty. The false result also
    // keeps the column, and the next entry tries the same pad.
    pad.filled = 1;
    return true;
}

// A samples entry: the sample opens in media slot sample count + 4, from under dat/; false when it
// does not open.
bool sample_entry(int32_t pad_row, int32_t column, const std::string& name, const FileOrigin& at) {
    LaunchpadGrid& g = LP_GRID;
    if (g.sample_count >= LP_SAMPLE_MAX || pad_row >= LP_SIZE) return true; // no pad left: nothing stored
    const DatName sample = file_dat_name(at, name);
    // A failed open leaves sample_count as it is, so the next entry reuses this slot.
    if (!sample.ok() || media_open(g.sample_count + 4, sample) != 0) {
        log("launcher samples: error initializing sample %s", name.c_str());
        return false;
    }
    // The pad stores the index of its sample, so the count may go up only after both are written.
    // Sample 5 belongs to media slot 9.
    g.pads[LP_MODE_SAMPLES][pad_row][column] = LaunchpadPad{1, std::string(), g.sample_count};
    g.samples[g.sample_count] = LaunchpadSample{0, name};
    ++g.sample_count;
    return true;
}

// Gives no result, so pad_entry moves on by one pad even when the file was not loaded, unlike for
// sources and samples. Rows 8 to 15 wrap onto rows 0 to 7 of the same section, where filled pads
// are refused.
void record_entry(ListPosition& at, int32_t pad_row, int32_t column, const std::string& name,
                  const FileOrigin& from) {
    LaunchpadGrid& g = LP_GRID;
    if (at.records >= RECORDS_PER_SECTION) return;
    const std::string path = RECORDS_FOLDER + name;
    LaunchpadPad& pad = g.pads[at.section][pad_row % 8][column];
    if (pad.filled) {
        log("launcher records: assigning %s on already taken target", path.c_str());
        return;
    }
    const DatName file = file_dat_name(from, RECORDS_FOLDER, name);
    if (!file.ok() || !read_text(file, &pad.script)) {
        log("launcher records: error loading target %s", path.c_str());
        return;
    }
    pad.filled = 1;
    g.names[at.section][pad_row % 8][column] = path;
    ++at.records;
}

void pad_entry(ListPosition& at, const std::string& line, const FileOrigin& from) {
    const std::vector<std::string> w = words(line);
    // The row comes from the list's own text, so it is checked here before it becomes an array
    // index.
    if (at.section < 0 || at.section >= LP_SIZE || at.row < 0 || at.row >= LIST_ROWS) return;
    // Row 2 with column 11 gives position 27, which is pad row 3, column 3.
    const int32_t position = at.row * 8 + at.column;
    const int32_t pad_row = position / 8, column = position % 8;
    if (pad_row >= LIST_ROWS) return; // past the section's last pad
    // The first word only marks the line as an entry; the second is the file name.
    const std::string name = w.size() > 1 ? w[1] : std::string();
    switch (at.section) {
    case LP_MODE_SOURCES:
        if (!source_entry(pad_row, column, name, from)) return;
        break;
    case LP_MODE_SAMPLES:
        if (!sample_entry(pad_row, column, name, from)) return;
        break;
    default:
        // Mixer entries store nothing but still use up a position.
        if (!is_records(at.section)) break;
        record_entry(at, pad_row, column, name, from);
        // A full records section goes on in the next one, from its first pad.
        if (at.records >= RECORDS_PER_SECTION && at.section != LP_MODE_RECORDS3) {
            ++at.section;
            at.row = at.column = at.records = 0;
            // Leaves before the column step, which would otherwise skip the first pad of the new
            // section.
            return;
        }
    }
    ++at.column;
}

void list_line(ListPosition& at, const std::string& line, const FileOrigin& from) {
    if (line.empty() || line[0] == '#' || line[0] == ';') return;
    const std::string key = field_first(line);
    // Without a comma, $scene and $line lines match no branch and are ignored.
    if (key == "$scene" && line.find(',') != std::string::npos)
        scene_line(at, field_second(line));
    else if (key == "$line" && line.find(',') != std::string::npos) {
        at.row = util_atoi(field_second(line));
        at.column = 0;
    } else if (line[0] == '_')
        pad_entry(at, line, from);
}

} // namespace

// The state files come after the list because they take the record pads it left empty, and the
// count and the drawing come last so that they cover both. When the list does not open, none of
// these steps run.
void launchpad_read_list() {
    const DatName list = file_dat_name(FileOrigin{"launcher"}, LIST_NAME);
    TextReader reader;
    if (!text_reader_open(&reader, list, TEXT_LIST, 1)) {
        log("launcher list access error");
        return;
    }
    ListPosition at;
    char line[LIST_LINE_LENGTH + 1];
    while (text_reader_line(&reader, line, sizeof line)) list_line(at, line, text_reader_origin(&reader));
    text_reader_close(&reader);
    launchpad_load_states();
    // Counted from the pads themselves, since the position's own count covers neither the earlier
    // sections nor the state files.
    int32_t filled = 0;
    for (int32_t mode = LP_MODE_RECORDS1; mode <= LP_MODE_RECORDS3; ++mode)
        for (int32_t row = 0; row < LP_SIZE; ++row)
            for (int32_t column = 0; column < LP_SIZE; ++column)
                filled += LP_GRID.pads[mode][row][column].filled;
    LP_GRID.record_count = filled;
    launchpad_show_grid();
}

} // namespace tv
