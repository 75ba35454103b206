#pragma once
#include "SimJson.h"
#include "SimMoney.h"
#include "SimPartFile.h"
#include "SimPlan.h"
#include "SimSetup.h"
#include "SimWalk.h"

#include <string>
#include <vector>

// A run cut into N consecutive parts of its stream that separate processes
// or machines make, and merged again into the run's very counts.
//
// Part i begins at value position i * draws * mean / N, the values that
// many draws take on average, and walks its stretch as one stream does its
// stretches (see SimWalk.h): the merge joins each part where its walk meets
// the stream. No part knows how many draws the parts before it hold, so the
// run's last draw could fall anywhere the spread of those counts allows:
// every part keeps a record each CheckpointDraws draws over that span, and
// the merge cuts at the last draw from the record before it. The last part
// walks on as far as the fewest draws the parts before it may hold require.
// The span is fifty standard deviations wide on each side, far beyond any
// chance; a run that still ended outside it would be refused by the merge,
// never counted wrongly.

struct StreamRun; // SimRun.h

// The stream of part I of N (from 1) of the plan's run.
StreamJob partJob(const SimPlan& plan, unsigned part, unsigned parts);

// The part's JSON: what the merge needs, and nothing for people.
Json partJson(const std::vector<SimSetting>& settings, const std::vector<GivenPrize>& given, unsigned part,
              unsigned parts, const StreamJob& job, const StreamRun& run);

struct MergedRun {
    std::vector<SimSetting> settings; // one per rule set, as settingsOf

    SimResult result;
    unsigned parts = 0;
    std::string error; // one line; empty when the parts merged
};

// Reads the parts' files, each within `limits` and checked against itself
// and its run (see SimPartCheck.h), and joins them into the whole run.
MergedRun mergeParts(const std::vector<std::string>& files, const PartFileLimits& limits = {});
