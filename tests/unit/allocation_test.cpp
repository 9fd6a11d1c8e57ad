// No heap allocation during a run: the global allocation functions are
// replaced with counting ones, and whole runs, failures included, are
// driven in-process with real files.
#include "harness.hpp"
#include "run/run_ranking.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <unistd.h>

namespace {

bool watching = false;
long allocations = 0;

void* allocate(std::size_t size) {
    if (watching) {
        ++allocations;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (watching) {
        ++allocations;
    }
    std::size_t align = static_cast<std::size_t>(alignment);
    void* block = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

char programName[] = "stelvix";
char configName[] = "kyvorath.cfg";
char* runArguments[] = {programName, configName, nullptr};
int runArgumentCount = 2;

void watchedRun() {
    watching = true;
    startProgram(runArgumentCount, runArguments);
}

class Allocation : public ::testing::Test {
protected:
    void SetUp() override {
        // Real writes, so the console costs no allocation in the fake;
        // standard output goes to a file for the run.
        systemCalls.write = realSystemCalls.write;
        systemCalls.fileStatus = realSystemCalls.fileStatus;
        ASSERT_NE(::getcwd(startFolder, sizeof startFolder), nullptr);
        ASSERT_EQ(::chdir(folder.root.c_str()), 0);
        folder.write("kyvorath.cfg", slurp(STELVIX_EXAMPLES "/kyvorath.cfg"));
        folder.write("scores.lst", slurp(STELVIX_EXAMPLES "/scores.lst"));
        folder.write("players.idx", slurp(STELVIX_EXAMPLES "/players.idx"));
    }
    void TearDown() override {
        ASSERT_EQ(::chdir(startFolder), 0);
    }
    // Runs the program and returns its exit status; counts allocations.
    int run() {
        std::fflush(stdout);
        int saved = ::dup(1);
        int console = ::open("console.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(console, 1);
        ::close(console);
        allocations = 0;
        int status = catchExit(watchedRun);
        watching = false;
        ::dup2(saved, 1);
        ::close(saved);
        return status;
    }
    FakeSystem fake;
    ScratchFolder folder;
    char startFolder[4096];
};

TEST_F(Allocation, TheCounterSeesAnAllocation) {
    watching = true;
    allocations = 0;
    int* volatile probe = new int(3);
    watching = false;
    delete probe;
    EXPECT_EQ(allocations, 1);
}

TEST_F(Allocation, ASuccessfulRunAllocatesNothing) {
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(folder.read("ranking.txt").size(), 5000u);
    ::unlink("players.idx");
    EXPECT_EQ(run(), 0); // with a fresh index
    EXPECT_EQ(allocations, 0);
}

TEST_F(Allocation, FailingRunsAllocateNothing) {
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"kyvorath.cfg", "x\r\n"},                  // no such listing
        {"scores.lst", slurp(STELVIX_EXAMPLES "/scores.lst")},
        {"players.idx", "One\r\nbad\r\n1\r\n---\r\n"}, // a malformed index
    };
    for (const Case& c : cases) {
        folder.write(c.file, c.content);
        EXPECT_EQ(run(), 1) << c.file;
        EXPECT_EQ(allocations, 0) << c.file;
    }
    ::unlink("kyvorath.cfg");
    EXPECT_EQ(run(), 1); // the configuration cannot be opened
    EXPECT_EQ(allocations, 0);

    runArgumentCount = 1; // the usage message
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(allocations, 0);
    runArgumentCount = 2;
}

TEST_F(Allocation, AFailureInjectedAnywhereAllocatesNothing) {
    for (int n = 1; n <= 40; ++n) {
        countAllOperations(n);
        int status = run();
        stopCounting();
        EXPECT_NE(status, -1);
        EXPECT_EQ(allocations, 0) << "operation " << n;
        folder.write("players.idx", slurp(STELVIX_EXAMPLES "/players.idx"));
    }
}

} // namespace
