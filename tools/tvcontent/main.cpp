// tvcontent OUTDIR: writes the default show's files into OUTDIR.
#include <cstdio>
#include <cstring>

#include "tvcontent.h"

#ifndef TVCONTENT_SOURCE
#define TVCONTENT_SOURCE "content"
#endif

namespace {

int usage(std::FILE* to, int code) {
    std::fprintf(to, "usage: tvcontent OUTDIR   write the default show's files into OUTDIR\n");
    return code;
}

} // namespace

int main(int argc, char** argv) {
    // The tool has no options: a folder whose name begins with '-' is written "./-name".
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return usage(stdout, 0);
        if (argv[i][0] == '-' && argv[i][1] != 0) {
            std::fprintf(stderr, "tvcontent: unknown option %s\n", argv[i]);
            return usage(stderr, 2);
        }
    }
    if (argc != 2 || argv[1][0] == 0) return usage(stderr, 2);
    return tv::tvcontent_run(TVCONTENT_SOURCE, argv[1]);
}
