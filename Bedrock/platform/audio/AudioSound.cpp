/*
 * Holds the play settings and the format of one decoded buffer. PlaySound reads the mode and the
 * loop count while it sets up a voice, so a change here leaves voices that already play as they
 * are. The sample data stays in the OpenAL buffer, whose lifetime the system manages.
 */
#include "platform/audio/AudioSound.h"

#include "platform/audio/AudioSystem.h"

namespace audio
{

Sound::Sound(System* owner, const unsigned bufferName, const unsigned startMode, const unsigned frameCount,
             const int channelCount, const int sampleRate)
    : system(owner), buffer(bufferName), mode(startMode), frames(frameCount), channels(channelCount), rate(sampleRate)
{
}

Result Sound::SetMode(const unsigned newMode)
{
    const bool loopOff = (newMode & ModeLoopOff) != 0;
    const bool loopNormal = (newMode & ModeLoopNormal) != 0;
    const bool flat = (newMode & Mode2D) != 0;
    const bool spatial = (newMode & Mode3D) != 0;
    // Contradictory flags are refused before anything is changed.
    if ((loopOff && loopNormal) || (flat && spatial))
    {
        return Result::InvalidParam;
    }
    if (loopOff || loopNormal)
    {
        // Each pair of flags is replaced as a unit and a pair that isn't named stays: Mode2D
        // applied to a looping 3D sound gives a looping 2D one.
        mode = (mode & ~(ModeLoopOff | ModeLoopNormal)) | (loopNormal ? ModeLoopNormal : ModeLoopOff);
    }
    if (flat || spatial)
    {
        mode = (mode & ~(Mode2D | Mode3D)) | (spatial ? Mode3D : Mode2D);
    }
    return Result::Ok;
}

Result Sound::GetMode(unsigned* outMode) const
{
    if (outMode == nullptr)
    {
        return Result::InvalidParam;
    }
    *outMode = mode;
    return Result::Ok;
}

Result Sound::SetLoopCount(const int count)
{
    // Counted repeats are not needed by the game: only forever or once.
    if (count != -1 && count != 0)
    {
        return Result::InvalidParam;
    }
    loopCount = count;
    return Result::Ok;
}

Result Sound::GetLoopCount(int* count) const
{
    if (count == nullptr)
    {
        return Result::InvalidParam;
    }
    *count = loopCount;
    return Result::Ok;
}

Result Sound::GetLength(unsigned* frameCount) const
{
    if (frameCount == nullptr)
    {
        return Result::InvalidParam;
    }
    *frameCount = frames;
    return Result::Ok;
}

Result Sound::GetFormat(int* channelCount, int* sampleRate) const
{
    if (channelCount != nullptr)
    {
        *channelCount = channels;
    }
    if (sampleRate != nullptr)
    {
        *sampleRate = rate;
    }
    return Result::Ok;
}

// Deletes this object, so the caller's pointer is dead afterwards.
Result Sound::Release()
{
    system->ReleaseSound(this);
    return Result::Ok;
}

// Both settings must agree: a loop count of 0 makes even a ModeLoopNormal sound play once.
bool Sound::Loops() const
{
    return (mode & ModeLoopNormal) != 0 && loopCount != 0;
}

}
