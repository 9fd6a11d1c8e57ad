// A run never writes over its own inputs.
#include "run/same_file.hpp"

#include "config/rank_config.hpp"
#include "platform/file_identity.hpp"

namespace {

FileIdentity written;
FileIdentity other;

// The first of the candidates that names the same file as target.
const Text* firstSame(const Text& target, const Text* const* candidates, int count) {
    identifyFile(written, target);
    for (int i = 0; i < count; ++i) {
        identifyFile(other, *candidates[i]);
        if (sameFile(written, other)) {
            return candidates[i];
        }
    }
    return nullptr;
}

} // namespace

const Text* indexOverwrites(const Text& configWord) {
    const Text* candidates[] = {&rankConfig.listingPath, &configWord};
    return firstSame(rankConfig.indexPath, candidates, 2);
}

const Text* reportOverwrites(const Text& reportPath, const Text& otherReport,
                             const Text& configWord) {
    const Text* candidates[] = {&rankConfig.indexPath, &rankConfig.listingPath, &configWord,
                                &otherReport};
    return firstSame(reportPath, candidates, 4);
}
