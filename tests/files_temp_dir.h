// Test fixture of the file toolkit tests: each test runs in a fresh temporary
// working directory, removed afterwards, with small helpers for exact bytes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>  // Required for: temp_directory_path(), current_path()
#include <fstream>     // Required for: ifstream, ofstream
#include <iterator>    // Required for: istreambuf_iterator
#include <random>      // Required for: random_device
#include <string>

class FilesTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::random_device random;
        root = std::filesystem::temp_directory_path() /
               ("vorlak_files_" + std::to_string(random()) + "_" + std::to_string(random()));
        std::filesystem::create_directories(root);
        std::filesystem::current_path(root);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::string readBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    std::filesystem::path previous;
    std::filesystem::path root;
};
