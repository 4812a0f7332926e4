// The twenty dialogue scenes as data: per scene the right portrait sheet and cell width it
// stores, the step of its advance, whether it waits for the frame's fade, its script (one
// token per line, or per index in the scenes that step by one) and its hand-back. The lines
// beyond each scene's first come from the dialogue section of the game's text table, keyed
// "scene.n" with n counted from the first line, 0.
//
// Script tokens: Ln / Rn a line of the left or right portrait with expression n ("Rn/s" also
// puts the right portrait on sheet s), ? a line of an unseen speaker, T text only, N narration,
// - a step with a hook of its own and no text, . nothing, >n a jump to index n.
#include "story/dialogue_scenes.h"

#include <cstdlib>
#include <string>

#include "base/game_texts.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "stage/effects.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "story/boss_base.h"
#include "story/event_base.h"
#include "story/talk_window.h"

namespace {

enum class Kind { Nothing, Left, Right, Unseen, TextOnly, Narration, Hook, Jump };

struct Step {
    Kind kind = Kind::Nothing;
    int face = 0;
    int sheet = 0;   // Rn/s: the sheet the line puts the right portrait on
    int target = 0;  // >n
    int line = -1;   // the line's number in the scene, -1 for a step without text
};

struct Scene {
    const char* name;
    const char* firstLine;  // the wording of line 0
    int sheet;              // right sheet stored each frame, 0 for none
    int width;              // right cell width stored each frame, 0 for none
    int step;               // 2: the script's lines stand at the even indices
    bool waitsForFade;      // advances only once the frame's fade has reached 2
    const char* script;
    int endIndex;           // the end step runs at this index or any past it; -1 for none
    void (*handBack)(int index);
    void (*hook)(int index);  // the scene's own steps, after the step of the index
};

bool advanceKey() {
    return (cInputState::pressed & Button::ITEM) != 0 || (cInputState::held & Button::CHANGEF) != 0;
}

// Every event of a code (story events keep their phase in param).
template <class F>
void forEachEventOfCode(int code, F&& f) {
    for (cEventObjectBase* e : cObjectManager::events) {
        if (e->code == code) f(*e);
    }
}

// Hand-backs.
void openingTalk1End(int) {
    forEachEventOfCode(518, [](cEventObjectBase& e) { e.param += 1; });
    cTalkWindow::close();
}
void openingTalk2End(int) {
    cTalkWindow::close();
    forEachEventOfCode(518, [](cEventObjectBase& e) {
        cGameScene::talkActive = 0;
        e.param += 1;
    });
}
void boss01IntroEnd(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) {
        b.state += 1;
        b.pose = 1;
    });
    playBgm(10);
}
void boss01DefeatEnd(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) {
        b.state = 11;
        b.pose = 11;
        b.timer = 0;
    });
    cGameScene::eventMode = 0;
}
void boss02IntroEnd(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) { b.pose = 3; });
}
void boss02PaidEnd(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) {
        b.state = 19;
        b.pose = 19;
        b.timer = 0;
    });
    cGameScene::eventMode = 0;
}
void boss02FightEnd(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) {
        b.state = 5;
        b.pose = 5;
    });
    playBgm(10);
}
void boss02DefeatEnd(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) {
        b.state = 19;
        b.pose = 21;
        b.timer = 0;
    });
    cGameScene::eventMode = 0;
}
void boss03IntroEnd(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) {
        b.phase += 1;
        b.state = 2;
        b.pose = 0;
    });
    playBgm(10);
    cGameScene::eventMode = 0;
}
void world3End(int) {
    forEachEventOfCode(519, [](cEventObjectBase& e) { e.param += 1; });
    cTalkWindow::reset();
    cTalkWindow::close();
}
void nextBossPhase(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) {
        b.phase += 1;
        b.state = 0;
        b.pose = 0;
    });
}
void lastBattle2End(int) {
    forEachEventOfCode(520, [](cEventObjectBase& e) { e.param = 3; });
    cTalkWindow::close();
}
void closeOnly(int) { cTalkWindow::close(); }
void extraEndingEnd(int index) {
    cTalkWindow::close();
    withCurrentBoss([index](cBossBase& b) {
        if (index == 26) {
            b.phase += 1;
        } else {
            b.phase = 11;
        }
        b.animCounter = 0;
        b.counter = 0;
    });
}
void thanksEnd(int) {
    cTalkWindow::close();
    withCurrentBoss([](cBossBase& b) {
        b.phase = 12;
        b.animCounter = 0;
        b.counter = 0;
    });
}

