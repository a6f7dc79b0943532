#pragma once

#include "gui/widgets/LangWindow.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

class ButtonPanel;
class FlatButton;
class TitlePanel;

// Step 1: lists the configuration folders and lets the user pick the one to open.
class TFOpenConf : public QDialog, public LangWindow
{
    Q_OBJECT
public:
    TFOpenConf(AppValues& values, QWidget* parent);

    void Set_Lang() override;

    TitlePanel* P_Title;
    QLabel* Label1;
    QListWidget* ListBox1;
    ButtonPanel* P_Button;
    FlatButton* Btn_OK;
    FlatButton* Btn_Cancel;

    QStringList SL;
    QString Name_Conf;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ListBox1Click();

    AppValues& m_values;
};

} // namespace tessel::gui
