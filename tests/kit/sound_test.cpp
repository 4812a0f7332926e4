/*
 * Drives the sound service through its handle calls and checks slots, reference counts, playback,
 * volume, streaming and bad files. A test writes generated sounds as loose files or into an
 * archive, starts the service with a chosen SDL audio driver, and then creates and plays handles.
 * With the disk driver the mixed output goes to a file: its growth serves as the clock, and its
 * bytes tell sound from silence. The sound service reads through the pack file system, so that is
 * set up first and shut down last.
 */
#include "kit/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "base/html_log.h"
#include "base/pack_fs.h"
#include "packtools.h"
#include "support/pack_test_files.h"
#include "support/sound_test_files.h"

namespace {

using LunaSound::kNone;

constexpr int kRate = 22050;

// 220 frames at 22050 a second make the 10 ms.
std::vector<uint8_t> shortBlip() { return soundTestWav(kRate, 1, 220, 12000, 40); }  // 10 ms
// Half a second in two channels, meant to be looped for as long as a test listens.
std::vector<uint8_t> loudLoop() { return soundTestWav(kRate, 2, kRate / 2, 20000, 50); }

// Serves the data directory and data.bin as pack 0. SetUp leaves the sound service stopped,
// because a test has to put its files in place and choose a driver before it calls startWith.
class SoundTest : public ::testing::Test {
protected:
    // driver: the SDL audio driver for this test ("" keeps the test run's own).
    void startWith(const char* driver) {
        // SDL reads these variables when audio is opened, so they must be set before Start.
        if (driver && *driver) setenv("SDL_AUDIODRIVER", driver, 1);
        if (driver && std::string(driver) == "disk") {
            raw_ = dir_.at("out.raw");
            setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
        }
        LunaSound::SetSlotCount(128);
        ASSERT_TRUE(LunaSound::Start());
    }
    void SetUp() override {
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        ASSERT_TRUE(PackFileSystem::Initialize());
        PackFileSystem::RegisterPack(0, dir_.at("data").c_str(), dir_.at("data.bin").c_str());
    }
    void TearDown() override {
        // Music may still be streaming from a pack, so the sound service stops before the file
        // system beneath it goes away.
        LunaSound::Stop();
        PackFileSystem::Shutdown();
    }
    void loose(const std::string& name, const std::vector<uint8_t>& data) { dir_.write("data/" + name, data); }
    void archive(const std::vector<packtools::PackEntryInput>& entries) {
        std::string err;
        ASSERT_TRUE(packtools::writePack(entries, dir_.at("data.bin"), &err)) << err;
        // SetUp registered pack 0 before this archive was written, so it is registered again now
        // that data.bin has its contents.
        PackFileSystem::RegisterPack(0, dir_.at("data").c_str(), dir_.at("data.bin").c_str());
    }
    // Waits for the disk driver to have written `bytes` more output (a guard ends a stuck wait).
    uint64_t waitForOutput(uint64_t bytes) {
        // The size from before the wait is what gets returned, so a caller can use it as a mark in
        // the output. The loop gives up after 4000 waits of 5 ms, at least 20 seconds, and the
        // check after it then fails.
        const uint64_t start = soundTestFileSize(raw_);
        for (int i = 0; i < 4000 && soundTestFileSize(raw_) < start + bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(soundTestFileSize(raw_), start + bytes) << "the audio output did not advance";
        return start;
    }
    PackTestDir dir_;
    std::string raw_;
};

// Output of the disk driver: 44100 frames a second, 2 channels, 2 bytes a sample.
constexpr uint64_t kBytesPerSecond = 44100 * 4;

TEST_F(SoundTest, SlotsRunOutAndComeBack) {
    loose("SE/jump.wav", shortBlip());
    HtmlLog::Open(dir_.at("log.html").c_str(), "sound");
    startWith("");
    uint32_t handles[128];
    for (uint32_t i = 0; i < 128; ++i) {
        handles[i] = LunaSound::CreateFromFile("SE/jump.wav", 0, 1, 1, 1);
        // A handle is the index of its slot, and the lowest free one is given out first.
        ASSERT_EQ(handles[i], i);
    }
    EXPECT_EQ(LunaSound::CreateFromFile("SE/jump.wav", 0, 1, 1, 1), kNone);
    EXPECT_EQ(LunaSound::UsedSlotCount(), 128);
    // The log is closed before it is read back, so that its text is complete on disk.
    HtmlLog::Close();
    std::ifstream in(dir_.at("log.html"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("空きサウンドが見つかりませんでした"), std::string::npos);

    LunaSound::Release(handles[57]);
    // Slot 57 is the only free one, so the new sound gets the same number as the released handle.
    // A stale copy of a handle can therefore come to mean another sound.
    EXPECT_EQ(LunaSound::CreateFromFile("SE/jump.wav", 0, 1, 1, 1), 57u);
}

TEST_F(SoundTest, ReferencesKeepASoundUntilTheLastRelease) {
    loose("SE/loop.wav", loudLoop());
    startWith("");
    const uint32_t h = LunaSound::CreateFromFile("SE/loop.wav", 0, 1, 1, 1);
    ASSERT_NE(h, kNone);
    EXPECT_EQ(LunaSound::GetRefCount(h), 1);
    LunaSound::AddRef(h);
    EXPECT_EQ(LunaSound::GetRefCount(h), 2);
    LunaSound::PlayLooped(h, -1, 0, 0);
    LunaSound::Release(h);
    // The first Release only lowers the count from 2 to 1 and the loop plays on; the second
    // reaches 0, which stops the sound and frees its slot.
    EXPECT_EQ(LunaSound::GetRefCount(h), 1);
    EXPECT_TRUE(LunaSound::IsPlaying(h));
    LunaSound::Release(h);
    EXPECT_EQ(LunaSound::GetRefCount(h), 0);
    EXPECT_FALSE(LunaSound::IsPlaying(h));
    EXPECT_EQ(LunaSound::UsedSlotCount(), 0);
    // Freed, none and out-of-range handles are ignored everywhere.
    for (uint32_t bad : {h, kNone, 128u, 100000u}) {
        // Here h is a valid index whose slot is free, and 128 is the first index past the last
        // slot. AddRef must not bring a freed slot back to life, so the count stays 0.
        LunaSound::Release(bad);
        LunaSound::AddRef(bad);
        LunaSound::Play(bad, 0);
        LunaSound::PlayLooped(bad, -1, 0, 0);
        LunaSound::SetVolume(bad, 50, 0);
        LunaSound::Stop(bad, 0);
        EXPECT_EQ(LunaSound::GetRefCount(bad), 0);
    }
    EXPECT_EQ(LunaSound::UsedSlotCount(), 0);
}

struct PlayCase {
    const char* name;
    bool music;
    bool looped;
};

class SoundPlayTest : public SoundTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SoundPlayTest, OnceEndsAndLoopKeepsGoing) {
    const PlayCase& c = GetParam();
    // A tenth of a second of sound.
    loose("SE/tone.wav", soundTestWav(kRate, 1, kRate / 10, 8000, 50));
    startWith("disk");
    ASSERT_TRUE(LunaSound::HasDevice());
    // The second argument asks for music and the fourth for an effect; the two are set as
    // opposites so that the same file is tried as both kinds.
    const uint32_t h = LunaSound::CreateFromFile("SE/tone.wav", c.music ? 1 : 0, 1, c.music ? 0 : 1, 1);
    ASSERT_NE(h, kNone);
    EXPECT_EQ(LunaSound::IsMusic(h), c.music);
    if (c.looped)
        LunaSound::PlayLooped(h, -1, 0, 0);
    else
        LunaSound::Play(h, 0);
    EXPECT_TRUE(LunaSound::IsPlaying(h));
    waitForOutput(kBytesPerSecond);  // ten times the sound's length
    // One second of output has passed for a sound of 0.1 seconds, so one played once has ended by
    // now and only a looped one can still be playing.
    EXPECT_EQ(LunaSound::IsPlaying(h), c.looped);
    LunaSound::Stop(h, 0);
    EXPECT_FALSE(LunaSound::IsPlaying(h));
    LunaSound::Play(h, 0);  // plays again from the start after a stop
    EXPECT_TRUE(LunaSound::IsPlaying(h));
}

// The last argument turns the case name into the test's suffix, so names must be unique and hold
// only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, SoundPlayTest,
                         ::testing::Values(PlayCase{"EffectOnce", false, false}, PlayCase{"EffectLooped", false, true},
                                           PlayCase{"MusicOnce", true, false}, PlayCase{"MusicLooped", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One volume setting and whether the output must be entirely zero. The values run from 0 to 100,
// and 5 must still be audible, so low volumes may not be rounded down to silence.
struct VolumeCase {
    const char* name;
    bool music;
    float volume;
    bool silent;
};

class SoundVolumeTest : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SoundVolumeTest, VolumeZeroWritesSilence) {
    const VolumeCase& c = GetParam();
    loose("SE/loud.wav", loudLoop());
    startWith("disk");
    ASSERT_TRUE(LunaSound::HasDevice());
    const uint32_t h = LunaSound::CreateFromFile("SE/loud.wav", c.music ? 1 : 0, 1, c.music ? 0 : 1, 1);
    ASSERT_NE(h, kNone);
    // The volume is set before playback because the check covers the output from its first byte; a
    // single loud buffer at the start would fail the silent cases.
    LunaSound::SetVolume(h, c.volume, 0);
    LunaSound::PlayLooped(h, -1, 0, 0);
    waitForOutput(kBytesPerSecond / 2);
    LunaSound::Stop(h, 0);
    EXPECT_EQ(soundTestAllZero(raw_, 0), c.silent);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SoundVolumeTest,
                         ::testing::Values(VolumeCase{"EffectSilent", false, 0.0f, true},
                                           VolumeCase{"EffectLoud", false, 100.0f, false},
                                           VolumeCase{"EffectQuiet", false, 5.0f, false},
                                           VolumeCase{"MusicSilent", true, 0.0f, true},
                                           VolumeCase{"MusicLoud", true, 100.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, VolumeSetWhilePlayingSilencesAtOnce) {
    loose("SE/loud.wav", loudLoop());
    startWith("disk");
    const uint32_t h = LunaSound::CreateFromFile("SE/loud.wav", 0, 1, 1, 1);
    ASSERT_NE(h, kNone);
    LunaSound::PlayLooped(h, -1, 0, 0);
    waitForOutput(kBytesPerSecond / 4);
    LunaSound::SetVolume(h, 0, 0);
    // The returned mark is the file size just after the volume change. The two waits let half a
    // second more be written, so a sound that went on would show up behind the mark.
    const uint64_t from = waitForOutput(kBytesPerSecond / 4);  // what was mixed before the change is written
    waitForOutput(kBytesPerSecond / 4);
    const int64_t lastSound = soundTestLastNonZero(raw_);
    // Some sound must have been written before the change, or a file that was silent throughout
    // would pass the next check.
    EXPECT_GE(lastSound, 0);
    EXPECT_LT(lastSound, static_cast<int64_t>(from));
}

TEST_F(SoundTest, MusicStreamsFromInsideAnArchive) {
    // Forty seconds of audio, required to exceed 300000 bytes so that the limits of a quarter and
    // a half of its size below stand well apart from what opening and one second of playback need.
    const std::vector<uint8_t> ogg = soundTestOgg(44100, 44100 * 40, 0.5f, 7);
    ASSERT_GT(ogg.size(), 300000u);
    // The long track is listed between two other entries, so its stream has to keep to its own
    // part of the archive.
    archive({{"BGM/title.ogg", soundTestOgg(kRate, kRate, 0.3f, 1)},
             {"BGM/w1.ogg", ogg},
             {"SE/jump.wav", shortBlip()}});
    startWith("disk");
    const uint32_t h = LunaSound::CreateFromFile("BGM/w1.ogg", 1, 1, 0, 1);
    ASSERT_NE(h, kNone);
    EXPECT_TRUE(LunaSound::IsMusic(h));
    EXPECT_LT(LunaSound::StreamedBytes(h), ogg.size() / 4);  // opened, not read whole
    LunaSound::PlayLooped(h, -1, 0, 0);
    waitForOutput(kBytesPerSecond);
    EXPECT_TRUE(LunaSound::IsPlaying(h));
    EXPECT_FALSE(soundTestAllZero(raw_, 0));
    EXPECT_GT(LunaSound::StreamedBytes(h), 0u);
    // Playing one second of forty may not pull in half of the file, which shows that data is read
    // as playback needs it.
    EXPECT_LT(LunaSound::StreamedBytes(h), ogg.size() / 2);
}

TEST_F(SoundTest, SoundsAreDecodedByContentAndFoundByTheirExactName) {
    archive({{"BGM/gameover.ogg", soundTestOgg(kRate, kRate / 2, 0.3f, 3)},
             {"SE/windswitch.wwav", shortBlip()}});
    loose("BGM/wavmusic.ogg", soundTestWav(kRate, 1, kRate / 4, 4000, 60));  // WAV content, Ogg name
    startWith("");
    struct Case {
        const char* name;
        int ayame, wav;
        bool found, music;
    };
    // The flags choose between music and effect, whatever the content: wavmusic.ogg is music with
    // ayame set and an effect with wav set. Names match without regard to case, but a wrong
    // extension is not corrected, so windswitch.wav is not found although windswitch.wwav exists.
    const Case cases[] = {
        {"BGM/gameover.ogg", 0, 1, true, false},
        {"SE/windswitch.wwav", 0, 1, true, false},
        {"se/WINDSWITCH.WWAV", 0, 1, true, false},
        {"SE/windswitch.wav", 0, 1, false, false},
        {"BGM/wavmusic.ogg", 1, 0, true, true},
        {"BGM/wavmusic.ogg", 0, 1, true, false},
        {"BGM/missing.ogg", 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t h = LunaSound::CreateFromFile(c.name, c.ayame, 1, c.wav, 1);
        EXPECT_EQ(h != kNone, c.found);
        if (h == kNone) continue;
        EXPECT_EQ(LunaSound::IsMusic(h), c.music);
        LunaSound::Play(h, 0);
        EXPECT_TRUE(LunaSound::IsPlaying(h));
        // Releasing inside the loop is what lets the slot count at the end come back to 0.
        LunaSound::Release(h);
    }
    EXPECT_EQ(LunaSound::CreateFromFile(nullptr, 0, 1, 1, 1), kNone);
    EXPECT_EQ(LunaSound::UsedSlotCount(), 0);
}

TEST_F(SoundTest, CorruptFilesLeaveTheHandleNone) {
    const std::vector<uint8_t> wav = shortBlip();
    const std::vector<uint8_t> ogg = soundTestOgg(kRate, kRate / 2, 0.3f, 5);
    std::vector<uint8_t> badFmt = wav;
    // Offsets here and below follow the plain 44-byte WAVE header: format tag at 20, sample rate
    // at 24, data size at 40, all little-endian.
    badFmt[20] = 0x77;  // unknown sample encoding
    badFmt[21] = 0x77;
    std::vector<uint8_t> chunkPastEnd = wav;  // the data chunk claims almost 4 GiB
    // The four bytes read as 0xFFFFFF80, far more than the few hundred bytes of samples that
    // follow.
    chunkPastEnd[40] = 0x80;
    chunkPastEnd[41] = chunkPastEnd[42] = chunkPastEnd[43] = 0xFF;
    std::vector<uint8_t> hugeRate = wav;  // a sample rate no sound has
    // The bytes read as 0x474F5622, about 1.2 billion samples a second.
    hugeRate[24] = 0x22;
    hugeRate[25] = 0x56;
    hugeRate[26] = 0x4F;
    hugeRate[27] = 0x47;
    // Other formats the mixer knows are never handed to it; its FLAC decoder leaked on this one.
    std::vector<uint8_t> flacHead = {'f', 'L', 'a', 'C', 0, 0, 0, 0x2d};
    // A complete WAVE file follows the foreign mark, so a loader that searched past the first
    // bytes would wrongly accept it.
    flacHead.insert(flacHead.end(), wav.begin(), wav.end());
    std::vector<uint8_t> id3Head = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
    id3Head.insert(id3Head.end(), wav.begin(), wav.end());
    // The first four bytes, OggS, are kept so that the file is taken for Ogg and the failure has
    // to come from decoding the repeatable junk behind them.
    std::vector<uint8_t> oggJunk(ogg.begin(), ogg.begin() + 4);
    for (int i = 0; i < 4000; ++i) oggJunk.push_back(static_cast<uint8_t>(i * 37));
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"empty", {}},
        {"garbage", packTestRandom(5000, 9)},
        {"wavHeaderCut", std::vector<uint8_t>(wav.begin(), wav.begin() + 30)},
        {"wavBadFormat", badFmt},
        {"wavChunkPastTheEnd", chunkPastEnd},
        {"wavHugeRate", hugeRate},
        {"oggHeaderCut", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60)},
        {"oggJunk", oggJunk},
        {"flacHead", flacHead},
        {"id3Head", id3Head},
    };
    for (const auto& [name, data] : files) loose(std::string("SE/") + name + ".dat", data);
    HtmlLog::Open(dir_.at("log.html").c_str(), "sound");
    startWith("");
    for (const auto& [name, data] : files) {
        // Every file is tried as music and as an effect, since either request must turn it down.
        for (int wavFlag : {0, 1}) {
            SCOPED_TRACE(testing::Message() << name << " wavFlag " << wavFlag);
            const uint32_t h = LunaSound::CreateFromFile((std::string("SE/") + name + ".dat").c_str(), !wavFlag, 1,
                                                         wavFlag, 1);
            EXPECT_EQ(h, kNone);
            LunaSound::Play(h, 0);
        }
    }
    // Twenty failed loads must not leave a slot occupied.
    EXPECT_EQ(LunaSound::UsedSlotCount(), 0);
    HtmlLog::Close();
    std::ifstream in(dir_.at("log.html"), std::ios::binary);
    std::stringstream log;
    log << in.rdbuf();
    // These three do not begin with a WAVE or Ogg mark, so the log must name them with this
    // message. The damaged WAVE and Ogg files keep their opening mark.
    for (const char* name : {"SE/flacHead.dat", "SE/id3Head.dat", "SE/garbage.dat"})
        EXPECT_NE(log.str().find(std::string(name) + ": neither a WAVE nor an Ogg sound"), std::string::npos) << name;
}

TEST_F(SoundTest, WithoutADeviceEverythingRunsSilently) {
    loose("SE/jump.wav", shortBlip());
    loose("BGM/w1.ogg", soundTestOgg(kRate, kRate / 2, 0.3f, 2));
    // SDL cannot open a driver of this name, yet startWith still requires Start to succeed: a
    // missing device is not an error.
    startWith("no-such-driver");
    EXPECT_FALSE(LunaSound::HasDevice());
    for (int wavFlag : {0, 1}) {
        const uint32_t h = LunaSound::CreateFromFile(wavFlag ? "SE/jump.wav" : "BGM/w1.ogg", !wavFlag, 1, wavFlag, 1);
        // Loading works and hands out handles without a device, so callers need no special case;
        // only IsPlaying stays false.
        ASSERT_NE(h, kNone);
        LunaSound::SetVolume(h, 40, 0);
        LunaSound::Play(h, 0);
        LunaSound::PlayLooped(h, -1, 0, 0);
        EXPECT_FALSE(LunaSound::IsPlaying(h));
        LunaSound::Stop(h, 0);
        LunaSound::Release(h);
    }
    EXPECT_EQ(LunaSound::CreateFromFile("SE/missing.wav", 0, 1, 1, 1), kNone);
    EXPECT_EQ(LunaSound::UsedSlotCount(), 0);
}

TEST_F(SoundTest, StopFreesEverythingAndTheServiceStartsAgain) {
    loose("SE/jump.wav", shortBlip());
    startWith("");
    for (int i = 0; i < 3; ++i) ASSERT_NE(LunaSound::CreateFromFile("SE/jump.wav", 0, 1, 1, 1), kNone);
    LunaSound::Stop();
    // The three handles were never released, so Stop itself has to free their slots.
    EXPECT_EQ(LunaSound::UsedSlotCount(), 0);
    ASSERT_TRUE(LunaSound::Start());
    const uint32_t h = LunaSound::CreateFromFile("SE/jump.wav", 0, 1, 1, 1);
    // Numbering begins again at 0 after a restart, so handles from before Stop must not be kept.
    EXPECT_EQ(h, 0u);
    LunaSound::Play(h, 0);
    EXPECT_TRUE(LunaSound::IsPlaying(h));
}

}  // namespace
