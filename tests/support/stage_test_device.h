#pragma once
// The headless device for the stage's drawing tests: a batch in each chosen sprite slot and
// every quad recorded.
#include <ostream>
#include <vector>

#include "kit/graphics.h"

class StageTestDevice {
public:
    // Starts the headless device, gives each slot a batch and turns quad recording on with an
    // empty record. False when the device does not start.
    bool start(const std::vector<int>& slots);
    // Releases the batch of every sprite slot, and shuts the device down when start() brought
    // it up.
    void stop();

private:
    bool started_ = false;
};

// Rectangles are equal when every field is, exactly, and print as (x, y, w, h): a test checks a
// recorded quad's source or destination in one line.
inline bool operator==(const RectF& a, const RectF& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
inline void PrintTo(const RectF& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
