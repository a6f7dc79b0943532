#pragma once

#include "gui/widgets/DialogBase.h"

#include <QStringList>

class QLabel;
class QListWidget;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

// Step 1: lists the configuration folders and lets the user pick the one to open.
class TFOpenConf : public DialogBase
{
    Q_OBJECT
public:
    TFOpenConf(AppValues& values, QWidget* parent);

    QLabel* Label1;
    QListWidget* ListBox1;

    QStringList SL;
    QString Name_Conf;

protected:
    void applyControlTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ListBox1Click();

    AppValues& m_values;
};

} // namespace tessel::gui
