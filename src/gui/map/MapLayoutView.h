#pragma once

#include "print/MapLayout.h"

#include <QWidget>

#include <memory>

namespace tessel::gui {

// The layout picture of the map window: a line per Position, a bar per variable. A click on a bar
// tells which map row it shows.
class MapLayoutView : public QWidget
{
    Q_OBJECT
public:
    explicit MapLayoutView(QWidget* parent);

    // The map must live as long as the view shows it.
    void setMap(const VariableMap* map);
    void setSelectedRow(int row);
    int selectedRow() const { return m_selected; }
    const print::MapLayout* layout() const { return m_layout.get(); }
    static print::MapLayout::Metrics metrics();

    // Where the bar of a map row starts, in the view's coordinates (for tests and scrolling); an
    // empty rectangle when the row has none.
    QRect barRect(int row) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    static constexpr int Margin = 4;

    std::unique_ptr<print::MapLayout> m_layout;
    int m_selected = -1;
};

} // namespace tessel::gui
