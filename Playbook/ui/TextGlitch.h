#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector2.h"
#include "runtime/Monobehaviour.h"

#include <string>

class TextComponent;

// Makes the object's text flicker and scramble: in bursts of "flickerTime"
// seconds its alpha is drawn anew every frame and every "jumbleCD" seconds
// it shows for one frame with three pairs of letters swapped; between bursts,
// "cdTime" seconds of the plain text. Other behaviours write sourceText in
// place of the text and clear "toGlitch" to restore it.
class TextGlitch : public Monobehaviour
{
public:
    static constexpr int cWaiting = 500;
    static constexpr int cBurst = 501;
    static constexpr int cRestoring = 505;

    TextGlitch();
    // The copy's variables are its own; it uses the same text.
    TextGlitch(const TextGlitch& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~TextGlitch() override;

    void              Start() override;
    void              Update() override;

    float             cdTime = 0.0f;
    float             jumbleCD = 0.2f;
    float             flickerTime = 2.0f;
    // Kept and saved; nothing reads them.
    float             stayAtPosTime = 0.2f;
    MathLib::ZVector2 maxPos = MathLib::ZVector2(0.09375f, -0.935f);
    MathLib::ZVector2 minPos = MathLib::ZVector2(-0.114583f, -0.46f);
    // Lowest alpha of the flicker, 0 to 255 as the text keeps it.
    float             minAlpha = 50.0f;
    bool              toGlitch = true;

    TextComponent*    text = nullptr;
    std::string       sourceText;
    std::string       shownText;
    MathLib::ZVector2 restPos;
    float             restAlpha = 0.0f;
    float             waitTimer = 0.0f;
    float             burstTimer = 0.0f;
    float             jumbleTimer = 0.0f;
    int               state = cWaiting;
    int               prevState = cRestoring;
    int               nextState = cWaiting;

private:
    void              Reflect();
    void              Burst(float dt);
    void              Restore();
    float             FlickerAlpha() const;
    void              SwapLetters();

    MissingReports    missing;
};