// The scenes' own steps.
void noHook(int) {}
void boss04Hook(int index) {
    if (index != 32) return;
    withCurrentBoss([](cBossBase& b) { b.pose = 1; });
    playBgm(13);
}
void boss05Hook(int index) {
    if (index == 26) playBgm(15);
}
void lastBattle1Hook(int index) {
    if (index == 0) {
        cKobbel::pose = 14;
        if (cKobbel::poseFrames == 7) spawnEffect(cKobbel::x - 20.0f, cKobbel::y + 20.0f, EffectKind::kDust, 0, 0);
    }
    if (index == 4 || index == 6) cKobbel::pose = 0;
    if (index == 6) {
        // The player looks away on the last line, and the key hands over to the witch's arrival.
        cTalkWindow::leftShown = 0;
        if (advanceKey()) {
            forEachEventOfCode(520, [](cEventObjectBase& e) { e.param += 1; });
            cTalkWindow::reset();
        }
    }
}
void extraStartHook(int index) {
    if (index == 4 || index == 10 || index == 17) {
        cTalkWindow::windowShown = 0;
        cGameScene::talkActive = 0;
    } else if (index == 5) {
        cGameScene::talkActive = 1;
    }
}

const Scene kScenes[] = {
    {"playOpeningTalk1",
     "へえ、あの地獄鴉が脱走ねぇ…\nまぁ私だったらあんなコキ使われたら\nとっくに脱走してるけど。", 2, 350, 2, false,
     "R2 L4 R3 L10 R1 L2 R3 R1", 16, openingTalk1End, noHook},
    {"playOpeningTalk2", "…ちぇ、つれない奴だね。", 0, 350, 2, false, "L17 L7 L1", 6, openingTalk2End, noHook},
    {"playBoss01IntroTalk", "神様の話だと、確かこの辺に\n飛んでいったはずなんだけど…", 3, 300, 2, false,
     "L3 R14 L11 R3 L2 L7 R6 L3 R5 L15 R15 L17 R6 R13", 28, boss01IntroEnd, noHook},
    {"playBoss01DefeatTalk", "よし！借りてくよ！\nにしても何でこんな所に…", 3, 300, 2, true, "L6 R8 L2 L3", 8,
     boss01DefeatEnd, noHook},
    {"playBoss02IntroTalk", "タラッタラッタラッタ、\n可愛いダンス～♪", 2, 300, 2, false,
     "R2 L13 R4 L11 R5 R1 L9 R3 L19 R3 R5 R1", 24, boss02IntroEnd, noHook},
    {"playBoss02PaidTalk", "羽振りがいいね\nあんた出世するよ！", 2, 0, 2, true, "R2 R4 L9 L10 R2", 10, boss02PaidEnd,
     noHook},
    {"playBoss02HalfPaidTalk", "地獄鴉なら山の方に飛んで行ったよ。", 2, 0, 1, true, "R4 L9 L10 L6 R4", 5,
     boss02FightEnd, noHook},
    {"playBoss02RefusedTalk", "そうかい、じゃあ…", 2, 0, 1, true, "R2 R2 L15", 3, boss02FightEnd, noHook},
    {"playBoss02BrokeTalk", "…。足りない…。馬鹿にしてるの？", 2, 0, 1, true, "R2 L18 R2 R2 L15", 5, boss02FightEnd,
     noHook},
    {"playBoss02DefeatTalk", "狡賢さなら負けないね！", 2, 300, 1, true, "L8 L14", 2, boss02DefeatEnd, noHook},
    {"playBoss02AngryDefeatTalk", "狡賢さなら負けないね！", 2, 300, 1, true, "L8 R3 L9 L10", 4, boss02DefeatEnd,
     noHook},
    {"playBoss03IntroTalk", "あっいたいた", 0, 300, 2, false,
     "R2/3 R2/2 L9 R1/3 R5/2 L5 R6/2 L10 L13 R1/2 L10 R2/3 L16 R6/2 R4/3 R4/2", 32, boss03IntroEnd, noHook},
    {"playWorld3EndTalk", "ふう\n何とか撒いたみたいだね…", 0, 0, 1, false, "L2 L19 L14", 3, world3End, noHook},
    {"playBoss04IntroTalk", "異物発見！異物発見！", 2, 600, 2, false,
     "T R3 L9 R6 L3 R1 L19 L4 L15 R6 R4 L11 R2 R1 L14 L3 R4 R3", 36, nextBossPhase, boss04Hook},
    {"playLastBattleTalk1", "あ、あれ…？", 3, 350, 2, false, "L9 L10 L2 L23", -1, nullptr, lastBattle1Hook},
    {"playLastBattleTalk2", "ヴィメル！！", 3, 0, 2, false, "L6 R2 R1 L1 R4", 10, lastBattle2End, noHook},
    {"playExtraStartTalk", "ん…ここは？", 2, 350, 1, false,
     "L11 L13 ? L9 - - ? L10 ? ? - . . . . L10 ? - . . L9 ? ? L2 L18 L17", 26, closeOnly, extraStartHook},
    {"playBoss05IntroTalk", "？？？：お、思ったより早かったね", 0, 350, 1, false,
     "T R1 L2 R7 R2 >10 . . . . L11 R6 R3 R9 L2 >20 . . . . R8 R6 L9 R4 R5 L2 R4 R3 R2 >40", 40, nextBossPhase,
     boss05Hook},
    {"playExtraEndingTalk", "こいつ河童の癖に中々やるんだよ。", 2, 350, 1, false,
     "R3 N N N >6 . N N N N >15 . . . . N N N >26", 26, extraEndingEnd, noHook},
    {"playThanksTalk", "こんぐらっちれーしょん！", 2, 0, 1, false, "? T T", 3, thanksEnd, noHook},
};
constexpr int kSceneCount = static_cast<int>(sizeof kScenes / sizeof kScenes[0]);

