// Text through FreeType, in the font that fontconfig matches to the face name, weight and slant
// (a face name it does not know, "Arial" on most Linux machines, gets the nearest font it has,
// e.g. DejaVu Sans). A character that the matched font lacks is drawn from a font that fontconfig
// finds for it, where there is one. Bold and italic are drawn by FreeType when the font has no
// such style of its own. Each call opens and closes its own FreeType instance, so that calls on
// different threads share nothing.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "standins/LETTRAST/TextRenderer.h"

namespace {

constexpr int32_t kDefaultPixelHeight = 16;  // a font record of height 0
constexpr int32_t kBoldWeight = 600;

std::vector<uint32_t> CodePoints(const std::vector<uint16_t>& units) {
  std::vector<uint32_t> points;
  for (size_t i = 0; i < units.size(); ++i) {
    const uint32_t unit = units[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      points.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      points.push_back(unit);
    }
  }
  return points;
}

std::string Utf8(const std::vector<uint16_t>& units) {
  std::string text;
  for (uint32_t code : CodePoints(units)) {
    if (code < 0x80) {
      text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (code >> 6)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      text.push_back(static_cast<char>(0xE0 | (code >> 12)));
      text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 | (code >> 18)));
      text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return text;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The font configuration of the renderer's own, loaded at its first use and given back when the
// stand-in is unloaded; the process's default configuration is left alone.
class FontConfiguration {
 public:
  static FcConfig* Get() {
    static FontConfiguration configuration;
    return configuration.config_;
  }
  ~FontConfiguration() {
    if (config_ != nullptr) FcConfigDestroy(config_);
  }

 private:
  FontConfiguration() : config_(FcInitLoadConfigAndFonts()) {}
  FcConfig* config_;
};

struct FontFile {
  std::string path;
  int index = 0;
};

// The font that fontconfig matches to the request; with `code` not 0, one that holds that
// character. False when it has none.
bool MatchFont(const FontRequest& request, uint32_t code, FontFile& file) {
  FcConfig* config = FontConfiguration::Get();
  Pattern pattern(FcPatternCreate());
  if (config == nullptr || !pattern) return false;
  const std::string face = request.faceName.empty() ? "Arial" : Utf8(request.faceName);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                      request.weight >= kBoldWeight ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (code != 0) {
    FcCharSet* characters = FcCharSetCreate();
    FcCharSetAddChar(characters, code);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters);
    FcCharSetDestroy(characters);
  }
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return false;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch || path == nullptr) {
    return false;
  }
  file.path = reinterpret_cast<const char*>(path);
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index) != FcResultMatch) file.index = 0;
  return true;
}

// One FreeType instance and the faces opened in it, for one rendering.
class Faces {
 public:
  Faces() { ok_ = FT_Init_FreeType(&library_) == 0; }
  ~Faces() {
    for (auto& entry : faces_)
      FT_Done_Face(entry.second);
    if (ok_) FT_Done_FreeType(library_);
  }
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;

  // The face of a file at the request's size; null when it cannot be opened.
  FT_Face Open(const FontFile& file, const FontRequest& request) {
    if (!ok_) return nullptr;
    for (auto& entry : faces_) {
      if (entry.first == file.path) return entry.second;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.path.c_str(), file.index, &face) != 0) return nullptr;
    if (!SetSize(face, request)) {
      FT_Done_Face(face);
      return nullptr;
    }
    faces_.emplace_back(file.path, face);
    return face;
  }

 private:
  static bool SetSize(FT_Face face, const FontRequest& request) {
    // A negative height is the character (em) height, a positive one the cell height (ascent
    // and descent), as GDI reads them. A width, GDI's average character width, is taken as half
    // the em width.
    const FT_Long width =
        request.width == 0 ? 0 : 2 * std::abs(static_cast<FT_Long>(request.width));
    if (request.height <= 0) {
      const FT_UInt height = request.height == 0
                                 ? kDefaultPixelHeight
                                 : static_cast<FT_UInt>(-static_cast<int64_t>(request.height));
      return FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(width), height) == 0;
    }
    FT_Size_RequestRec size{};
    size.type = FT_SIZE_REQUEST_TYPE_CELL;
    size.width = width * 64;
    size.height = static_cast<FT_Long>(request.height) * 64;
    return FT_Request_Size(face, &size) == 0;
  }

  FT_Library library_ = nullptr;
  bool ok_ = false;
  std::vector<std::pair<std::string, FT_Face>> faces_;
};

