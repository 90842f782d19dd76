#include "TakeFormsCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <type_traits>

#include "ByteCheck.h"
#include "MappedFile.h"

namespace {

constexpr uint32_t kMagic = 0x46544c50;     // "PLTF" read on a host of the same byte order
constexpr uint32_t kVersion = 3;

// The whole file's check, but for the row codes, which have their own.
using TFileCheck = TByteCheck<4>;

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

// The cache is the host's own: values as they lie in memory (a host of another byte order fails the magic).
class TWriter {
public:
    explicit TWriter(std::FILE* file) : file_(file) {}

    template <class T>
    void Value(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    template <class T>
    void Array(const T* values, size_t count)
    {
        Value<uint64_t>(count);
        Bytes(values, count * sizeof(T));
    }
    void Bytes(const void* data, size_t count)
    {
        check_.Add(data, count);
        Unchecked(data, count);
    }
    // Bytes that the check leaves to another.
    void Unchecked(const void* data, size_t count)
    {
        ok_ = ok_ && (count == 0 || std::fwrite(data, 1, count, file_) == count);
    }
    // The check of all written so far, written last.
    bool Finish()
    {
        const uint64_t check = check_.Value();
        Bytes(&check, sizeof check);
        return ok_;
    }

private:
    std::FILE* file_;
    TFileCheck check_;
    bool ok_ = true;
};

// Reads what TWriter wrote: values copied out, codes lent in place. A count beyond what is left of the file fails
// before anything is sized by it, and a failed read makes the rest fail.
class TReader {
public:
    explicit TReader(std::shared_ptr<const TMappedFile> file)
        : file_(std::move(file)), at_(file_->Data()), left_(file_->Size())
    {
    }

    template <class T>
    bool Value(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const uint8_t* from = Take(sizeof value);
        if (from != nullptr)
            std::memcpy(&value, from, sizeof value);
        return from != nullptr;
    }
    template <class T>
    bool Array(std::vector<T>& values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const uint8_t* from = TakeArray(sizeof(T));
        if (from == nullptr)
            return false;
        values.resize(counted_);
        if (counted_ > 0)   // an empty vector's data may be null, which no copy may be given
            std::memcpy(values.data(), from, counted_ * sizeof(T));
        return true;
    }
    // Codes written as an array of bytes, pointing into the file.
    bool Codes(TCodeBytes& codes)
    {
        const uint8_t* from = TakeArray(1);
        if (from != nullptr)
            codes = TCodeBytes(file_, from, counted_);
        return from != nullptr;
    }
    // Codes written as their count and where they begin among count bytes at section.
    bool CodesIn(const uint8_t* section, size_t size, TCodeBytes& codes)
    {
        uint64_t count = 0, offset = 0;
        if (!Value(count) || !Value(offset) || offset > size || count > size - offset)
            return false;
        codes = TCodeBytes(file_, section + offset, static_cast<size_t>(count));
        return true;
    }
    // The next count bytes, left out of the check; null past the end.
    const uint8_t* Unchecked(size_t count)
    {
        if (count > left_)
            return nullptr;
        const uint8_t* from = at_;
        at_ += count;
        left_ -= count;
        return from;
    }
    const std::shared_ptr<const TMappedFile>& File() const { return file_; }
    // Whether the check written last matches all read before it, and nothing follows.
    bool Finish()
    {
        const uint64_t expected = check_.Value();
        uint64_t check = 0;
        return Value(check) && check == expected && left_ == 0;
    }

private:
    // The next count bytes, taken into the check; null past the end.
    const uint8_t* Take(size_t count)
    {
        const uint8_t* from = Unchecked(count);
        if (from != nullptr)
            check_.Add(from, count);
        return from;
    }
    // An array's count (into counted_) and its values, sizeOfEach bytes each.
    const uint8_t* TakeArray(size_t sizeOfEach)
    {
        uint64_t count = 0;
        if (!Value(count) || count > left_ / sizeOfEach)
            return nullptr;
        counted_ = static_cast<size_t>(count);
        return Take(counted_ * sizeOfEach);
    }

