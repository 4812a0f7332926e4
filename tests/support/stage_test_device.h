#pragma once
// The headless device for the stage's drawing tests: a batch in each chosen sprite slot and
// every quad recorded.
#include <vector>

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
