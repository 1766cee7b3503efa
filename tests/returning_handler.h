// A fatal-error handler that returns, as a program that wants its failures back
// installs one: it records each message. expectFailuresReturn drives a table of
// failure paths with it and checks, for each, that the routine came back with its
// failure value and its outputs as its header says, that the messages were the
// ones the default would have written, and that no ERROR.txt was written (the
// process going on to the next case shows it was not ended).
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>  // Required for: access()

#include <cstdio>      // Required for: remove()
#include <cstdlib>     // Required for: mkdtemp()
#include <filesystem>  // Required for: current_path(), remove_all()
#include <fstream>     // Required for: ofstream
#include <functional>  // Required for: std::function
#include <string>
#include <vector>

#include "ground/helpers/fatal_error.h"

namespace returning {

inline std::vector<std::string>& recordedMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

inline void recordMessage(const char* message) { recordedMessages().push_back(message); }

struct FailureCase {
    std::string name;               // what goes wrong
    std::function<bool()> fails;    // runs the routine: true when it returned its failure value, outputs as said
    std::vector<std::string> said;  // the messages, in order, byte for byte; a last "*" stands for any ending
};

// The message as said, or its beginning when said ends in "*" (a reason given
// by a library, whose words are its own).
inline bool saidAs(const std::string& message, const std::string& said)
{
    if (!said.empty() && said.back() == '*') return message.compare(0, said.size() - 1, said, 0, said.size() - 1) == 0;
    return message == said;
}

// Runs each case in the working directory with recordMessage installed; the
// handler in force before comes back after each case.
inline void expectFailuresReturn(const std::vector<FailureCase>& cases)
{
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove("ERROR.txt");
        recordedMessages().clear();
        const FatalErrorHandler before = setFatalErrorHandler(recordMessage);
        const bool failedAsSaid = c.fails();
        setFatalErrorHandler(before);
        EXPECT_TRUE(failedAsSaid) << "failure value or outputs";
        const std::vector<std::string>& heard = recordedMessages();
        bool asSaid = heard.size() == c.said.size();
        for (size_t i = 0; asSaid && i < heard.size(); i++) asSaid = saidAs(heard[i], c.said[i]);
        EXPECT_TRUE(asSaid) << ::testing::PrintToString(heard) << " where " << ::testing::PrintToString(c.said)
                            << " was expected";
        EXPECT_NE(access("ERROR.txt", F_OK), 0) << "ERROR.txt was written";
    }
}

// Each test in a fresh folder of its own, removed afterwards.
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        char name[] = "/tmp/vorlak-errors-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        std::filesystem::current_path(folder);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static void writeBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::filesystem::path previous;
    std::filesystem::path folder;
};

}  // namespace returning
