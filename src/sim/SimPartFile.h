#pragma once
#include "SimJson.h"
#include "SimWalk.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A part's file, read within limits that no part lotto-sim writes comes
// near, so that no file, whatever it holds, exhausts the stack or the
// memory: the file is read as it streams in, never whole, and its records,
// nearly all of a part, go straight into plain counts (a JSON library's
// tree of them takes some twenty times the file's size).
//
// The largest part lotto-sim writes, of a run of MostDraws draws with
// twelve fields, holds some 183,000 records, nearly all within the fifty
// deviations of where the run may end, in at most some 1.2 GB of text (about
// 600 MB of counts); a part of a run of 10^12 draws holds some 250, some
// 30 KB a field. Parts nest 5 deep.
struct PartFileLimits {
    std::uint64_t bytes = std::uint64_t(4) << 30; // 4 GiB
    int depth = 16;
    std::size_t records = std::size_t(1) << 18; // 262,144
    std::size_t tallies = 12;                   // a record's: one per field of a slip
    std::size_t values = 10000;                 // besides the records (a run's slip, its rules, ...)
    std::size_t tokenBytes = 1024;              // a text's or a number's
};

struct PartFile {
    Json head; // the object without its "records" and "walked"
    std::vector<StreamRecord> records;
    std::optional<StreamRecord> walked;
};

// Reads `file` into `part`: the reason it is none (without the file's
// name), or empty. A limit passed is said as such.
std::string readPartFile(const std::string& file, const PartFileLimits& limits, PartFile& part);
