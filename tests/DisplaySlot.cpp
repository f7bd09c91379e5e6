// Tests that open windows. scripts/test starts one virtual display per
// ctest slot and hands each test its own as a resource, so tests side by side
// never share a screen, its focus or its keys. Run by hand without that
// resource, the tests of one display take turns through a lock file instead.

#include <gtest/gtest.h>

#include <sys/file.h>

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// "id:101,slots:1" names display :101.
bool UseGivenDisplay()
{
    const char* const given = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (given == nullptr)
    {
        return false;
    }
    const std::string text(given);
    if (text.rfind("id:", 0) != 0)
    {
        return false;
    }
    const std::string id = text.substr(3, text.find(',') - 3);
    return setenv("DISPLAY", (":" + id).c_str(), 1) == 0;
}

// Taken when the first case starts, not while ctest lists the cases, and held
// until the process ends; the kernel lets it go however the test ends.
class TurnOnTheDisplay : public ::testing::Environment
{
public:
    void SetUp() override;
};

void TurnOnTheDisplay::SetUp()
{
    const char* const display = std::getenv("DISPLAY");
    std::string name = "/tmp/orrelune-display-";
    for (const char* c = display != nullptr ? display : ""; *c != '\0'; ++c)
    {
        name += (*c == '/' || *c == ':') ? '_' : *c;
    }
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
    {
        flock(fd, LOCK_EX);
    }
}

const bool displayChosen = [] {
    if (UseGivenDisplay())
    {
        return true;
    }
    ::testing::AddGlobalTestEnvironment(new TurnOnTheDisplay);
    return false;
}();

} // namespace
