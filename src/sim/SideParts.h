#pragma once
#include "SideRun.h"
#include "SimJson.h"

#include <cstdint>
#include <string>
#include <vector>

// The side lotteries in the parts of a run: part I of N counts their draws
// [floor((I - 1) D / N), floor(I D / N)) of the run's D draws (partJob), with a
// record at each of the chart's sample points among them, and writes those
// counts into its file; the merge checks them against the share the part
// claims to be and adds them up. What a merge cannot tell is a part whose
// counts were changed so that they still add up: a part file is not signed.

// The part's counts as its file holds them: {"begin", "end", "tallies",
// "records"}, a tally being the draws with 0, 1, ... final digits right.
Json sidePartJson(const SideJob& job, const SideWork::Counted& counted);

struct SidePart {
    std::uint64_t begin = 0, end = 0;
    std::vector<SideTally> tallies;  // of [begin, end), one per game played
    std::vector<SideRecord> records; // of [begin, draws)
};

// Reads a part's counts and checks them against `job`, the share the part
// claims (partJob): its range and record points those of the share, every
// tally adding up to its draws, none with more digits right than its game
// has, no count falling from one record to the next. The reason it is not
// that share's counts, or empty. Throws where the JSON has not their shape.
std::string readSidePart(const Json& side, const SideJob& job, SidePart& part);

// The run's side lotteries from its parts' counts, at any draw count: the
// parts before it whole, the part it falls in from its record before,
// and what lies between counted here (never more than the gap between two
// of the chart's samples, and along a rising sequence of draw counts only
// once).
class SideMerge {
public:
    SideMerge(std::uint32_t seed, SidePlay play, std::vector<SidePart> parts);
    std::vector<SideTally> at(std::uint64_t draws);

private:
    std::uint32_t seed_;
    SidePlay play_;
    std::vector<SidePart> parts_; // in order, each beginning where the one before ended
    std::vector<SideCounter> counters_;
    SideRecord last_; // the counts at the draw count asked for last
};
