/*
 * Reads the desktop's pixels per inch on both axes, or gives 96 by 96 without a device context.
 */
#include "platform/DisplayDensity.h"

#include <windows.h>

PixelDensity DesktopPixelDensity() {
  const HWND desktop = GetDesktopWindow();
  const HDC dc = GetDC(desktop);
  if (dc == nullptr) return {96, 96};
  const PixelDensity density{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
  ReleaseDC(desktop, dc);
  return density;
}
