#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

// A test fixture whose tests each work in a fresh temporary folder, where
// "CrashLog.txt" lands; the folder is removed afterwards.
class CrashLogFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "crash_log_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }

    void TearDown() override
    {
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    static std::string ReadLog()
    {
        std::ifstream file("CrashLog.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
    std::filesystem::path previousFolder;
};
