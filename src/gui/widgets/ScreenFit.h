#pragma once

#include <QMargins>
#include <QPointer>
#include <QSize>

class QRect;
class QScreen;
class QScrollArea;
class QWidget;

namespace tessel::gui {

// Keeps a top-level window inside the available area of the screen it opens on, at any display
// scaling. A window that the screen holds keeps its own size and layout, untouched. One that it does
// not hold is made as large as the screen allows, and what was above its bottom panel moves into a
// scroll area, so that the panel with OK and Cancel stays in sight while the rest scrolls.
//
// A window laid out by a box layout gives its size by resize() or setFixedSize(); a window that places
// its controls by pixels gives its client size through setClientSize(), and places its bottom panel
// through it too, as the panel's place depends on how much of that size the screen holds.
class ScreenFit
{
public:
    explicit ScreenFit(QWidget* window);

    // The panel that stays at the bottom, outside the scrolled part; none by default.
    void setBottomPanel(QWidget* panel) { m_bottom = panel; }

    // For a window placed by pixels: its whole client area, which the window takes as its fixed size
    // as far as its screen holds it. While the window is shown, it stays on the screen.
    void setClientSize(QSize size);

    // Before the window is shown: the size that fits the screen the window opens on.
    void beforeShow();
    // After it is shown, when its frame is known: moves it back onto the screen, smaller if need be.
    void afterShow();

    // The scroll area made for a window that the screen did not hold; null until then.
    QScrollArea* scrollArea() const { return m_area; }

    // The area of a screen that a window's frame may cover.
    static QRect availableArea(const QScreen* screen);

private:
    QScreen* targetScreen() const;
    QMargins frameMargins() const;
    // The client size the window should take for a natural size, on its screen, within a frame.
    QSize fittedSize(QSize natural, QMargins frame) const;
    void apply(QSize natural);
    void makeScrollable();
    void placeInside();
    void layoutPlaced();

    QWidget* m_window;
    QPointer<QWidget> m_bottom;
    QScrollArea* m_area = nullptr;
    QWidget* m_content = nullptr;
    // The size the window asks for; empty while it is the window's own size.
    QSize m_natural;
    // The size given to the window here, to tell it from a size the user chose since.
    QSize m_given;
    // The frame that m_given was reckoned with.
    QMargins m_frame;
    bool m_placedByPixels = false;
    bool m_fixed = false;
};

} // namespace tessel::gui
