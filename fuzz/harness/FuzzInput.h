#pragma once
// The framing of a fuzz input: a few small fields read from the front, then
// the rest of the bytes as the main text or file. The same framing writes the
// seed inputs, so every seed is a well-formed input of its target.
//
//   Byte()  one byte (0 once the input is used up)
//   Text()  one length byte, then up to that many bytes
//   Rest()  everything that is left

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla::fuzz {

class FuzzReader {
public:
    FuzzReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::string Text()
    {
        const size_t wanted = Byte();
        const size_t n = wanted < size_ - pos_ ? wanted : size_ - pos_;
        std::string text(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return text;
    }

    std::vector<uint8_t> Rest()
    {
        std::vector<uint8_t> rest(data_ + pos_, data_ + size_);
        pos_ = size_;
        return rest;
    }

    std::string RestText()
    {
        std::string rest(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return rest;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class FuzzWriter {
public:
    FuzzWriter& Byte(uint8_t b)
    {
        bytes_.push_back(b);
        return *this;
    }
    FuzzWriter& Text(std::string_view text)
    {
        const size_t n = text.size() < 255 ? text.size() : 255;
        bytes_.push_back(static_cast<uint8_t>(n));
        bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
        return *this;
    }
    FuzzWriter& Rest(const std::vector<uint8_t>& rest)
    {
        bytes_.insert(bytes_.end(), rest.begin(), rest.end());
        return *this;
    }
    FuzzWriter& Rest(std::string_view rest)
    {
        bytes_.insert(bytes_.end(), rest.begin(), rest.end());
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace ventrolla::fuzz
