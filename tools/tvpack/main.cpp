// tvpack build DIR OUT | list PACK | extract PACK DIR | append PROGRAM PACK
#include <cstdio>
#include <cstring>
#include <string>

#include "tvpack.h"

namespace {

int usage(std::FILE* to, int code) {
    std::fprintf(to, "usage: tvpack build DIR OUT     pack a folder into a data pack\n"
                     "       tvpack list PACK         list a pack's entries\n"
                     "       tvpack extract PACK DIR  unpack every entry into a folder\n"
                     "       tvpack append PROGRAM PACK  put the pack at the end of the program file\n");
    return code;
}

} // namespace

int main(int argc, char** argv) {
    // The tool has no options: a name that begins with '-' is written "./-name".
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return usage(stdout, 0);
        if (argv[i][0] == '-' && argv[i][1] != 0) {
            std::fprintf(stderr, "tvpack: unknown option %s\n", argv[i]);
            return usage(stderr, 2);
        }
    }
    std::string cmd = argc > 1 ? argv[1] : "";
    if (argc == 4 && cmd == "build") return tv::tvpack_build(argv[2], argv[3]);
    if (argc == 3 && cmd == "list") return tv::tvpack_list(argv[2]);
    if (argc == 4 && cmd == "extract") return tv::tvpack_extract(argv[2], argv[3]);
    if (argc == 4 && cmd == "append") return tv::tvpack_append(argv[2], argv[3]);
    return usage(stderr, 2);
}
