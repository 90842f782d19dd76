#include "TakeFormsCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <type_traits>

namespace {

constexpr uint32_t kMagic = 0x46544c50;     // "PLTF" read on a host of the same byte order
constexpr uint32_t kVersion = 2;
constexpr uint64_t kPrime = 0x100000001b3ull;

// A running check of everything written or read, taken in the same pieces on both sides. With more than one lane,
// words go that many at a time into as many lanes, whose multiplications then do not wait for one another: a
// cache is tens of megabytes, checked at every start.
template <size_t kLanes>
class TCheck {
public:
    TCheck()
    {
        for (size_t lane = 0; lane < kLanes; ++lane)
            lanes_[lane] = kBasis + lane * kLaneApart;
    }

    void Add(const void* data, size_t count)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        constexpr size_t kRound = kLanes * sizeof(uint64_t);
        for (; count >= kRound; bytes += kRound, count -= kRound) {
            for (size_t lane = 0; lane < kLanes; ++lane)
                Mix(lanes_[lane], WordAt(bytes + lane * sizeof(uint64_t)));
        }
        for (; count >= sizeof(uint64_t); bytes += sizeof(uint64_t), count -= sizeof(uint64_t))
            Mix(lanes_[0], WordAt(bytes));
        for (; count > 0; ++bytes, --count)
            Mix(lanes_[0], *bytes);
    }
    uint64_t Value() const
    {
        uint64_t value = lanes_[0];
        for (size_t lane = 1; lane < kLanes; ++lane)
            Mix(value, lanes_[lane]);
        return value;
    }

private:
    static constexpr uint64_t kBasis = 0xcbf29ce484222325ull;
    static constexpr uint64_t kLaneApart = 0x9e3779b97f4a7c15ull;

    static uint64_t WordAt(const uint8_t* bytes)
    {
        uint64_t word = 0;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    static void Mix(uint64_t& lane, uint64_t word)
    {
        lane = (lane ^ word) * kPrime;
        lane ^= lane >> 29;
    }

    uint64_t lanes_[kLanes];
};
using TFileCheck = TCheck<4>;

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

// The cache file mapped into memory, read-only: its pages are the system's file cache's own, neither copied nor
// cleared, and forms point into them rather than holding copies. The program never writes into a cache file (a new
// one is renamed over it), so the file a mapping shows stays as it was while mapped.
class TMappedFile {
public:
    // Nothing for a file that cannot be mapped, or an empty one.
    static std::shared_ptr<const TMappedFile> Open(const std::string& path)
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return nullptr;
        struct stat info {};
        void* data = MAP_FAILED;
        if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
            data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                          descriptor, 0);
        ::close(descriptor);
        if (data == MAP_FAILED)
            return nullptr;
        return std::shared_ptr<const TMappedFile>(new TMappedFile(static_cast<const uint8_t*>(data),
                                                                  static_cast<size_t>(info.st_size)));
    }
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    ~TMappedFile() { ::munmap(const_cast<uint8_t*>(data_), size_); }

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    TMappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    const uint8_t* data_;
    size_t size_;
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
        if (count > left_)
            return nullptr;
        const uint8_t* from = at_;
        check_.Add(from, count);
        at_ += count;
        left_ -= count;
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

void WriteForm(TWriter& out, const std::optional<TCompactScores>& form)
{
    out.Value<uint8_t>(form ? 1 : 0);
    if (!form)
        return;
    out.Value<uint64_t>(form->Width);
    out.Array(form->Step.data(), form->Step.size());
    out.Array(form->Codes.data(), form->Codes.size());
}

bool ReadForm(TReader& in, std::optional<TCompactScores>& form, size_t width)
{
    uint8_t present = 0;
    if (!in.Value(present) || present > 1)
        return false;
    if (present == 0)
        return true;
    TCompactScores& compact = form.emplace();
    uint64_t storedWidth = 0;
    if (!in.Value(storedWidth) || storedWidth != width || !in.Array(compact.Step) || !in.Codes(compact.Codes))
        return false;
    compact.Width = width;
    return compact.Step.size() == width && (width == 0 ? compact.Codes.empty() : compact.Codes.size() % width == 0);
}

bool ReadTake(TReader& in, const std::string& path, TCachedTake& cached)
{
    TCommandTraj& take = cached.first;
    if (!in.Value(take.PhonemeCount) || !in.Value(take.AtomCount) || !in.Array(take.Ids) || !in.Array(take.Names))
        return false;
    cached.second.Path = path;
    const auto width = static_cast<size_t>(take.PhonemeCount);
    return take.PhonemeCount >= 0 && take.AtomCount >= 0 && take.Ids.size() == width && take.Names.size() == width &&
           ReadForm(in, cached.second.Rows, width) && ReadForm(in, cached.second.Frames, width);
}

// One lane, as the cache's name always was: a name of another kind would leave a user's old cache behind.
uint64_t HashOf(const std::string& text)
{
    TCheck<1> check;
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
    std::shared_ptr<const TMappedFile> file = TMappedFile::Open(file_);
    if (!file)
        return;
    TReader in(std::move(file));
    uint32_t magic = 0, version = 0;
    uint64_t count = 0;
    if (!in.Value(magic) || magic != kMagic || !in.Value(version) || version != kVersion || !in.Value(count))
        return;
    for (uint64_t i = 0; i < count; ++i) {
        std::vector<char> path;
        TEntry entry;
        if (!in.Array(path) || !in.Value(entry.Stamp)) {
            entries_.clear();
            return;
        }
        const std::string name(path.begin(), path.end());
        if (!ReadTake(in, name, entry.Take.emplace())) {
            entries_.clear();
            return;
        }
        entries_[name] = std::move(entry);
    }
    if (!in.Finish())
        entries_.clear();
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
    out.Value<uint64_t>(kept.size());
    for (const auto& [take, forms] : kept) {
        out.Array(forms->Path.data(), forms->Path.size());
        out.Value(entries_[forms->Path].Stamp);
        out.Value(take->PhonemeCount);
        out.Value(take->AtomCount);
        out.Array(take->Ids.data(), take->Ids.size());
        out.Array(take->Names.data(), take->Names.size());
        WriteForm(out, forms->Rows);
        WriteForm(out, forms->Frames);
    }
    const bool written = out.Finish() && std::fflush(file.get()) == 0;
    if (std::fclose(file.release()) != 0 || !written || ::rename(temporary.c_str(), file_.c_str()) != 0)
        ::unlink(temporary.c_str());
}

std::string DefaultTakeFormsFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/parlanto";
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) + "/.cache/parlanto" : std::string();
}
