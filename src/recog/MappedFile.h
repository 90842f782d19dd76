#pragma once
// A file mapped into memory, read-only: its pages are the system's file cache's own, neither copied nor cleared,
// and what points into them keeps the mapping alive through the shared pointer. A file that shrinks while mapped
// takes the lost pages with it: map only files that are replaced whole (a new file renamed over the old one),
// never written in place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TMappedFile {
public:
    // Nothing for a file that cannot be mapped, or an empty one.
    static std::shared_ptr<const TMappedFile> Open(const std::string& path);

    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    ~TMappedFile();

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    TMappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    const uint8_t* data_;
    size_t size_;
};
