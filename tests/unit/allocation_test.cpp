// No heap allocation during a run: the global allocation functions are
// replaced with counting ones, and whole runs, failures included, are
// driven in-process with real files.
#include "harness.hpp"
#include "os/system.hpp"
#include "run/run_ranking.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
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

char programName[] = "stelvix";
char configName[] = "kyvorath.cfg";
char htmlOption[] = "--html=rankings.html";
char jsonOption[] = "--json=rankings.json";
char historyOption[] = "--history=history.csv";
char* runArguments[] = {programName, configName, htmlOption, jsonOption, historyOption, nullptr};
// The plain run; 5 adds the page, the document and the history.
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
    }
    void TearDown() override {
        ASSERT_EQ(::chdir(startFolder), 0);
    }
    // Lays out the example in a folder of its own and enters it.
    void enter(const ScratchFolder& folder) {
        ASSERT_EQ(::chdir(folder.root.c_str()), 0);
        folder.write("kyvorath.cfg", readWholeFile(STELVIX_EXAMPLES "/kyvorath.cfg"));
        folder.write("scores.lst", readWholeFile(STELVIX_EXAMPLES "/scores.lst"));
        folder.write("players.idx", readWholeFile(STELVIX_EXAMPLES "/players.idx"));
    }
    // Runs the program and returns its exit status; counts allocations.
    // What the run wrote to standard output is left in console.out.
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
    // The last line the run wrote before "Aborting...".
    static std::string messageLine() {
        std::string console = readWholeFile("console.out");
        const std::string tail = "\r\nAborting...\r\n";
        if (console.size() < tail.size() ||
            console.compare(console.size() - tail.size(), tail.size(), tail) != 0) {
            return "<no abort>";
        }
        std::size_t end = console.size() - tail.size();
        std::size_t start = console.rfind("\r\n", end - 1);
        return console.substr(start == std::string::npos ? 0 : start + 2,
                              end - (start == std::string::npos ? 0 : start + 2));
    }
    FakeSystem fake;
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
    ScratchFolder folder;
    enter(folder);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(folder.read("ranking.txt").size(), 5000u);
    ::unlink("players.idx");
    EXPECT_EQ(run(), 0); // with a fresh index
    EXPECT_EQ(allocations, 0);
}

// The page, the document and the history, charts included, with a history
// that already holds turns: written from fixed buffers too.
TEST_F(Allocation, PublishingAndTheHistoryAllocateNothing) {
    ScratchFolder folder;
    enter(folder);
    runArgumentCount = 5;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(allocations, 0);
    std::string scores = folder.read("scores.lst");
    std::size_t title = scores.find("turn 48");
    ASSERT_NE(title, std::string::npos);
    folder.write("scores.lst", scores.replace(title, 7, "turn 49"));
    EXPECT_EQ(run(), 0); // a second turn, read from the history and charted
    EXPECT_EQ(allocations, 0);
    runArgumentCount = 2;
    EXPECT_NE(folder.read("rankings.html").find("<g class=\"e k0\">"), std::string::npos);
    EXPECT_NE(folder.read("history.csv").find("\r\n2,"), std::string::npos);
    EXPECT_NE(folder.read("rankings.json").find("\"turn\": 49"), std::string::npos);
}

// Each failure in a folder of its own, so every row reaches its own stop.
TEST_F(Allocation, FailingRunsAllocateNothing) {
    struct Case {
        const char* file;    // replaced in the example before the run
        std::string content; // "" removes the file
        std::string message;
    } cases[] = {
        {"kyvorath.cfg", "", "Cannot open kyvorath.cfg"},
        {"kyvorath.cfg", "x\r\nscores.lst\r\nr.txt\r\nr.ans\r\np.idx\r\nred\r\n",
         "Error in reading kyvorath.cfg"},
        {"players.idx", "One\r\nbad\r\n1\r\n---\r\n", "Error in reading players.idx"},
        {"scores.lst", "", "Cannot locate scores.lst!"},
        {"kyvorath.cfg", "x\r\nscores.lst\r\nno/r.txt\r\nr.ans\r\np.idx\r\n", "Error opening no/r.txt."},
        {"kyvorath.cfg", "x\r\nscores.lst\r\nplayers.idx\r\nr.ans\r\nplayers.idx\r\n",
         "Error opening players.idx: same file as players.idx."},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        enter(folder);
        if (c.content.empty()) {
            ::unlink(c.file);
        } else {
            folder.write(c.file, c.content);
        }
        EXPECT_EQ(run(), 1) << c.message;
        EXPECT_EQ(allocations, 0) << c.message;
        EXPECT_EQ(messageLine(), c.message);
    }

    ScratchFolder folder;
    enter(folder);
    runArgumentCount = 1; // the usage message
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(allocations, 0);
    runArgumentCount = 2;
}

// Every file operation of a run, made to fail in turn: the count comes from
// a run that fails nowhere.
TEST_F(Allocation, AFailureInjectedAnywhereAllocatesNothing) {
    ScratchFolder folder;
    enter(folder);
    countAllOperations(0);
    ASSERT_EQ(run(), 0);
    int operations = operationsCounted();
    stopCounting();
    ASSERT_GT(operations, 10);
    for (int n = 1; n <= operations; ++n) {
        folder.write("players.idx", readWholeFile(STELVIX_EXAMPLES "/players.idx"));
        countAllOperations(n);
        int status = run();
        stopCounting();
        EXPECT_NE(status, -1);
        EXPECT_EQ(allocations, 0) << "operation " << n;
    }
}

} // namespace
