#pragma once
// The twenty dialogue scenes. Each is called once a frame by its owner (a story event's or a
// boss's draw step) while the owner is in its talk state: it shows the line of the window's
// line index, paints the window, and moves on with ITEM (or every frame while CHANGEF is held).
// Its end step closes the talk and hands play back to the owner.
#include <string>
#include <vector>

void playOpeningTalk1();
void playOpeningTalk2();
void playBoss01IntroTalk();
void playBoss01DefeatTalk();
void playBoss02IntroTalk();
void playBoss02PaidTalk();
void playBoss02HalfPaidTalk();
void playBoss02RefusedTalk();
void playBoss02BrokeTalk();
void playBoss02DefeatTalk();
void playBoss02AngryDefeatTalk();
void playBoss03IntroTalk();
void playWorld3EndTalk();
void playBoss04IntroTalk();
void playLastBattleTalk1();
void playLastBattleTalk2();
void playExtraStartTalk();
void playBoss05IntroTalk();
void playExtraEndingTalk();
void playThanksTalk();

// What the scenes are made of, for the tests: each scene's name (its key prefix in the text
// table's dialogue section) and the keys of the lines that the table must hold.
struct DialogueSceneInfo {
    const char* name;
    void (*play)();
    int lineCount;
    int endIndex;  // -1: the scene has no end step (its last line hands back)
    int step;
};
const std::vector<DialogueSceneInfo>& dialogueScenes();
// The text of line n (0 = the first) of a scene, nullptr when there is none.
const char* dialogueLineText(const char* scene, int n);
