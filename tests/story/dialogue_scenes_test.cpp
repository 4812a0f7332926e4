// The dialogue scenes: each scene run from its start to its hand-back by ITEM presses and by a
// held CHANGEF with the texts it drew recorded, and the line mechanics' edge cases: the one-frame
// lines of the fast skip, slides on a new expression, the end step after the last line, a jump
// left and advanced in one frame, an end reached past its index, a scene entered on an index an
// earlier talk left behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/pools.h"
#include "story/boss_base.h"
#include "story/dialogue_scenes.h"
#include "story/event_base.h"
#include "story/talk_window.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

namespace {

// ITEM counts on the frame it goes down, CHANGEF on frames where it was already down before. The
// tests therefore pass kItem as `now` alone and kSkip as both `now` and `before`.
constexpr uint16_t kItem = Button::ITEM;
constexpr uint16_t kSkip = Button::CHANGEF;

class SceneTest : public ::testing::Test {
protected:
    // The window's fields and currentBoss are global, so they are set anew here and no test starts
    // on what another left. The fixture owns the boss; currentBoss only points to it.
    void SetUp() override {
        initResourceTables();
        ASSERT_TRUE(device.start({21, 22, 23, 25}));
        TalkTest::RecordTexts(true);
        TalkTest::ClearTexts();
        cTalkWindow::reset();
        boss = new cBossBase();
        currentBoss = boss;
    }
    void TearDown() override {
        TalkTest::RecordTexts(false);
        // The events in the list belong to the fixture and are deleted here. currentBoss is nulled
        // before the boss goes, so the global does not point at freed memory.
        for (cEventObjectBase* e : cObjectManager::events) delete e;
        cObjectManager::events.clear();
        currentBoss = nullptr;
        delete boss;
        device.stop();
    }

    // Derives the edge masks from two frames of raw keys. ITEM now and nothing before gives
    // pressed = ITEM and held = 0; CHANGEF in both gives held = CHANGEF and pressed = 0. The casts
    // are needed because ~ promotes its operand to int.
    static void keys(uint16_t now, uint16_t before) {
        cInputState::now = now;
        cInputState::prev = before;
        cInputState::pressed = static_cast<uint16_t>(now & ~before);
        cInputState::held = static_cast<uint16_t>(now & before);
        cInputState::released = static_cast<uint16_t>(before & ~now);
    }
    // One frame of a scene with `now` down and `before` down in the frame before.
    static void frame(void (*scene)(), uint16_t now = 0, uint16_t before = 0) {
        keys(now, before);
        // Quads are counted per frame, so the records of the frame before are dropped. Drawn texts
        // are not cleared here and pile up over a whole run.
        KitTest::ClearQuadRecords();
        scene();
    }
    // The list takes ownership: the pointer returned is valid until the list is emptied, by
    // TearDown or by the case loop of the first test.
    static cEventObjectBase* addEvent(int code, int param) {
        auto* e = new cEventObjectBase();
        e->code = code;
        e->param = param;
        cObjectManager::events.push_back(e);
        return e;
    }
    // Counts the quads queued since the last clear whose batch is the sprite of this slot. After
    // frame() that means the frame just run.
    static int quadsIn(int slot) {
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) n += q.batch == spriteSlotTable[slot].sprite ? 1 : 0;
        return n;
    }
    static std::vector<std::string> lines(const char* scene, const std::vector<int>& skipped = {}) {
        std::vector<std::string> out;
        for (const DialogueSceneInfo& s : dialogueScenes()) {
            if (std::string(s.name) != scene) continue;
            for (int n = 0; n < s.lineCount; ++n) {
                bool skip = false;
                for (int k : skipped) skip = skip || k == n;
                if (!skip) out.push_back(dialogueLineText(scene, n));
            }
        }
        return out;
    }
    // Merges neighbouring repeats only, so a line drawn on several frames counts once while a text
    // that returns later stays: A A B A becomes A B A.
    static std::vector<std::string> collapsed(const std::vector<std::string>& v) {
        std::vector<std::string> out;
        for (const std::string& s : v) {
            if (out.empty() || out.back() != s) out.push_back(s);
        }
        return out;
    }

