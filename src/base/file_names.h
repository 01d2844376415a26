// Names of the file layer. Every name that comes from outside (a list's line, a script's argument, a
// configuration value, a parameter line) passes one gate, file_dat_name, before the file layer takes
// it: a name that would leave dat/ is refused there, with one log line that says where it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// Where a name came from: a list or a script and its line (from 1), or a command, a parameter or a
// configuration key (line 0).
struct FileOrigin {
    const char* where;
    int32_t line = 0;
};

// A name of the show's files, relative to dat/ and the pack, as the gate let it through. Only
// file_dat_name makes one, and the file layer's functions for the show's files take nothing else, so
// no name from outside reaches a file without passing the gate.
class DatName {
  public:
    DatName() = default; // no name: what a refusal gives
    bool ok() const { return ok_; }
    const char* c_str() const { return name_.c_str(); }
    const std::string& str() const { return name_; }

  private:
    friend DatName file_dat_name(const FileOrigin& from, std::string_view folder, std::string_view given);
    std::string name_;
    bool ok_ = false;
};

// The gate: the folder (the program's own: a constant, or a name that passed the gate, with its
// separator) followed by the name given from outside. Refused when the given name or the whole is
// absolute or has a ".." component (file_name_stays_inside), with the log line
// "> files < <where> [line <n>] refused, the name leaves dat/: <given>". The check is lexical: links
// inside dat/ are followed, as whoever filled the folder put them there.
DatName file_dat_name(const FileOrigin& from, std::string_view folder, std::string_view given);
inline DatName file_dat_name(const FileOrigin& from, std::string_view given) {
    return file_dat_name(from, std::string_view(), given);
}
// A checked name as a record keeps it in a text field of capacity bytes (at most capacity - 1
// characters): the same name when it fits, else its text cut to the field, which passes the gate
// again (a cut can end in ".."), as from where the name came.
DatName file_dat_name_cut(const FileOrigin& from, const DatName& name, size_t capacity);
// A name in the show's folder itself, beside dat/ (a script's music), as the same gate let it
// through; only file_show_folder_name makes one.
class ShowName {
  public:
    ShowName() = default; // no name: what a refusal gives
    bool ok() const { return ok_; }
    const char* c_str() const { return name_.c_str(); }

  private:
    friend ShowName file_show_folder_name(const FileOrigin& from, const char* name);
    std::string name_;
    bool ok_ = false;
};
// The gate for such a name: refused when it would leave the show's folder, with the log line
// "... refused, the name leaves the show's folder: <name>".
ShowName file_show_folder_name(const FileOrigin& from, const char* name);

// True when the relative name stays below its folder: no leading '/' or '\', no ':' (a drive or a
// scheme), no ".." component. The gate's rule; outside the file layer only tvpack uses it, for the
// names of a pack it unpacks.
bool file_name_stays_inside(const char* name);

// Lower-cased, with '/' turned into '\': the spelling of the pack's directory.
std::string file_pack_name(const char* name);
// DAT_DIR + the lower-cased name with '\' turned into '/': the loose file, for a library that opens
// the file itself (clips, sounds, GIF pictures, fonts).
std::string file_dat_path(const DatName& name);

} // namespace tv
