/*
 * Builds checked name objects from raw text by one lexical test, without touching the disk. On a
 * refusal both gates log it and return a default object, whose ok() is false; otherwise they fill
 * in the text and set the flag, both private to the gates. The spelling helpers at the end change
 * case and separators for the pack or for dat/.
 */
#include "base/file_names.h"

#include "base/fields.h"
#include "base/files.h"
#include "base/log.h"

namespace tv {

namespace {

bool stays_inside(std::string_view name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    if (name.find(':') != std::string_view::npos) return false;
    // No component between separators may be "..".
    for (size_t at = 0; at <= name.size();) {
        size_t end = name.find_first_of("/\\", at);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(at, end - at) == "..") return false;
        // For "a/" this makes at equal to the length, so a last, empty component is looked at and
        // passes.
        at = end + 1;
    }
    return true;
}

// The one wording of a refusal, for every name and every folder it would leave.
void log_refusal(const FileOrigin& from, const char* folder, std::string_view name) {
    const std::string text(name);
    const char* where = from.where ? from.where : "file";
    if (from.line > 0)
        log("> files < %s line %d refused, the name leaves %s: %s", where, static_cast<int>(from.line),
            folder, text.c_str());
    else
        log("> files < %s refused, the name leaves %s: %s", where, folder, text.c_str());
}

} // namespace

DatName file_dat_name(const FileOrigin& from, std::string_view folder, std::string_view given) {
    DatName out;
    std::string whole(folder);
    whole += given;
    // Both tests are needed: "/x" after "a/" joins to "a//x", which passes as a whole, while "./x"
    // after "." passes alone but joins to "../x".
    if (!stays_inside(given) || !stays_inside(whole)) {
        log_refusal(from, "dat/", stays_inside(given) ? std::string_view(whole) : given);
        return out;
    }
    out.name_ = std::move(whole);
    out.ok_ = true;
    return out;
}

DatName file_dat_name_cut(const FileOrigin& from, const DatName& name, size_t capacity) {
    // The closing zero needs a byte, so a length equal to capacity is cut too: with capacity 5,
    // "a/..b" becomes "a/..", which the gate refuses.
    if (!name.ok() || name.str().size() < capacity) return name;
    return file_dat_name(from, std::string_view(name.str()).substr(0, capacity ? capacity - 1 : 0));
}

ShowName file_show_folder_name(const FileOrigin& from, const char* name) {
    ShowName out;
    if (!name) name = "";
    if (!stays_inside(name)) {
        log_refusal(from, "the show's folder", name);
        return out;
    }
    out.name_ = name;
    out.ok_ = true;
    return out;
}

bool file_name_stays_inside(const char* name) {
    return stays_inside(name);
}

std::string file_pack_name(const char* name) {
    std::string out(name);
    for (char& c : out) c = c == '/' ? '\\' : util_tolower(c);
    return out;
}

std::string file_dat_path(const DatName& name) {
    std::string out(DAT_DIR);
    for (const char* p = name.c_str(); *p; ++p) out += *p == '\\' ? '/' : util_tolower(*p);
    return out;
}

} // namespace tv