    StageTestDevice device;
    cBossBase* boss = nullptr;
};

// What a scene's owner looks like before and after its talk.
struct Owner {
    // 0 means that no event is made and only the boss's fields are set and checked.
    int eventCode = 0;  // a story event of this code, with param = phase
    int phase = 0;      // the event's or the boss's phase before
    int state = 0, pose = 0;
    // After the hand-back (-1: not checked).
    int wantParam = -1, wantState = -1, wantPose = -1, wantPhase = -1, wantTimer = -1, wantBgm = -1;
    // False means not checked; it does not demand that the mode is still on.
    bool wantEventModeOff = false;
};

struct SceneCase {
    const char* name;
    Owner owner;
    std::vector<int> skippedWhenHeld;  // lines a held CHANGEF jumps over
};

const std::vector<SceneCase>& sceneCases() {
    static const std::vector<SceneCase> cases = [] {
        std::vector<SceneCase> v;
        // `f` names only the fields that matter to the scene. The rest keep Owner's defaults: zero
        // before the talk, unchecked after it.
        auto add = [&](const char* name, std::function<void(Owner&)> f, std::vector<int> skipped = {}) {
            Owner o;
            f(o);
            v.push_back({name, o, skipped});
        };
        add("playOpeningTalk1", [](Owner& o) { o.eventCode = 518, o.phase = 1, o.wantParam = 2; });
        add("playOpeningTalk2", [](Owner& o) { o.eventCode = 518, o.phase = 3, o.wantParam = 4; });
        add("playBoss01IntroTalk", [](Owner& o) { o.state = 1, o.wantState = 2, o.wantPose = 1, o.wantBgm = 10; });
        add("playBoss01DefeatTalk", [](Owner& o) {
            o.state = 10, o.wantState = 11, o.wantPose = 11, o.wantTimer = 0, o.wantEventModeOff = true;
        });
        add("playBoss02IntroTalk", [](Owner& o) { o.pose = 2, o.wantPose = 3, o.wantState = 0; });
        add("playBoss02PaidTalk", [](Owner& o) {
            o.pose = 4, o.wantState = 19, o.wantPose = 19, o.wantTimer = 0, o.wantEventModeOff = true;
        });
        for (const char* n : {"playBoss02HalfPaidTalk", "playBoss02RefusedTalk", "playBoss02BrokeTalk"})
            add(n, [](Owner& o) { o.pose = 4, o.wantState = 5, o.wantPose = 5, o.wantBgm = 10; });
        for (const char* n : {"playBoss02DefeatTalk", "playBoss02AngryDefeatTalk"})
            add(n, [](Owner& o) {
                o.state = 19, o.wantState = 19, o.wantPose = 21, o.wantTimer = 0, o.wantEventModeOff = true;
            });
        add("playBoss03IntroTalk", [](Owner& o) {
            o.phase = 1, o.wantPhase = 2, o.wantState = 2, o.wantPose = 0, o.wantBgm = 10, o.wantEventModeOff = true;
        });
        add("playWorld3EndTalk", [](Owner& o) { o.eventCode = 519, o.phase = 1, o.wantParam = 2; });
        add("playBoss04IntroTalk",
            [](Owner& o) { o.phase = 1, o.pose = 5, o.wantPhase = 2, o.wantState = 0, o.wantPose = 0, o.wantBgm = 13; });
        add("playLastBattleTalk1", [](Owner& o) { o.eventCode = 520, o.phase = 1, o.wantParam = 2; });
        add("playLastBattleTalk2", [](Owner& o) { o.eventCode = 520, o.phase = 2, o.wantParam = 3; });
        // No owner values to check: the test loop plays the part of this scene's owner and closes
        // the window itself.
        add("playExtraStartTalk", [](Owner&) {});
        add("playBoss05IntroTalk",
            [](Owner& o) { o.phase = 3, o.state = 4, o.wantPhase = 4, o.wantState = 0, o.wantPose = 0, o.wantBgm = 15; },
            {5, 10});
        // Phase 10 becomes 11 whether the end adds one or sets 11, so this case cannot tell the
        // two apart. TheOniIntroEndsOnceAtAnyIndexPastForty does so by starting from phase 7.
        add("playExtraEndingTalk", [](Owner& o) { o.phase = 10, o.wantPhase = 11; }, {4, 8});
        add("playThanksTalk", [](Owner& o) { o.phase = 11, o.wantPhase = 12; });
        return v;
    }();
    return cases;
}

