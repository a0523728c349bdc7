/*
 * Walks a font file held in memory and stops at the first inconsistency, returning a verdict and a
 * reason. The directory pass records where each wanted table lies; the checks that follow then run
 * in a fixed order, because the early ones leave values in shared members (location format, glyph
 * count, glyph ranges) that later ones index with. Glyph outlines are walked recursively through
 * composites, while the character map and kerning tables are followed by offset. Nothing is
 * decoded or kept: the result is only the report.
 */
#include "engine/ui/FontTables.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace tf {

namespace {

// Where a table lies, counted from the start of the file. present stays false until the directory
// names the table.
struct Table {
    std::uint64_t offset = 0, length = 0;
    bool present = false;
};

// Built for a single Run: the members are never reset. It keeps the caller's pointer, so the bytes
// must outlive it.
class Checker {
public:
    Checker(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}

    FontTablesReport Run() {
        FontTablesReport r;
        r.ok = Check();
        r.why = why_;
        return r;
    }

private:
    const std::uint8_t* d_;
    std::uint64_t n_;
    std::string why_;
    Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, kern_, gpos_;
    std::uint32_t glyphs_ = 0;
    int locFormat_ = 0;
    // Absolute file positions of each glyph's first byte and one past its last, filled by Loca and
    // read by Glyph.
    std::vector<std::uint64_t> glyphStart_, glyphEnd_;

    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(std::string why) {
        why_ = std::move(why);
        return false;
    }
    // Big-endian read with no bounds check of its own; every caller must first have established
    // that the bytes exist.
    std::uint32_t U16(std::uint64_t at) const { return (std::uint32_t(d_[at]) << 8) | d_[at + 1]; }
    std::uint32_t U32(std::uint64_t at) const { return (U16(at) << 16) | U16(at + 2); }
    // True when [at, at + bytes) lies inside table t.
    static bool In(const Table& t, std::uint64_t at, std::uint64_t bytes) {
        // Positions and sizes come from fields of at most 32 bits, so these 64-bit sums cannot
        // wrap round and pass by accident.
        return at >= t.offset && at + bytes <= t.offset + t.length;
    }

    bool Check() {
        // The version and the table count are read from these 12 bytes, so this test has to come
        // first.
        if (n_ < 12) return Fail("shorter than a font's header");
        if (n_ > kMaxFontBytes) return Fail("larger than " + std::to_string(kMaxFontBytes >> 20) + " MiB");
        const std::uint32_t version = U32(0);
        if (version == 0x74746366) return Fail("font collections are not read");              // 'ttcf'
        if (version == 0x4F54544F) return Fail("CFF outlines are not read at run time");      // 'OTTO'
        if (version != 0x00010000 && version != 0x74727565) return Fail("not a TrueType font");  // 'true'
        const std::uint32_t tables = U16(4);
        // Each directory record takes 16 bytes after the 12-byte header: 10 tables need 172 bytes.
        if (12 + 16ull * tables > n_) return Fail("the table directory runs past the end of the file");
        struct Want {
            const char* tag;
            Table* table;
        } wants[] = {{"cmap", &cmap_}, {"head", &head_}, {"hhea", &hhea_}, {"hmtx", &hmtx_}, {"maxp", &maxp_},
                     {"loca", &loca_}, {"glyf", &glyf_}, {"kern", &kern_}, {"GPOS", &gpos_}};
        for (std::uint32_t i = 0; i < tables; ++i) {
            const std::uint64_t rec = 12 + 16ull * i;
            for (Want& w : wants) {
                // Tags are four bytes without a terminator, hence memcmp. Once a table is present,
                // a second record with its tag is ignored and its range is not looked at.
                if (w.table->present || std::memcmp(d_ + rec, w.tag, 4) != 0) continue;  // the reader takes the first
                w.table->offset = U32(rec + 8);
                w.table->length = U32(rec + 12);
                w.table->present = true;
                if (w.table->offset + w.table->length > n_)
                    return Fail(std::string(w.tag) + ": the table runs past the end of the file");
            }
        }
        // Only the two kerning tables may be absent; the later checks read the others without
        // asking whether they are present.
        for (const Want& w : wants) {
            std::string_view tag = w.tag;
            if (!w.table->present && tag != "kern" && tag != "GPOS") return Fail(std::string(tag) + ": missing");
        }
        // The order matters: Head sets the location format and Maxp the glyph count, Loca needs
        // both, and Glyphs needs the ranges Loca stores. The chain stops at the first failure, so
        // why_ keeps that reason.
        return Head() && Maxp() && Hmtx() && Loca() && Glyphs() && Cmap() && Kern() && Gpos();
    }

