#pragma once

#include "gui/widgets/Look.h"

#include "enocean/UEnOcean_Variable_Check.h"
#include "gui/widgets/LangWindow.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tessel {
struct AppValues;
class TCatalog_EnOcean;
class TEnOcean_Model;
} // namespace tessel

namespace tessel::gui {

class ButtonPanel;
class FlatButton;
class TitlePanel;

// Picks a profile and one of its data fields from the catalog, with the position and start bit
// the gateway exposes it at. It checks the choice against the access window's selected device but
// never changes the model; the access window does that after OK.
class TFEnOcean_Variable : public QDialog, public LangWindow
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 460;
    static constexpr int ClientHeight = 390;
    static constexpr int TitleHeight = TitlePanel::Height;
    static constexpr int ButtonPanelHeight = ButtonPanel::Height;

    // model is the access window's; the dialog only reads it.
    TFEnOcean_Variable(AppValues& values, const TEnOcean_Model& model, QWidget* parent);

    void Set_Lang() override;

    // Preloads the inputs from the device's entry and variable (-1 for none); with no entry the
    // inputs keep the previous use's choices. A profile, case or field the catalog lacks leaves
    // its box without a choice.
    void ShowData_Uni_Add_Var(int Ind_Dev, int Ind_EEP, int Ind_Var);
    // Refills the boxes that depend on box.
    void CB_EEP_Var_Change(QComboBox* box);
    // The OK check: shows the refusal's text and gives false, or sets EEP_Index and gives true.
    bool Check_Data();

    // What the inputs choose now.
    CatalogPositions positions() const;
    // The choice of the last check that passed: the profile numbers and the variable to store.
    const CatalogChoice& choice() const { return m_choice; }
    TVarEnOcean chosenVariable() const;

    int Mode = 0;           // 0 add, 1 modify
    int Modify_EEP_Var = 0; // in modify mode: 0 the profile entry, 1 the variable
    int EEP_Index = -1;

    TitlePanel* P_Title;
    QLabel* L_EEP;
    QLabel* L_EEP_RORG;
    QComboBox* CB_EEP_Rorg;
    QLabel* L_EEP_FUNC;
    QComboBox* CB_EEP_Func;
    QLabel* L_EEP_TYPE;
    QComboBox* CB_EEP_Type;
    QLabel* L_Variable;
    QLabel* L_Var_CASE;
    QComboBox* CB_Var_Case;
    QLabel* L_Var_Variable;
    QComboBox* CB_Var_Variable;
    QLabel* L_Var_Position;
    QLineEdit* E_Var_Position;
    QLabel* L_Var_BitStart;
    QComboBox* CB_Var_BitStart;
    ButtonPanel* P_Button;
    FlatButton* Btn_OK;
    FlatButton* Btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void Btn_OKClick();
    const TCatalog_EnOcean& catalog() const;
    void resetVariableInputs();
    VariableChoice::Kind kind() const;

    AppValues& m_values;
    const TEnOcean_Model& m_model;
    // Where the last preloading came from: the device checked against, and the variable being
    // changed, which is no duplicate of itself.
    int m_indDev = -1;
    int m_indEEP = -1;
    int m_indVar = -1;
    CatalogChoice m_choice;
};

} // namespace tessel::gui
