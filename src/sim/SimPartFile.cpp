#include "SimPartFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <memory>
#include <set>
#include <streambuf>

namespace {

const std::string NoPart = "not a part of a lotto-sim run (see lotto-sim --part)";

std::string tooLarge(const PartFileLimits& limits)
{
    return "larger than " + std::to_string(limits.bytes) + " bytes, more than any part";
}

// The file's bytes for the parser, cut short where they pass a limit: more
// bytes than any part has, or a text or a number longer than any of a
// part's (the parser holds a whole text or number in memory before it
// hands it on).
class GuardedBytes : public std::streambuf {
public:
    GuardedBytes(std::FILE* file, const PartFileLimits& limits) : file_(file), limits_(limits) {}

    std::string passed; // the limit passed, or empty
    int error = 0;      // of a read that failed

protected:
    int_type underflow() override
    {
        if (!passed.empty() || error != 0)
            return traits_type::eof();
        const std::size_t n = std::fread(buffer_, 1, sizeof buffer_, file_);
        if (n == 0 && std::ferror(file_))
            error = errno != 0 ? errno : EIO;
        std::size_t kept = 0;
        while (kept < n && take(buffer_[kept]))
            ++kept;
        if (kept == 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + kept);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    bool take(char c)
    {
        if (++bytes_ > limits_.bytes)
            return refuse(tooLarge(limits_));
        if (inText_) {
            if (escaped_)
                escaped_ = false;
            else if (c == '\\')
                escaped_ = true;
            else if (c == '"')
                inText_ = false;
        } else if (c == '"') {
            inText_ = true;
            token_ = 0;
        }
        const bool number = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        token_ = inText_ || number ? token_ + 1 : 0;
        if (token_ > limits_.tokenBytes)
            return refuse("a text or number longer than " + std::to_string(limits_.tokenBytes) + " bytes: " + NoPart);
        return true;
    }
    bool refuse(std::string why)
    {
        passed = std::move(why);
        return false;
    }

    std::FILE* file_;
    const PartFileLimits& limits_;
    std::uint64_t bytes_ = 0;
    std::size_t token_ = 0;
    bool inText_ = false, escaped_ = false;
    char buffer_[1 << 16];
};

// The parser's events made into a part: its records into plain counts,
// checked for their shape as they come, the rest into a small tree. What
// has no place in a part ends the reading at once.
class PartReader {
public:
    PartReader(const PartFileLimits& limits, PartFile& part) : limits_(limits), part_(part) {}

    std::string why; // empty while the file may be a part

    bool null() { return value(nullptr); }
    bool boolean(bool b) { return value(b); }
    bool number_integer(std::int64_t n) { return value(n); }
    bool number_unsigned(std::uint64_t n)
    {
        switch (top()) {
        case Kind::Record:
            if (field_ == 0)
                record_->draws = n;
            else if (field_ == 1)
                record_->position = n;
            else
                return refuse();
            ++field_;
            return true;
        case Kind::Tally:
            if (state_ == StateSlots)
                return refuse();
            record_->tallies.back().perState[state_++] = n;
            return true;
        default: return value(n);
        }
    }
    bool number_float(double d, const std::string&) { return value(d); }
    bool string(std::string& s) { return value(std::move(s)); }
    bool binary(Json::binary_t&) { return refuse(); }
    bool key(std::string& k)
    {
        if (top() == Kind::Head && !keys_.insert(k).second)
            return refuse(); // a second "records" would be taken for more of them
        key_ = std::move(k);
        return true;
    }
    bool start_object(std::size_t)
    {
        if (!deeper())
            return false;
        if (open_.empty()) {
            open_.push_back({Kind::Head, &part_.head});
            part_.head = Json::object();
            return true;
        }
        Json* made = place(Json::object());
        if (!made)
            return false;
        open_.push_back({Kind::Tree, made});
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t)
    {
        if (!deeper())
            return false;
        switch (top()) {
        case Kind::Head:
            if (key_ == "records") {
                open_.push_back({Kind::Records, nullptr});
                return true;
            }
            if (key_ == "walked")
                return openRecord(part_.walked.emplace());
            break;
        case Kind::Records:
            if (part_.records.size() == limits_.records)
                return refuse("more than " + std::to_string(limits_.records) + " records, more than any part");
            return openRecord(part_.records.emplace_back());
        case Kind::Record:
            if (field_ != 2)
                return refuse();
            ++field_;
            open_.push_back({Kind::Tallies, nullptr});
            return true;
        case Kind::Tallies:
            if (record_->tallies.size() == limits_.tallies)
                return refuse();
            record_->tallies.emplace_back();
            state_ = 0;
            open_.push_back({Kind::Tally, nullptr});
            return true;
        case Kind::Tally: return refuse();
        case Kind::Tree: break;
        }
        Json* made = place(Json::array());
        if (!made)
            return false;
        open_.push_back({Kind::Tree, made});
        return true;
    }
    bool end_array()
    {
        if ((top() == Kind::Record && field_ != 3) || (top() == Kind::Tally && state_ != StateSlots))
            return refuse();
        if (top() == Kind::Tallies)
            record_->tallies.shrink_to_fit(); // grown by doubling, a third of it spare
        return close();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return refuse(); }

private:
    enum class Kind { Head, Tree, Records, Record, Tallies, Tally };
    struct Open {
        Kind kind;
        Json* tree; // Head and Tree: the object or array being filled
    };