// A scene's script read into its steps by index, with each line's text.
struct Compiled {
    std::vector<Step> steps;
    std::vector<const char*> texts;  // by line number
    bool switchesSheets = false;     // a line puts the right portrait on a sheet of its own
};

Compiled compile(const Scene& s) {
    Compiled c;
    std::string script = s.script;
    size_t pos = 0;
    int index = 0;
    while (pos < script.size()) {
        size_t end = script.find(' ', pos);
        if (end == std::string::npos) end = script.size();
        const std::string tok = script.substr(pos, end - pos);
        pos = end + 1;
        if (tok.empty()) continue;
        Step st;
        switch (tok[0]) {
        case 'L': st.kind = Kind::Left; break;
        case 'R': st.kind = Kind::Right; break;
        case '?': st.kind = Kind::Unseen; break;
        case 'T': st.kind = Kind::TextOnly; break;
        case 'N': st.kind = Kind::Narration; break;
        case '-': st.kind = Kind::Hook; break;
        case '>': st.kind = Kind::Jump; break;
        default: st.kind = Kind::Nothing; break;
        }
        if (st.kind == Kind::Left || st.kind == Kind::Right) {
            char* rest = nullptr;
            st.face = static_cast<int>(std::strtol(tok.c_str() + 1, &rest, 10));
            if (rest && *rest == '/') {
                st.sheet = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
                c.switchesSheets = true;
            }
        } else if (st.kind == Kind::Jump) {
            st.target = static_cast<int>(std::strtol(tok.c_str() + 1, nullptr, 10));
        }
        if (st.kind != Kind::Nothing && st.kind != Kind::Hook && st.kind != Kind::Jump) {
            st.line = static_cast<int>(c.texts.size());
            c.texts.push_back(st.line == 0 ? s.firstLine
                                           : gameText("dialogue", std::string(s.name) + "." + std::to_string(st.line)));
        }
        c.steps.resize(static_cast<size_t>(index + 1));
        c.steps[static_cast<size_t>(index)] = st;
        // In the scenes that step by two the script holds only the lines, at the even indices.
        index += s.step;
    }
    return c;
}

const Compiled& compiled(int n) {
    static std::vector<Compiled> table = [] {
        std::vector<Compiled> t;
        for (const Scene& s : kScenes) t.push_back(compile(s));
        return t;
    }();
    return table[static_cast<size_t>(n)];
}

