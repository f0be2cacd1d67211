// The pixel density of the desktop, in pixels per logical inch, from which a font's size in
// points becomes a size in pixels.
#pragma once

#include <cstdint>

struct PixelDensity {
  int32_t horizontal;
  int32_t vertical;
};

// On Windows the LOGPIXELSX and LOGPIXELSY values of a device context of the desktop window,
// taken for the call and released before it returns; elsewhere there is no desktop to ask, and
// the density is the usual 96 by 96.
PixelDensity DesktopPixelDensity();
