// The fixture of the transaction tests: a fake system, a scratch folder,
// and files staged and committed through the transaction.
#pragma once

#include "io/stage/transaction.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <string>

class StagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        abandonStagedFiles();
        startTransaction(transaction, false);
    }
    // The fixture's transaction ends with it: none stays in force past the
    // test for the next one's start to abandon.
    void TearDown() override {
        stopCounting();
        leaveTransaction(transaction);
    }
    // Begins a file and writes the content; true when it finished whole.
    bool stage(const std::string& path, const std::string& content, bool durable = false) {
        int number = beginStagedFile(transaction, textFrom(path), durable);
        TextFile& file = stagedFile(transaction, number);
        for (std::size_t at = 0; at < content.size(); at += 200) {
            std::string piece = content.substr(at, 200);
            writeBytes(file, piece.data(), static_cast<int>(piece.size()));
        }
        return finishStagedFile(transaction, number);
    }
    bool replaceWith(const std::string& path, const std::string& content) {
        if (!stage(path, content, true)) {
            abandonStagedFiles();
            return false;
        }
        return commitStagedFiles(transaction) < 0;
    }
    ::Transaction transaction{};
    FakeSystem fake;
    ScratchFolder folder;
};
