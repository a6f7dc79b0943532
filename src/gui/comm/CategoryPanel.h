#pragma once

#include <QWidget>

class QToolButton;

namespace tessel::gui {

// One captioned panel of a category panel group: a header that folds the panel to its caption
// and a body holding controls at fixed positions.
class CategoryPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HeaderHeight = 24;

    CategoryPanel(const QString& objectName, QWidget* parent);

    void setCaption(const QString& caption);
    QString caption() const;

    // Height of the whole panel, header included, while it is unfolded.
    void setExpandedHeight(int height);
    int expandedHeight() const { return m_expandedHeight; }

    void setCollapsed(bool collapsed);
    bool isCollapsed() const;

    QWidget* body() const { return m_body; }
    QToolButton* header() const { return m_header; }

private:
    void applyHeight();

    QToolButton* m_header;
    QWidget* m_body;
    int m_expandedHeight = HeaderHeight;
};

} // namespace tessel::gui