    std::shared_ptr<const TMappedFile> file_;
    const uint8_t* at_;
    size_t left_;
    size_t counted_ = 0;
    TFileCheck check_;
};

// A form's width and steps; its codes follow, in place or, where rowCodes is given, as their count and where they
// begin among the row codes (rowCodes then moves past them).
void WriteForm(TWriter& out, const std::optional<TCompactScores>& form, uint64_t* rowCodes = nullptr)
{
    out.Value<uint8_t>(form ? 1 : 0);
    if (!form)
        return;
    out.Value<uint64_t>(form->Width);
    out.Array(form->Step.data(), form->Step.size());
    if (rowCodes == nullptr) {
        out.Array(form->Codes.data(), form->Codes.size());
        return;
    }
    out.Value<uint64_t>(form->Codes.size());
    out.Value<uint64_t>(*rowCodes);
    *rowCodes += form->Codes.size();
}

// The row codes: size bytes at data, checked apart from the rest of the file.
struct TRowCodes {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

bool ReadForm(TReader& in, std::optional<TCompactScores>& form, size_t width, const TRowCodes* rowCodes = nullptr)
{
    uint8_t present = 0;
    if (!in.Value(present) || present > 1)
        return false;
    if (present == 0)
        return true;
    TCompactScores& compact = form.emplace();
    uint64_t storedWidth = 0;
    if (!in.Value(storedWidth) || storedWidth != width || !in.Array(compact.Step))
        return false;
    if (!(rowCodes != nullptr ? in.CodesIn(rowCodes->Data, rowCodes->Size, compact.Codes) : in.Codes(compact.Codes)))
        return false;
    compact.Width = width;
    return compact.Step.size() == width && (width == 0 ? compact.Codes.empty() : compact.Codes.size() % width == 0);
}

bool ReadTake(TReader& in, const std::string& path, const TRowCodes& rowCodes, TCachedTake& cached)
{
    TCommandTraj& take = cached.first;
    if (!in.Value(take.PhonemeCount) || !in.Value(take.AtomCount) || !in.Array(take.Ids) || !in.Array(take.Names))
        return false;
    cached.second.Path = path;
    const auto width = static_cast<size_t>(take.PhonemeCount);
    return take.PhonemeCount >= 0 && take.AtomCount >= 0 && take.Ids.size() == width && take.Names.size() == width &&
           ReadForm(in, cached.second.Rows, width, &rowCodes) && ReadForm(in, cached.second.Frames, width);
}

// One lane, as the cache's name always was: a name of another kind would leave a user's old cache behind.
uint64_t HashOf(const std::string& text)
{
    TByteCheck<1> check;
    check.Add(text.data(), text.size());
    return check.Value();
}

std::string CacheFileName(const std::string& folder, const std::string& modelsDir)
{
    if (folder.empty())
        return {};
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(modelsDir, error).lexically_normal().string();
    char name[40];
    std::snprintf(name, sizeof name, "/take-forms-%016llx", static_cast<unsigned long long>(HashOf(absolute)));
    return folder + name;
}

}  // namespace

std::optional<TFileStamp> FileStampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) { return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec; };
    return TFileStamp{static_cast<uint64_t>(info.st_size), static_cast<uint64_t>(info.st_dev),
                      static_cast<uint64_t>(info.st_ino), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

TTakeFormsCache::TTakeFormsCache(const std::string& folder, const std::string& modelsDir, uint64_t worthBytes)
    : file_(CacheFileName(folder, modelsDir)), worthBytes_(worthBytes)
{
    if (!file_.empty())
        Read();
}

void TTakeFormsCache::Read()
{
    const std::optional<TFileStamp> stamp = FileStampOf(file_);
    std::shared_ptr<const TMappedFile> file = stamp ? TMappedFile::Open(file_) : nullptr;
    if (!file)
        return;
    TReader in(std::move(file));
    uint32_t magic = 0, version = 0;
    uint64_t rowBytes = 0, rowCheck = 0, count = 0;
    if (!in.Value(magic) || magic != kMagic || !in.Value(version) || version != kVersion || !in.Value(rowBytes) ||
        rowBytes > SIZE_MAX)
        return;
    const TRowCodes rowCodes{in.Unchecked(static_cast<size_t>(rowBytes)), static_cast<size_t>(rowBytes)};
    if (rowCodes.Data == nullptr || !in.Value(rowCheck) || !in.Value(count))
        return;
    for (uint64_t i = 0; i < count; ++i) {
        std::vector<char> path;
        TEntry entry;
        if (!in.Array(path) || !in.Value(entry.Stamp)) {
            entries_.clear();
            return;
        }
        const std::string name(path.begin(), path.end());
        if (!ReadTake(in, name, rowCodes, entry.Take.emplace())) {
            entries_.clear();
            return;
        }
        entries_[name] = std::move(entry);
    }
    if (!in.Finish()) {
        entries_.clear();
        return;
    }
    if (rowCodes.Size > 0)
        rowCodesCheck_ =
            std::make_shared<TRowCodesCheck>(in.File(), rowCodes.Data, rowCodes.Size, rowCheck, file_, *stamp);
}

std::optional<TCachedTake> TTakeFormsCache::Find(const std::string& path, const TFileStamp& stamp)
{
    const auto found = entries_.find(path);
    if (found == entries_.end() || !found->second.Take || !(found->second.Stamp == stamp))
        return std::nullopt;
    found->second.Used = true;
    std::optional<TCachedTake> take = std::move(found->second.Take);
    found->second.Take.reset();
    return take;
}

void TTakeFormsCache::Add(const std::string& path, const TFileStamp& stamp)
{
    entries_[path] = {stamp, std::nullopt, true};
    changed_ = true;
}

void TTakeFormsCache::Save(const std::vector<std::pair<const TCommandTraj*, const TTakeForms*>>& takes)
{
    std::vector<std::pair<const TCommandTraj*, const TTakeForms*>> kept;
    std::set<std::string> paths;   // a take named by two commands is kept once
    uint64_t bytes = 0;
    for (const auto& take : takes) {
        const auto found = entries_.find(take.second->Path);
        if (found != entries_.end() && found->second.Used && paths.insert(take.second->Path).second) {
            kept.push_back(take);
            bytes += found->second.Stamp.Size;
        }
    }
    if (file_.empty() || bytes < worthBytes_ || (!changed_ && kept.size() == entries_.size()))
        return;
    // Row codes taken from this cache go into the new one only as they were written: its check would vouch for
    // them.
    if (rowCodesCheck_ && !rowCodesCheck_->Holds())
        return;
    // Written beside the old cache and renamed over it, so that a reader never meets half a cache.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), error);
    const std::string temporary = file_ + ".new" + std::to_string(::getpid());
    TFile file(std::fopen(temporary.c_str(), "wbe"));
    if (!file)
        return;
    TWriter out(file.get());
    out.Value(kMagic);
    out.Value(kVersion);
    // The row codes first, together and with a check of their own: only classic matching reads them.
    uint64_t rowBytes = 0;
    TRowCodesCheck::TCheck rowCheck;
    for (const auto& taken : kept)
        rowBytes += taken.second->Rows ? taken.second->Rows->Codes.size() : 0;
    out.Value(rowBytes);
    for (const auto& taken : kept) {
        if (const std::optional<TCompactScores>& rows = taken.second->Rows) {
            rowCheck.Add(rows->Codes.data(), rows->Codes.size());
            out.Unchecked(rows->Codes.data(), rows->Codes.size());
        }
    }
    out.Value(rowCheck.Value());
    out.Value<uint64_t>(kept.size());
    uint64_t rowCodes = 0;
    for (const auto& [take, forms] : kept) {
        out.Array(forms->Path.data(), forms->Path.size());
        out.Value(entries_[forms->Path].Stamp);
        out.Value(take->PhonemeCount);
        out.Value(take->AtomCount);
        out.Array(take->Ids.data(), take->Ids.size());
        out.Array(take->Names.data(), take->Names.size());
        WriteForm(out, forms->Rows, &rowCodes);
        WriteForm(out, forms->Frames);
    }
    const bool written = out.Finish() && std::fflush(file.get()) == 0;
    if (std::fclose(file.release()) != 0 || !written || ::rename(temporary.c_str(), file_.c_str()) != 0)
        ::unlink(temporary.c_str());
}

TRowCodesCheck::TRowCodesCheck(std::shared_ptr<const TMappedFile> file, const uint8_t* data, size_t size,
                               uint64_t expected, std::string path, const TFileStamp& stamp)
    : file_(std::move(file)), data_(data), size_(size), expected_(expected), path_(std::move(path)), stamp_(stamp)
{
}

bool TRowCodesCheck::Holds()
{
    if (!holds_) {
        TCheck check;
        check.Add(data_, size_);
        holds_ = check.Value() == expected_;
        if (!*holds_ && FileStampOf(path_) == stamp_)
            ::unlink(path_.c_str());
    }
    return *holds_;
}

bool TRowCodesCheck::Covers(const TCodeBytes& codes) const
{
    return codes.data() >= data_ && codes.data() + codes.size() <= data_ + size_ && codes.size() > 0;
}

std::string DefaultTakeFormsFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/parlanto";
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) + "/.cache/parlanto" : std::string();
}
