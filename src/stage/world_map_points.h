#pragma once
// Where the pause menu's map view of each world stands on the screen, and the base point of each
// map on it (a map's marker stands there plus the player's position / 60); plain data, which the
// stand-in generator also reads to draw the rooms on its map views.

struct BasePoint {
    int x, y;
};
inline constexpr BasePoint kWorld1Points[] = {{192, 300}, {268, 300}, {340, 300}, {130, 300}, {419, 300}, {486, 300}};
inline constexpr BasePoint kWorld2Points[] = {{179, 346}, {242, 346}, {297, 346}, {142, 346}, {117, 346}, {290, 300},
                                   {252, 300}, {161, 303}, {100, 300}, {278, 260}, {194, 260}, {114, 260}};
inline constexpr BasePoint kWorld3Points[] = {{80, 337},  {122, 337}, {41, 337},  {79, 300},  {79, 208},
                                   {123, 246}, {41, 246},  {124, 209}, {41, 209},  {173, 353},
                                   {172, 230}, {207, 230}, {250, 230}, {226, 217}};
inline constexpr BasePoint kWorld4Points[] = {{178, 198}, {135, 198}, {91, 198},  {48, 198},  {48, 239},  {91, 239},
                                   {135, 239}, {178, 239}, {48, 284},  {91, 284},  {135, 284}, {178, 284},
                                   {63, 328},  {63, 361},  {178, 328}, {178, 361}, {91, 328},  {132, 419}};
inline constexpr BasePoint kWorld5Points[] = {{139, 374}, {95, 374},  {30, 338},  {234, 374}, {30, 257},
                                   {30, 207},  {131, 207}, {234, 207}, {256, 256}, {233, 323},
                                   {97, 256},  {184, 256}, {94, 301},  {143, 330}, {184, 301},
                                   {323, 207}, {323, 270}, {323, 334}, {165, 317}};

inline constexpr float kViewPositions[][2] = {{130, 300}, {100, 260}, {40, 197}, {40, 197}, {30, 207}};
