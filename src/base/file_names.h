// Names of the file layer: the pack's spelling, the loose path under dat/, and the checks on names
// that are used to write or delete.
#pragma once

#include <string>

namespace tv {

// Lower-cased, with '/' turned into '\': the spelling of the pack's directory.
std::string file_pack_name(const char* name);
// DAT_DIR + the lower-cased name with '\' turned into '/'.
std::string file_dat_path(const char* name);
// A name used as a path unchanged: it holds ':' or begins with '/'.
bool file_name_absolute(const char* name);
// True when the relative name stays below its folder: not absolute, no ".." component.
bool file_name_stays_inside(const char* name);
// True when the name stays inside dat/: not absolute, no ".." component. Otherwise logs the refusal
// with the caller's name and returns false.
bool file_name_inside_dat(const char* caller, const char* name);

} // namespace tv
