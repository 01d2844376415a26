// Process entry: hands the arguments to the engine's start-up.
#include "engine/core_main.h"

int main(int argc, char** argv) {
    return tv::core_main(argc, argv);
}