    Kind top() const { return open_.empty() ? Kind::Tree : open_.back().kind; }

    bool refuse(std::string reason = NoPart)
    {
        if (why.empty())
            why = std::move(reason);
        return false;
    }

    bool deeper()
    {
        return open_.size() < std::size_t(limits_.depth)
               || refuse("nested deeper than " + std::to_string(limits_.depth) + ": " + NoPart);
    }

    bool openRecord(StreamRecord& record)
    {
        record_ = &record;
        field_ = 0;
        open_.push_back({Kind::Record, nullptr});
        return true;
    }

    bool close()
    {
        open_.pop_back();
        return true;
    }

    // Puts a value into the tree being filled; where it went, or null.
    Json* place(Json made)
    {
        if (++values_ > limits_.values) {
            refuse("more than " + std::to_string(limits_.values) + " values besides its records: " + NoPart);
            return nullptr;
        }
        if (open_.empty()) { // the whole file one value, not an object
            refuse();
            return nullptr;
        }
        const Open& o = open_.back();
        if ((o.kind != Kind::Head && o.kind != Kind::Tree)
            || (o.kind == Kind::Head && (key_ == "records" || key_ == "walked"))) {
            refuse();
            return nullptr;
        }
        if (o.tree->is_array()) {
            o.tree->push_back(std::move(made));
            return &o.tree->back();
        }
        Json& slot = (*o.tree)[key_];
        slot = std::move(made);
        return &slot;
    }

    template <class T>
    bool value(T&& v)
    {
        return place(Json(std::forward<T>(v))) != nullptr;
    }

    const PartFileLimits& limits_;
    PartFile& part_;
    std::vector<Open> open_;
    std::set<std::string> keys_; // of the head
    std::string key_;
    std::size_t values_ = 0;
    StreamRecord* record_ = nullptr;
    int field_ = 0; // of the record: draws, position, tallies, done
    int state_ = 0; // of the tally
};

} // namespace

std::string readPartFile(const std::string& file, const PartFileLimits& limits, PartFile& part)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!f)
        return std::string("cannot be read: ") + std::strerror(errno);
    // A file's size is known at once; a pipe's bytes are counted as they come.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > limits.bytes && !ec)
        return tooLarge(limits);
    part = PartFile{};
    GuardedBytes bytes(f.get(), limits);
    std::istream in(&bytes);
    PartReader reader(limits, part);
    const bool parsed = Json::sax_parse(in, &reader);
    if (bytes.error != 0)
        return std::string("cannot be read: ") + std::strerror(bytes.error);
    if (!bytes.passed.empty())
        return bytes.passed;
    if (!reader.why.empty())
        return reader.why;
    return parsed ? "" : NoPart;
}
