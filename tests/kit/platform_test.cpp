#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <string>
#include <vector>

#include "kit/platform.h"

namespace {

std::vector<int> cpusOf(const cpu_set_t& set) {
    std::vector<int> out;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) out.push_back(cpu);
    return out;
}

std::vector<int> threadCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof set, &set), 0);
    return cpusOf(set);
}

bool startOn(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

}  // namespace

// Started on a set of processors (as a taskset or a container gives it), the main thread is
// pinned to the first of that set, never to one outside it.
TEST(KitPlatformAffinity, PinsToTheFirstProcessorOfTheStartingSet) {
    const std::vector<int> all = threadCpus();
    if (all.size() < 2) GTEST_SKIP() << "one processor only: nothing to choose from";
    struct Case {
        std::string name;
        std::vector<int> start;
    };
    std::vector<Case> cases = {
        {"all of them", all},
        {"the last alone", {all.back()}},
        {"all but the first", std::vector<int>(all.begin() + 1, all.end())},
    };
    if (all.size() >= 4) cases.push_back({"two in the middle", {all[2], all[3]}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startOn(c.start));
        KitPlatform::PinThreadToFirstProcessor();
        EXPECT_EQ(threadCpus(), std::vector<int>{c.start.front()});
    }
    startOn(all);
}
