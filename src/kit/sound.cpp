/*
 * Plays effects and music through SDL_mixer from files opened in the pack file system. A handle is
 * an index into one slot table, and for an effect it is also the mixer channel; music tracks share
 * the mixer's single music channel, whose holder is remembered. Loading wraps the file in an SDL
 * stream, checks its header and passes it to the mixer: an effect is loaded whole and its stream
 * closed, while music keeps its stream until the slot is freed. The slot count has to be set
 * before the mixer opens and before anything is loaded. Without an audio device, slots, reference
 * counts and volumes still work, but nothing sounds.
 */
#include "kit/sound.h"

#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "base/html_log.h"
#include "base/pack_fs.h"

namespace {

// A file opened through the pack file system, read as an SDL stream: the loose
// file, or the entry's byte range inside its archive. Music keeps it open and the
// mixer's thread reads it while the track plays; nothing else touches the handle.
struct FileStream {
    // Owned by the stream and closed in streamClose.
    cFileHandle* file = nullptr;
    int64_t size = 0;
    // Follows the handle's place in the file; relative seeks and the end-of-file limit in
    // streamRead are worked out from it.
    int64_t position = 0;
    // Atomic because the mixer's thread adds to it while StreamedBytes may read it from another.
    std::atomic<uint64_t> bytesRead{0};
};

FileStream* streamOf(SDL_RWops* rw) { return static_cast<FileStream*>(rw->hidden.unknown.data1); }

Sint64 streamSize(SDL_RWops* rw) { return streamOf(rw)->size; }

// Accepts targets from 0 up to and including the size: in a 100-byte stream, -10 from the end
// gives 90. The position changes only after the handle has moved, so a refused seek leaves it as
// it was.
Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    FileStream* s = streamOf(rw);
    int64_t target;
    switch (whence) {
        case RW_SEEK_SET: target = offset; break;
        case RW_SEEK_CUR: target = s->position + offset; break;
        case RW_SEEK_END: target = s->size + offset; break;
        default: return SDL_SetError("bad seek");
    }
    if (target < 0 || target > s->size) return SDL_SetError("seek outside the file");
    if (!PackFileSystem::Seek(s->file, target, 1)) return SDL_SetError("seek failed");
    s->position = target;
    return target;
}

// Returns a count of objects, not bytes. With 30 bytes left, a request for 10 objects of 4 bytes
// is cut to 30, then to 28, and a full read returns 7.
size_t streamRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    FileStream* s = streamOf(rw);
    if (size == 0 || count == 0) return 0;
    const int64_t left = s->size - s->position;
    if (left <= 0) return 0;
    uint64_t want = static_cast<uint64_t>(size) * count;
    // The division detects a product too large for 64 bits, which would have wrapped to a small
    // number in want.
    if (count > UINT64_MAX / size || want > static_cast<uint64_t>(left)) want = static_cast<uint64_t>(left);
    want -= want % size;  // whole objects only
    if (want == 0) return 0;
    const uint32_t got = PackFileSystem::Read(s->file, static_cast<uint32_t>(want), out);
    s->position += got;
    s->bytesRead += got;
    return got / size;
}

size_t streamWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

// Ends the handle, the FileStream and the SDL_RWops together, so rw must not be used afterwards.
int streamClose(SDL_RWops* rw) {
    if (!rw) return 0;
    FileStream* s = streamOf(rw);
    PackFileSystem::Close(s->file);
    delete s;
    SDL_FreeRW(rw);
    return 0;
}

// Takes the handle: it is closed with the stream, or at once when no stream can be made.
SDL_RWops* openStream(cFileHandle* file) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        PackFileSystem::Close(file);
        return nullptr;
    }
    auto* s = new FileStream;
    s->file = file;
    s->size = PackFileSystem::GetSize(file);
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->hidden.unknown.data1 = s;
    return rw;
}

// An effect fills chunk, music fills track and stream; a slot made without a device has none of
// them. The pointers are plain, so copying a Slot copies no sound, and only the copy in the table
// is ever freed.
struct Slot {
    bool used = false;
    int refs = 0;
    bool music = false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* track = nullptr;
    SDL_RWops* stream = nullptr;  // music only
    // On the mixer's scale of 0 to 128, unlike setVolume, which runs from 0 to 100.
    int volume = MIX_MAX_VOLUME;
    float setVolume = 100.0f;  // as the caller gave it, clamped
};

