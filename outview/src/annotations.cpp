// Reading and writing graphic annotation records.

#include "tilma/outview/annotations.h"

#include "byte_stream.h"

#include <algorithm>

namespace tilma::outview {

using detail::ByteReader;
using detail::ByteWriter;

namespace {

// Each record opens with a 16-bit type and a 16-bit length, and that length counts these four
// bytes too, so a body spans length minus 4.
constexpr std::size_t kHeader = 4;
// This is the largest positive 16-bit value, which the text length field can hold; with the key's
// 32 fixed bytes, a record stays below 65535.
constexpr std::size_t kMaxText = 32767;

// Fixed lengths of the records (texts come on top of the text and key records).
constexpr std::size_t fixedLength(int type) {
    // Each length counts the four header bytes and, for text and key, the 16-bit text length
    // field. A line is 4 + four doubles (32) + two i16 (4) + one u32 (4) = 44. Zero marks a type
    // that is neither read nor written.
    switch (type) {
    case kAnnotationLine:
        return 44;
    case kAnnotationHorizontalArrow:
    case kAnnotationVerticalArrow:
        return 48;
    case kAnnotationText:
        return 30;
    case kAnnotationKey:
        return 32;
    default:
        return 0;
    }
}

// These are the arrow fields after the coordinates, 20 bytes, in the same order writeArrowTail
// writes them.
void readArrowTail(ByteReader& in, Annotation& a) {
    a.size = in.i16();
    a.heads = in.i16();
    a.penStyle = in.i16();
    a.penWidth = in.i16();
    a.penColour = in.u32();
    a.brushStyle = in.i16();
    a.brushColour = in.u32();
    a.brushHatch = in.i16();
}

void writeArrowTail(ByteWriter& w, const Annotation& a) {
    w.i16(a.size);
    w.i16(a.heads);
    w.i16(a.penStyle);
    w.i16(a.penWidth);
    w.u32(a.penColour);
    w.i16(a.brushStyle);
    w.u32(a.brushColour);
    w.i16(a.brushHatch);
}

// The text at the end of a text or key record: its stated length, cut to what the record holds.
std::string readText(ByteReader& in) {
    // A negative stated length reads as no text, and one longer than the record is cut: a stated
    // 50 with 10 bytes left reads 10.
    const int stated = in.i16();
    const std::size_t length = std::min<std::size_t>(std::size_t(std::max(stated, 0)), in.remaining());
    std::vector<std::uint8_t> bytes;
    in.bytes(length, bytes);
    return std::string(bytes.begin(), bytes.end());
}

Annotation readBody(int type, ByteReader& in) {
    Annotation a;
    a.type = type;
    // Every type begins with a double, so it is read into x1 before the switch; the vertical arrow
    // then moves it to y1.
    a.x1 = in.f64();
    switch (type) {
    case kAnnotationLine:
        a.y1 = in.f64();
        a.x2 = in.f64();
        a.y2 = in.f64();
        a.penStyle = in.i16();
        a.penWidth = in.i16();
        a.penColour = in.u32();
        break;
    case kAnnotationHorizontalArrow:
        a.x2 = in.f64();
        a.y1 = in.f64();
        readArrowTail(in, a);
        break;
    case kAnnotationVerticalArrow:
        // Stored as y1, y2, x.
        a.y1 = a.x1;
        a.y2 = in.f64();
        a.x1 = in.f64();
        readArrowTail(in, a);
        break;
    case kAnnotationText:
        a.y1 = in.f64();
        a.alignment = in.i16();
        a.textColour = in.u32();
        a.lineOffset = in.i16();
        a.text = readText(in);
        break;
    case kAnnotationKey:
        a.y1 = in.f64();
        a.brushStyle = in.i16();
        a.brushColour = in.u32();
        a.brushHatch = in.i16();
        a.lineOffset = in.i16();
        a.text = readText(in);
        break;
    }
    return a;
}

} // namespace

std::vector<Annotation> parseAnnotations(const std::vector<std::uint8_t>& block) {
    std::vector<Annotation> records;
    std::size_t offset = 0;
    while (offset < block.size()) {
        ByteReader header(block.data() + offset, block.size() - offset);
        const int type = header.u16();
        const std::size_t length = header.u16();
        // A length under 4 would leave offset stuck or moving backwards, and one beyond the block
        // would reach past its end.
        if (!header.ok() || length < kHeader || length > block.size() - offset)
            break; // malformed: nothing after it can be trusted
        const std::size_t needed = fixedLength(type);
        // Unknown types and records too short for their fixed fields are skipped by their stated
        // length, and parsing goes on with the next record.
        if (needed != 0 && length >= needed) {
            ByteReader body(block.data() + offset + kHeader, length - kHeader);
            records.push_back(readBody(type, body));
        }
        offset += length;
    }
    return records;
}

void appendAnnotation(std::vector<std::uint8_t>& block, const Annotation& a) {
    const std::size_t fixed = fixedLength(a.type);
    if (fixed == 0)
        return;
    const bool hasText = a.type == kAnnotationText || a.type == kAnnotationKey;
    // The text is cut before the record length is worked out, so the header's length and the text
    // length field agree.
    const std::string text = hasText ? a.text.substr(0, kMaxText) : std::string();
    std::vector<std::uint8_t> record;
    ByteWriter w(record);
    w.u16(a.type, "type");
    // The length counts the header, the fixed fields and the text, matching what parseAnnotations
    // adds to its offset.
    w.u16(std::int64_t(fixed + text.size()), "record length");
    switch (a.type) {
    case kAnnotationLine:
        w.f64(a.x1);
        w.f64(a.y1);
        w.f64(a.x2);
        w.f64(a.y2);
        w.i16(a.penStyle);
        w.i16(a.penWidth);
        w.u32(a.penColour);
        break;
    case kAnnotationHorizontalArrow:
        w.f64(a.x1);
        w.f64(a.x2);
        w.f64(a.y1);
        writeArrowTail(w, a);
        break;
    case kAnnotationVerticalArrow:
        w.f64(a.y1);
        w.f64(a.y2);
        w.f64(a.x1);
        writeArrowTail(w, a);
        break;
    case kAnnotationText:
    case kAnnotationKey:
        w.f64(a.x1);
        w.f64(a.y1);
        if (a.type == kAnnotationText) {
            w.i16(a.alignment);
            w.u32(a.textColour);
        } else {
            w.i16(a.brushStyle);
            w.u32(a.brushColour);
            w.i16(a.brushHatch);
        }
        w.i16(a.lineOffset);
        w.i16(int(text.size()));
        record.insert(record.end(), text.begin(), text.end());
        break;
    }
    // The record is built in its own buffer and appended whole, so an unknown type adds nothing to
    // the block.
    block.insert(block.end(), record.begin(), record.end());
}

} // namespace tilma::outview