// Adds the glyph's coverage at (left, top) to the image, keeping the darker ink of overlaps.
void Blit(const FT_Bitmap& bitmap, int32_t left, int32_t top, int32_t rows, int32_t cols,
          uint8_t* grey) {
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const int64_t r = static_cast<int64_t>(top) + y;
    if (r < 0 || r >= rows) continue;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      const int64_t c = static_cast<int64_t>(left) + x;
      if (c < 0 || c >= cols) continue;
      const uint8_t value = bitmap.buffer[static_cast<int64_t>(y) * bitmap.pitch + x];
      uint8_t& pixel = grey[r * cols + c];
      pixel = std::max(pixel, value);
    }
  }
}

void Line(int32_t row, int32_t thickness, int32_t width, int32_t rows, int32_t cols,
          uint8_t* grey) {
  for (int32_t r = row; r < row + std::max(thickness, 1); ++r) {
    if (r < 0 || r >= rows) continue;
    for (int32_t c = 0; c < std::min(width, cols); ++c)
      grey[static_cast<int64_t>(r) * cols + c] = 255;
  }
}

}  // namespace

int32_t RenderText(const std::vector<uint16_t>& text, const FontRequest& request, int32_t rows,
                   int32_t cols, uint8_t* grey) {
  if (rows <= 0 || cols <= 0 || grey == nullptr) return 0;
  FontFile file;
  if (!MatchFont(request, 0, file)) return 0;
  Faces faces;
  FT_Face main = faces.Open(file, request);
  if (main == nullptr) return 0;

  const FT_Size_Metrics& metrics = main->size->metrics;
  const int32_t ascent = static_cast<int32_t>((metrics.ascender + 63) >> 6);
  const int32_t descent = static_cast<int32_t>((-metrics.descender + 63) >> 6);
  const int32_t baseline = (rows - (ascent + descent)) / 2 + ascent;
  const bool bold = request.weight >= kBoldWeight;

  int64_t pen = 0;  // in 26.6 pixels
  for (uint32_t code : CodePoints(text)) {
    FT_Face face = main;
    FT_UInt index = FT_Get_Char_Index(face, code);
    FontFile other;
    if (index == 0 && MatchFont(request, code, other)) {
      if (FT_Face found = faces.Open(other, request); found != nullptr) {
        if (FT_UInt i = FT_Get_Char_Index(found, code); i != 0) face = found, index = i;
      }
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0) {
        FT_Outline_Embolden(&slot->outline,
                            FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24);
      }
      if (request.italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0) {
        FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // slanted by about 12 degrees
        FT_Outline_Transform(&slot->outline, &shear);
      }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
    Blit(slot->bitmap, static_cast<int32_t>((pen >> 6) + slot->bitmap_left),
         baseline - slot->bitmap_top, rows, cols, grey);
    pen += slot->advance.x;
  }
  const int32_t width = static_cast<int32_t>(std::min<int64_t>((pen + 32) >> 6, cols));

  const int32_t thickness = std::max<int32_t>(
      1, static_cast<int32_t>(FT_MulFix(main->underline_thickness, metrics.y_scale) >> 6));
  if (request.underline) {
    const int32_t below =
        static_cast<int32_t>(-FT_MulFix(main->underline_position, metrics.y_scale) >> 6);
    Line(baseline + std::max(below, 1), thickness, width, rows, cols, grey);
  }
  if (request.strikeOut) Line(baseline - ascent * 3 / 10, thickness, width, rows, cols, grey);
  return width;
}
