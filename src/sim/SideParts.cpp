/*
 * Writes a part's tallies as JSON, reads them back against the job they claim, and joins parts
 * into the run's counts at a given draw count. Badly shaped JSON throws, while well-shaped counts
 * that do not fit the job yield a reason as text. A record's tallies start at its own part's
 * begin, so the merge must add the parts before it.
 */
#include "SideParts.h"

#include <stdexcept>

namespace {

// Only the entries the game can have are written, seven for Super 6 and eight for Spiel 77;
// talliesOf insists on the same length.
Json talliesJson(const std::vector<SideTally>& tallies, const SidePlay& play)
{
    Json out = Json::array();
    for (std::size_t g = 0; g < tallies.size(); ++g) {
        const int digits = sideRules(play.games[g]).digits;
        out.push_back(std::vector<std::uint64_t>(tallies[g].right, tallies[g].right + digits + 1));
    }
    return out;
}

// Negative and fractional numbers are refused here, since converting them would silently make
// another count of them.
std::uint64_t countOf(const Json& j)
{
    if (!j.is_number_unsigned())
        throw std::runtime_error("not a count");
    return j.get<std::uint64_t>();
}

// Entries past the game's digits stay 0, so talliesProblem can run over the whole array for either
// game.
std::vector<SideTally> talliesOf(const Json& j, const SidePlay& play)
{
    if (j.size() != play.games.size())
        throw std::runtime_error("tallies");
    std::vector<SideTally> tallies(play.games.size());
    for (std::size_t g = 0; g < tallies.size(); ++g) {
        const Json& counts = j.at(g);
        if (counts.size() != std::size_t(sideRules(play.games[g]).digits) + 1)
            throw std::runtime_error("tally");
        for (std::size_t r = 0; r < counts.size(); ++r)
            tallies[g].right[r] = countOf(counts.at(r));
    }
    return tallies;
}

// What is wrong with tallies that should count `draws` draws and hold at
// least those of `before`, or empty.
std::string talliesProblem(const std::vector<SideTally>& tallies, const std::vector<SideTally>& before,
                           std::uint64_t draws, const SidePlay& play)
{
    for (std::size_t g = 0; g < tallies.size(); ++g) {
        std::uint64_t sum = 0;
        for (int r = 0; r <= MostSideDigits; ++r) {
            if (tallies[g].right[r] < before[g].right[r])
                return std::string("the counts of ") + sideRules(play.games[g]).name + " fall";
            sum += tallies[g].right[r];
            // An unsigned sum smaller than the count just added has wrapped. Without this test,
            // counts of 2^64 - 1 and 11 would pass for 10 draws.
            if (sum < tallies[g].right[r])
                return std::string("the counts of ") + sideRules(play.games[g]).name + " overflow";
        }
        if (sum != draws)
            return std::string("the counts of ") + sideRules(play.games[g]).name + " add up to " + std::to_string(sum)
                   + " draws, not " + std::to_string(draws);
    }
    return {};
}

} // namespace

Json sidePartJson(const SideJob& job, const SideWork::Counted& counted)
{
    Json records = Json::array();
    for (const SideRecord& r : counted.records)
        records.push_back(Json::array({r.draws, talliesJson(r.tallies, job.play)}));
    return {{"begin", job.begin},
            {"end", job.end},
            {"tallies", talliesJson(counted.tallies, job.play)},
            {"records", records}};
}

// Fills `part` while it checks, so after a reason or an exception it may be half filled. Records
// are appended, so `part` has to come in without any.
std::string readSidePart(const Json& side, const SideJob& job, SidePart& part)
{
    part.begin = countOf(side.at("begin"));
    part.end = countOf(side.at("end"));
    const std::string share = "its side lotteries' draws";
    if (part.begin != job.begin || part.end != job.end)
        return share + " are " + std::to_string(part.begin) + " to " + std::to_string(part.end) + ", not its share "
               + std::to_string(job.begin) + " to " + std::to_string(job.end);
    part.tallies = talliesOf(side.at("tallies"), job.play);
    std::vector<SideTally> before(job.play.games.size());
    // UINT64_MAX stands for "no record due": it is never below job.end, so the test for a lacking
    // record after the loop passes as well.
    std::uint64_t expected = job.nextRecordAfter ? job.nextRecordAfter(job.begin) : UINT64_MAX;
    for (const Json& r : side.at("records")) {
        SideRecord& record = part.records.emplace_back();
        record.draws = countOf(r.at(0));
        if (r.size() != 2 || record.draws != expected)
            return share + " have a record at " + std::to_string(record.draws) + " where their share keeps "
                   + (expected == UINT64_MAX ? std::string("none") : "the one at " + std::to_string(expected));
        record.tallies = talliesOf(r.at(1), job.play);
        if (std::string why = talliesProblem(record.tallies, before, record.draws - job.begin, job.play); !why.empty())
            return share + " at " + std::to_string(record.draws) + ": " + why;
        // Each record becomes the floor for the next, and the last one for the part's whole tally;
        // the first is held against zeros.
        before = record.tallies;
        expected = job.nextRecordAfter(expected);
    }
    if (expected < job.end)
        return share + " lack the record at " + std::to_string(expected);
    if (std::string why = talliesProblem(part.tallies, before, job.end - job.begin, job.play); !why.empty())
        return share + ": " + why;
    return {};
}

// The body reads play_ because `play` has been moved from. Counters and last_.tallies follow the
// order of the games, so at() can index both by g.
SideMerge::SideMerge(std::uint32_t seed, SidePlay play, std::vector<SidePart> parts)
    : seed_(seed), play_(std::move(play)), parts_(std::move(parts))
{
    for (const SideGame game : play_.games)
        counters_.emplace_back(game, seed_, play_.losnummer);
    last_.tallies.resize(play_.games.size());
}

// Needs at least one part. With parts [0, 100) and [100, 200) and a record at 150, at(170) adds
// the first part's tallies to the record's and counts draws 150 to 169; a following at(180) counts
// only from 170.
std::vector<SideTally> SideMerge::at(std::uint64_t draws)
{
    std::vector<SideTally> base(play_.games.size());
    std::size_t p = 0;
    while (p + 1 < parts_.size() && draws >= parts_[p].end)
        base = base + parts_[p++].tallies;
    const SidePart& part = parts_[p];
    // The nearest counts below: the part's record, or those asked for last.
    SideRecord from{part.begin, base};
    // The last record that fits is kept, which relies on the records being in rising order.
    for (const SideRecord& r : part.records)
        if (r.draws <= draws)
            from = {r.draws, base + r.tallies};
    // Only the last part can be met at its own end, as the loop above steps past the others; its
    // whole tally then spares counting on from its last record.
    if (draws == part.end)
        from = {part.end, base + part.tallies};
    // The previous answer serves only if it is not beyond `draws` and is nearer than the record;
    // going back to a smaller draw count starts from the parts again.
    if (last_.draws <= draws && last_.draws > from.draws)
        from = last_;
    for (std::size_t g = 0; g < counters_.size(); ++g)
        from.tallies[g] += counters_[g].count(from.draws, draws);
    from.draws = draws;
    last_ = from;
    return from.tallies;
}
