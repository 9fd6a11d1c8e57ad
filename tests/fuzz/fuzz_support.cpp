// Shared by the fuzz targets.
#include "fuzz_support.hpp"

#include <unistd.h>

const ScratchFolder& fuzzFolder() {
    static ScratchFolder folder;
    static FakeSystem fake;
    static bool entered = ::chdir(folder.root.c_str()) == 0;
    require(entered);
    return folder;
}