    bool Head() {
        if (head_.length < 54) return Fail("head: too short");
        // 0 means 16-bit glyph offsets stored halved, 1 means 32-bit offsets stored whole. The
        // unsigned read turns a negative value into a large one, which the next line refuses.
        locFormat_ = static_cast<int>(U16(head_.offset + 50));
        if (locFormat_ > 1) return Fail("head: unknown glyph location format " + std::to_string(locFormat_));
        return true;
    }
    bool Maxp() {
        if (maxp_.length < 6) return Fail("maxp: too short");
        glyphs_ = U16(maxp_.offset + 4);
        if (glyphs_ == 0) return Fail("maxp: no glyphs");
        return true;
    }
    bool Hmtx() {
        if (hhea_.length < 36) return Fail("hhea: too short");
        const std::uint64_t longs = U16(hhea_.offset + 34);
        if (longs == 0) return Fail("hhea: no horizontal metrics");
        const std::uint64_t used = std::min<std::uint64_t>(longs, glyphs_);
        // The first glyphs have 4-byte entries (advance and side bearing), the rest 2 bytes of
        // side bearing. With 100 glyphs and 60 long entries that is 240 + 80 = 320 bytes; with 120
        // long entries only the 100 in use are counted.
        const std::uint64_t need = 4 * used + (glyphs_ > longs ? 2 * (glyphs_ - longs) : 0);
        if (need > hmtx_.length) return Fail("hmtx: shorter than the glyph count needs");
        return true;
    }
    bool Loca() {
        const std::uint64_t entry = locFormat_ ? 4 : 2;
        // There is one entry more than there are glyphs, since a glyph ends where the next one
        // starts: 100 glyphs with 2-byte entries need 202 bytes.
        if ((glyphs_ + 1ull) * entry > loca_.length) return Fail("loca: shorter than the glyph count needs");
        glyphStart_.resize(glyphs_);
        glyphEnd_.resize(glyphs_);
        auto at = [&](std::uint32_t i) {
            const std::uint64_t p = loca_.offset + i * entry;
            return locFormat_ ? std::uint64_t(U32(p)) : std::uint64_t(U16(p)) * 2;
        };
        for (std::uint32_t g = 0; g < glyphs_; ++g) {
            // The extra last entry makes g + 1 valid for the last glyph too. Equal values are
            // allowed and mean an empty glyph.
            const std::uint64_t a = at(g), b = at(g + 1);
            if (a > glyf_.length || b > glyf_.length)
                return Fail("loca: glyph " + std::to_string(g) + " lies past the end of glyf");
            if (a > b) return Fail("loca: glyph " + std::to_string(g) + " ends before it starts");
            glyphStart_[g] = glyf_.offset + a;
            glyphEnd_[g] = glyf_.offset + b;
        }
        return true;
    }