// Gives null for a name the scene table does not have; the caller asserts on it, so a misspelt
// case fails instead of being called.
void (*playOf(const char* name))() {
    for (const DialogueSceneInfo& s : dialogueScenes())
        if (std::string(s.name) == name) return s.play;
    return nullptr;
}

}  // namespace

TEST_F(SceneTest, EveryScenePlaysToItsHandBackByPressesAndByAHeldSkip) {
    // A scene added to the table without a case here fails at once.
    ASSERT_EQ(sceneCases().size(), dialogueScenes().size());
    for (bool skipping : {false, true}) {
        for (const SceneCase& c : sceneCases()) {
            SCOPED_TRACE(std::string(c.name) + (skipping ? " skipped" : " pressed"));
            void (*scene)() = playOf(c.name);
            ASSERT_NE(scene, nullptr);
            // All cases share one fixture, so the event of the case before is deleted here, not
            // left for TearDown.
            for (cEventObjectBase* e : cObjectManager::events) delete e;
            cObjectManager::events.clear();
            *boss = cBossBase();
            boss->state = c.owner.state;
            boss->pose = c.owner.pose;
            boss->phase = c.owner.phase;
            // Any value but 0 will do: it lets wantTimer = 0 prove that the scene wrote the timer.
            // The music id of 0 and the event mode of 1 below serve the same way.
            boss->timer = 77;
            cEventObjectBase* event = c.owner.eventCode ? addEvent(c.owner.eventCode, c.owner.phase) : nullptr;
            currentBgmId = 0;
            cGameScene::eventMode = 1;
            cGameScene::talkActive = 0;
            cTalkWindow::reset();
            TalkTest::ClearTexts();
            const bool extraStart = std::string(c.name) == "playExtraStartTalk";

            bool handedBack = false;
            int frames = 0;
            for (; frames < 3000 && !handedBack; ++frames) {
                if (skipping) {
                    frame(scene, kSkip, kSkip);
                } else {
                    // A cycle of three frames: ITEM goes down on frames 2, 5, 8 and is up in
                    // between, so each is a new press and a line stays for several frames. The
                    // `before` on frames 0, 3, 6 makes the release.
                    const uint16_t now = frames % 3 == 2 ? kItem : 0;
                    frame(scene, now, frames % 3 == 0 ? kItem : 0);
                }
                if (extraStart) {
                    // The extra start event: its own steps at 4, 10 and 17, the talk again at 6,
                    // 15 and 20, and the end at 26 by itself.
                    const int i = cTalkWindow::lineIndex;
                    // `i` was read once above, so one frame makes one jump at most.
                    if (i == 4) cTalkWindow::lineIndex = 6;
                    if (i == 10) cTalkWindow::lineIndex = 15;
                    if (i == 17) cTalkWindow::lineIndex = 20;
                    if (i >= 26) {
                        // The scene does not end by itself here, so the window is closed in its
                        // place, as the next case needs it down.
                        cTalkWindow::close();
                        handedBack = true;
                    }
                } else if (event && c.owner.wantParam >= 0 && std::string(c.name) == "playLastBattleTalk1") {
                    // This talk hands on to the second part with the window still open, so
                    // talkActive stays 1 and only the event's param tells that it is over.
                    handedBack = event->param != c.owner.phase;
                } else {
                    // Checked after the frame, so the scene must have set talkActive in its very
                    // first one. One that did not would stop here at once and fail the comparison
                    // of texts.
                    handedBack = cGameScene::talkActive == 0;
                }
            }
            ASSERT_TRUE(handedBack) << "no hand-back after " << frames << " frames";
            if (skipping) {
                const std::vector<std::string> want = lines(c.name, c.skippedWhenHeld);
                EXPECT_EQ(collapsed(TalkTest::DrawnTexts()), want);
                // Each line in one frame; a scene that waits for the fade shows its first for two.
                EXPECT_LE(TalkTest::DrawnTexts().size(), want.size() + 1);
            } else {
                // Nothing is left out here: the lines jumped over under a held CHANGEF do appear
                // when the talk is advanced by presses.
                EXPECT_EQ(collapsed(TalkTest::DrawnTexts()), lines(c.name));
            }
            const Owner& o = c.owner;
            if (o.wantParam >= 0) {
                ASSERT_NE(event, nullptr);
                EXPECT_EQ(event->param, o.wantParam);
            }
            if (o.wantState >= 0) {
                EXPECT_EQ(boss->state, o.wantState);
            }
            if (o.wantPose >= 0) {
                EXPECT_EQ(boss->pose, o.wantPose);
            }
            if (o.wantPhase >= 0) {
                EXPECT_EQ(boss->phase, o.wantPhase);
            }
            if (o.wantTimer >= 0) {
                EXPECT_EQ(boss->timer, o.wantTimer);
            }
            if (o.wantBgm >= 0) {
                EXPECT_EQ(currentBgmId, o.wantBgm);
            }
            if (o.wantEventModeOff) {
                EXPECT_EQ(cGameScene::eventMode, 0);
            }
        }
    }
}

