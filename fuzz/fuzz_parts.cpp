// Gives --merge any files: whatever they hold, the merge ends soon with the
// whole run or one line saying why not, without a control character of the
// files in it, and never crashes. The reader's limits are in place: its
// depth, its texts' and its values' as in lotto-sim, its bytes and records
// lowered to what the fuzzer's inputs reach (the seeds nest deep and hold
// long arrays).
//
// Input: the files' contents one after another, each ended by a line "--".
#include "SimPart.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "fuzz_parts";
        std::filesystem::create_directories(p);
        return p;
    }();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> files;
    for (std::size_t start = 0; (start < input.size() || files.empty()) && files.size() < 5;) {
        std::size_t end = input.find("\n--\n", start);
        if (end == std::string_view::npos)
            end = input.size();
        files.push_back((folder / ("part" + std::to_string(files.size()) + ".json")).string());
        std::ofstream(files.back(), std::ios::binary) << input.substr(start, end - start);
        start = end + 4;
    }
    PartFileLimits limits;
    limits.bytes = 64 << 10;
    limits.records = 256;
    const MergedRun merged = mergeParts(files, limits);
    for (const char c : merged.error)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            std::fprintf(stderr, "a control character in the error: %s\n", merged.error.c_str());
            __builtin_trap();
        }
    if (merged.error.empty() && merged.result.draws != merged.settings.front().plan.draws)
        __builtin_trap();
    return 0;
}
