#pragma once
#include <atomic>

// Ctrl-C. The first sets `halt`: the run ends early and reports the draws
// made so far. Another within half a second is the same keypress reaching
// the program twice, as when `timeout -s INT` signals the program and then
// its process group, and is let pass; one after that ends the program at
// once, by the signal, as if it had none of its own. A SIGINT that the
// program's parent ignores (a job started in the background) stays ignored.
void catchInterrupts(std::atomic<bool>& halt);
