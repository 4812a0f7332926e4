#pragma once
// The real game on a fresh copy of the stand-in set, headless, in a folder of its own: what the
// frame and gameMain do before the loop, then passes of the real main loop with scripted keys.
// For the tests that play the game as a player would, frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct KitImage;

// A read-back picture (width pixels a row) agrees with the sheet's opaque pixels at the source
// rectangle (a quad drawn unscaled there, nothing in front); failures name `what`.
void expectPictureFromSheet(const std::vector<uint32_t>& picture, int width, const KitImage& sheet, int dx, int dy,
                            int sx, int sy, int w, int h, const char* what);
// A picture of the set as the game loads it.
bool loadSetImage(const char* name, KitImage* out);

class GameRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One pass of the main loop with the buttons of `buttons` down (every other key up) and
    // the extra DirectInput keys of `keys` down. The frame is read back into `picture`; with
    // savePictures set it is also written as the next numbered PNG into the run's folder.
    void frame(uint16_t buttons, const std::vector<int>& keys = {});
    void frames(int n, uint16_t buttons = 0);
    // A button pressed for one frame and let go in the next.
    void tap(uint16_t button);
    // One frame of the shooting stage flying toward (tx, ty), kept on the screen, with ITEM held
    // (firing) and the slow step once within 8 px.
    void flyToward(float tx, float ty);

    // Play restarted on map world_map, the player starting at (x, y).
    static void restartAt(int world, int map, float x, float y);
    // Play moved to another world's map as a warp would leave it: the old world's sheets
    // released, the new world's loaded, play restarted at (x, y).
    static void enterMap(int world, int map, float x, float y);

    // The player stopped and standing at x on a floor whose top is floorTop, the view around it.
    static void putPlayer(float x, float floorTop);

    // From the title: the file select, then slot `slot`'s new game or saved game (scene 6).
    // A new game's greeting by the witch on 1_1 is skipped with CHANGEF held unless
    // keepOpening is set, so the player stands at the start with play running.
    void startGame(int slot = 0);

    // The picture's pixels in a rectangle agree with the sheet's opaque pixels at the source
    // rectangle (a quad drawn unscaled there, nothing in front).
    void expectFromSheet(const KitImage& sheet, int dx, int dy, int sx, int sy, int w, int h, const char* what);
    // A picture of the set as the game loads it.
    static bool loadImage(const char* name, KitImage* out);

    // The game font as the build renders it, put beside the run's set (a set written for a run
    // has none of its own) and loaded in place of the one the game started with.
    void useStandinFont();

    // The run's folder (the game's folder is its "game" subfolder).
    std::filesystem::path runFolder() const { return out_; }
    std::filesystem::path gameFolder() const { return out_ / "game"; }

    bool savePictures = false;
    bool keepOpening = false;
    std::vector<uint32_t> picture;
    int width = 0, height = 0;
    int frameNumber = 0;

private:
    std::filesystem::path out_;
    char oldDir_[4096] = {};
    bool started_ = false;
};
