/*
 * Turns characters into glyph bitmaps, advances and line metrics through fontconfig and FreeType.
 * The constructor builds one fallback chain per weight; `sourceFor` then maps a character to a
 * face and glyph index, and `loadGlyph` brings that glyph into the face's slot, from which
 * `rasterize` and `advance` read. Faces are referred to by their index in `faces_`, which grows as
 * fallback fonts are opened and is emptied only on destruction, so cached indices stay valid.
 * Sources are cached per weight and advances per size as well. `decodeUtf8` stands apart and
 * yields the code points these methods take.
 */
#include "platform/sdl/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>

#include "platform/Device.h"
#include "platform/Log.h"

namespace platform::sdl {

// Owns one FreeType face. The set size and the glyph slot belong to the face, so every user of it
// shares them, and a loaded glyph lasts only until the next load on the same face.
struct FontLibrary::Face {
    FT_Face face = nullptr;
    std::string file;
    bool bold = false;
    int pixelSize = 0;  // the size last set on the face
    ~Face() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

/// The CJK family whose glyph shapes suit the player's language.
const char* cjkFamily() {
    // Read while the chains are built, which happens once, so a language change after that does
    // not reorder them.
    switch (Device::language()) {
        case SystemLanguage::Japanese: return "Noto Sans CJK JP";
        case SystemLanguage::ChineseTraditional: return "Noto Sans CJK TC";
        default: return "Noto Sans CJK SC";
    }
}

// Packs the weight into bit 63, the size into bits 32 to 62 and the code point below them, so no
// two combinations collide: 'A' (0x41) bold at 24 pixels gives 0x8000001800000041.
std::uint64_t advanceKey(std::uint32_t codepoint, int pixelSize, bool bold) {
    return (static_cast<std::uint64_t>(bold) << 63) | (static_cast<std::uint64_t>(pixelSize & 0x7FFFFFFF) << 32) |
           codepoint;
}

} // namespace

FontLibrary& FontLibrary::get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::error("fonts: FreeType could not start; text will not be drawn");
        return;
    }
    // Must be set before the chains are built, because `matchFace` returns -1 while it is null.
    // After a failed start it stays null, the chains stay empty and `metrics` falls back to
    // estimates.
    library_ = lib;
    if (!FcInit()) Log::warn("fonts: fontconfig could not read its configuration");
    for (int b = 0; b < 2; ++b) {
        const bool bold = b == 1;
        for (const char* family : {"DejaVu Sans", cjkFamily()}) {
            const int face = matchFace(family, bold, 0);
            // fontconfig answers with its closest font even when the family is not installed, so
            // both names can lead to the same face; it is kept once.
            if (face >= 0 && std::find(chain_[b].begin(), chain_[b].end(), face) == chain_[b].end()) {
                chain_[b].push_back(face);
            }
        }
    }
    if (chain_[0].empty()) Log::error("fonts: fontconfig found no usable font (install fonts-dejavu-core)");
    // Without a bold match the bold chain borrows the regular faces, and `sourceFor` marks their
    // glyphs to be thickened. It also means the bold chain has a front whenever the regular one
    // does.
    if (chain_[1].empty()) chain_[1] = chain_[0];
}

FontLibrary::~FontLibrary() {
    // Faces have to be closed while the FreeType library still exists. Left to the member
    // destructors, they would be closed after `FT_Done_FreeType` had already freed them.
    faces_.clear();
    if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

int FontLibrary::openFace(const std::string& file, int index, bool isBold) {
    // One font collection file can hold several faces, so the index is part of the key.
    const std::string key = file + "#" + std::to_string(index);
    auto it = faceByFile_.find(key);
    if (it != faceByFile_.end()) return it->second;
    auto face = std::make_unique<Face>();
    face->file = file;
    face->bold = isBold;
    // A failure is remembered as -1 too, so an unusable file is tried and logged once. A face that
    // opened but is not scalable is closed when the local pointer goes out of scope.
    int result = -1;
    if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), index, &face->face) == 0 &&
        FT_IS_SCALABLE(face->face)) {
        faces_.push_back(std::move(face));
        result = static_cast<int>(faces_.size()) - 1;
    } else {
        Log::warn("fonts: cannot use " + file);
    }
    faceByFile_[key] = result;
    return result;
}

// Asks fontconfig for the closest scalable upright font and opens it, returning its index in
// `faces_` or -1. A `mustHave` of 0 means no particular character is demanded.
int FontLibrary::matchFace(const std::string& family, bool bold, std::uint32_t mustHave) {
    if (library_ == nullptr) return -1;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern == nullptr) return -1;
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (mustHave != 0) {
        FcCharSet* set = FcCharSetCreate();
        FcCharSetAddChar(set, mustHave);
        FcPatternAddCharSet(pattern, FC_CHARSET, set);
        // The pattern holds its own reference to the set, so this gives up just the local one.
        FcCharSetDestroy(set);
    }
    // The configuration's substitutions and then the defaults have to be applied before
    // `FcFontMatch`, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return -1;
    int face = -1;
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    FcCharSet* has = nullptr;
    // The requested character only steers the match, so the font returned may still lack it; its
    // own character set decides.
    const bool covers = mustHave == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                                          FcCharSetHasChar(has, mustHave));
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // The weight of the font found counts, not the one asked for: a regular font returned for
        // a bold request is recorded as not bold. `file` points into `match`, so the face is
        // opened before the pattern is destroyed.
        face = openFace(reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_DEMIBOLD);
    }
    FcPatternDestroy(match);
    return face;
}

