// The fatal exit's handler: installed, handed back, and the default again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ground/helpers/fatal_error.h"

namespace {

std::vector<std::string> heard;
void hear(const char* message) { heard.push_back(message); }
void hearToo(const char* message) { heard.push_back(std::string("too: ") + message); }

std::string errorFile()
{
    std::ifstream in("ERROR.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FatalErrorHandler, EachInstallHandsBackTheOneBeforeAndNullIsTheDefault)
{
    EXPECT_EQ(setFatalErrorHandler(hear), nullptr) << "the default is in force at start";
    EXPECT_EQ(setFatalErrorHandler(hearToo), &hear);
    EXPECT_EQ(setFatalErrorHandler(nullptr), &hearToo);
    EXPECT_EQ(setFatalErrorHandler(nullptr), nullptr);
}

// The handler gets what ERROR.txt would get: Latin-1 bytes as they are, the
// fixed text of an explained failure and never its explanation, an empty one.
TEST(FatalErrorHandler, AReturningHandlerHearsTheMessageAndTheCallReturns)
{
    std::remove("ERROR.txt");
    heard.clear();
    setFatalErrorHandler(hear);
    fatalError("Images/terrain.jpg");
    fatalError("lego.txt non trouv\xE9");
    fatalErrorExplained("Images/lego.ttf", "Images/lego.ttf: missing");
    fatalError("");
    setFatalErrorHandler(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"Images/terrain.jpg", "lego.txt non trouv\xE9", "Images/lego.ttf", ""}));
    EXPECT_EQ(errorFile(), "") << "no ERROR.txt";
}

TEST(FatalErrorHandlerDeathTest, NullPutsBackTheFileAndTheExit)
{
    setFatalErrorHandler(hear);
    setFatalErrorHandler(nullptr);
    EXPECT_EXIT(fatalError("after"), ::testing::ExitedWithCode(1), "Vorlak: fatal error: after");
    EXPECT_EQ(errorFile(), "after");
    std::remove("ERROR.txt");
}

}  // namespace
