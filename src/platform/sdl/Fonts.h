#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

/// One glyph rasterised at a pixel size: an 8-bit coverage bitmap, rows top to bottom.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;     // pixels from the pen to the bitmap's left edge
    int top = 0;      // pixels from the baseline up to the bitmap's top row
    float advance = 0;  // pixels the pen moves
    bool missing = false;  // no font has this character: the bitmap is the missing-glyph box
    std::vector<std::uint8_t> pixels;
};

struct LineMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below it (positive)
    float lineHeight = 0;
};

/// The system's free fonts through fontconfig and FreeType: DejaVu Sans for Latin and Cyrillic,
/// Noto Sans CJK for Chinese and Japanese, and for any other character whatever installed font
/// fontconfig finds that has it. Works without a window (no GL here).
class FontLibrary {
public:
    /// The one library of the process; opened on first use.
    static FontLibrary& get();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// False, with a logged reason, when no font could be opened at all.
    bool ok() const { return !faces_.empty(); }
    GlyphBitmap rasterize(std::uint32_t codepoint, int pixelSize, bool bold);
    /// The advance alone (cheaper than rasterising; cached).
    float advance(std::uint32_t codepoint, int pixelSize, bool bold);
    LineMetrics metrics(int pixelSize, bool bold);
    /// The font file that draws `codepoint` ("" when none has it).
    std::string fontFileFor(std::uint32_t codepoint, bool bold);

private:
    FontLibrary();
    struct Face;
    struct Source {
        int face = -1;
        unsigned glyph = 0;
        bool embolden = false;  // no bold face: thicken the regular one
    };
    int openFace(const std::string& file, int index, bool isBold);
    int matchFace(const std::string& pattern, bool bold, std::uint32_t mustHave);
    Source sourceFor(std::uint32_t codepoint, bool bold);
    bool loadGlyph(const Source& s, int pixelSize, bool render);

    void* library_ = nullptr;  // FT_Library
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::string, int> faceByFile_;
    std::vector<int> chain_[2];  // regular, bold: the fonts tried in order
    std::map<std::uint32_t, Source> sources_[2];
    std::map<std::uint64_t, float> advances_;
};

/// Decodes UTF-8; a malformed byte becomes U+FFFD and decoding goes on.
std::vector<std::uint32_t> decodeUtf8(const std::string& text);

} // namespace platform::sdl
