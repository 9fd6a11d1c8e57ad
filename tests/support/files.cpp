// Files for tests: scratch folders and whole-file reads, on any system.
#include "files.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

// Gives each test a folder with a random name under the system's temporary directory and removes
// it in the destructor. The other methods resolve names against root, and contents pass through
// binary streams, so line endings arrive unchanged.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScratchFolder::ScratchFolder() {
    std::random_device seed;
    std::mt19937_64 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate =
            fs::temp_directory_path() / ("stelvix-test-" + std::to_string(pick() % 100000000));
        std::error_code error;
        // Returns false without an error when the name is already taken, so a folder of another
        // process is never adopted; the loop just draws another name.
        if (fs::create_directory(candidate, error)) {
            // Forward slashes on every system: the program takes both.
            root = candidate.generic_string();
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch folder");
}

ScratchFolder::~ScratchFolder() {
    // Folders a test made unreadable are opened up first, so all goes.
    std::error_code error;
    for (auto it =
             fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Permissions are added before the increment descends into the folder. Links are left out
        // because the change would reach their target, perhaps outside the scratch folder.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root, error);
}

std::string ScratchFolder::path(const std::string& name) const {
    return root + "/" + name;
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ScratchFolder::read(const std::string& name) const {
    return readWholeFile(path(name));
}

bool ScratchFolder::exists(const std::string& name) const {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing.
    return fs::symlink_status(path(name), error).type() != fs::file_type::not_found && !error;
}

std::vector<std::string> ScratchFolder::names() const {
    std::vector<std::string> result;
    std::error_code error;
    // On an error the iterator equals the end, and the result is an empty list.
    for (const auto& entry : fs::directory_iterator(root, error)) {
        result.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(result.begin(), result.end());
    return result;
}
