#pragma once

#include "gui/widgets/DialogBase.h"

#include <functional>

class QLabel;
class QUrl;

namespace tessel::gui {

// Information window: product, software code, program version and document code. It shows no
// language texts.
class TFAbout : public DialogBase
{
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent);

    // Hands a web address to the desktop; tests replace it so no browser starts.
    std::function<void(const QUrl&)> openUrl;

    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label9;
    QLabel* Label3;
    QLabel* Label10;
    QLabel* Label8;
    QLabel* Label12;
    QLabel* Label4;
    FlatButton* LbButton1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openProductPage();
};

} // namespace tessel::gui