    bool Glyphs() {
        // Once a glyph is finished its entry holds how many levels of components lie below it, 0
        // for a simple one. Glyphs shared by many composites are therefore walked only once.
        std::vector<int> depth(glyphs_, -1);  // -1 unknown, -2 being visited
        for (std::uint32_t g = 0; g < glyphs_; ++g)
            if (!Glyph(g, depth, 0)) return false;
        return true;
    }
    // Checks one glyph and, for a composite, its components first. level counts the composites
    // above it on the current path; g must be below glyphs_.
    bool Glyph(std::uint32_t g, std::vector<int>& depth, int level) {
        // A finished glyph can be reached again further down than before, so its stored depth is
        // added to the present level: depth 3 reached at level 6 gives 9 and is refused.
        if (depth[g] >= 0) {
            if (level + depth[g] > kMaxCompositeDepth)
                return Fail("glyf: composite glyphs nest deeper than " + std::to_string(kMaxCompositeDepth));
            return true;
        }
        if (depth[g] == -2) return Fail("glyf: glyph " + std::to_string(g) + " is part of itself");
        const std::string where = "glyf: glyph " + std::to_string(g);
        const std::uint64_t s = glyphStart_[g], e = glyphEnd_[g];
        if (s == e) return depth[g] = 0, true;  // empty (a space)
        if (e - s < 10) return Fail(where + " is shorter than its header");
        // The count is signed: 0xFFFF reads as -1, and any negative value marks a composite.
        const auto contours = static_cast<std::int16_t>(U16(s));
        if (contours >= 0) {
            depth[g] = 0;
            return Simple(s, e, static_cast<std::uint32_t>(contours), where);
        }
        // Marked before its components are visited, so that a path leading back here is recognised
        // as a cycle instead of recursing on.
        depth[g] = -2;
        if (level >= kMaxCompositeDepth)
            return Fail("glyf: composite glyphs nest deeper than " + std::to_string(kMaxCompositeDepth));
        std::uint64_t p = s + 10;
        int deepest = 0;
        for (bool more = true; more;) {
            if (p + 4 > e) return Fail(where + ": a component runs past the glyph's end");
            // Bits of flags decide the record's size: 1 makes the two offsets 16-bit instead of
            // 8-bit, and 8, 64 or 128 add one, two or four 2-byte scale values. Flags 1 + 2 + 8
            // give 4 + 4 + 2 = 10 bytes.
            const std::uint32_t flags = U16(p), part = U16(p + 2);
            p += 4;
            if (!(flags & 2)) return Fail(where + ": components placed by matching points are not supported");
            p += (flags & 1) ? 4 : 2;
            if (flags & 8) p += 2;
            else if (flags & 64) p += 4;
            else if (flags & 128) p += 8;
            if (p > e) return Fail(where + ": a component runs past the glyph's end");
            // Must precede the recursion, which uses the number as an index into depth and the
            // glyph ranges.
            if (part >= glyphs_) return Fail(where + ": component glyph " + std::to_string(part) + " does not exist");
            if (!Glyph(part, depth, level + 1)) return false;
            // The component has just succeeded, so its depth is final and not one of the negative
            // marks.
            deepest = std::max(deepest, depth[part] + 1);
            more = (flags & 32) != 0;
        }
        depth[g] = deepest;
        return true;
    }
    bool Simple(std::uint64_t s, std::uint64_t e, std::uint32_t contours, const std::string& where) {
        std::uint64_t p = s + 10;
        // The extra 2 bytes are the instruction length, which follows the contour ends and is read
        // below.
        if (p + 2ull * contours + 2 > e) return Fail(where + ": its contours run past the glyph's end");
        if (contours == 0) return true;
        std::uint32_t last = 0;
        for (std::uint32_t c = 0; c < contours; ++c) {
            const std::uint32_t end = U16(p + 2ull * c);
            // Each contour gives the index of its last point. Strictly rising ends make the final
            // one the highest, so the point count can be taken from it.
            if (c > 0 && end <= last) return Fail(where + ": contour ends out of order");
            last = end;
        }
        p += 2ull * contours;
        const std::uint64_t instructions = U16(p);
        // This may step past the end; there is at least one point, so the first test in the flag
        // loop catches it.
        p += 2 + instructions;
        const std::uint64_t points = last + 1ull;
        std::uint64_t xBytes = 0, yBytes = 0;
        for (std::uint64_t i = 0; i < points;) {
            if (p >= e) return Fail(where + ": its flags run past the glyph's end");
            const std::uint32_t flag = d_[p++];
            std::uint64_t repeat = 1;
            if (flag & 8) {
                if (p >= e) return Fail(where + ": its flags run past the glyph's end");
                repeat += d_[p++];
            }
            // A repeat may claim more points than remain; only those that exist take up coordinate
            // bytes.
            repeat = std::min(repeat, points - i);
            // A short x takes 1 byte, an x equal to the previous one takes none, otherwise it
            // takes 2. A flag with none of these bits repeated 3 more times adds 4 * 2 = 8 bytes;
            // y works the same way with its own bits.
            xBytes += repeat * ((flag & 2) ? 1 : (flag & 16) ? 0 : 2);
            yBytes += repeat * ((flag & 4) ? 1 : (flag & 32) ? 0 : 2);
            i += repeat;
        }
        if (p + xBytes + yBytes > e) return Fail(where + ": its coordinates run past the glyph's end");
        return true;
    }

