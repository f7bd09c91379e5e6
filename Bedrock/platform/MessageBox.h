#pragma once

#include <string>

namespace platform
{

// A modal box with an OK button and no owner window. Without a display, or
// when CI is set, the text goes to standard error instead, so nothing waits
// for a click.
void ShowMessageBox(const std::string& text, const std::string& caption);

}
