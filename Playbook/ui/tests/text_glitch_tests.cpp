#include "tests/GameplayTest.h"

#include "factory/graphics/components/TextComponent.h"
#include "ui/TextGlitch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// A line of text at rest at full alpha, its glitch on the same object.
class TextGlitchTest : public GameplayTest
{
protected:
    TextGlitch* Glitching(const std::string& line)
    {
        GameObject* const name = Spawn("Name");
        text = Add<TextComponent>(name);
        text->m_data.text = line;
        text->m_data.x = 0.25f;
        text->m_data.y = -0.5f;
        return Add<TextGlitch>(name);
    }

    bool Flickering() const { return text->m_data.color.w != 255.0f; }

    TextComponent* text = nullptr;
};

TEST_F(TextGlitchTest, OffFromTheStartItNeverTouchesTheText)
{
    TextGlitch* const glitch = Glitching("Commander");
    glitch->toGlitch = false;
    text->m_data.color.w = 200.0f;
    BeginPlay();
    for (int frame = 0; frame < 200; ++frame)
    {
        text->m_data.x = 0.75f;
        RunFrames(1);
        ASSERT_EQ(text->m_data.text, "Commander") << frame;
        ASSERT_EQ(text->m_data.color.w, 200.0f) << frame;
        ASSERT_EQ(text->m_data.x, 0.75f) << frame;
    }
    EXPECT_EQ(Output(), "");
}

// Whole alphas from "minAlpha" to 254, never the text's own.
TEST_F(TextGlitchTest, ABurstDrawsWholeAlphasFromMinAlphaTo254)
{
    Glitching("Incoming");
    BeginPlay();
    float lowest = 255.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 110; ++frame)
    {
        RunFrames(1);
        const float alpha = text->m_data.color.w;
        ASSERT_EQ(alpha, std::floor(alpha)) << frame;
        ASSERT_GE(alpha, 50.0f) << frame;
        ASSERT_LE(alpha, 254.0f) << frame;
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    EXPECT_LT(lowest, 80.0f);
    EXPECT_GT(highest, 220.0f);
}

// Two seconds of flicker from the first frame, the text restored, a second
// plain, then the next burst.
TEST_F(TextGlitchTest, BurstsOfFlickerTimeAreSeparatedByCdTime)
{
    TextGlitch* const glitch = Glitching("Fall back");
    glitch->cdTime = 1.0f;
    glitch->flickerTime = 2.0f;
    BeginPlay();
    // The lengths of the runs of flickering and plain frames, in turn.
    std::vector<int> runs;
    bool flickering = true;
    int run = 0;
    for (int frame = 0; frame < 400; ++frame)
    {
        text->m_data.x = 0.9f;
        RunFrames(1);
        if (frame == 0)
        {
            EXPECT_TRUE(Flickering());
        }
        if (Flickering() == flickering)
        {
            ++run;
            continue;
        }
        if (!Flickering())
        {
            EXPECT_EQ(text->m_data.text, "Fall back");
            EXPECT_EQ(text->m_data.x, 0.25f) << "the place restored";
            EXPECT_EQ(text->m_data.y, -0.5f);
        }
        runs.push_back(run);
        flickering = Flickering();
        run = 1;
    }
    ASSERT_GE(runs.size(), 3u);
    // The flicker, then the frame that ends the burst, which leaves the
    // last alpha; the restoring frame and the wait.
    EXPECT_NEAR(runs[0], 121, 2);
    EXPECT_NEAR(runs[1], 61, 2);
    EXPECT_NEAR(runs[2], 121, 2);
}

// Only the letters trade places; the full stops and spaces stay.
TEST_F(TextGlitchTest, AJumbleSwapsOnlyLetters)
{
    Glitching("a. b. c");
    BeginPlay();
    int jumbled = 0;
    for (int frame = 0; frame < 120; ++frame)
    {
        RunFrames(1);
        const std::string shown = text->m_data.text;
        ASSERT_EQ(shown.size(), 7u);
        ASSERT_EQ(shown.substr(1, 2), ". ") << shown;
        ASSERT_EQ(shown.substr(4, 2), ". ") << shown;
        std::string letters = { shown[0], shown[3], shown[6] };
        std::sort(letters.begin(), letters.end());
        ASSERT_EQ(letters, "abc") << shown;
        jumbled += shown != "a. b. c" ? 1 : 0;
    }
    EXPECT_GT(jumbled, 0);
    EXPECT_LT(jumbled, 20) << "a jumble shows for one frame";
}

TEST_F(TextGlitchTest, ANewSourceTextShowsFromTheNextFrame)
{
    TextGlitch* const glitch = Glitching("First line");
    BeginPlay();
    RunFrames(10);
    glitch->sourceText = "Second";
    RunFrames(1);
    std::string shown = text->m_data.text;
    std::sort(shown.begin(), shown.end());
    std::string expected = "Second";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

// Texts with nothing to swap, and a "minAlpha" that leaves no range: the
// glitch runs on without dividing by zero or swapping for ever.
TEST_F(TextGlitchTest, TextsWithNothingToSwapAndAFullMinAlphaRunOn)
{
    struct DegenerateCase
    {
        const char* line;
        float       minAlpha;
        float       alpha;
    };
    const DegenerateCase cases[] = {
        { "", 50.0f, -1.0f },
        { "  . \n", 50.0f, -1.0f },
        { "Dragon", 255.0f, 255.0f },
        { "Dragon", 300.0f, 255.0f },
    };
    for (const DegenerateCase& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.line + "\" " + std::to_string(c.minAlpha));
        TearDown();
        SetUp();
        TextGlitch* const glitch = Glitching(c.line);
        glitch->minAlpha = c.minAlpha;
        BeginPlay();
        for (int frame = 0; frame < 600; ++frame)
        {
            RunFrames(1);
            ASSERT_LE(text->m_data.color.w, 255.0f);
            if (c.alpha >= 0.0f)
            {
                ASSERT_EQ(text->m_data.color.w, c.alpha) << frame;
            }
        }
        std::string shown = text->m_data.text;
        std::string line = c.line;
        std::sort(shown.begin(), shown.end());
        std::sort(line.begin(), line.end());
        EXPECT_EQ(shown, line);
        EXPECT_EQ(Output(), "");
    }
}

TEST_F(TextGlitchTest, WithoutATextItSaysSoOnce)
{
    Add<TextGlitch>(Spawn("Name"));
    BeginPlay();
    RunFrames(30);
    EXPECT_EQ(Output(), "TextGlitch: no TextComponent on \"Name\": nothing glitches\n");
}

} // namespace
