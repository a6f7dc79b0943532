#pragma once

namespace tessel::gui {

// What the device and variable dialogs are shown for; the access window sets it before each use.
enum class EditMode { Add = 0, Modify = 1 };

} // namespace tessel::gui