TEST_F(SceneTest, HeldSkipShowsEveryLineForOneFrameAndDrawsEachTextOnce) {
    boss->state = 1;
    int frames = 0;
    // talkActive is still 0 before the first call, so the frame count lets the loop begin.
    while (cGameScene::talkActive == 1 || frames == 0) {
        frame(playBoss01IntroTalk, kSkip, kSkip);
        ++frames;
        ASSERT_LT(frames, 100);
    }
    // 14 lines, one frame each, then the end step.
    EXPECT_EQ(frames, 15);
    // Compared without collapsing, so a line drawn on two frames would fail.
    EXPECT_EQ(TalkTest::DrawnTexts(), lines("playBoss01IntroTalk"));
    EXPECT_EQ(boss->state, 2);

    // A press that begins inside the scene is not yet held in its first frame.
    TalkTest::ClearTexts();
    boss->state = 10;
    cTalkWindow::reset();
    frame(playBoss01DefeatTalk, kSkip, 0);
    frame(playBoss01DefeatTalk, kSkip, kSkip);
    EXPECT_EQ(cTalkWindow::lineIndex, 2);
    EXPECT_EQ(TalkTest::DrawnTexts().size(), 2u);
}

TEST_F(SceneTest, ANewExpressionOfTheSameSpeakerSlidesInAgainTheSameOneDoesNot) {
    // Boss01 intro: index 8 is the player's expression 2, index 10 her expression 7.
    boss->state = 1;
    // The first frame opens the talk and starts it at its first line, so an index set before it
    // would be lost. The tests below that place lineIndex by hand open the scene first in the same
    // way.
    frame(playBoss01IntroTalk);
    cTalkWindow::lineIndex = 8;
    for (int i = 0; i < 5; ++i) frame(playBoss01IntroTalk);
    EXPECT_EQ(cTalkWindow::leftFace, 2);
    EXPECT_EQ(cTalkWindow::leftSlide, 5);
    // The press frame still shows index 8 and only then moves to 10, so the new face and its slide
    // count of 1 appear one frame later.
    frame(playBoss01IntroTalk, kItem);
    frame(playBoss01IntroTalk);
    EXPECT_EQ(cTalkWindow::leftFace, 7);
    EXPECT_EQ(cTalkWindow::leftSlide, 1);

    // The refusal: two lines of the rabbit with expression 2 in a row.
    cTalkWindow::reset();
    for (int i = 0; i < 4; ++i) frame(playBoss02RefusedTalk);
    EXPECT_EQ(cTalkWindow::rightSlide, 4);
    frame(playBoss02RefusedTalk, kItem);
    EXPECT_EQ(cTalkWindow::lineIndex, 1);
    frame(playBoss02RefusedTalk);
    // Four frames, the press frame and one frame of the next line: the count runs on to 6 where a
    // new expression would have put it back to 1.
    EXPECT_EQ(cTalkWindow::rightSlide, 6);
}

