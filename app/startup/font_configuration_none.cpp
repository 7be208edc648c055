/*
 * Gives no font configuration to report and nothing to load.
 */
#include "app/startup/font_configuration.h"

bool HasFontConfiguration() { return false; }

void LoadFontConfiguration() {}
