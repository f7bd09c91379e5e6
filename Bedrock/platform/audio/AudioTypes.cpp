/*
 * Maps a Result code to a fixed English phrase, handed out as a pointer to a string literal, so
 * the caller must not free it and may keep it for the life of the program.
 */
#include "platform/audio/AudioTypes.h"

namespace audio
{

const char* ResultText(const Result result)
{
    switch (result)
    {
    case Result::Ok:
        return "no error";
    case Result::InvalidHandle:
        return "the channel or sound is no longer valid";
    case Result::InvalidParam:
        return "invalid argument";
    case Result::NotReady:
        return "the sound system is not initialised";
    case Result::NoDriver:
        return "no sound output";
    case Result::NoFreeVoice:
        return "every voice is in use";
    case Result::Needs3D:
        return "the channel is not 3D";
    case Result::FileNotFound:
        return "file not found";
    case Result::FileUnreadable:
        return "file cannot be read";
    case Result::FileNotVorbis:
        return "not an Ogg Vorbis file";
    case Result::FileDamaged:
        return "damaged Ogg Vorbis data";
    case Result::FileUnsupported:
        return "only mono and stereo sounds can be played";
    case Result::OutputFailed:
        return "the sound output failed";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. The switch has
    // no default, so a compiler warning can point at a Result added without a text.
    return "unknown error";
}

}
