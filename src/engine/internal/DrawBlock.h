#pragma once
#include "BlockIndex.h"
#include "BlockMarking.h"
#include "DrawStream.h"
#include "LaneSweep.h"

#include <memory>
#include <vector>

// The vector paths' drawStream. It sweeps the stream in blocks of lanes (see
// LaneSweep.h) and serves calls from the one true sequence of draws the
// lanes make. A block is kept after a call: the next call that starts from
// the state the last one left, with the same tips and rules, goes on in it
// without drawing anew, which is what the worker's and lotto-sim's short
// calls do.
//
// A block is made in three stages (build): the kernel sweeps it and repairs
// the lanes that stalled; the index joins the lanes' true draws (BlockIndex);
// the request's marking marks the draws that can win (BlockMarking.h). The
// block then serves a call in takes, each of the draws from where the last
// one ended: it finds the take's keys in the index, asks the marking for the
// first draw that stops the call, and has the marking count them. Every
// stage is tested on every processor with the scalar kernel
// (tests/test_lane_sweep.cpp).
class DrawBlock {
public:
    // `listEvents`, `sieve` and `countEvents` as the path has them, nullptr
    // for the plain ones.
    DrawBlock(sweep::Kernel kernel, int lanes, sweep::ListEvents listEvents = nullptr, sweep::Sieve sieve = nullptr,
              sweep::CountEvents countEvents = nullptr);
    ~DrawBlock();
    DrawBlock(const DrawBlock&) = delete;
    DrawBlock& operator=(const DrawBlock&) = delete;

    StreamResult draw(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                      const std::atomic<bool>& halt);
    // Whether a call from `state` would go on in the kept block.
    bool goesOnFrom(std::uint64_t state) const { return valid_ && cursor_ < index_.draws() && cursorState_ == state; }

private:
    enum class Built { Ready, Halted, Failed };
    Built build(const StreamRequest& request, std::uint64_t state, const std::atomic<bool>& halt);
    // Calls of half a block or more that stop at no class.
    bool takesWholeBlocks(const StreamRequest& request) const
    {
        return request.maxDraws >= index_.draws() / 2 && request.stopClasses == 0;
    }

    const sweep::Kernel kernel_;
    std::unique_ptr<sweep::Rows> rows_;
    std::vector<sweep::LaneEvent> events_;
    sweep::Task task_;
    BlockIndex index_;
    BlockRequest request_; // what the block was swept for
    std::unique_ptr<Marking> markings_[Marking::Kinds];
    Marking* marking_ = nullptr; // the request's

    bool valid_ = false;
    std::uint32_t cursor_ = 0; // draws already served
    std::uint64_t cursorState_ = 0;
};
