// Just enough of the OpenType file format to check the fonts the language
// tables name: how many faces a collection holds, a face's family name, and
// whether a face has a glyph for a code point. Reads only the bytes it needs,
// so the large CJK collections stay cheap.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace td::test {

// Answers questions about a font file by seeking to the few bytes each one needs. The constructor
// records where each face's table directory starts, Table() finds a table from there, and
// FamilyName() and HasGlyph() read on inside it. Character maps are located on first use and kept
// per face in cmaps_. Every read goes through Read(), which turns a failure into zero bytes and a
// lasting ok_ = false, so ok() can also turn false after construction.
class FontFileReader {
public:
    explicit FontFileReader(const std::string& path) : in_(path, std::ios::binary) {
        if (!in_) return;
        uint32_t tag = U32(0);
        // A collection starts with this tag, its face count at byte 8 and one 4-byte directory
        // offset per face from byte 12. Without the tag, the file counts as one face with its
        // directory at 0.
        if (tag == Tag("ttcf")) {
            uint32_t n = U32(8);
            for (uint32_t i = 0; i < n && ok_; ++i) faces_.push_back(U32(12 + 4 * i));
        } else {
            faces_.push_back(0);
        }
    }

    bool ok() const { return ok_ && !faces_.empty(); }
    int faceCount() const { return static_cast<int>(faces_.size()); }

    // The family name (name id 1, Windows Unicode), ASCII letters only.
    std::string FamilyName(int face) {
        uint32_t name = Table(face, "name");
        if (!name) return {};
        // The header gives the record count and where the strings start, relative to the table.
        // Records of 12 bytes follow from byte 6.
        uint16_t count = U16(name + 2), strings = U16(name + 4);
        for (uint16_t i = 0; i < count && ok_; ++i) {
            uint32_t rec = name + 6 + 12u * i;
            // The record's language is not compared, so the first match in file order is returned.
            if (U16(rec) != 3 || U16(rec + 2) != 1 || U16(rec + 6) != 1) continue;
            uint16_t len = U16(rec + 8), off = U16(rec + 10);
            std::string out;
            // Strings are big-endian UTF-16, two bytes a unit; the bound skips an odd last byte.
            for (uint16_t k = 0; k + 1 < len; k += 2) {
                uint16_t c = U16(name + strings + off + k);
                if (c < 0x80) out.push_back(static_cast<char>(c));
            }
            return out;
        }
        return {};
    }

    // Whether the face maps the code point to a glyph other than .notdef.
    bool HasGlyph(int face, char32_t cp) {
        // Has to come before cmaps_ is indexed, since it sizes the vector. The face must be from 0
        // to faceCount() - 1.
        CmapFor(face);
        const Cmap& m = cmaps_[face];
        if (m.format == 12) {
            for (const Group& g : m.groups)
                if (cp >= g.start && cp <= g.end) return g.glyph + (cp - g.start) != 0;
            return false;
        }
        if (m.format == 4 && cp <= 0xFFFF) {
            uint32_t segs = m.segCount, base = m.offset;
            for (uint32_t s = 0; s < segs; ++s) {
                uint16_t end = U16(base + 14 + 2 * s);
                // Segments are sorted by end code, so the first one ending at or after cp is the
                // only candidate; if it starts later, cp lies in a gap.
                if (cp > end) continue;
                uint16_t start = U16(base + 16 + 2 * segs + 2 * s);
                if (cp < start) return false;
                uint16_t delta = U16(base + 16 + 4 * segs + 2 * s);
                // A non-zero range offset counts from its own position in the file, so that
                // position is kept as well as the value.
                uint32_t rangeAt = base + 16 + 6 * segs + 2 * s;
                uint16_t range = U16(rangeAt);
                // The sum wraps at 65536: code 65 with delta 65507 gives 65572, which is glyph 36.
                if (range == 0) return static_cast<uint16_t>(cp + delta) != 0;
                uint16_t glyph = U16(rangeAt + range + 2 * (cp - start));
                // Zero in the glyph array already means no glyph, so it is tested before the delta
                // is added.
                return glyph != 0 && static_cast<uint16_t>(glyph + delta) != 0;
            }
        }
        return false;
    }

private:
    struct Group {
        uint32_t start, end, glyph;
    };
    // A format of 0 means no usable map was found, and HasGlyph() then answers false.
    struct Cmap {
        bool read = false;
        int format = 0;
        uint32_t offset = 0, segCount = 0;  // format 4
        std::vector<Group> groups;          // format 12
    };

    // Packs four characters high byte first, matching U32(), so "ttcf" becomes 0x74746366.
    static uint32_t Tag(const char* t) {
        return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
               uint8_t(t[3]);
    }
    void Read(uint32_t at, uint8_t* buf, size_t n) {
        in_.seekg(at);
        in_.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(n));
        if (!in_) {
            ok_ = false;
            // Clearing the stream lets later seeks work; ok_ keeps the record of the failure.
            in_.clear();
            for (size_t i = 0; i < n; ++i) buf[i] = 0;
        }
    }
    uint16_t U16(uint32_t at) {
        uint8_t b[2];
        Read(at, b, 2);
        return static_cast<uint16_t>((b[0] << 8) | b[1]);
    }
    uint32_t U32(uint32_t at) {
        uint8_t b[4];
        Read(at, b, 4);
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    }
    // Offset of a table of a face, 0 when absent.
    uint32_t Table(int face, const char* tag) {
        if (face < 0 || face >= faceCount()) return 0;
        uint32_t dir = faces_[face];
        uint16_t n = U16(dir + 4);
        for (uint16_t i = 0; i < n && ok_; ++i) {
            uint32_t rec = dir + 12 + 16u * i;
            // The offset in a table record counts from the start of the file, not from the face,
            // so it also holds inside a collection.
            if (U32(rec) == Tag(tag)) return U32(rec + 8);
        }
        return 0;
    }
    void CmapFor(int face) {
        if (cmaps_.size() < faces_.size()) cmaps_.resize(faces_.size());
        if (face < 0 || face >= faceCount() || cmaps_[face].read) return;
        Cmap& m = cmaps_[face];
        // Marked before the lookup, so a face without a map is not searched again.
        m.read = true;
        uint32_t cmap = Table(face, "cmap");
        if (!cmap) return;
        uint16_t n = U16(cmap + 2);
        uint32_t best4 = 0, best12 = 0;
        for (uint16_t i = 0; i < n; ++i) {
            uint32_t rec = cmap + 4 + 8u * i;
            uint16_t platform = U16(rec), encoding = U16(rec + 2);
            uint32_t sub = cmap + U32(rec + 4);
            uint16_t format = U16(sub);
            bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            if (!unicode) continue;
            if (format == 12) best12 = sub;
            if (format == 4) best4 = sub;
        }
        // Format 12 is preferred because it reaches code points above 0xFFFF, which format 4
        // cannot.
        if (best12) {
            m.format = 12;
            uint32_t groups = U32(best12 + 12);
            for (uint32_t g = 0; g < groups && ok_; ++g) {
                uint32_t at = best12 + 16 + 12 * g;
                m.groups.push_back({U32(at), U32(at + 4), U32(at + 8)});
            }
        } else if (best4) {
            m.format = 4;
            m.offset = best4;
            // The file stores twice the segment count.
            m.segCount = U16(best4 + 6) / 2u;
        }
    }

    std::ifstream in_;
    bool ok_ = true;
    std::vector<uint32_t> faces_;  // offset tables
    std::vector<Cmap> cmaps_;
};

}  // namespace td::test
