/*
 * Reports a fixed density of 96 by 96, asking no display.
 */
#include "platform/DisplayDensity.h"

PixelDensity DesktopPixelDensity() {
  return {96, 96};
}
