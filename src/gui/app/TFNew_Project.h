#pragma once

#include "gui/widgets/LangWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

class ButtonPanel;
class FlatButton;
class TitlePanel;

// Step 1: creates a configuration folder under PROJECTS and makes it the active configuration.
class TFNew_Project : public QDialog, public LangWindow
{
    Q_OBJECT
public:
    TFNew_Project(AppValues& values, QWidget* parent);

    void Set_Lang() override;

    TitlePanel* P_Title;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    ButtonPanel* P_Button;
    FlatButton* Btn_OK;
    FlatButton* Btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    AppValues& m_values;
};

} // namespace tessel::gui
