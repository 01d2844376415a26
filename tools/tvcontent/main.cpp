// tvcontent OUTDIR: writes the default show's files into OUTDIR.
#include <cstdio>

#include "tvcontent.h"

#ifndef TVCONTENT_SOURCE
#define TVCONTENT_SOURCE "content"
#endif

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tvcontent OUTDIR   write the default show's files into OUTDIR\n");
        return 2;
    }
    return tv::tvcontent_run(TVCONTENT_SOURCE, argv[1]);
}