struct SoundState {
    int slotCount = 128;
    std::vector<Slot> slots = std::vector<Slot>(128);
    bool audioInit = false;
    bool mixerOpen = false;
    int musicSlot = -1;  // the slot whose track the mixer's one music channel holds
};
SoundState& st() {
    static SoundState s;
    return s;
}

// The gate for handles from callers: kNone, an index past the table and a free slot all give null.
// A stale handle whose slot has been filled again refers to the new sound.
Slot* slotOf(uint32_t handle) {
    SoundState& s = st();
    if (handle == LunaSound::kNone || handle >= s.slots.size()) return nullptr;
    Slot& slot = s.slots[handle];
    return slot.used ? &slot : nullptr;
}

void haltSlot(uint32_t handle, Slot& slot) {
    SoundState& s = st();
    if (!s.mixerOpen) return;
    if (slot.music) {
        // Halting music stops whatever track is playing, so a slot that does not hold the channel
        // must leave it alone.
        if (s.musicSlot == static_cast<int>(handle)) {
            Mix_HaltMusic();
            s.musicSlot = -1;
        }
    } else {
        Mix_HaltChannel(static_cast<int>(handle));
    }
}

// The order matters: playback stops first, then the track goes, and last the stream it reads from.
// The slot ends up empty, ready to be handed out again.
void freeSlot(uint32_t handle, Slot& slot) {
    haltSlot(handle, slot);
    if (slot.track) Mix_FreeMusic(slot.track);
    if (slot.stream) SDL_RWclose(slot.stream);
    if (slot.chunk) Mix_FreeChunk(slot.chunk);
    slot = Slot{};
}

// A negative loops repeats without end; otherwise it counts the repeats after the first playing.
void start(uint32_t handle, int loops) {
    SoundState& s = st();
    Slot* slot = slotOf(handle);
    if (!slot || !s.mixerOpen) return;
    if (slot->music) {
        if (!slot->track) return;
        Mix_VolumeMusic(slot->volume);
        // The mixer counts total plays for music but extra repeats for channels. With loops at 2,
        // music gets 3 and an effect 2, and both are heard three times.
        if (Mix_PlayMusic(slot->track, loops < 0 ? -1 : loops + 1) == 0) s.musicSlot = static_cast<int>(handle);
    } else {
        if (!slot->chunk) return;
        Mix_Volume(static_cast<int>(handle), slot->volume);
        Mix_PlayChannel(static_cast<int>(handle), slot->chunk, loops < 0 ? -1 : loops);
    }
}

}  // namespace

// Refused once the mixer is open, because its channels were allocated to match the table, and
// while any slot is in use, because the table is replaced.
void LunaSound::SetSlotCount(int count) {
    SoundState& s = st();
    if (s.mixerOpen || count <= 0) return;
    for (uint32_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].used) return;  // only while nothing is loaded
    s.slotCount = count;
    s.slots.assign(static_cast<size_t>(count), Slot{});
}

// Audio trouble is logged and never reported as failure, so the game runs on in silence.
bool LunaSound::Start() {
    SoundState& s = st();
    if (s.audioInit) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        HtmlLog::WriteError("Sound: %s", SDL_GetError());
        HtmlLog::LineBreak();
        return true;  // silent
    }
    // Set before the mixer is opened, so Stop shuts the subsystem down even if opening fails. A
    // later Start then returns at once without trying the mixer again.
    s.audioInit = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        HtmlLog::WriteError("Sound: %s", Mix_GetError());
        HtmlLog::LineBreak();
        return true;  // silent
    }
    s.mixerOpen = true;
    // SDL_mixer begins with 8 channels, so higher slots would have none to play on.
    Mix_AllocateChannels(s.slotCount);  // effect slot n plays on channel n
    for (int i = 0; i < s.slotCount; ++i) Mix_Volume(i, MIX_MAX_VOLUME);
    return true;
}

// Frees every slot whatever its reference count, so no handle survives. This comes before the
// mixer closes and while mixerOpen is still true, since haltSlot does nothing once it is false.
void LunaSound::Stop() {
    SoundState& s = st();
    for (uint32_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].used) freeSlot(i, s.slots[i]);
    s.musicSlot = -1;
    if (s.mixerOpen) Mix_CloseAudio();
    if (s.audioInit) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.mixerOpen = false;
    s.audioInit = false;
}

