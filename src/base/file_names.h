// Names of the file layer: the pack's spelling, the loose path under dat/, and the one check on names
// that outside data (lists, configuration values, scripts, parameter lines) turns into paths.
#pragma once

#include <cstdint>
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
// True when the name stays inside dat/ (or the pack): not absolute, no ".." component. Otherwise logs
// the refusal with where the name came from (a list's name and, when line > 0, its line; a command or
// a configuration key) and returns false. The check is lexical: links inside dat/ are followed, as
// whoever filled the folder put them there.
bool file_name_inside_dat(const char* where, const char* name, int32_t line = 0);

} // namespace tv
