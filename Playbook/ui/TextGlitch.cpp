/*
 * Runs one TextComponent through a cycle of waiting, burst and restoring. Update starts from a
 * fresh copy of sourceText, lets the current state alter that copy or the alpha and pick
 * nextState, then writes the copy to the component. Start has to run first, because it records the
 * text, place and alpha that the later states fall back on.
 */
#include "ui/TextGlitch.h"

#include "factory/graphics/components/TextComponent.h"
#include "math/Random.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Registration is a side effect of initialising this constant; the comma expression drops the
// call's result and yields true.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TextGlitch>(), true);

const int cSwapsPerJumble = 3;

// Line feeds, spaces and full stops keep their places.
bool Swappable(const char c)
{
    return c != '\n' && c != ' ' && c != '.';
}

} // namespace

TextGlitch::TextGlitch()
{
    Reflect();
}

TextGlitch::TextGlitch(const TextGlitch& other)
    : Monobehaviour(other)
    , cdTime(other.cdTime)
    , jumbleCD(other.jumbleCD)
    , flickerTime(other.flickerTime)
    , stayAtPosTime(other.stayAtPosTime)
    , maxPos(other.maxPos)
    , minPos(other.minPos)
    , minAlpha(other.minAlpha)
    , toGlitch(other.toGlitch)
    , text(other.text)
    , sourceText(other.sourceText)
    , shownText(other.shownText)
    , restPos(other.restPos)
    , restAlpha(other.restAlpha)
    , waitTimer(other.waitTimer)
    , burstTimer(other.burstTimer)
    , jumbleTimer(other.jumbleTimer)
    , state(other.state)
    , prevState(other.prevState)
    , nextState(other.nextState)
{
    // AddVariable is given addresses inside this object, so a copy has to register its own fields.
    Reflect();
}

void TextGlitch::Reflect()
{
    AddVariable("cdTime", &cdTime);
    AddVariable("jumbleCD", &jumbleCD);
    AddVariable("flickerTime", &flickerTime);
    AddVariable("stayAtPosTime", &stayAtPosTime);
    AddVariable("maxPos", &maxPos);
    AddVariable("minPos", &minPos);
    AddVariable("minAlpha", &minAlpha);
    AddVariable("toGlitch", &toGlitch);
}

Component* TextGlitch::GetClass()
{
    return new TextGlitch();
}

Component* TextGlitch::Clone()
{
    return new TextGlitch(*this);
}

TextGlitch::~TextGlitch() = default;

void TextGlitch::Start()
{
    text = owner->GetComponent<TextComponent>();
    if (text != nullptr)
    {
        sourceText = text->m_data.text;
        restPos = MathLib::ZVector2(text->m_data.x, text->m_data.y);
        restAlpha = text->m_data.color.w;
    }
    shownText = sourceText;
    // Counts as already restored: if toGlitch is false from the start, Update returns early and
    // never writes to the text.
    prevState = cRestoring;
    jumbleTimer = 0.0f;
    waitTimer = 0.0f;
    state = toGlitch ? cBurst : cWaiting;
    nextState = state;
}

void TextGlitch::Update()
{
    shownText = sourceText;
    // Looked up again: the text may have been removed since Start.
    text = owner->GetComponent<TextComponent>();
    if (text == nullptr)
    {
        missing.Report("TextGlitch", "TextComponent on \"" + owner->name + "\": nothing glitches");
        return;
    }
    if (!text->text_enabled || !toGlitch)
    {
        // Switching off in mid-cycle forces one pass through Restore, which leaves prevState at
        // cRestoring. Later frames return here, so a sourceText written while idle is not shown
        // until the glitch runs again.
        if (prevState == cRestoring)
        {
            return;
        }
        state = cRestoring;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    switch (state)
    {
    case cWaiting:
        waitTimer += dt;
        nextState = waitTimer >= cdTime ? cBurst : cWaiting;
        break;
    case cBurst:
        Burst(dt);
        break;
    case cRestoring:
        Restore();
        break;
    default:
        break;
    }
    prevState = state;
    state = nextState;
    text->m_data.text = shownText;
}

void TextGlitch::Burst(const float dt)
{
    // The closing frame draws no new alpha; the last one stays until Restore runs on the next
    // frame.
    if (burstTimer >= flickerTime)
    {
        nextState = cRestoring;
        burstTimer = 0.0f;
        waitTimer = 0.0f;
        return;
    }
    burstTimer += dt;
    jumbleTimer += dt;
    waitTimer += dt;
    if (jumbleTimer > jumbleCD)
    {
        SwapLetters();
        jumbleTimer = 0.0f;
    }
    text->m_data.color.w = FlickerAlpha();
}

void TextGlitch::Restore()
{
    text->m_data.color.w = restAlpha;
    text->m_data.x = restPos.x;
    text->m_data.y = restPos.y;
    burstTimer = 0.0f;
    waitTimer = 0.0f;
    // With toGlitch clear, nextState keeps its value: an interrupted burst resumes as a burst,
    // timed from zero, once toGlitch is set again.
    if (toGlitch)
    {
        nextState = cWaiting;
    }
}

// A "minAlpha" above 254 leaves no range to draw from: the alpha is then
// "minAlpha" itself, at most 255.
float TextGlitch::FlickerAlpha() const
{
    // With minAlpha 50 the range is 205, so the remainder is at most 204 and the alpha at most
    // 254.
    const int range = static_cast<int>(std::trunc(255.0f - minAlpha));
    if (range < 1)
    {
        return std::min(minAlpha, 255.0f);
    }
    return static_cast<float>(MathLib::Rand() % range) + minAlpha;
}

// Only a text with a swappable character can make its three swaps.
void TextGlitch::SwapLetters()
{
    // An empty text also leaves here, which keeps the remainders below from dividing by zero; a
    // text of only spaces would loop for ever.
    if (std::none_of(shownText.begin(), shownText.end(), Swappable))
    {
        return;
    }
    const int length = static_cast<int>(shownText.size());
    int swaps = 0;
    while (swaps < cSwapsPerJumble)
    {
        // p and q may be equal. Such a swap changes nothing but still counts, so a text with a
        // single swappable letter also finishes.
        const int p = MathLib::Rand() % length;
        const int q = MathLib::Rand() % length;
        if (!Swappable(shownText[p]) || !Swappable(shownText[q]))
        {
            continue;
        }
        std::swap(shownText[p], shownText[q]);
        ++swaps;
    }
}