namespace {

// What the mixer may see: only the two kinds of sound the game has, RIFF WAVE and Ogg Vorbis
// (the mixer would try every other format it knows, and some of its decoders leak on a broken
// file). A WAVE stream whose chunks claim more bytes than the stream holds, or whose format gives
// a sample rate or channel count no sound has, is refused too: the mixer would set aside what a
// chunk claims (up to 4 GiB), and size its converter from the format. Returns the reason for a
// refusal, nullptr for a stream the mixer may load.
const char* refusedSound(SDL_RWops* rw) {
    static const char* const kNotASound = "neither a WAVE nor an Ogg sound";
    static const char* const kBadWave = "WAVE chunk past the end of the file or no sound format";
    const Sint64 size = SDL_RWsize(rw);
    uint8_t head[12];
    if (size < 12 || SDL_RWread(rw, head, 1, sizeof head) != sizeof head) {
        // Each return leaves the stream back at the start, where a loader expects it.
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        return kNotASound;
    }
    bool fits = true;
    const bool wave = std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    if (!wave && std::memcmp(head, "OggS", 4) != 0) {
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        return kNotASound;
    }
    if (wave) {
        // The chunks follow the 12-byte RIFF header, each with a 4-byte name and a 4-byte length
        // in little-endian order.
        Sint64 at = 12;
        while (at + 8 <= size) {
            uint8_t chunk[8];
            if (SDL_RWseek(rw, at, RW_SEEK_SET) < 0 || SDL_RWread(rw, chunk, 1, sizeof chunk) != sizeof chunk) break;
            const uint32_t length = static_cast<uint32_t>(chunk[4]) | static_cast<uint32_t>(chunk[5]) << 8 |
                                    static_cast<uint32_t>(chunk[6]) << 16 | static_cast<uint32_t>(chunk[7]) << 24;
            // For a 100-byte stream, a chunk at offset 12 may claim at most 80 bytes: 100 less 12
            // less its own 8-byte header.
            if (static_cast<Sint64>(length) > size - at - 8) {
                fits = false;
                break;
            }
            if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 8) {
                uint8_t format[8];
                if (SDL_RWread(rw, format, 1, sizeof format) != sizeof format) break;
                // Bytes 2 and 3 of the format chunk hold the channel count, bytes 4 to 7 the
                // sample rate.
                const uint32_t channels = static_cast<uint32_t>(format[2]) | static_cast<uint32_t>(format[3]) << 8;
                const uint32_t rate = static_cast<uint32_t>(format[4]) | static_cast<uint32_t>(format[5]) << 8 |
                                      static_cast<uint32_t>(format[6]) << 16 | static_cast<uint32_t>(format[7]) << 24;
                if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
                    fits = false;
                    break;
                }
            }
            // RIFF pads odd chunks to an even length: a 5-byte chunk at 12 puts the next at 12 + 8
            // + 5 + 1 = 26.
            at += 8 + static_cast<Sint64>(length) + (length & 1);
        }
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    return fits ? nullptr : kBadWave;
}

}  // namespace

// Takes the lowest free slot and returns its index, with one reference held by the caller. The
// table is written only at the very end, so a failure leaves it unchanged. A wavFlag of 0 means
// music, anything else an effect.
uint32_t LunaSound::CreateFromFile(const char* name, int, int, int wavFlag, int) {
    SoundState& s = st();
    if (!name) return kNone;
    uint32_t handle = kNone;
    for (uint32_t i = 0; i < s.slots.size(); ++i) {
        if (!s.slots[i].used) {
            handle = i;
            break;
        }
    }
    if (handle == kNone) {
        HtmlLog::WriteError("%s", "空きサウンドが見つかりませんでした");
        HtmlLog::LineBreak();
        return kNone;
    }
    cFileHandle* file = PackFileSystem::Open(name, true);
    if (!file) return kNone;

    Slot slot;
    slot.music = wavFlag == 0;
    if (s.mixerOpen) {
        // From here the stream owns the file, so closing the stream is enough; openStream has
        // already closed the file if it returns null.
        SDL_RWops* rw = openStream(file);
        if (!rw) return kNone;
        if (const char* why = refusedSound(rw)) {
            HtmlLog::WriteError("%s: %s", name, why);
            HtmlLog::LineBreak();
            SDL_RWclose(rw);
            return kNone;
        }
        if (slot.music) {
            // The 0 tells the mixer not to close the stream. It is closed here on failure, and
            // otherwise by freeSlot.
            slot.track = Mix_LoadMUS_RW(rw, 0);
            if (!slot.track) {
                SDL_RWclose(rw);
                return kNone;
            }
            slot.stream = rw;
        } else {
            slot.chunk = Mix_LoadWAV_RW(rw, 0);
            // The samples are in memory by now, so the stream is closed whether or not loading
            // worked.
            SDL_RWclose(rw);
            if (!slot.chunk) return kNone;
        }
    } else {
        PackFileSystem::Close(file);  // nothing plays without a device
    }
    slot.used = true;
    slot.refs = 1;
    s.slots[handle] = slot;
    return handle;
}

