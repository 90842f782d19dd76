#pragma once
// A compact form's codes, which never change once made: bytes of the form's own, or a stretch of a file mapped
// into memory that many forms share (the take forms cache), kept mapped while any form points into it. Copies
// share the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TCodeBytes {
public:
    TCodeBytes() = default;
    TCodeBytes(std::vector<uint8_t> own)   // NOLINT: implicit, as the vector it stands for
    {
        auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(own));
        data_ = kept->data();
        size_ = kept->size();
        owner_ = std::move(kept);
    }
    // size bytes at data, which owner keeps.
    TCodeBytes(std::shared_ptr<const void> owner, const uint8_t* data, size_t size)
        : owner_(std::move(owner)), data_(data), size_(size)
    {
    }

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    bool operator==(const TCodeBytes& other) const
    {
        return std::equal(data_, data_ + size_, other.data_, other.data_ + other.size_);
    }

private:
    std::shared_ptr<const void> owner_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};
