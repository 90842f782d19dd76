#pragma once
// A large vocabulary's take forms kept between runs, one file per model folder, so that the program starts
// without reading every take's rows again. A take comes from it only while its file is as it was when its forms
// were made: the same size, modification and change times, device and inode. It is only a cache: one that is
// missing, damaged or cannot be written costs time, never an answer. The file is mapped into memory, and the
// forms' codes point into it; the rows' codes, most of it, only classic matching reads, and only then are they
// checked (TRowCodesCheck).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ByteCheck.h"
#include "CodeBytes.h"
#include "SovoTypes.h"
#include "TakeForms.h"

// What tells one state of a file from another.
struct TFileStamp {
    uint64_t Size = 0, Device = 0, Inode = 0;
    int64_t Modified = 0, Changed = 0;   // ns

    bool operator==(const TFileStamp&) const = default;
};
// Nothing for a path that is not a regular file.
std::optional<TFileStamp> FileStampOf(const std::string& path);

class TMappedFile;

// The check of a cache's row codes (the takes' rows in compact form), which only classic matching reads: it is
// left until they are first needed, so that a start for aligned matching neither reads nor checks them.
class TRowCodesCheck {
public:
    using TCheck = TByteCheck<4>;

    // size bytes at data in file, mapped from the cache file at path as stamped.
    TRowCodesCheck(std::shared_ptr<const TMappedFile> file, const uint8_t* data, size_t size, uint64_t expected,
                   std::string path, const TFileStamp& stamp);
    // Whether the row codes are as written: checked the first time only. A cache found damaged is removed, unless
    // it has been replaced since, so that the next start makes it again.
    bool Holds();
    // Whether codes are some of the row codes this checks.
    bool Covers(const TCodeBytes& codes) const;

private:
    std::shared_ptr<const TMappedFile> file_;
    const uint8_t* data_;
    size_t size_;
    uint64_t expected_;
    std::string path_;
    TFileStamp stamp_;
    std::optional<bool> holds_;
};

// A cached take: its counts, ids and names (no rows) and its forms.
using TCachedTake = std::pair<TCommandTraj, TTakeForms>;

class TTakeFormsCache {
public:
    // The cache of the model folder modelsDir, kept in folder (nothing is read or written when folder is empty).
    // It is written only for takes of worthBytes of files or more: fewer are read again quickly enough, and
    // the many small folders of an evaluation leave no caches behind.
    TTakeFormsCache(const std::string& folder, const std::string& modelsDir, uint64_t worthBytes = 0);

    // The take at path when held for the file as stamped; it is handed over, not kept twice.
    std::optional<TCachedTake> Find(const std::string& path, const TFileStamp& stamp);
    // A take read from its file as stamped, to be saved with the others.
    void Add(const std::string& path, const TFileStamp& stamp);
    // Writes the takes found or added (takes: each one's header and forms, found by its forms' Path), unless
    // they are what was read.
    void Save(const std::vector<std::pair<const TCommandTraj*, const TTakeForms*>>& takes);

    const std::string& File() const { return file_; }
    // The check the row codes of the takes found still need, if any were read.
    const std::shared_ptr<TRowCodesCheck>& RowCodesCheck() const { return rowCodesCheck_; }

private:
    struct TEntry {
        TFileStamp Stamp;
        std::optional<TCachedTake> Take;   // until found
        bool Used = false;
    };

    void Read();

    std::string file_;
    uint64_t worthBytes_;
    std::map<std::string, TEntry> entries_;
    bool changed_ = false;
    std::shared_ptr<TRowCodesCheck> rowCodesCheck_;
};

// The program's folder in the user's cache: $XDG_CACHE_HOME/parlanto, else ~/.cache/parlanto; empty without
// either.
std::string DefaultTakeFormsFolder();