void LunaSound::AddRef(uint32_t handle) {
    if (Slot* slot = slotOf(handle)) ++slot->refs;
}

void LunaSound::Release(uint32_t handle) {
    Slot* slot = slotOf(handle);
    if (!slot) return;
    // The last reference stops the sound and empties the slot; the handle is then void.
    if (--slot->refs <= 0) freeSlot(handle, *slot);
}

void LunaSound::Play(uint32_t handle, int) { start(handle, 0); }

void LunaSound::PlayLooped(uint32_t handle, int loops, int, int) { start(handle, loops); }

// The sound stays loaded with its references unchanged, so it can be played again.
void LunaSound::Stop(uint32_t handle, int) {
    if (Slot* slot = slotOf(handle)) haltSlot(handle, *slot);
}

void LunaSound::SetVolume(uint32_t handle, float volume, int) {
    Slot* slot = slotOf(handle);
    if (!slot) return;
    // NaN would pass both comparisons of the clamp below, so it is turned into silence first.
    float v = std::isnan(volume) ? 0.0f : volume;
    v = v < 0.0f ? 0.0f : v > 100.0f ? 100.0f : v;
    slot->setVolume = v;
    // 50 becomes 64, and 33 becomes 42 (42.24 rounded).
    slot->volume = static_cast<int>(std::lround(v * MIX_MAX_VOLUME / 100.0f));
    SoundState& s = st();
    if (!s.mixerOpen) return;
    if (slot->music) {
        // The music channel has one volume, so a track that does not hold it just stores its own;
        // start applies that later.
        if (s.musicSlot == static_cast<int>(handle)) Mix_VolumeMusic(slot->volume);
    } else {
        Mix_Volume(static_cast<int>(handle), slot->volume);
    }
}

bool LunaSound::HasDevice() { return st().mixerOpen; }

bool LunaSound::IsPlaying(uint32_t handle) {
    SoundState& s = st();
    Slot* slot = slotOf(handle);
    if (!slot || !s.mixerOpen) return false;
    // A track that runs out by itself leaves musicSlot set, so the mixer has to be asked too.
    if (slot->music) return s.musicSlot == static_cast<int>(handle) && Mix_PlayingMusic();
    return Mix_Playing(static_cast<int>(handle)) != 0;
}

int LunaSound::GetRefCount(uint32_t handle) {
    Slot* slot = slotOf(handle);
    return slot ? slot->refs : 0;
}

int LunaSound::UsedSlotCount() {
    int n = 0;
    for (const Slot& slot : st().slots) n += slot.used ? 1 : 0;
    return n;
}

bool LunaSound::IsMusic(uint32_t handle) {
    Slot* slot = slotOf(handle);
    return slot && slot->music;
}

// Gives back the clamped value, not the mixer's rounded one: after setting 33 it returns 33. An
// invalid handle gives 0.
float LunaSound::GetVolume(uint32_t handle) {
    Slot* slot = slotOf(handle);
    return slot ? slot->setVolume : 0.0f;
}

// Counts from the opening of the stream, so the header check and the loader's reads are included.
// Effects give 0, as their stream is already closed.
uint64_t LunaSound::StreamedBytes(uint32_t handle) {
    Slot* slot = slotOf(handle);
    if (!slot || !slot->stream) return 0;
    return streamOf(slot->stream)->bytesRead.load();
}
