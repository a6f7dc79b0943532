#pragma once

namespace tessel::gui {

// A window that applies its captions and hints from the language table.
class LangWindow
{
public:
    virtual ~LangWindow() = default;
    virtual void Set_Lang() = 0;
};

} // namespace tessel::gui
