#pragma once

#include "platform/PlatformTypes.h"

// Files dropped on the main window become project content.
void ImportDroppedFiles(HDROP drop);