    // The subtable the reader will use: Microsoft Unicode (BMP or full) or any Unicode platform entry.
    bool Cmap() {
        if (cmap_.length < 4) return Fail("cmap: too short");
        const std::uint32_t count = U16(cmap_.offset + 2);
        if (4 + 8ull * count > cmap_.length) return Fail("cmap: its records run past the table");
        // Every matching record overwrites this, so the last one wins, and each is tested for
        // lying in the table even if a later one replaces it.
        std::uint64_t chosen = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t rec = cmap_.offset + 4 + 8ull * i;
            const std::uint32_t platform = U16(rec), encoding = U16(rec + 2);
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) {
                const std::uint64_t at = cmap_.offset + U32(rec + 4);
                if (!In(cmap_, at, 4)) return Fail("cmap: a subtable lies past the table");
                chosen = at;
            }
        }
        if (!chosen) return Fail("cmap: no Unicode character map");
        const std::uint64_t m = chosen;
        switch (U16(m)) {
            case 0:
                // Format 0 states its own length, which is raised to at least the 6-byte header.
                // The first In must pass before that length is read.
                if (!In(cmap_, m, 6) || !In(cmap_, m, std::max<std::uint64_t>(U16(m + 2), 6)))
                    return Fail("cmap: format 0 runs past the table");
                return true;
            case 6:
                // A 10-byte header, then one 2-byte glyph id for each character counted at offset
                // 8.
                if (!In(cmap_, m, 10) || !In(cmap_, m, 10 + 2ull * U16(m + 8)))
                    return Fail("cmap: format 6 runs past the table");
                return true;
            case 12:
            case 13:
                // Both formats have a 16-byte header and 12-byte groups. The group count is a full
                // 32 bits, so the product needs 64-bit arithmetic.
                if (!In(cmap_, m, 16) || !In(cmap_, m, 16 + 12ull * U32(m + 12)))
                    return Fail("cmap: format 12 runs past the table");
                return true;
            case 4: return Format4(m);
            default: return Fail("cmap: character map format " + std::to_string(U16(m)) + " is not supported");
        }
    }
    bool Format4(std::uint64_t m) {
        if (!In(cmap_, m, 14)) return Fail("cmap: format 4 runs past the table");
        // The header stores twice the segment count.
        const std::uint64_t segs = U16(m + 6) >> 1;
        const std::uint64_t endCount = m + 14;
        // Four arrays of 2 bytes per segment (ends, starts, deltas, range offsets), plus 2 padding
        // bytes after the ends.
        if (segs == 0 || !In(cmap_, endCount, 8 * segs + 2)) return Fail("cmap: format 4's segments run past the table");
        // The reader's binary search steps by the header's own numbers: they must stay on the segments.
        std::uint64_t reach = U16(m + 12) & ~1u;  // rangeShift * 2
        // Adds up the furthest the search can go if every step moves forward. For 39 segments the
        // header holds 64, 5 and 14: 14 + 2 * (16 + 8 + 4 + 2 + 1) = 76, and 76 + 2 just fits the
        // 78 bytes of ends.
        for (std::uint32_t range = U16(m + 8) >> 1, k = U16(m + 10); k && range; --k) {
            range >>= 1;
            reach += 2ull * range;
        }
        if (reach + 2 > 2 * segs) return Fail("cmap: format 4's search header points past its segments");
        const std::uint64_t starts = endCount + 2 * segs + 2, rangeOffsets = starts + 4 * segs;
        for (std::uint64_t i = 0; i < segs; ++i) {
            const std::uint32_t end = U16(endCount + 2 * i), start = U16(starts + 2 * i);
            const std::uint32_t offset = U16(rangeOffsets + 2 * i);
            // With offset 0 the glyph comes from the delta alone, and a reversed segment covers no
            // character, so neither reads an id.
            if (offset == 0 || start > end) continue;
            // A range offset counts from its own position in the file. For segment 1 with offset 6
            // and characters 65 to 90, the last id is at rangeOffsets + 2 + 6 + 50. The ids before
            // it lie between that offset and this point, so testing the last is enough.
            const std::uint64_t last = rangeOffsets + 2 * i + offset + 2ull * (end - start);
            if (!In(cmap_, last, 2)) return Fail("cmap: format 4's glyph ids run past the table");
        }
        return true;
    }

    bool Kern() {
        if (!kern_.present) return true;
        const std::uint64_t k = kern_.offset;
        if (kern_.length < 4) return Fail("kern: too short");
        if (U16(k + 2) < 1) return true;  // no subtable: the reader stops here
        if (kern_.length < 12) return Fail("kern: too short");
        if (U16(k + 8) != 1) return true;  // not horizontal kerning: unused
        // Pairs start 18 bytes in, after the table header and the first subtable's header, and
        // take 6 bytes each: 100 pairs need 618 bytes.
        if (18 + 6ull * U16(k + 10) > kern_.length) return Fail("kern: its pairs run past the table");
        return true;
    }

    // Also reports the highest index the table can yield, which the caller uses to size the array
    // it selects from. An empty table or another format leaves it at 0.
    bool Coverage(std::uint64_t c, const Table& t, std::uint64_t& maxIndex) {
        if (!In(t, c, 4)) return Fail("GPOS: a coverage table lies past the table");
        const std::uint32_t format = U16(c), count = U16(c + 2);
        maxIndex = 0;
        if (format == 1) {
            if (!In(t, c + 4, 2ull * count)) return Fail("GPOS: a coverage table runs past the table");
            maxIndex = count ? count - 1 : 0;
        } else if (format == 2) {
            if (!In(t, c + 4, 6ull * count)) return Fail("GPOS: a coverage table runs past the table");
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint64_t r = c + 4 + 6ull * i;
                const std::uint32_t start = U16(r), end = U16(r + 2);
                // A range numbers its glyphs upward from its own first index: glyphs 40 to 49
                // starting at index 5 reach 14. Reversed ranges match nothing and are passed over.
                if (end >= start) maxIndex = std::max<std::uint64_t>(maxIndex, U16(r + 4) + std::uint64_t(end - start));
            }
        }
        return true;
    }
    bool ClassDef(std::uint64_t c, const Table& t) {
        if (!In(t, c, 6)) return Fail("GPOS: a class table lies past the table");
        const std::uint32_t format = U16(c);
        // Format 1 lists one 2-byte class per glyph after a 6-byte header; format 2 lists 6-byte
        // ranges after 4 bytes. Any other format passes with nothing further read.
        if (format == 1 && !In(t, c + 6, 2ull * U16(c + 4))) return Fail("GPOS: a class table runs past the table");
        if (format == 2 && !In(t, c + 4, 6ull * U16(c + 2))) return Fail("GPOS: a class table runs past the table");
        return true;
    }
    // Pair kerning, the one lookup the reader follows.
    bool Gpos() {
        if (!gpos_.present) return true;
        const Table& t = gpos_;
        const std::uint64_t g = t.offset;
        if (!In(t, g, 10)) return Fail("GPOS: too short");
        if (U16(g) != 1 || U16(g + 2) != 0) return true;  // another version: the reader skips it
        // Offsets here count from the structure that holds them: list from the table, lookup from
        // the list, subtable from the lookup, and pair set or class table from the subtable.
        const std::uint64_t list = g + U16(g + 8);
        if (!In(t, list, 2)) return Fail("GPOS: the lookup list lies past the table");
        const std::uint32_t lookups = U16(list);
        if (!In(t, list + 2, 2ull * lookups)) return Fail("GPOS: the lookup list runs past the table");
        for (std::uint32_t i = 0; i < lookups; ++i) {
            const std::uint64_t lookup = list + U16(list + 2 + 2ull * i);
            if (!In(t, lookup, 6)) return Fail("GPOS: a lookup lies past the table");
            if (U16(lookup) != 2) continue;
            const std::uint32_t subtables = U16(lookup + 4);
            if (!In(t, lookup + 6, 2ull * subtables)) return Fail("GPOS: a lookup's subtables run past the table");
            for (std::uint32_t s = 0; s < subtables; ++s) {
                const std::uint64_t sub = lookup + U16(lookup + 6 + 2ull * s);
                if (!In(t, sub, 8)) return Fail("GPOS: a pair subtable lies past the table");
                std::uint64_t maxCoverage = 0;
                // Coverage is checked before the value formats are looked at, so a subtable
                // skipped below must still have a coverage table that fits.
                if (!Coverage(sub + U16(sub + 2), t, maxCoverage)) return false;
                const std::uint32_t format = U16(sub);
                if (U16(sub + 4) != 4 || U16(sub + 6) != 0) continue;  // value formats the reader skips
                if (format == 1) {
                    if (!In(t, sub, 10)) return Fail("GPOS: a pair subtable runs past the table");
                    // Sets are picked by coverage index, which may exceed the declared count: 3
                    // declared sets with a highest index of 5 means 6 offsets are checked.
                    const std::uint64_t sets = std::max<std::uint64_t>(U16(sub + 8), maxCoverage + 1);
                    if (!In(t, sub + 10, 2 * sets)) return Fail("GPOS: a pair subtable's sets run past the table");
                    for (std::uint64_t k = 0; k < sets; ++k) {
                        const std::uint64_t set = sub + U16(sub + 10 + 2 * k);
                        // A set is a 2-byte count followed by 4-byte records, the second glyph and
                        // its adjustment.
                        if (!In(t, set, 2) || !In(t, set + 2, 4ull * U16(set)))
                            return Fail("GPOS: a pair set runs past the table");
                    }
                } else if (format == 2) {
                    if (!In(t, sub, 16)) return Fail("GPOS: a class pair subtable runs past the table");
                    if (!ClassDef(sub + U16(sub + 8), t) || !ClassDef(sub + U16(sub + 10), t)) return false;
                    // One 2-byte value for each combination of first and second class: 10 by 12
                    // classes need 240 bytes after the 16-byte header.
                    if (!In(t, sub + 16, 2ull * U16(sub + 12) * U16(sub + 14)))
                        return Fail("GPOS: a class pair subtable's values run past the table");
                }
            }
        }
        return true;
    }
};

}  // namespace

// A null pointer is reported as a failure whatever the size; a non-null buffer must hold size
// readable bytes.
FontTablesReport CheckFontTables(const std::uint8_t* data, std::size_t size) {
    if (!data) return {false, "empty"};
    return Checker(data, size).Run();
}

}  // namespace tf