// One frame of a scene.
void run(int n) {
    const Scene& s = kScenes[n];
    const Compiled& c = compiled(n);
    // A scene entered afresh (after a close, a reset or another scene) starts from a reset
    // window, so an index an earlier talk left behind cannot carry it past its lines.
    if (cTalkWindow::runningScene != &s) {
        cTalkWindow::reset();
        cTalkWindow::runningScene = &s;
    }
    if (s.sheet != 0) cTalkWindow::rightSheet = s.sheet;
    if (s.width != 0) cTalkWindow::rightCellWidth = s.width;
    cGameScene::talkActive = 1;

    const int index = cTalkWindow::lineIndex;
    if (s.endIndex >= 0 && index >= s.endIndex) {
        s.handBack(index);
    } else if (index >= 0 && static_cast<size_t>(index) < c.steps.size()) {
        const Step& st = c.steps[static_cast<size_t>(index)];
        const char* text = st.line >= 0 ? c.texts[static_cast<size_t>(st.line)] : nullptr;
        switch (st.kind) {
        case Kind::Left:
            cTalkWindow::showLine(0, st.face, text);
            break;
        case Kind::Right:
            if (st.sheet != 0) cTalkWindow::rightSheet = st.sheet;
            cTalkWindow::showLine(1, st.face, text);
            break;
        case Kind::Unseen:
            cTalkWindow::speaker = 1;
            cTalkWindow::drawLineText(text);
            break;
        case Kind::TextOnly:
            cTalkWindow::drawLineText(text);
            break;
        case Kind::Narration:
            cTalkWindow::rightSheet = 4;
            cTalkWindow::speaker = 0;
            cTalkWindow::drawLineText(text);
            break;
        case Kind::Jump:
            cTalkWindow::lineIndex = st.target;
            break;
        case Kind::Hook:
        case Kind::Nothing:
            break;
        }
        s.hook(index);
    }
    if (c.switchesSheets) {
        // Two speakers share the right side: a change of sheet slides the new one in.
        if (cTalkWindow::rightSheet != cTalkWindow::prevRightSheet) cTalkWindow::rightSlide = 0;
        cTalkWindow::prevRightSheet = cTalkWindow::rightSheet;
    }
    cTalkWindow::draw();
    if (advanceKey() && (!s.waitsForFade || cTalkWindow::textFade >= 2)) cTalkWindow::lineIndex += s.step;
}

}  // namespace

const std::vector<DialogueSceneInfo>& dialogueScenes() {
    static const std::vector<DialogueSceneInfo> info = [] {
        void (*const plays[kSceneCount])() = {
            playOpeningTalk1,       playOpeningTalk2,      playBoss01IntroTalk,    playBoss01DefeatTalk,
            playBoss02IntroTalk,    playBoss02PaidTalk,    playBoss02HalfPaidTalk, playBoss02RefusedTalk,
            playBoss02BrokeTalk,    playBoss02DefeatTalk,  playBoss02AngryDefeatTalk, playBoss03IntroTalk,
            playWorld3EndTalk,      playBoss04IntroTalk,   playLastBattleTalk1,    playLastBattleTalk2,
            playExtraStartTalk,     playBoss05IntroTalk,   playExtraEndingTalk,    playThanksTalk,
        };
        std::vector<DialogueSceneInfo> v;
        for (int n = 0; n < kSceneCount; ++n) {
            const Scene& s = kScenes[n];
            v.push_back({s.name, plays[n], static_cast<int>(compiled(n).texts.size()), s.endIndex, s.step});
        }
        return v;
    }();
    return info;
}

const char* dialogueLineText(const char* scene, int n) {
    for (int i = 0; i < kSceneCount; ++i) {
        if (std::string(kScenes[i].name) != scene) continue;
        const Compiled& c = compiled(i);
        return n >= 0 && static_cast<size_t>(n) < c.texts.size() ? c.texts[static_cast<size_t>(n)] : nullptr;
    }
    return nullptr;
}

void playOpeningTalk1() { run(0); }
void playOpeningTalk2() { run(1); }
void playBoss01IntroTalk() { run(2); }
void playBoss01DefeatTalk() { run(3); }
void playBoss02IntroTalk() { run(4); }
void playBoss02PaidTalk() { run(5); }
void playBoss02HalfPaidTalk() { run(6); }
void playBoss02RefusedTalk() { run(7); }
void playBoss02BrokeTalk() { run(8); }
void playBoss02DefeatTalk() { run(9); }
void playBoss02AngryDefeatTalk() { run(10); }
void playBoss03IntroTalk() { run(11); }
void playWorld3EndTalk() { run(12); }
void playBoss04IntroTalk() { run(13); }
void playLastBattleTalk1() { run(14); }
void playLastBattleTalk2() { run(15); }
void playExtraStartTalk() { run(16); }
void playBoss05IntroTalk() { run(17); }
void playExtraEndingTalk() { run(18); }
void playThanksTalk() { run(19); }
