// Windows has no device nodes to make: the tests that need one skip.
#include "files.hpp"

bool ScratchFolder::makeDevice(const std::string&, unsigned, unsigned) const {
    return false;
}
