#pragma once

#include "app/AppValues.h"
#include "gui/widgets/ScreenFit.h"

#include <QWidget>

#include <functional>

class QLabel;
class QFrame;
class QTimer;
class QPushButton;
class QDialog;
class QNetworkAccessManager;

namespace tessel {
struct ProgramRun;
}

namespace tessel::gui {

class FlatButton;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;

// The main window: the product, the active configuration and the four steps.
class TFDivezaRavaDudo : public QWidget
{
    Q_OBJECT
public:
    // programFolder is the folder of the executable; tests pass a temporary one.
    explicit TFDivezaRavaDudo(const QString& programFolder, QWidget* parent = nullptr);
    ~TFDivezaRavaDudo() override;

    AppValues& values() { return m_values; }

    // Opens the window inside the available area of its screen (see ScreenFit).
    void setVisible(bool visible) override;

    // Creates the other windows once, in their fixed order, hidden.
    void createWindows();

    void Set_Lang();
    // After the table has taken another language: this window and every window that follows a
    // change at once take the new texts.
    void Change_Language();
    void Btn_Click(QPushButton* sender);
    void Timer_UpdateTimer();
    // Says, in an error box, that the catalog could not be read at start-up; nothing when it was.
    // main() calls it once the window shows.
    void reportCatalogProblem();
    // Writes the settings file; a failure is shown in an error box and gives false.
    bool Save_Setting();
    // Runs a program and waits until it ends or 150 s pass; the windows repaint meanwhile but take
    // no input. The update window runs the updater through it.
    ProgramRun Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo);

    // Runs the version check: the options window's, over HTTP1; tests put a fake in.
    std::function<bool()> versionCheck;

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* LL_Update;
    FlatButton* Btn_Info;
    FlatButton* Btn_Opz;
    FlatButton* Btn_Close;
    QLabel* L_Begin;
    QFrame* Shape2;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QLabel* L_Step_1;
    FlatButton* Btn_New;
    FlatButton* Btn_Open;
    QLabel* L_Step_2;
    FlatButton* Btn_Prm_Gen;
    QLabel* L_Step_3;
    FlatButton* Btn_EnOcean_Access;
    QLabel* L_Step_4;
    FlatButton* Btn_CreateBin;
    // Right of step 4, shown while the active configuration's variable map has warnings: how many,
    // and a button that opens the map on the saved devices.
    QLabel* L_Step_4_MapWarnings;
    FlatButton* Btn_Step_4_Map;
    QLabel* L_Korvan;
    QFrame* Shape1;
    QLabel* L_Step_5;
    QLabel* L_Step_6;
    QLabel* L_Step_7;
    QLabel* L_Step_8;
    QTimer* Timer_Update;

    TFNew_Project* FNew_Project = nullptr;
    TFOpenConf* FOpenConf = nullptr;
    // Windows of the later steps; each stays null until its window exists.
    TFAbout* FAbout = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    // The HTTP client of the version check.
    QNetworkAccessManager* HTTP1 = nullptr;
    QDialog* FParGen = nullptr;
    QDialog* FBoot = nullptr;
    QDialog* FEnOcean_SetAccess2 = nullptr;
    QDialog* FEnOcean_Device = nullptr;
    QDialog* FEnOcean_Variable = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& programFolder);
    void layoutControls();
    void showActiveConfiguration();
    void Create_New_Project();
    void Open_Project();
    void Update_Device();
    void updateTimerState();
    // Counts the warnings of the saved configuration's map anew.
    void showMapWarnings();
    void openVariableMap();

    AppValues m_values;
    QString m_catalogFile;
    QString m_catalogError; // empty when the catalog was read
    ScreenFit m_fit{this};
};

} // namespace tessel::gui
