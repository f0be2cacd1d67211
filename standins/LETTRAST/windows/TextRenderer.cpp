// Text through GDI: the font record becomes a LOGFONTW, the text is drawn white on black into a
// 32-bit device-independent bitmap of a memory device context, and each pixel's grey level is
// the mean of its three colours (ClearType's colour fringes average out).
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "standins/LETTRAST/TextRenderer.h"

namespace {

// Zero-initialising the record first keeps every field that isn't set here at 0, including the
// tail of the face name.
LOGFONTW LogFont(const FontRequest& request) {
  LOGFONTW font{};
  font.lfHeight = request.height;
  font.lfWidth = request.width;
  font.lfEscapement = request.escapement;
  font.lfOrientation = request.orientation;
  font.lfWeight = request.weight;
  font.lfItalic = request.italic ? 1 : 0;
  font.lfUnderline = request.underline ? 1 : 0;
  font.lfStrikeOut = request.strikeOut ? 1 : 0;
  font.lfCharSet = request.charSet;
  font.lfOutPrecision = request.outPrecision;
  font.lfClipPrecision = request.clipPrecision;
  font.lfQuality = request.quality;
  font.lfPitchAndFamily = request.pitchAndFamily;
  // At most 31 units are copied, so the last element stays 0 and ends the name; a longer name is
  // cut.
  const size_t n = std::min<size_t>(request.faceName.size(), LF_FACESIZE - 1);
  for (size_t i = 0; i < n; ++i)
    font.lfFaceName[i] = static_cast<WCHAR>(request.faceName[i]);
  return font;
}

}  // namespace

// Fills rows * cols bytes of `grey`, row by row from the top, and returns the text's width in
// pixels, at most `cols`. When a GDI object can't be created it returns 0 and leaves `grey`
// untouched; empty text also returns 0, but with `grey` all black.
int32_t RenderText(const std::vector<uint16_t>& text, const FontRequest& request, int32_t rows,
                   int32_t cols, uint8_t* grey) {
  if (rows <= 0 || cols <= 0 || grey == nullptr) return 0;
  const LOGFONTW logFont = LogFont(request);
  HFONT font = CreateFontIndirectW(&logFont);
  if (font == nullptr) return 0;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (dc == nullptr) {
    DeleteObject(font);
    return 0;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = cols;
  info.bmiHeader.biHeight = -rows;  // top-down
  info.bmiHeader.biPlanes = 1;
  // Four bytes a pixel leave no padding at the end of a row, so pixel i starts at byte 4 * i.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  int32_t width = 0;
  if (bitmap != nullptr && bits != nullptr) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    std::memset(bits, 0, static_cast<size_t>(rows) * static_cast<size_t>(cols) * 4);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    std::vector<WCHAR> units(text.begin(), text.end());
    const int length = static_cast<int>(units.size());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE extent{};
    if (length > 0) GetTextExtentPoint32W(dc, units.data(), length, &extent);
    // Centres the line vertically: 40 rows and a 30-pixel font give a top of 5. A taller font gets
    // a negative top and is clipped above and below.
    TextOutW(dc, 0, (rows - metrics.tmHeight) / 2, units.data(), length);
    // GDI may batch drawing calls, so they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* pixels = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(rows) * static_cast<size_t>(cols); ++i) {
      // The fourth byte holds no colour and is skipped. Colours 255, 128 and 0 sum to 383 and give
      // 127.
      grey[i] = static_cast<uint8_t>((pixels[4 * i] + pixels[4 * i + 1] + pixels[4 * i + 2]) / 3);
    }
    width = std::min<int32_t>(extent.cx, cols);
    // The old objects go back first, because a bitmap or font can't be properly deleted while it
    // is selected into a device context.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteObject(font);
  return width;
}
