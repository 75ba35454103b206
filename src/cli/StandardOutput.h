#pragma once
#include <string>
#include <string_view>

// What lotto-sim prints for people or programs goes to standard output in
// one piece, written, flushed and closed with every result checked: a full
// disk or a closed pipe is said, never taken for success.

// Called first: gives a closed standard input, output or error /dev/null,
// so that no file the program opens later (a chart, Qt's own) takes its
// number and what is printed there. Empty when standard output can take
// the output; else why not, as the first check before a run.
std::string keepStandardStreams();

// Writes `text` whole and closes standard output; the reason it failed, or
// empty. Once only, at the end.
std::string writeStandardOutput(std::string_view text);
