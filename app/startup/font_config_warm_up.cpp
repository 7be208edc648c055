/*
 * Returns a WarmUp that loads the font configuration, or an empty one where there is none.
 */
#include "app/startup/font_config_warm_up.h"

#include "app/startup/font_configuration.h"

WarmUp StartFontConfigWarmUp() {
  if (!HasFontConfiguration()) return WarmUp();
  return WarmUp(LoadFontConfiguration);
}
