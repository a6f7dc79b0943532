#pragma once

#include "gui/widgets/DialogBase.h"

class QLabel;
class QLineEdit;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

// Step 1: creates a configuration folder under PROJECTS and makes it the active configuration.
class TFNew_Project : public DialogBase
{
    Q_OBJECT
public:
    TFNew_Project(AppValues& values, QWidget* parent);

    QLabel* Label1;
    QLineEdit* E_New_Proj;

protected:
    void applyControlTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    AppValues& m_values;
};

} // namespace tessel::gui