// Tries the chain in order, then any installed font, then settles for the missing-glyph box. The
// outcome is cached whatever it is, so a character nobody has costs one fontconfig search per
// weight. Size plays no part, as glyph indices do not depend on it.
FontLibrary::Source FontLibrary::sourceFor(std::uint32_t codepoint, bool bold) {
    std::map<std::uint32_t, Source>& cache = sources_[bold ? 1 : 0];
    auto it = cache.find(codepoint);
    if (it != cache.end()) return it->second;
    Source found;
    for (int f : chain_[bold ? 1 : 0]) {
        const FT_UInt glyph = FT_Get_Char_Index(faces_[f]->face, codepoint);
        if (glyph != 0) {
            found = Source{f, glyph, bold && !faces_[f]->bold};
            break;
        }
    }
    // Space and control characters are not worth a system-wide search; they go straight to the
    // last resort below.
    if (found.face < 0 && codepoint > 0x20) {
        // Neither of our fonts has it: any installed font that does.
        const int f = matchFace("sans-serif", bold, codepoint);
        if (f >= 0) {
            // The glyph is looked up again because fontconfig's coverage data and the character
            // map FreeType selected need not agree.
            const FT_UInt glyph = FT_Get_Char_Index(faces_[f]->face, codepoint);
            if (glyph != 0) found = Source{f, glyph, bold && !faces_[f]->bold};
        }
    }
    // Glyph 0 is the font's missing-glyph box, and `rasterize` and `fontFileFor` recognise a
    // missing character by it. With no font at all the face stays -1, which `loadGlyph` refuses.
    if (found.face < 0 && !chain_[0].empty()) found = Source{chain_[bold ? 1 : 0].front(), 0, false};
    cache[codepoint] = found;
    return found;
}

// Leaves the glyph in the face's slot for the caller to read at once. False means the slot must
// not be used.
bool FontLibrary::loadGlyph(const Source& s, int pixelSize, bool render) {
    if (s.face < 0) return false;
    Face& f = *faces_[s.face];
    // The size is set only when it differs from the last one; `metrics` keeps the same record, so
    // any new code that resizes a face must update it too.
    if (f.pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        f.pixelSize = pixelSize;
    }
    if (FT_Load_Glyph(f.face, s.glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    // Done for unrendered loads as well, since thickening also widens the advance; otherwise
    // `advance` and `rasterize` would disagree on the same glyph.
    if (s.embolden) FT_GlyphSlot_Embolden(f.face->glyph);
    if (render && f.face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
        if (FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
    }
    return true;
}

GlyphBitmap FontLibrary::rasterize(std::uint32_t codepoint, int pixelSize, bool bold) {
    GlyphBitmap out;
    // Clamped before the key is made, here and in `advance`, so sizes of zero or less share the
    // entry for 1.
    pixelSize = std::max(1, pixelSize);
    const Source s = sourceFor(codepoint, bold);
    out.missing = s.glyph == 0;
    if (!loadGlyph(s, pixelSize, true)) return out;
    const FT_GlyphSlot slot = faces_[s.face]->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // FreeType counts in 64ths of a pixel: 608 becomes 9.5.
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    // A space has an advance but no pixels, so it returns here with the advance filled in and an
    // empty bitmap.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || out.width == 0 || out.height == 0) {
        out.width = out.height = 0;
        return out;
    }
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int row = 0; row < out.height; ++row) {
        // A negative pitch means the rows are stored bottom up. With 10 rows and a pitch of -16,
        // row 0 is read from offset 144. Copying `width` bytes per row drops the padding.
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + row * bm.pitch
                                                 : bm.buffer + (out.height - 1 - row) * -bm.pitch;
        std::memcpy(&out.pixels[static_cast<size_t>(row) * out.width], src, static_cast<size_t>(out.width));
    }
    advances_[advanceKey(codepoint, pixelSize, bold)] = out.advance;
    return out;
}

float FontLibrary::advance(std::uint32_t codepoint, int pixelSize, bool bold) {
    pixelSize = std::max(1, pixelSize);
    const std::uint64_t key = advanceKey(codepoint, pixelSize, bold);
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    const Source s = sourceFor(codepoint, bold);
    float a = 0;
    // A glyph that cannot be loaded gets an advance of 0, which is cached like any other.
    if (loadGlyph(s, pixelSize, false)) a = static_cast<float>(faces_[s.face]->face->glyph->advance.x) / 64.0f;
    advances_[key] = a;
    return a;
}

LineMetrics FontLibrary::metrics(int pixelSize, bool bold) {
    LineMetrics m;
    pixelSize = std::max(1, pixelSize);
    const std::vector<int>& chain = chain_[bold ? 1 : 0];
    if (chain.empty()) {
        m.ascender = pixelSize * 0.8f;
        m.descender = pixelSize * 0.2f;
        m.lineHeight = static_cast<float>(pixelSize);
        return m;
    }
    // The first font of the chain alone sets the line, so characters drawn from fallback fonts do
    // not change its height.
    Face& f = *faces_[chain.front()];
    if (f.pixelSize != pixelSize && FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
        f.pixelSize = pixelSize;
    }
    const FT_Size_Metrics& sm = f.face->size->metrics;
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    // FreeType gives the descender as negative below the baseline; `LineMetrics` wants it
    // positive.
    m.descender = -static_cast<float>(sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    return m;
}

std::string FontLibrary::fontFileFor(std::uint32_t codepoint, bool bold) {
    const Source s = sourceFor(codepoint, bold);
    if (s.face < 0 || s.glyph == 0) return "";
    return faces_[s.face]->file;
}

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    // Each step consumes at least one byte per code point, so the byte count is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size()) {
                valid = false;
                break;
            }
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static const std::uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        // `minimum` is indexed by the number of continuation bytes: C0 80 decodes to 0, below the
        // 0x80 a two-byte form must reach.
        if (valid && (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so the bytes after it are examined afresh and a valid
            // character among them survives. C0 80 therefore yields two replacements.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace platform::sdl