TEST_F(SceneTest, ItemOnTheLastLineReachesTheEndStepWhichClosesInTheNextFrame) {
    boss->state = 10;
    frame(playBoss01DefeatTalk);
    cTalkWindow::lineIndex = 6;  // the last line
    frame(playBoss01DefeatTalk);
    frame(playBoss01DefeatTalk, kItem);
    EXPECT_EQ(cTalkWindow::lineIndex, 8);
    EXPECT_EQ(cGameScene::talkActive, 1);
    EXPECT_EQ(boss->state, 10);
    // The advance comes after the drawing, so the portrait is still there in the press frame.
    EXPECT_EQ(quadsIn(21), 1);
    // No new press is needed: being on the end index is enough to close the talk and move the boss
    // on.
    frame(playBoss01DefeatTalk, 0, kItem);
    EXPECT_EQ(cGameScene::talkActive, 0);
    EXPECT_EQ(boss->state, 11);
    EXPECT_EQ(quadsIn(21) + quadsIn(22) + quadsIn(23), 0);  // no portrait after the close
    EXPECT_EQ(quadsIn(25), 1);
}

TEST_F(SceneTest, AJumpLeftAndAdvancedInOneFrameSkipsTheLineAtItsTarget) {
    frame(playBoss05IntroTalk);
    cTalkWindow::lineIndex = 5;
    TalkTest::ClearTexts();
    frame(playBoss05IntroTalk, kSkip, kSkip);
    EXPECT_EQ(cTalkWindow::lineIndex, 11);
    EXPECT_TRUE(TalkTest::DrawnTexts().empty());
    frame(playBoss05IntroTalk);
    ASSERT_EQ(TalkTest::DrawnTexts().size(), 1u);
    EXPECT_EQ(TalkTest::DrawnTexts()[0], dialogueLineText("playBoss05IntroTalk", 6));
}

TEST_F(SceneTest, TheOniIntroEndsOnceAtAnyIndexPastForty) {
    for (int start : {29, 40, 41, 44}) {
        SCOPED_TRACE(start);
        boss->phase = 0;
        boss->state = 3;
        cTalkWindow::reset();
        frame(playBoss05IntroTalk);
        cTalkWindow::lineIndex = start;
        // The loop must stop as soon as the talk closes, since a further call would open it again.
        // Four frames are enough even from 29.
        for (int f = 0; f < 4 && cGameScene::talkActive != 0; ++f) frame(playBoss05IntroTalk, kSkip, kSkip);
        // Counting up from 0 shows that the end ran once; a second run would leave 2.
        EXPECT_EQ(boss->phase, 1);
        EXPECT_EQ(boss->state, 0);
        EXPECT_EQ(cGameScene::talkActive, 0);
    }
    // The ending's end: exactly at 26 the phase moves on by one, past 26 it becomes 11.
    for (int start : {26, 27}) {
        boss->phase = 7;
        cTalkWindow::reset();
        frame(playExtraEndingTalk);
        cTalkWindow::lineIndex = start;
        frame(playExtraEndingTalk);
        EXPECT_EQ(boss->phase, start == 26 ? 8 : 11);
    }
}

TEST_F(SceneTest, ASceneEnteredOnAnIndexAnEarlierTalkLeftStartsAtItsFirstLineAndEnds) {
    // The world-3 end talk steps by one: ended with CHANGEF held it leaves index 1 behind.
    addEvent(519, 1);
    while (cGameScene::talkActive == 1 || TalkTest::DrawnTexts().empty()) frame(playWorld3EndTalk, kSkip, kSkip);
    EXPECT_EQ(cTalkWindow::lineIndex, 1);
    // The tengu intro (steps by two, ends at 32) is started by its owner without a reset.
    TalkTest::ClearTexts();
    boss->phase = 1;
    int frames = 0;
    do {
        // `before` stays 0, so ITEM on each odd frame counts as a new press.
        frame(playBoss03IntroTalk, frames % 2 ? kItem : 0, 0);
        ++frames;
    } while (cGameScene::talkActive == 1 && frames < 200);
    // Taken over as it was, index 1 would go 3, 5 and on to 31, 33, passing the end at 32.
    // Reaching phase 2 with all lines drawn shows that the scene began at its first line.
    EXPECT_EQ(boss->phase, 2);
    EXPECT_EQ(collapsed(TalkTest::DrawnTexts()), lines("playBoss03IntroTalk"));
}

