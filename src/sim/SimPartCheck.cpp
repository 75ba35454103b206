#include "SimPartCheck.h"

#include "SimRun.h"

#include <cmath>

namespace {

std::string number(std::uint64_t n)
{
    return std::to_string(n);
}

// Bit s: a state no draw is in for a field of `numbers` numbers: more
// than six right, or six right of a single field with the Zusatzzahl on it
// too. (Which of the possible states a part tells apart has changed between
// versions of the same format: those are not checked.)
std::uint32_t impossibleStates(int numbers)
{
    std::uint32_t states = 0;
    for (int s = 0; s < StateSlots; ++s)
        if (rightOf(s) > 6 || (numbers == 6 && rightOf(s) == 6 && (s & ZusatzState)))
            states |= std::uint32_t{1} << s;
    return states;
}

// A draw takes eight values at least: six numbers, the Zusatzzahl and the Superzahl.
constexpr std::uint64_t FewestValuesPerDraw = 8;

// What is wrong with `now`, the record after `before`, or empty.
// `impossible` holds each field's impossibleStates, worked out once a part:
// a part has up to 262,144 records of twelve fields.
std::string recordProblem(const StreamRecord& before, const StreamRecord& now,
                          const std::vector<std::uint32_t>& impossible)
{
    const auto at = [&] { return "its draw " + number(now.draws); };
    if (now.draws < before.draws || now.position < before.position
        || now.position - before.position < (now.draws - before.draws) * FewestValuesPerDraw)
        return "the values of " + at() + " do not follow from its record before";
    for (std::size_t t = 0; t < now.tallies.size(); ++t) {
        const auto field = [&] { return "field " + number(t + 1); };
        std::uint64_t sum = 0;
        for (int s = 0; s < StateSlots; ++s) {
            const std::uint64_t count = now.tallies[t].perState[s];
            if (count < before.tallies[t].perState[s])
                return "the counts of " + field() + " fall before " + at();
            if (count != 0 && (impossible[t] >> s & 1u))
                return field() + " has draws at " + at() + " in a state no draw is in";
            sum += count;
            if (sum < count)
                return "the counts of " + field() + " at " + at() + " overflow";
        }
        if (sum != now.draws)
            return "the counts of " + field() + " at " + at() + " add up to " + number(sum) + " draws";
    }
    return {};
}

bool engineName(const std::string& name)
{
    if (name.empty() || name.size() > 32)
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

} // namespace

std::string partProblem(const StreamJob& job, const StretchWalk& walk, const std::string& engine, unsigned threads,
                        double seconds)
{
    // Never quoted: it may hold what a terminal takes for commands.
    if (!engineName(engine))
        return "its engine is not named by letters, digits, _ and - (at most 32)";
    if (threads < 1 || threads > MostThreads)
        return "its threads, " + number(threads) + ", are not 1 to " + number(MostThreads);
    const StreamRecord& walked = walk.last();
    if (!std::isfinite(seconds) || seconds < 0 || seconds > MostSeconds
        || double(walked.draws) > seconds * MostDrawsPerSecond)
        return "its time is not 0 to 10^12 seconds at up to 10^13 draws a second";
    if (walk.begin != job.begin || walk.end != job.end)
        return "its stretch of the stream is not that part's";
    if (walked.draws > job.maxDraws || (walked.draws < job.maxDraws && walked.position < job.end))
        return "its walk ends where that part's does not";
    // The records: at the draws the part's job keeps them, between its start and its last draw.
    std::uint64_t next = job.nextRecordAfter ? job.nextRecordAfter(0) : UINT64_MAX;
    for (std::size_t i = 1; i + 1 < walk.checkpoints.size(); ++i) {
        const std::uint64_t draws = walk.checkpoints[i].draws;
        if (draws != next || draws > walked.draws)
            return "its record at its draw " + number(draws) + " is none that part keeps";
        next = job.nextRecordAfter(next);
    }
    if (next <= walked.draws)
        return "it lacks the record at its draw " + number(next);
    std::vector<std::uint32_t> impossible;
    for (const StreamTip& field : job.tips)
        impossible.push_back(impossibleStates(numbersPlayed(field)));
    for (std::size_t i = 1; i < walk.checkpoints.size(); ++i)
        if (const std::string why = recordProblem(walk.checkpoints[i - 1], walk.checkpoints[i], impossible);
            !why.empty())
            return why;
    return {};
}
