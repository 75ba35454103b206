#pragma once
#include <string>

// The processors' worth of time that the CPU quota of the process's control
// group grants it: a container or a service limited to one processor runs
// one thread's worth however many processors it sees. The quota of the
// group and of every group above it counts, the smallest wins; a quota of
// 1.5 processors is 2, so that the threads use all of it.

// 0 when no quota limits the process (or nothing about one can be read).
// `proc` is the process's own folder in /proc; tests give a made-up one,
// whose mountinfo names where their made-up groups are mounted.
unsigned cpuQuotaCores(const std::string& proc = "/proc/self");