TEST_F(SceneTest, TheTwoOpeningTalksAreSeparatedByAClearedWindow) {
    cEventObjectBase* witch = addEvent(518, 1);
    while (witch->param == 1) frame(playOpeningTalk1, kSkip, kSkip);
    EXPECT_EQ(cGameScene::talkActive, 0);
    EXPECT_EQ(cTalkWindow::leftShown + cTalkWindow::rightShown, 0);
    // The flash between them; then the second part shows only the player.
    witch->param = 3;
    frame(playOpeningTalk2);
    EXPECT_EQ(quadsIn(21), 1);
    EXPECT_EQ(quadsIn(22), 0);
    // Slide and fade both stand at 1, so the second part began afresh and did not carry on from
    // the first.
    EXPECT_EQ(cTalkWindow::leftSlide, 1);
    EXPECT_EQ(cTalkWindow::textFade, 1);
}

TEST_F(SceneTest, TheTenguShareTheRightSideAndEachSlidesInOnItsTurn) {
    boss->phase = 1;
    for (int i = 0; i < 6; ++i) frame(playBoss03IntroTalk);
    EXPECT_EQ(cTalkWindow::rightSheet, 3);
    EXPECT_EQ(cTalkWindow::rightSlide, 5);  // the first frame's change of sheet counts too
    EXPECT_EQ(quadsIn(23), 1);
    frame(playBoss03IntroTalk, kItem);
    frame(playBoss03IntroTalk);  // same expression, the other tengu
    EXPECT_EQ(cTalkWindow::rightSheet, 2);
    // A change of sheet puts the slide at 0 in its first frame, whereas a new face on the same
    // sheet already shows 1 there.
    EXPECT_EQ(cTalkWindow::rightSlide, 0);
    EXPECT_EQ(quadsIn(22), 1);
    EXPECT_EQ(quadsIn(23), 0);
    frame(playBoss03IntroTalk);
    EXPECT_EQ(cTalkWindow::rightSlide, 1);
}

TEST_F(SceneTest, TheJetTalkMovesThePlayerAndHidesHerOnTheLastLine) {
    // The pool must be filled before the scene runs, as the talk spawns an effect that is counted
    // below.
    fillEffectPool();
    addEvent(520, 1);
    cKobbel::pose = 3;
    cKobbel::poseFrames = 7;
    frame(playLastBattleTalk1);
    EXPECT_EQ(cKobbel::pose, 14);
    EXPECT_EQ(PlayerStage::countEffects(7), 1);
    cKobbel::poseFrames = 8;
    frame(playLastBattleTalk1);
    // Still the one effect from poseFrames 7; a frame at 8 adds none.
    EXPECT_EQ(PlayerStage::countEffects(7), 1);
    cTalkWindow::lineIndex = 6;
    // Set again by hand so that the 0 below can only come from the last line.
    cKobbel::pose = 14;
    frame(playLastBattleTalk1);
    EXPECT_EQ(cKobbel::pose, 0);
    EXPECT_EQ(quadsIn(21), 0);
    EXPECT_EQ(cTalkWindow::lineIndex, 6);
    frame(playLastBattleTalk1, kItem);
    EXPECT_EQ(cObjectManager::events[0]->param, 2);
    EXPECT_EQ(cTalkWindow::lineIndex, 2);  // reset, then the advance of the same frame
    // The window stays open for the second part, which goes on without a new opening.
    EXPECT_EQ(cGameScene::talkActive, 1);
}

TEST_F(SceneTest, TheExtraStartsOwnStepsTakeTheWindowDown) {
    frame(playExtraStartTalk);
    cTalkWindow::lineIndex = 4;
    frame(playExtraStartTalk);
    EXPECT_EQ(cTalkWindow::windowShown, 0);
    EXPECT_EQ(cGameScene::talkActive, 0);
    // Index 4 takes the talk down and index 5 brings it back, so the owner can run its own step
    // between them.
    cTalkWindow::lineIndex = 5;
    frame(playExtraStartTalk);
    EXPECT_EQ(cGameScene::talkActive, 1);
}
