#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// Little-endian fields of the suite's binary files, read and written one by one.
namespace tilma::outview::detail {

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559, "doubles are IEEE 754 binary64");

// Reads fields from a byte block. A read past the end fails the reader for good and yields zeros, so a
// caller may read a whole record and check ok() once; counts taken from a failed reader are 0.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    std::size_t remaining() const { return size_ - pos_; }
    std::size_t position() const { return pos_; }
    // True when at least n more bytes are there; fails the reader otherwise.
    bool need(std::size_t n) {
        if (ok_ && n <= remaining())
            return true;
        ok_ = false;
        return false;
    }

    std::uint16_t u16() { return std::uint16_t(little(2)); }
    std::int16_t i16() { return std::int16_t(little(2)); }
    std::uint32_t u32() { return std::uint32_t(little(4)); }
    std::int32_t i32() { return std::int32_t(little(4)); }
    double f64() { return std::bit_cast<double>(little(8)); }

    // A 16-bit length and that many bytes; at most `keep` of them are kept.
    std::string string(std::size_t keep = std::string::npos) {
        const std::size_t length = u16();
        if (!need(length))
            return {};
        std::string text(reinterpret_cast<const char*>(data_ + pos_), std::min(length, keep));
        pos_ += length;
        return text;
    }

    void bytes(std::size_t n, std::vector<std::uint8_t>& out) {
        out.clear();
        if (!need(n))
            return;
        out.assign(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
    }

private:
    std::uint64_t little(std::size_t n) {
        if (!need(n))
            return 0;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value |= std::uint64_t(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Appends fields to a byte vector. Values that do not fit their field fail the writer; the caller
// checks ok() (and error()) once at the end.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(std::string why) {
        if (error_.empty())
            error_ = std::move(why);
    }

    void u16(std::int64_t value, const char* what) {
        if (value < 0 || value > 0xFFFF)
            fail(std::string(what) + " does not fit 16 bits");
        little(std::uint64_t(value), 2);
    }
    void i16(int value) { little(std::uint64_t(std::uint16_t(value)), 2); }
    void u32(std::uint32_t value) { little(value, 4); }
    void i32(std::int32_t value) { little(std::uint32_t(value), 4); }
    void f64(double value) { little(std::bit_cast<std::uint64_t>(value), 8); }
    void string(const std::string& text, const char* what) {
        u16(std::int64_t(text.size()), what);
        out_.insert(out_.end(), text.begin(), text.end());
    }
    void bytes(const std::vector<std::uint8_t>& block) {
        out_.insert(out_.end(), block.begin(), block.end());
    }

private:
    void little(std::uint64_t value, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            out_.push_back(std::uint8_t(value >> (8 * i)));
    }

    std::vector<std::uint8_t>& out_;
    std::string error_;
};

} // namespace tilma::outview::detail
