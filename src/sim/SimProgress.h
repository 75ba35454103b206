#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The progress line of a run on a terminal: draws so far, rate, time left.

// The columns of the terminal that file descriptor `fd` writes to; 0 when it
// writes to none.
std::size_t terminalColumns(int fd);

// `total` 0: the run has no fixed end (--until without --draws); then
// `expectedLeft`, if not 0, is how many draws the awaited class takes on
// average from here. `inYears`: the run's length counts in years. At most
// `width` columns: what does not fit is left out, the program's name first,
// then the time left and the rate.
std::string progressText(std::uint64_t done, std::uint64_t total, double seconds, double expectedLeft,
                         bool inYears = false, std::size_t width = 200);

// A span of time as "42 s", "17 min", "5 h", "3 days" or "12 years".
std::string durationText(double seconds);

// Writes the line to standard error over and over, on a terminal only, and
// from the first second on, in place and within the terminal's width (as it
// is at each update); wipes it at the end.
class ProgressLine {
public:
    ProgressLine(std::uint64_t total, double expectedLeft, bool inYears = false);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    void operator()(std::uint64_t done);

private:
    std::uint64_t total_;
    double expectedLeft_;
    bool inYears_;
    bool shown_;
    bool written_ = false;
    double start_;
};
