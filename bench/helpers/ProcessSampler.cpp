// Watches a running program from outside, as its user pays for it: the CPU clock of its GUI thread
// per poll cycle, its resident memory, and its context switches. A cycle starts when the fake
// router, quiet between cycles, begins to work again; so each cycle's window holds everything the
// GUI thread did from one poll to the next, idle wake-ups included.
//
//     process-sampler PID ROUTER_PID SECONDS
//
// Prints "cycle N CPU_US RSS_KIB PROCESS_CPU_US" per whole cycle (the GUI thread's CPU, then all
// threads' together), then key-value lines (see the end of main()).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto samplePeriod = std::chrono::milliseconds(5);
// The poll loop sleeps 3 s between cycles; within a cycle the router never rests this long.
constexpr auto quietBetweenCycles = std::chrono::milliseconds(1000);

std::string slurp(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

long long firstNumber(const std::string& path)
{
    return std::atoll(slurp(path).c_str());
}

std::vector<std::string> tasks(int pid)
{
    std::vector<std::string> ids;
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                ids.emplace_back(folder + "/" + entry->d_name);
        }
        closedir(dir);
    }
    return ids;
}

// Nanoseconds on a CPU, all threads of a process.
long long processRunNs(int pid)
{
    long long sum = 0;
    for (const std::string& task : tasks(pid))
        sum += firstNumber(task + "/schedstat");
    return sum;
}

long long field(const std::string& text, const std::string& name)
{
    const auto at = text.find(name + ":");
    return at == std::string::npos ? 0 : std::atoll(text.c_str() + at + name.size() + 1);
}

struct Switches
{
    long long total = 0;
    long long main = 0;
    long long woken = 0; // voluntary: the thread slept and was woken; the rest are preemptions
    std::map<std::string, long long> byThread; // by thread name, summed
};

Switches switches(int pid)
{
    Switches result;
    const std::string mainTask = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    for (const std::string& task : tasks(pid)) {
        const std::string status = slurp(task + "/status");
        // The first match is the voluntary line: it comes before "nonvoluntary_ctxt_switches".
        const long long voluntary = field(status, "voluntary_ctxt_switches");
        const long long count = voluntary + field(status, "nonvoluntary_ctxt_switches");
        result.woken += voluntary;
        std::string name = slurp(task + "/comm");
        while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
            name.pop_back();
        result.total += count;
        result.byThread[name] += count;
        if (task == mainTask)
            result.main = count;
    }
    return result;
}

long long residentKiB(int pid)
{
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: process-sampler PID ROUTER_PID SECONDS\n", stderr);
        return 2;
    }
    const int pid = std::atoi(argv[1]);
    const int router = std::atoi(argv[2]);
    const auto length = std::chrono::seconds(std::atoi(argv[3]));
    const std::string guiClock =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    const std::string rollup = "/proc/" + std::to_string(pid) + "/smaps_rollup";

    const std::string memoryBefore = slurp(rollup);
    const Switches switchesBefore = switches(pid);
    const auto begin = std::chrono::steady_clock::now();

    long long routerNs = processRunNs(router);
    auto routerLastActive = begin;
    long long cycleStartNs = -1; // GUI clock when the current cycle began; -1 before the first
    long long cycleStartProcessNs = 0;
    int cycles = 0;
    for (auto now = begin; now - begin < length; now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_for(samplePeriod);
        now = std::chrono::steady_clock::now();
        const long long gui = firstNumber(guiClock);
        const long long process = processRunNs(pid);
        const long long routerNow = processRunNs(router);
        if (routerNow != routerNs) {
            if (now - routerLastActive >= quietBetweenCycles) {
                if (cycleStartNs >= 0)
                    std::printf("cycle %d %.1f %lld %.1f\n", cycles++, double(gui - cycleStartNs) / 1e3,
                                residentKiB(pid), double(process - cycleStartProcessNs) / 1e3);
                cycleStartNs = gui;
                cycleStartProcessNs = process;
            }
            routerLastActive = now;
            routerNs = routerNow;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const Switches switchesAfter = switches(pid);
    const std::string memoryAfter = slurp(rollup);

    std::printf("seconds %.1f\n", seconds);
    std::printf("switches_per_s %.2f\n", double(switchesAfter.total - switchesBefore.total) / seconds);
    std::printf("switches_main_per_s %.2f\n", double(switchesAfter.main - switchesBefore.main) / seconds);
    std::printf("wakeups_per_s %.2f\n", double(switchesAfter.woken - switchesBefore.woken) / seconds);
    for (const auto& [name, count] : switchesAfter.byThread) {
        const auto before = switchesBefore.byThread.find(name);
        const long long earlier = before == switchesBefore.byThread.end() ? 0 : before->second;
        std::printf("switches_thread %s %.2f\n", name.c_str(), double(count - earlier) / seconds);
    }
    std::printf("rss_start_kib %lld\npss_start_kib %lld\n", field(memoryBefore, "Rss"),
                field(memoryBefore, "Pss"));
    std::printf("rss_end_kib %lld\npss_end_kib %lld\n", field(memoryAfter, "Rss"), field(memoryAfter, "Pss"));
    return 0;
}
