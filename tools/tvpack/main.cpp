// tvpack build DIR OUT | list PACK | extract PACK DIR | append PROGRAM PACK
#include <cstdio>
#include <string>

#include "tvpack.h"

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (argc == 4 && cmd == "build") return tv::tvpack_build(argv[2], argv[3]);
    if (argc == 3 && cmd == "list") return tv::tvpack_list(argv[2]);
    if (argc == 4 && cmd == "extract") return tv::tvpack_extract(argv[2], argv[3]);
    if (argc == 4 && cmd == "append") return tv::tvpack_append(argv[2], argv[3]);
    std::fprintf(stderr, "usage: tvpack build DIR OUT     pack a folder into a data pack\n"
                         "       tvpack list PACK         list a pack's entries\n"
                         "       tvpack extract PACK DIR  unpack every entry into a folder\n"
                         "       tvpack append PROGRAM PACK  put the pack at the end of the program file\n");
    return 2;
}
