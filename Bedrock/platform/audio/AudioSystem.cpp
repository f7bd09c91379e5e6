/*
 * Plays decoded sounds through OpenAL, on the default device or else on a loopback device that is
 * rendered here on demand. Init opens the device and makes the context and one source per voice;
 * after it, sounds are uploaded into buffers and PlaySound ties one to a free voice. Time is
 * counted in frames, from the wall clock on a real device and from rendered frames on loopback.
 * Sweep compares it with each voice's delays and fades and frees voices that have finished.
 * Release tears everything down, the object included.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/OggDecoder.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace audio
{

namespace
{

constexpr int       LOOPBACK_RATE = 48000;
constexpr int       OUTPUT_CHANNELS = 2;
constexpr int       MAX_VOICES = 256;
// Fades and delayed stops take effect between blocks of this many frames.
constexpr int       BLOCK_FRAMES = 64;
// Catch-up after a long stall renders at most this much, so no call stalls.
constexpr float     MAX_CATCH_UP_SECONDS = 0.25f;
// Limits the computed gain and is also set as each source's AL_MAX_GAIN, whose OpenAL default of 1
// would cut off louder voices.
constexpr float     MAX_SOURCE_GAIN = 16.0f;
constexpr float     SPEED_OF_SOUND = 343.3f;
constexpr size_t    BATCH_FILES_PER_THREAD = 4;
// Ogg Vorbis decodes to about ten times its size.
constexpr uintmax_t BATCH_ENCODED_BYTES = 4u << 20;

// Read when a system probes for its device; a later change doesn't affect that system.
bool loopbackOnly = false;

struct LoopbackCalls
{
    LPALCLOOPBACKOPENDEVICESOFT      open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supported = nullptr;
    LPALCRENDERSAMPLESSOFT           render = nullptr;
};

// Looks the extension's functions up once, on the first call. The pointers stay null where OpenAL
// lacks the extension, so OpenDevice tests them before use.
const LoopbackCalls& Loopback()
{
    static const LoopbackCalls calls = []
    {
        LoopbackCalls found;
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        {
            found.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            found.supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            found.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
                alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        }
        return found;
    }();
    return calls;
}

// The game's world is left-handed, OpenAL's right-handed.
void ToOpenAL(const Vector& v, ALfloat* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}

void UseLoopbackOnly(const bool only)
{
    loopbackOnly = only;
}

// Opens no device yet: that waits for GetNumDrivers or Init. The object is ended with Release,
// which deletes it.
Result CreateSystem(System** system)
{
    if (system == nullptr)
    {
        return Result::InvalidParam;
    }
    *system = new System();
    return Result::Ok;
}

System::System()
    : master(this)
{
}

Result System::GetNumDrivers(int* count)
{
    if (count == nullptr)
    {
        return Result::InvalidParam;
    }
    // The probe leaves the device open for Init to use. A loopback device counts as a driver too.
    OpenDevice();
    *count = device != nullptr ? 1 : 0;
    return Result::Ok;
}

namespace
{

// Without a sound card the audio back-ends print several lines of their own
// while they probe; a missing device is a normal state here, so they are kept
// off standard error for the length of the probe.
ALCdevice* OpenDefaultDeviceQuietly()
{
    // Text already buffered must leave before the descriptor is switched, or it would vanish into
    // /dev/null.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only when both descriptors exist: without the saved copy, standard error couldn't
    // be restored.
    if (saved >= 0 && quiet >= 0)
    {
        dup2(quiet, STDERR_FILENO);
    }
    ALCdevice* const device = alcOpenDevice(nullptr);
    if (saved >= 0 && quiet >= 0)
    {
        dup2(saved, STDERR_FILENO);
    }
    if (quiet >= 0)
    {
        close(quiet);
    }
    if (saved >= 0)
    {
        close(saved);
    }
    return device;
}

}

void System::OpenDevice()
{
    if (probed)
    {
        return;
    }
    // Set before the attempt, so a failed probe is remembered and not repeated.
    probed = true;
    if (!loopbackOnly)
    {
        device = OpenDefaultDeviceQuietly();
    }
    if (device == nullptr && Loopback().open != nullptr && Loopback().render != nullptr)
    {
        device = Loopback().open(nullptr);
        loopback = device != nullptr;
    }
}

// Takes 1 to MAX_VOICES channels. With a context already made it returns Ok and keeps the existing
// number of voices.
Result System::Init(const int maxChannels)
{
    if (maxChannels < 1 || maxChannels > MAX_VOICES)
    {
        return Result::InvalidParam;
    }
    if (context != nullptr)
    {
        return Result::Ok;
    }
    OpenDevice();
    if (device == nullptr)
    {
        return Result::NoDriver;
    }
    if (loopback && !Loopback().supported(device, LOOPBACK_RATE, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    {
        return Result::OutputFailed;
    }
    // Pairs of name and value, ended by 0. A loopback device has no hardware format to fall back
    // on, so its layout, sample type and rate must be given.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                         ALC_FREQUENCY, LOOPBACK_RATE, ALC_MONO_SOURCES, maxChannels,
                                         ALC_STEREO_SOURCES, maxChannels, 0};
    const ALCint deviceAttributes[] = {ALC_MONO_SOURCES, maxChannels, ALC_STEREO_SOURCES, maxChannels, 0};
    context = alcCreateContext(device, loopback ? loopbackAttributes : deviceAttributes);
    if (context == nullptr || !MakeCurrent())
    {
        return Result::OutputFailed;
    }
    // The device may run at another rate than expected, and the clock counts frames at this one.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    if (rate <= 0)
    {
        rate = LOOPBACK_RATE;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Clears older errors, so the check after the loop judges only the making of the sources.
    alGetError();
    voices.resize(maxChannels);
    for (Voice& voice : voices)
    {
        alGenSources(1, &voice.source);
    }
    if (alGetError() != AL_NO_ERROR)
    {
        return Result::OutputFailed;
    }
    // The frame clock of a real device counts from here; the loopback clock starts from the same
    // moment.
    startTime = std::chrono::steady_clock::now();
    wallAnchor = startTime;
    return Result::Ok;
}

Result System::Release()
{
    if (context != nullptr && MakeCurrent())
    {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source. For the same kind of reason the context goes before its device.
        for (Voice& voice : voices)
        {
            FreeVoice(voice);
            alDeleteSources(1, &voice.source);
        }
        for (Sound* sound : sounds)
        {
            alDeleteBuffers(1, &sound->buffer);
            delete sound;
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    else
    {
        for (Sound* sound : sounds)
        {
            delete sound;
        }
    }
    if (device != nullptr)
    {
        alcCloseDevice(device);
    }
    delete this;
    return Result::Ok;
}

// OpenAL calls act on whichever context is current, so methods pass through here before they touch
// sources or buffers. It switches only when another context, or none, is current.
bool System::MakeCurrent() const
{
    if (context == nullptr)
    {
        return false;
    }
    return alcGetCurrentContext() == context || alcMakeContextCurrent(context) == ALC_TRUE;
}

// Doppler and speed of sound act at once, but the distances and the rolloff are copied to a source
// by PlaySound and so reach only voices started later. With a distanceFactor of 100, sound travels
// 34330 units a second and the far limit is 1000000 units.
Result System::Set3DSettings(const float dopplerScale, const float distanceFactor, const float rolloffScale)
{
    if (!MakeCurrent())
    {
        return Result::NotReady;
    }
    if (dopplerScale < 0.0f || distanceFactor <= 0.0f || rolloffScale < 0.0f)
    {
        return Result::InvalidParam;
    }
    alDopplerFactor(dopplerScale);
    alSpeedOfSound(SPEED_OF_SOUND * distanceFactor);
    // One metre, and the far limit, in the game's units.
    referenceDistance = distanceFactor;
    maxDistance = 10000.0f * distanceFactor;
    rolloff = rolloffScale;
    return Result::Ok;
}

Result System::Set3DListenerAttributes(const int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    if (!MakeCurrent())
    {
        return Result::NotReady;
    }
    if (listener != 0)
    {
        return Result::InvalidParam;
    }
    ALfloat values[6];
    if (position != nullptr)
    {
        ToOpenAL(*position, values);
        alListenerfv(AL_POSITION, values);
    }
    if (velocity != nullptr)
    {
        ToOpenAL(*velocity, values);
        alListenerfv(AL_VELOCITY, values);
    }
    // OpenAL takes both directions as one set of six values, forward first, so one of them alone
    // is ignored.
    if (forward != nullptr && up != nullptr)
    {
        ToOpenAL(*forward, values);
        ToOpenAL(*up, values + 3);
        alListenerfv(AL_ORIENTATION, values);
    }
    // Called every frame: where voices of a sound card are kept up to date.
    Sweep(CurrentClock());
    return Result::Ok;
}

Result System::GetMasterChannelGroup(ChannelGroup** group)
{
    if (group == nullptr)
    {
        return Result::InvalidParam;
    }
    *group = &master;
    return Result::Ok;
}

Result System::GetSoftwareFormat(int* outRate, int* outChannels) const
{
    if (outRate != nullptr)
    {
        *outRate = rate;
    }
    if (outChannels != nullptr)
    {
        *outChannels = OUTPUT_CHANNELS;
    }
    return Result::Ok;
}

Result System::GetDSPClock(Clock* clock)
{
    if (clock == nullptr)
    {
        return Result::InvalidParam;
    }
    if (!MakeCurrent())
    {
        return Result::NotReady;
    }
    *clock = CurrentClock();
    return Result::Ok;
}

Result System::CreateSound(const char* path, const unsigned mode, Sound** sound)
{
    if (path == nullptr || sound == nullptr)
    {
        return Result::InvalidParam;
    }
    if (!MakeCurrent())
    {
        // Checked before decoding, so no file is decoded that couldn't be uploaded.
        return Result::NotReady;
    }
    DecodedAudio decoded;
    const Result read = DecodeOggFile(path, &decoded);
    if (read != Result::Ok)
    {
        return read;
    }
    return UploadSound(decoded, mode, sound);
}

// Entry i of both results belongs to path i. A file that fails leaves a null sound and its own
// error without stopping the others, and a path listed twice gives two separate sounds.
void System::CreateSounds(const std::vector<std::string>& paths, const unsigned mode, std::vector<Sound*>* made,
                          std::vector<Result>* results)
{
    made->assign(paths.size(), nullptr);
    results->assign(paths.size(), Result::NotReady);
    if (!MakeCurrent())
    {
        return;
    }
    std::vector<DecodedAudio> decoded;
    std::vector<Result>       read;
    for (size_t first = 0; first < paths.size();)
    {
        // Takes at least one file, so the loop always moves on.
        const size_t                   last = BatchEnd(paths, first);
        const std::vector<std::string> some(paths.begin() + first, paths.begin() + last);
        DecodeOggFiles(some, &decoded, &read);
        for (size_t i = 0; i < some.size(); ++i)
        {
            (*results)[first + i] = read[i] == Result::Ok ? UploadSound(decoded[i], mode, &(*made)[first + i]) : read[i];
        }
        first = last;
    }
}

Result System::UploadSound(const DecodedAudio& decoded, const unsigned mode, Sound** sound)
{
    alGetError();    // only this call's errors count
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = decoded.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, decoded.samples.data(), static_cast<ALsizei>(decoded.samples.size() * sizeof(int16_t)),
                 decoded.rate);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buffer);
        return Result::OutputFailed;
    }
    // When both flags of a pair are set, 3D and looping win; with neither, the sound is 2D and
    // plays once.
    const unsigned dimension = (mode & Mode3D) != 0 ? Mode3D : Mode2D;
    const unsigned looping = (mode & ModeLoopNormal) != 0 ? ModeLoopNormal : ModeLoopOff;
    // A frame is one sample per channel: 96000 stereo samples are 48000 frames, one second at 48
    // kHz.
    const unsigned frames = static_cast<unsigned>(decoded.samples.size() / decoded.channels);
    Sound* const created = new Sound(this, buffer, dimension | looping, frames, decoded.channels, decoded.rate);
    sounds.push_back(created);
    *sound = created;
    return Result::Ok;
}

Result System::PlaySound(Sound* sound, ChannelGroup* group, const bool paused, Channel* channel)
{
    // A null group stands for the master group, the only one there is.
    if (channel == nullptr || !OwnsSound(sound) || (group != nullptr && group != &master))
    {
        return Result::InvalidParam;
    }
    if (!MakeCurrent())
    {
        return Result::NotReady;
    }
    const Clock now = CurrentClock();
    // Frees voices that have finished since the last sweep, so that their slots can be found
    // below.
    Sweep(now);
    const std::vector<Voice>::iterator free =
        std::find_if(voices.begin(), voices.end(), [](const Voice& voice) { return !voice.busy; });
    if (free == voices.end())
    {
        return Result::NoFreeVoice;
    }
    Voice&         voice = *free;
    const unsigned source = voice.source;
    const unsigned generation = voice.generation;
    // Clears the fades, delays and flags of the last use. The source is kept for reuse, and the
    // generation so that handles from earlier uses stay stale.
    voice = Voice();
    voice.source = source;
    voice.generation = generation;
    voice.busy = true;
    voice.paused = paused;
    voice.sound = sound;
    voice.is3D = (sound->mode & Mode3D) != 0;

    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer));
    alSourcei(source, AL_LOOPING, sound->Loops() ? AL_TRUE : AL_FALSE);
    // A reused source still has the position and velocity of its last sound, so both are reset.
    alSourcefv(source, AL_POSITION, zero);
    alSourcefv(source, AL_VELOCITY, zero);
    // A 2D sound sits at the origin relative to the listener and has no rolloff, so it stays
    // equally loud wherever the listener goes.
    alSourcei(source, AL_SOURCE_RELATIVE, voice.is3D ? AL_FALSE : AL_TRUE);
    // Set explicitly because OpenAL Soft by default spatializes mono buffers only; this makes
    // stereo ones follow their position too.
    alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, voice.is3D ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, referenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, maxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, voice.is3D ? rolloff : 0.0f);
    alSourcef(source, AL_MAX_GAIN, MAX_SOURCE_GAIN);
    // The gain is set before the source may start, so its first frames already have the right
    // loudness.
    ApplyGain(voice, now);
    SyncPlayState(voice);
    *channel = Channel(this, static_cast<int>(free - voices.begin()), voice.generation);
    return Result::Ok;
}

// With a manual clock, loopback time moves only through RenderSamples. Both anchors are renewed on
// each switch, so the time spent in manual mode isn't rendered as a backlog afterwards.
void System::SetManualClock(const bool manual)
{
    manualClock = manual;
    wallAnchor = std::chrono::steady_clock::now();
    anchorFrames = renderedFrames;
}

Result System::RenderSamples(float* interleaved, const int frames)
{
    if (!loopback || interleaved == nullptr || frames < 0)
    {
        return Result::InvalidParam;
    }
    if (!MakeCurrent())
    {
        return Result::NotReady;
    }
    // Splits the request so that voices are refreshed between blocks: 150 frames become 64, 64 and
    // 22.
    for (int done = 0; done < frames; done += BLOCK_FRAMES)
    {
        RenderBlock(interleaved + done * OUTPUT_CHANNELS, std::min(BLOCK_FRAMES, frames - done));
    }
    return Result::Ok;
}

void System::RenderBlock(float* interleaved, const int frames)
{
    // Takes the counter directly, because CurrentClock could start another catch-up from within
    // the one that called this.
    Sweep(renderedFrames);
    Loopback().render(device, interleaved, frames);
    renderedFrames += static_cast<Clock>(frames);
}

// On loopback without a manual clock, reading the time also renders what is due, and the sweeps in
// that can free voices. Callers therefore can't assume that a voice is still busy afterwards.
Clock System::CurrentClock()
{
    if (context == nullptr)
    {
        return 0;
    }
    if (loopback)
    {
        if (!manualClock)
        {
            CatchUpWithWallClock();
        }
        return renderedFrames;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - startTime;
    return static_cast<Clock>(elapsed.count() * rate);
}

// Renders the frames that wall time has run ahead by. At 48000 Hz the limit is 12000 frames, so
// after a stall of one second 12000 are rendered and the other 36000 are dropped.
void System::CatchUpWithWallClock()
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> elapsed = now - wallAnchor;
    const Clock due = anchorFrames + static_cast<Clock>(elapsed.count() * rate);
    if (due <= renderedFrames)
    {
        return;
    }
    Clock owed = due - renderedFrames;
    const Clock limit = static_cast<Clock>(MAX_CATCH_UP_SECONDS * static_cast<float>(rate));
    if (owed > limit)
    {
        // Time lost in a stall is skipped, not rendered.
        owed = limit;
        // Moves the anchor to the point this catch-up will reach; otherwise the dropped frames
        // would be owed again on the next call.
        wallAnchor = now;
        anchorFrames = renderedFrames + owed;
    }
    // The samples are thrown away: rendering them is what moves the sources forward.
    scratch.resize(BLOCK_FRAMES * OUTPUT_CHANNELS);
    while (owed > 0)
    {
        const int frames = static_cast<int>(std::min<Clock>(owed, BLOCK_FRAMES));
        RenderBlock(scratch.data(), frames);
        owed -= static_cast<Clock>(frames);
    }
}

void System::Sweep(const Clock now)
{
    for (Voice& voice : voices)
    {
        RefreshVoice(voice, now);
    }
}

void System::RefreshVoice(Voice& voice, const Clock now)
{
    if (!voice.busy)
    {
        return;
    }
    if (voice.hasDelayEnd && now >= voice.delayEnd)
    {
        // Cleared so the end acts once; otherwise a voice paused by it would be paused again on
        // each refresh after the caller resumed it.
        voice.hasDelayEnd = false;
        if (voice.stopAtEnd)
        {
            FreeVoice(voice);
            return;
        }
        voice.paused = true;
    }
    voice.held = now < voice.delayStart;
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // A source gets here by playing to its end, as a paused or unstarted one reports another
    // state. This has to come before SyncPlayState, which would start the finished source again.
    if (state == AL_STOPPED)
    {
        FreeVoice(voice);
        return;
    }
    // Points already passed no longer matter, except the one the fade holds at.
    std::vector<FadePoint>& fades = voice.fades;
    // With points at 100, 200 and 300 and a clock of 250, the first is dropped and the fade goes
    // on between the other two.
    while (fades.size() > 1 && fades[1].clock <= now)
    {
        fades.erase(fades.begin());
    }
    SyncPlayState(voice);
    ApplyGain(voice, now);
}

// Acts only on a difference, because alSourcePlay on a source that is already playing would start
// it from the beginning. A paused source resumes where it stopped.
void System::SyncPlayState(Voice& voice)
{
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    const bool running = !voice.paused && !voice.held;
    if (running && state != AL_PLAYING)
    {
        alSourcePlay(voice.source);
    }
    else if (!running && state == AL_PLAYING)
    {
        alSourcePause(voice.source);
    }
}

void System::ApplyGain(Voice& voice, const Clock now)
{
    const float mute = voice.mute || master.mute ? 0.0f : 1.0f;
    // A voice at 0.8, halfway through a fade from 1 to 0, under a master volume of 0.5 gets 0.8 *
    // 0.5 * 0.5 = 0.2.
    const float gain = voice.volume * FadeAt(voice.fades, now) * mute * master.volume;
    if (gain != voice.appliedGain)
    {
        alSourcef(voice.source, AL_GAIN, std::clamp(gain, 0.0f, MAX_SOURCE_GAIN));
        // Keeps the value from before the clamp, so the comparison above also holds for gains
        // outside the range.
        voice.appliedGain = gain;
    }
}

void System::FreeVoice(Voice& voice)
{
    if (!voice.busy)
    {
        return;
    }
    // The source is stopped first because OpenAL doesn't let the buffer of a playing source be
    // changed. Detaching it allows the buffer to be deleted later.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.busy = false;
    voice.sound = nullptr;
    voice.fades.clear();
    ++voice.generation;    // every handle to it is stale from here on
}

Voice* System::FindVoice(const int index, const unsigned generation)
{
    if (index < 0 || index >= static_cast<int>(voices.size()) || !MakeCurrent())
    {
        return nullptr;
    }
    Voice& voice = voices[index];
    if (!voice.busy || voice.generation != generation)
    {
        return nullptr;
    }
    // The refresh, or the clock reading it needs, may have freed the voice, so it is checked again
    // before it is handed out.
    RefreshVoice(voice, CurrentClock());
    return voice.busy && voice.generation == generation ? &voice : nullptr;
}

// Compares addresses only and doesn't read the object.
bool System::OwnsSound(const Sound* sound) const
{
    return sound != nullptr && std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

// The sound must be in the list. Voices that use it are freed first, since they hold its pointer
// and OpenAL keeps a buffer in use from being deleted.
void System::ReleaseSound(Sound* sound)
{
    if (MakeCurrent())
    {
        for (Voice& voice : voices)
        {
            if (voice.busy && voice.sound == sound)
            {
                FreeVoice(voice);
            }
        }
        alDeleteBuffers(1, &sound->buffer);
    }
    sounds.erase(std::find(sounds.begin(), sounds.end(), sound));
    delete sound;
}

// Enough files to keep the decoding threads busy, but never so much encoded
// data that the decoded batch would take much memory at once.
size_t System::BatchEnd(const std::vector<std::string>& paths, const size_t first)
{
    const size_t most = static_cast<size_t>(DecodeThreadCount()) * BATCH_FILES_PER_THREAD;
    uintmax_t    bytes = 0;
    size_t       last = first;
    // The size is tested before a file is added, so the last one may pass the limit: of three 3
    // MiB files two are taken, and a single huge file still forms a batch.
    while (last < paths.size() && last - first < most && (last == first || bytes < BATCH_ENCODED_BYTES))
    {
        std::error_code       unknown;
        const uintmax_t size = std::filesystem::file_size(paths[last], unknown);
        // On an error file_size returns the largest possible value, which would ruin the sum, so
        // an unreadable file counts as 0 and its decoding reports the failure.
        bytes += unknown ? 0 : size;
        ++last;
    }
    return last;
}

// Gives the fade factor at a clock value, from points sorted by clock. No points mean full volume,
// and before the first point its volume already holds.
float System::FadeAt(const std::vector<FadePoint>& fades, const Clock now)
{
    if (fades.empty())
    {
        return 1.0f;
    }
    if (now <= fades.front().clock)
    {
        return fades.front().volume;
    }
    for (size_t i = 1; i < fades.size(); ++i)
    {
        const FadePoint& from = fades[i - 1];
        const FadePoint& to = fades[i];
        if (now < to.clock)
        {
            // The divisor can't be 0, as the clock is at or past the first point and before the
            // second. Between volume 1 at 1000 and 0 at 2000, a clock of 1250 gives t = 0.25 and a
            // volume of 0.75.
            const float t = static_cast<float>(now - from.clock) / static_cast<float>(to.clock - from.clock);
            return from.volume + (to.volume - from.volume) * t;
        }
    }
    return fades.back().volume;
}

}
