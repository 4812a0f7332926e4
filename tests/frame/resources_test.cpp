/*
 * Exercises the game's sprite, font, music and sound-effect tables through the functions that
 * fill, draw from and empty them. Both fixtures move the process into a test folder, write small
 * files there under the relative names the game asks for, and reset the global tables before the
 * test body runs. Sprite tests then read back the slot table, the recorded quads and the captured
 * console lines. Sound tests start the sound service and, where loudness matters, read what SDL's
 * disk driver wrote. Tables, working directory and service belong to the whole process, so
 * teardown has to undo them for the next test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/font.h"
#include "game/game_shell.h"
#include "base/pack_fs.h"
#include "frame/resources.h"
#include "game/common_resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "kit/sound.h"
#include "support/font_test_files.h"
#include "stage/save_data.h"
#include "support/pack_test_files.h"
#include "support/sound_test_files.h"

namespace {

// The console lines are UTF-8, whatever the game's own texts are compiled to.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class Resources : public ::testing::Test {
protected:
    // The folder change comes first because names such as "img/a.png" are resolved against the
    // working directory. The tables are globals that outlive a test, and so are the quad records,
    // hence the reset of both.
    void SetUp() override {
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        initResourceTables();
        KitTest::RecordQuads(true);
        KitTest::ClearQuadRecords();
    }
    // Walks the whole slot table by hand, since releaseCommonResources stops after slot 31. Empty
    // slots go through the same calls with null pointers. Fonts and sounds are not freed here, so
    // a test that loads them must release them itself.
    void TearDown() override {
        for (cSpriteSlot& s : spriteSlotTable) {
            CTexture::Release(s.texture);
            CSprite2D::Release(s.sprite);
            s = cSpriteSlot{};
        }
        KitTest::RecordQuads(false);
        ASSERT_EQ(::chdir(oldDir), 0);
    }
    // Writes a 4 by 4 opaque grey PNG. The empty write comes first to get the full path, which
    // WritePng then overwrites. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void image(const std::string& name) {
        const std::vector<uint32_t> px(16, 0xFF808080u);
        const std::string path = dir.write(name, std::vector<uint8_t>{});
        ASSERT_TRUE(KitImageIo::WritePng(path.c_str(), px.data(), 4, 4));
    }
    PackTestDir dir;
    char oldDir[4096] = {};
};

TEST_F(Resources, TablesStartEmpty) {
    // A value other than -1 is planted so that the check below proves the reset, not just the
    // initial state.
    mainCamera = 5;
    initResourceTables();
    EXPECT_EQ(spriteSlotTable.size(), 90u);
    EXPECT_EQ(fontTable.size(), 2u);
    EXPECT_EQ(mainCamera, -1);
    for (uint32_t h : seHandleTable) EXPECT_EQ(h, LunaSound::kNone);
    EXPECT_EQ(bgmHandle, LunaSound::kNone);
    EXPECT_EQ(currentBgmId, 0);
}

TEST_F(Resources, SoundAndMusicNames) {
    struct Se {
        int index;
        const char* file;
    };
    // Index 57 is the odd one: a jingle from the BGM folder that sits in the effect table and is
    // handled as an effect.
    const Se se[] = {{0, "SE/jump.wav"},          {12, "SE/dooropen.wav"},    {28, "SE/windswitch.wwav"},
                     {33, "SE/wind.wav"},          {41, "SE/worlddecide.wav"}, {56, "SE/Boss_death01.wav"},
                     {57, "BGM/gameover.ogg"}};
    for (const Se& s : se) EXPECT_STREQ(seFileName(s.index), s.file) << s.index;
    EXPECT_EQ(seFileName(-1), nullptr);
    EXPECT_EQ(seFileName(58), nullptr);
    // With 58 already shown to be out of range, this also pins kSeHandleCount to at most 58: a
    // larger count would reach a null name.
    for (int i = 0; i < kSeHandleCount; ++i) EXPECT_NE(seFileName(i), nullptr) << i;

    struct Bgm {
        int id;
        const char* track;
    };
    // Ids are not contiguous. 0 stands for no music, while 6, 7, 11 and 17 are gaps that must give
    // null and not a neighbour's track.
    const Bgm bgm[] = {{0, nullptr},           {1, "BGM/w1.ogg"},       {5, "BGM/w5.ogg"},
                       {6, nullptr},           {7, nullptr},            {8, "BGM/wselect.ogg"},
                       {9, "BGM/title.ogg"},   {10, "BGM/boss01.ogg"},  {11, nullptr},
                       {13, "BGM/boss04.ogg"}, {14, "BGM/boss04_2.ogg"}, {15, "BGM/boss05.ogg"},
                       {16, "BGM/enkai.ogg"},  {17, nullptr},           {-1, nullptr}};
    for (const Bgm& b : bgm) {
        if (b.track)
            EXPECT_STREQ(bgmTrackName(b.id), b.track) << b.id;
        else
            EXPECT_EQ(bgmTrackName(b.id), nullptr) << b.id;
    }
}

TEST_F(Resources, LoadSpritePrintsAndKeepsABatchWhenTheImageIsMissing) {
    image("img/mapchip.png");
    testing::internal::CaptureStdout();
    loadSprite(4, "img/mapchip.png", 1800);
    loadSprite(5, "img/missing.png", 1500);
    const std::string out = testing::internal::GetCapturedStdout();
    // The failure text follows the file name line and has no newline of its own, so whatever is
    // printed next continues on the same row.
    EXPECT_EQ(out, utf8(u8"【loadSprite】 filename: img/mapchip.png\n\n"
                        u8"【loadSprite】 filename: img/missing.png\n\n"
                        u8"【 ! loadSprite Failed】"));
    ASSERT_NE(spriteSlotTable[4].texture, nullptr);
    EXPECT_EQ(CSprite2D::GetTexture(spriteSlotTable[4].sprite, 0), spriteSlotTable[4].texture);
    EXPECT_EQ(spriteSlotTable[5].texture, nullptr);
    ASSERT_NE(spriteSlotTable[5].sprite, nullptr);
    // A slot whose image failed still has a batch with no texture behind it. Drawing to it must
    // queue as usual, so callers need not check whether the load worked.
    drawSprite(5, RectF{0, 0, 4, 4}, RectF{10, 20, 30, 40}, 32767.0f, 0xFFFFFFFFu);
    EXPECT_EQ(CSprite2D::QueuedQuads(spriteSlotTable[5].sprite), 1);
}

// A Shift_JIS file name is turned to UTF-8 with the rest of the line; none of the game's
// Shift_JIS bytes reach the terminal.
TEST_F(Resources, ConsoleLinesAreUtf8EvenForJapaneseNames) {
    testing::internal::CaptureStdout();
    loadSprite(6, "img/かっぱ.png", 100);
    // The slot holds no texture after the failed load, yet the release still prints its line,
    // directly after the unterminated failure text.
    releaseSprite(6);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, utf8(u8"【loadSprite】 filename: img/かっぱ.png\n\n【 ! loadSprite Failed】【releaseSprite】\n"));
    // This literal has no u8 prefix, so it is in the game's own encoding. Finding it would mean
    // that raw game bytes got through beside the converted ones.
    EXPECT_EQ(out.find("【"), std::string::npos);
}

TEST_F(Resources, DrawHelpersQueueOnTheSlotsBatch) {
    image("img/enemy.png");
    loadSprite(5, "img/enemy.png", 1500);
    KitTest::ClearQuadRecords();
    // The two calls use different numbers in nearly every field, so a swapped source and
    // destination or a mixed-up argument shows in the records below.
    drawSprite(5, RectF{1, 2, 3, 4}, RectF{10, 20, 30, 40}, 32767.0f, 0x80FFFFFFu);
    drawSpriteRotated(5, RectF{5, 6, 7, 8}, RectF{50, 60, 70, 80}, 100.0f, 16384, 2.0f, -3.0f, 0xFFFFFFFFu);
    // One list holds the quads of all batches in the order they were queued, so the plain draw is
    // entry 0 and the rotated one entry 1.
    const std::vector<KitTest::QuadRecord>& q = KitTest::QueuedQuads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].batch, spriteSlotTable[5].sprite);
    EXPECT_FLOAT_EQ(q[0].src.x, 1);
    EXPECT_FLOAT_EQ(q[0].src.h, 4);
    EXPECT_FLOAT_EQ(q[0].dst.x, 10);
    EXPECT_FLOAT_EQ(q[0].dst.h, 40);
    EXPECT_FLOAT_EQ(q[0].z, 32767.0f);
    EXPECT_EQ(q[0].argb, 0x80FFFFFFu);
    EXPECT_FALSE(q[0].rotated);
    EXPECT_TRUE(q[1].rotated);
    EXPECT_EQ(q[1].angle, 16384);
    EXPECT_FLOAT_EQ(q[1].offX, 2.0f);
    EXPECT_FLOAT_EQ(q[1].offY, -3.0f);
    EXPECT_FLOAT_EQ(q[1].src.w, 7);
    EXPECT_FLOAT_EQ(q[1].z, 100.0f);
}

TEST_F(Resources, A600VertexSlotDraws100QuadsAFrame) {
    image("img/system/title.png");
    loadSprite(0, "img/system/title.png", 600);
    // The third argument of loadSprite counts vertices, and a quad takes six: 600 / 6 = 100. Of
    // the 101 draws, with x running from 0 to 100, the last one is dropped, which leaves x = 99 at
    // the back.
    for (int i = 0; i < 101; ++i) drawSprite(0, RectF{0, 0, 4, 4}, RectF{float(i), 0, 4, 4}, 32767.0f, 0xFFFFFFFFu);
    EXPECT_EQ(CSprite2D::QueuedQuads(spriteSlotTable[0].sprite), 100);
    ASSERT_EQ(KitTest::QueuedQuads().size(), 100u);
    EXPECT_FLOAT_EQ(KitTest::QueuedQuads().back().dst.x, 99.0f);  // the first hundred are kept
}

TEST_F(Resources, SlotsOutsideTheTableAreIgnored) {
    image("img/a.png");
    testing::internal::CaptureStdout();
    // One below the table, the first index past its 90 entries, and one far outside. Each of the
    // four slot functions has to check the range itself, because each is called directly.
    for (int slot : {-1, 90, 1000}) {
        loadSprite(slot, "img/a.png", 600);
        drawSprite(slot, RectF{}, RectF{}, 0, 0xFFFFFFFFu);
        drawSpriteRotated(slot, RectF{}, RectF{}, 0, 0, 0, 0, 0xFFFFFFFFu);
        releaseSprite(slot);
    }
    // Here the slot is valid and the name is null, which must leave the slot without a texture.
    loadSprite(3, nullptr, 600);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(KitTest::QueuedQuads().empty());
    EXPECT_EQ(spriteSlotTable[3].texture, nullptr);
}

// Reloading a slot releases the sheet it held: once the slot lets go, the old image is no
// longer held anywhere, so with its file gone it cannot be had again.
TEST_F(Resources, ReloadingASlotReleasesWhatItHeld) {
    image("img/BG/BG_01.png");
    image("img/BG/BG_02.png");
    testing::internal::CaptureStdout();
    loadSprite(2, "img/BG/BG_01.png", 600);
    ASSERT_NE(spriteSlotTable[2].texture, nullptr);
    loadSprite(2, "img/BG/BG_02.png", 600);
    ASSERT_NE(spriteSlotTable[2].texture, nullptr);
    EXPECT_STREQ(CTexture::Name(spriteSlotTable[2].texture), "img/BG/BG_02.png");
    // Textures are shared by name, so a sheet that was still held could be handed out again
    // without its file. Removing the file first makes a null result proof that nobody holds it.
    std::remove(dir.at("img/BG/BG_01.png").c_str());
    CTexture* again = CTexture::CreateFromFile("img/BG/BG_01.png", 14, 0);
    EXPECT_EQ(again, nullptr) << "the first sheet was kept alive by the reload";
    // Does something only when the check above fails, giving back the reference that was just
    // obtained.
    CTexture::Release(again);

    releaseSprite(2);
    EXPECT_EQ(spriteSlotTable[2].texture, nullptr);
    EXPECT_EQ(spriteSlotTable[2].sprite, nullptr);
    std::remove(dir.at("img/BG/BG_02.png").c_str());
    // Same proof for an explicit release: name and file are both gone, so nothing can be returned.
    EXPECT_EQ(CTexture::CreateFromFile("img/BG/BG_02.png", 14, 0), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(utf8(u8"【releaseSprite】\n")), std::string::npos);
}

// A slot asked again for the file it holds keeps the decoded sheet (here its file is gone, so a
// second decode could not happen) with a fresh, empty batch; with the keeping switched off, as the
// map-load benchmark compares, the load decodes afresh.
TEST_F(Resources, ASlotAskedForTheFileItHoldsKeepsItsDecodedSheet) {
    image("img/BG/BG_01.png");
    testing::internal::CaptureStdout();
    loadSprite(2, "img/BG/BG_01.png", 600);
    CTexture* first = spriteSlotTable[2].texture;
    ASSERT_NE(first, nullptr);
    // Queues one quad so that the count of 0 after the reload shows a new batch and not the old
    // one carried over.
    drawSprite(2, RectF{0, 0, 4, 4}, RectF{0, 0, 4, 4}, 0.0f, 0xFFFFFFFFu);
    std::remove(dir.at("img/BG/BG_01.png").c_str());
    loadSprite(2, "img/BG/BG_01.png", 600);
    EXPECT_EQ(spriteSlotTable[2].texture, first);
    ASSERT_NE(spriteSlotTable[2].sprite, nullptr);
    EXPECT_EQ(CSprite2D::QueuedQuads(spriteSlotTable[2].sprite), 0);
    EXPECT_EQ(CSprite2D::GetTexture(spriteSlotTable[2].sprite, 0), first);

    // The switch is global, so it is turned back on straight after the one load that needs it,
    // before any check can end the test early.
    keepLoadedSheets(false);
    loadSprite(2, "img/BG/BG_01.png", 600);
    keepLoadedSheets(true);
    EXPECT_EQ(spriteSlotTable[2].texture, nullptr) << "decoded afresh, from a file that is gone";
    const std::string out = testing::internal::GetCapturedStdout();
    // The file name line is printed for each of the three loads, even the second, which decodes
    // nothing. Only the third, with keeping off and the file gone, reports a failure.
    EXPECT_EQ(out, utf8(u8"【loadSprite】 filename: img/BG/BG_01.png\n\n【loadSprite】 filename: img/BG/BG_01.png\n\n"
                        u8"【loadSprite】 filename: img/BG/BG_01.png\n\n【 ! loadSprite Failed】"));
}

// Sheets released while keeping is on stay decoded for a later load of their name; FreeKept frees
// all but the ones it is told to spare.
TEST_F(Resources, ReleasedSheetsKeptForTheNextLoadUntilFreed) {
    image("img/a.png");
    image("img/b.png");
    testing::internal::CaptureStdout();
    loadSprite(2, "img/a.png", 600);
    loadSprite(3, "img/b.png", 600);
    CTexture* a = spriteSlotTable[2].texture;
    // Keeping is on only around the two releases. Turning it off again does not drop what was
    // already kept, as the count of 2 shows.
    CTexture::KeepReleased(true);
    releaseSprite(2);
    releaseSprite(3);
    CTexture::KeepReleased(false);
    EXPECT_EQ(CTexture::KeptCount(), 2);
    std::remove(dir.at("img/a.png").c_str());
    std::remove(dir.at("img/b.png").c_str());
    // The list names what to spare: "img/a.png" stays and "img/b.png" is freed, taking the count
    // from 2 to 1.
    CTexture::FreeKept({"img/a.png"});
    EXPECT_EQ(CTexture::KeptCount(), 1);
    // Loading takes the sheet out of the kept set and back into a slot, which is why the count
    // ends at 0. The same pointer proves that it was not decoded again.
    loadSprite(4, "img/a.png", 600);
    EXPECT_EQ(spriteSlotTable[4].texture, a) << "taken as it was";
    loadSprite(5, "img/b.png", 600);
    EXPECT_EQ(spriteSlotTable[5].texture, nullptr) << "freed, and its file is gone";
    EXPECT_EQ(CTexture::KeptCount(), 0);
    testing::internal::GetCapturedStdout();
}

TEST_F(Resources, ReleaseAtExitVisitsTheFirst32SlotsAndTheFont) {
    image("img/kobbel.png");
    FontTestFile f;
    f.glyphs = {fontTestAsciiGlyph('A')};
    dir.write("font.lfd", f.build());
    testing::internal::CaptureStdout();
    loadSprite(7, "img/kobbel.png", 400);
    // Slot 31 is the last one the exit release visits and slot 40 lies beyond it, so the pair
    // brackets the limit.
    loadSprite(31, "img/kobbel.png", 400);
    loadSprite(40, "img/kobbel.png", 400);
    fontTable[0] = CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14);
    ASSERT_NE(fontTable[0], nullptr);
    testing::internal::GetCapturedStdout();

    // A new capture starts here so that the comparison sees the release lines alone, without those
    // of the loads above.
    testing::internal::CaptureStdout();
    releaseCommonResources();
    const std::string out = testing::internal::GetCapturedStdout();
    std::string want;
    // All 32 slots print a line although only 7 and 31 hold anything. The single font line comes
    // after them, from the one font entry that is filled.
    for (int i = 0; i < 32; ++i) want += utf8(u8"【releaseSprite】\n");
    want += utf8(u8"【releaseFontSprite】\n");
    EXPECT_EQ(out, want);
    EXPECT_EQ(spriteSlotTable[7].sprite, nullptr);
    EXPECT_EQ(spriteSlotTable[31].texture, nullptr);
    EXPECT_NE(spriteSlotTable[40].sprite, nullptr) << "slots past 31 are not visited";
    EXPECT_EQ(fontTable[0], nullptr);
    for (uint32_t h : seHandleTable) EXPECT_EQ(h, LunaSound::kNone);
    // Twice is harmless.
    testing::internal::CaptureStdout();
    releaseCommonResources();
    testing::internal::GetCapturedStdout();
}

TEST_F(Resources, CommonLoadMakesTheFontAndEntersTheTitle) {
    FontTestFile f;
    f.glyphs = {fontTestAsciiGlyph('A')};
    dir.write("font.lfd", f.build());
    // Starts from a scene other than 0 so that the 0 expected below can only come from the load.
    // No images are written, so the load must also get through to the end without them.
    currentScene = 6;
    testing::internal::CaptureStdout();
    loadCommonResources();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(utf8(u8"【loadFontSprite】 FontFileName: font.lfd\n")), std::string::npos);
    ASSERT_NE(fontTable[0], nullptr);
    EXPECT_EQ(fontTable[0]->GetFontSize(), 16);
    EXPECT_EQ(fontTable[1], nullptr);
    EXPECT_EQ(currentScene, 0);
    testing::internal::CaptureStdout();
    // The fixture's teardown frees sprites only, so the font has to be released here.
    releaseCommonResources();
    testing::internal::GetCapturedStdout();
}

// ---------------------------------------------------------------------------------------------
// Music and sound effects on the sound service

class ResourceSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        ASSERT_TRUE(PackFileSystem::Initialize());
        // Pack 0 pairs the folder "data" with the archive "data.bin". These tests write just the
        // folder, through loose(), so "BGM/w1.ogg" is read from data/BGM/w1.ogg.
        PackFileSystem::RegisterPack(0, dir.at("data").c_str(), dir.at("data.bin").c_str());
        initResourceTables();
    }
    // Goes in the reverse of the set-up: handles are let go while the service runs, then the
    // service stops, and the file system it was fed from closes after that.
    void TearDown() override {
        testing::internal::CaptureStdout();
        releaseCommonResources();
        testing::internal::GetCapturedStdout();
        LunaSound::Release(bgmHandle);
        LunaSound::Stop();
        PackFileSystem::Shutdown();
        ASSERT_EQ(::chdir(oldDir), 0);
    }
    // Null leaves the environment as it stands. A driver name must be set before the service
    // starts, since SDL reads these variables when it opens the audio device.
    void start(const char* driver) {
        if (driver) {
            setenv("SDL_AUDIODRIVER", driver, 1);
            raw = dir.at("out.raw");
            setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        }
        LunaSound::SetSlotCount(128);
        ASSERT_TRUE(LunaSound::Start());
    }
    void loose(const std::string& name, const std::vector<uint8_t>& data) { dir.write("data/" + name, data); }
    // Waits until the disk driver has written `bytes` more output; the guard ends a stuck wait.
    void waitForOutput(uint64_t bytes) {
        // Measured from the size at the time of the call, so output written earlier does not
        // count. The wait lasts at most about 4000 * 5 ms = 20 seconds.
        const uint64_t from = soundTestFileSize(raw);
        for (int i = 0; i < 4000 && soundTestFileSize(raw) < from + bytes; ++i)
            ::usleep(5000);
        ASSERT_GE(soundTestFileSize(raw), from + bytes) << "the audio output did not advance";
    }
    PackTestDir dir;
    std::string raw;
    char oldDir[4096] = {};
};

TEST_F(ResourceSounds, PlayBgmSwitchesTracksOnlyWhenTheIdChanges) {
    loose("BGM/w1.ogg", soundTestOgg(22050, 22050, 0.3f, 1));
    loose("BGM/w2.ogg", soundTestOgg(22050, 22050, 0.3f, 2));
    start(nullptr);
    playBgm(1);
    const uint32_t first = bgmHandle;
    ASSERT_NE(first, LunaSound::kNone);
    EXPECT_EQ(currentBgmId, 1);
    EXPECT_TRUE(LunaSound::IsMusic(first));
    EXPECT_TRUE(LunaSound::IsPlaying(first));

    // The same id again must neither reload nor restart: with the file gone a reload would fail.
    std::remove(dir.at("data/BGM/w1.ogg").c_str());
    playBgm(1);
    EXPECT_EQ(bgmHandle, first);
    EXPECT_TRUE(LunaSound::IsPlaying(first));
    // One reference and one used slot show that the repeated call did not take the track a second
    // time.
    EXPECT_EQ(LunaSound::GetRefCount(first), 1);
    EXPECT_EQ(LunaSound::UsedSlotCount(), 1);

    struct Step {
        int id;
        bool plays;
    };
    // Going from 1 to 2 switches tracks. Ids 6 and 0 have no track, and 1 has lost its file above,
    // so all three end in silence, yet currentBgmId still takes the id asked for. The last step
    // shows that music can start again from there.
    const Step steps[] = {{2, true}, {6, false}, {0, false}, {1, false}, {2, true}};
    for (const Step& st : steps) {
        playBgm(st.id);
        EXPECT_EQ(currentBgmId, st.id);
        EXPECT_EQ(bgmHandle != LunaSound::kNone, st.plays) << "id " << st.id;
        EXPECT_EQ(LunaSound::UsedSlotCount(), st.plays ? 1 : 0) << "the previous track is released, id " << st.id;
        if (st.plays) {
            EXPECT_TRUE(LunaSound::IsPlaying(bgmHandle));
        }
    }
}

TEST_F(ResourceSounds, CommonEffectsLoadInTheirOrder) {
    // Index 57 gets WAV data under its .ogg name here, and it is still expected to load.
    for (int i = 0; i < kSeHandleCount; ++i) loose(seFileName(i), soundTestWav(22050, 1, 220, 8000, 40));
    start(nullptr);
    testing::internal::CaptureStdout();
    loadCommonResources();
    testing::internal::GetCapturedStdout();
    // Position in this list is the expected handle: effect 12 stands eighth, so its handle is 7,
    // and effect 7 follows with 8. The 40 entries leave 18 of the 58 effects unloaded. Changing
    // the load order means changing this list.
    const int order[] = {0,  1,  2,  3,  4,  5,  6,  12, 7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 19,
                         20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35, 36, 37, 38, 39, 57, 41};
    bool common[kSeHandleCount] = {};
    for (uint32_t k = 0; k < std::size(order); ++k) {
        EXPECT_EQ(seHandleTable[order[k]], k) << "effect " << order[k];  // slots are taken in load order
        common[order[k]] = true;
    }
    for (int i = 0; i < kSeHandleCount; ++i)
        if (!common[i]) {
            EXPECT_EQ(seHandleTable[i], LunaSound::kNone) << "world effect " << i;
        }
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct VolumeCase {
    const char* name;
    int volume;
    bool silent;
};

class ResourceVolume : public ResourceSounds, public ::testing::WithParamInterface<VolumeCase> {};

// Every common effect and the game-over jingle, all playing at once at the effect volume.
TEST_P(ResourceVolume, EffectVolumeReachesEveryEffectAndTheJingle) {
    const VolumeCase& c = GetParam();
    for (int i = 0; i < kSeHandleCount; ++i) loose(seFileName(i), soundTestWav(22050, 1, 11025, 12000, 50));
    // Replaces the WAV that the loop above wrote for index 57 under this same name, so the jingle
    // is real Ogg data.
    loose("BGM/gameover.ogg", soundTestOgg(22050, 11025, 0.5f, 3));
    start("disk");
    ASSERT_TRUE(LunaSound::HasDevice());
    // Effects are loaded at full volume and the tested volume is set afterwards, so only
    // applySeVolume can carry it to sounds that already exist.
    cSaveData::seVolume = 100;
    testing::internal::CaptureStdout();
    loadCommonResources();
    testing::internal::GetCapturedStdout();
    cSaveData::seVolume = c.volume;
    applySeVolume();
    int playing = 0;
    for (uint32_t h : seHandleTable) {
        if (h == LunaSound::kNone) continue;
        // Looped so that no effect runs out before the output has been measured.
        LunaSound::PlayLooped(h, -1, 0, 0);
        ++playing;
    }
    // Without this count the silent case would also pass if nothing had been loaded.
    EXPECT_EQ(playing, 40);
    const uint64_t from = soundTestFileSize(raw);
    // 44100 * 4 / 2 is 88200 bytes of fresh output. The check below must hold both ways: all zero
    // at volume 0, and something other than zero at 40.
    waitForOutput(44100 * 4 / 2);
    for (uint32_t h : seHandleTable) LunaSound::Stop(h, 0);
    EXPECT_EQ(soundTestAllZero(raw, from), c.silent);
}

INSTANTIATE_TEST_SUITE_P(Volumes, ResourceVolume,
                         ::testing::Values(VolumeCase{"Silent", 0, true}, VolumeCase{"Audible", 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceSounds, JingleAloneIsSilencedByTheEffectVolume) {
    // The jingle is the only sound file written, so the other effects stay at kNone and whatever
    // is heard below would be the jingle.
    loose("BGM/gameover.ogg", soundTestOgg(22050, 11025, 0.5f, 4));
    start("disk");
    ASSERT_TRUE(LunaSound::HasDevice());
    testing::internal::CaptureStdout();
    loadCommonResources();
    testing::internal::GetCapturedStdout();
    const uint32_t jingle = seHandleTable[kGameOverJingle];
    ASSERT_NE(jingle, LunaSound::kNone);
    EXPECT_FALSE(LunaSound::IsMusic(jingle)) << "the jingle is an effect";
    cSaveData::seVolume = 0;
    // Music volume is at full while effect volume is 0, so silence shows which of the two the
    // jingle obeys.
    cSaveData::bgmVolume = 100;
    applySeVolume();
    LunaSound::Play(jingle, 0);
    const uint64_t from = soundTestFileSize(raw);
    waitForOutput(44100 * 4 / 4);
    EXPECT_TRUE(soundTestAllZero(raw, from));
}

}  // namespace
