/*
 * Checks how ReadWindowConfig turns a project folder's config.cfg into a width, a height and an
 * editor flag, and what it prints to stderr on the way. Each test lays out a ProjectFolder, or
 * names a folder that is not there, and calls the reader; where the message matters, stderr is
 * captured around the call. A number that was read is returned as it stands, even when the message
 * says the window will not use it.
 */
#include "WindowTestSupport.h"

#include "platform/WindowConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The expected width and height are what the reader returns, not the size the window ends up with:
// "800" gives 800 and 0, while the message says the screen's size is used.
struct ConfigCase
{
    const char* label;
    const char* text;       // null: no "config.cfg"
    int32_t     width;
    int32_t     height;
    int32_t     editorFlag;
    const char* printed;    // after the file's quoted path; null: nothing
};

// A file the window cannot take as it is says so in one line with what the
// window takes instead; a missing editor flag is off, and says nothing.
TEST(WindowConfig, ReadsThreeIntegersUntilOneFailsAndSaysWhatIsUsed)
{
    // Reading stops at the first value that fails, and the ones after it stay 0. In "0x10 5 5" the
    // 0 is the width and "x10" fails as the height. A number out of range leaves the nearest
    // 32-bit limit and stops the reading too. A quoted word shows an unprintable byte as ? and is
    // cut after 16 characters: three such bytes and GARBAGEGARBAG, then dots.
    const std::vector<ConfigCase> cases =
    {
        { "missing",               nullptr,                 0, 0, 0,
          ": No such file or directory; the window takes the screen's size, editor off" },
        { "empty",                 "",                      0, 0, 0,
          " holds no width; the window takes the screen's size, editor off" },
        { "screen size, editor",   "0 0 1",                 0, 0, 1, nullptr },
        { "no editor value",       "800 600",               800, 600, 0, nullptr },
        { "no height",             "800\n",                 800, 0, 0,
          " holds no height; the window takes the screen's size, editor off" },
        { "a letter ends it",      "800 x 1",               800, 0, 0,
          " holds \"x\" where the height should be; the window takes the screen's size, editor off" },
        { "not numbers",           "wide high yes",         0, 0, 0,
          " holds \"wide\" where the width should be; the window takes the screen's size, editor off" },
        { "no editor word",        "800 600 yes",           800, 600, 0,
          " holds \"yes\" where the editor flag should be; the window is 800x600, editor off" },
        { "garbage bytes",         "\x01\xff\x7fGARBAGEGARBAGEGARBAGE\n", 0, 0, 0,
          " holds \"???GARBAGEGARBAG...\" where the width should be; the window takes the screen's size, editor off" },
        { "any white space",       "1280\t720\r\n0\n",      1280, 720, 0, nullptr },
        { "negative width",        "-5 +600 7",             -5, 600, 7,
          " asks for a -5x600 window; the window takes the screen's size, editor on" },
        { "negative height",       "800 -1 0",              800, -1, 0,
          " asks for a 800x-1 window; the window takes the screen's size, editor off" },
        { "rest ignored",          "12 34 56 78 junk",      12, 34, 56, nullptr },
        { "decimal only",          "0x10 5 5",              0, 0, 0,
          " holds \"x10\" where the height should be; the window takes the screen's size, editor off" },
        { "a fraction stops it",   "800.5 600 1",           800, 0, 0,
          " holds \".5\" where the height should be; the window takes the screen's size, editor off" },
        { "too large",             "99999999999 5 1",       INT32_MAX, 0, 0,
          " holds a width beyond the 32-bit range; the window takes the screen's size, editor off" },
        { "too small",             "640 -99999999999 1",    640, INT32_MIN, 0,
          " holds a height beyond the 32-bit range; the window takes the screen's size, editor off" },
    };
    for (const ConfigCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        // A new folder for each case, so a file from the case before cannot stand in for a missing
        // one.
        ProjectFolder folder;
        if (test.text != nullptr)
        {
            folder.Write("config.cfg", test.text);
        }
        // Googletest allows one stderr capture at a time, and GetCapturedStderr ends it, so the
        // two calls must pair up in every pass.
        testing::internal::CaptureStderr();
        const WindowConfig config = ReadWindowConfig(folder.Path());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(config.width, test.width);
        EXPECT_EQ(config.height, test.height);
        EXPECT_EQ(config.editorFlag, test.editorFlag);
        const std::string quoted = "\"" + folder.Path() + "config.cfg\"";
        const std::string opening = test.text != nullptr ? "config.cfg: " + quoted : "config.cfg: cannot open " + quoted;
        // The whole output is compared, so a second line would fail the case, and a null text
        // demands silence.
        EXPECT_EQ(printed, test.printed != nullptr ? opening + test.printed + "\n" : "");
    }
}

TEST(WindowConfig, AFileThatCannotBeReadSaysSoOnce)
{
    ProjectFolder folder;
    // A directory takes the file's name: the path exists but holds no text, and the message must
    // tell this apart from a missing file.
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
    // The reader does not search subfolders: the deeper file asks for 640 480 1, yet zeros come
    // back.
    WindowConfig config = ReadWindowConfig(folder.Path());
    EXPECT_EQ(config.width, 0);
    EXPECT_EQ(config.editorFlag, 0);

    // With both files in place, the top one supplies all three values.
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
    // The path is relative, so the test counts on the working directory having no such file. The
    // rest of the message is left to the table of cases.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"NULL/config.cfg\""), std::string::npos);
    EXPECT_EQ(config.width, 0);
    EXPECT_EQ(config.height, 0);
    EXPECT_EQ(config.editorFlag, 0);
}

}
