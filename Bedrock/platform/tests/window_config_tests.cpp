#include "WindowTestSupport.h"

#include "platform/WindowConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct ConfigCase
{
    const char* label;
    const char* text;       // null: no "config.cfg"
    int32_t     width;
    int32_t     height;
    int32_t     editorFlag;
};

TEST(WindowConfig, ReadsThreeIntegersUntilOneFails)
{
    const std::vector<ConfigCase> cases =
    {
        { "missing",               nullptr,                 0, 0, 0 },
        { "empty",                 "",                      0, 0, 0 },
        { "screen size, editor",   "0 0 1",                 0, 0, 1 },
        { "no editor value",       "800 600",               800, 600, 0 },
        { "a letter ends it",      "800 x 1",               800, 0, 0 },
        { "not numbers",           "wide high yes",         0, 0, 0 },
        { "any white space",       "1280\t720\r\n0\n",      1280, 720, 0 },
        { "signs",                 "-5 +600 7",             -5, 600, 7 },
        { "rest ignored",          "12 34 56 78 junk",      12, 34, 56 },
        { "decimal only",          "0x10 5 5",              0, 0, 0 },
        { "a fraction stops it",   "800.5 600 1",           800, 0, 0 },
        { "too large",             "99999999999 5 1",       INT32_MAX, 0, 0 },
        { "too small",             "640 -99999999999 1",    640, INT32_MIN, 0 },
    };
    for (const ConfigCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        ProjectFolder folder;
        if (test.text != nullptr)
        {
            folder.Write("config.cfg", test.text);
        }
        testing::internal::CaptureStderr();
        const WindowConfig config = ReadWindowConfig(folder.Path());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(config.width, test.width);
        EXPECT_EQ(config.height, test.height);
        EXPECT_EQ(config.editorFlag, test.editorFlag);
        // Only a file that is not there says so.
        EXPECT_EQ(printed, test.text != nullptr ? ""
                  : "config.cfg: cannot open \"" + folder.Path() + "config.cfg\": No such file or directory; "
                    "the window takes the screen's size, editor off\n");
    }
}

TEST(WindowConfig, AFileThatCannotBeReadSaysSoOnce)
{
    ProjectFolder folder;
    std::filesystem::create_directories(folder.Path() + "config.cfg");
    testing::internal::CaptureStderr();
    const WindowConfig config = ReadWindowConfig(folder.Path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "config.cfg: \"" + folder.Path() + "config.cfg\" is not a regular file; "
              "the window takes the screen's size, editor off\n");
    EXPECT_EQ(config.width, 0);
    EXPECT_EQ(config.editorFlag, 0);
}

TEST(WindowConfig, OnlyTheTopFileIsRead)
{
    ProjectFolder folder;
    folder.Write("assets/deep/config.cfg", "640 480 1");
    WindowConfig config = ReadWindowConfig(folder.Path());
    EXPECT_EQ(config.width, 0);
    EXPECT_EQ(config.editorFlag, 0);

    folder.Write("config.cfg", "1280 720 1");
    config = ReadWindowConfig(folder.Path());
    EXPECT_EQ(config.width, 1280);
    EXPECT_EQ(config.height, 720);
    EXPECT_EQ(config.editorFlag, 1);
}

TEST(WindowConfig, NoProjectFolderReadsNothing)
{
    testing::internal::CaptureStderr();
    const WindowConfig config = ReadWindowConfig("NULL/");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"NULL/config.cfg\""), std::string::npos);
    EXPECT_EQ(config.width, 0);
    EXPECT_EQ(config.height, 0);
    EXPECT_EQ(config.editorFlag, 0);
}

}
