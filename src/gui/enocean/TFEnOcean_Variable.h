#pragma once

#include "enocean/TEnOcean_Model.h"
#include "enocean/UEnOcean_Variable_Check.h"
#include "gui/enocean/EditMode.h"
#include "gui/widgets/DialogBase.h"
#include "map/VariableMap.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QAction;

namespace tessel {
struct AppValues;
class TCatalog_EnOcean;
} // namespace tessel

namespace tessel::gui {

// Picks a profile and one of its data fields from the catalog, with the position and start bit
// the gateway exposes it at. It checks the choice against the access window's selected device but
// never changes the model; after OK the access window hands the choice to the model's edits.
class TFEnOcean_Variable : public DialogBase
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 460;
    static constexpr int ClientHeight = 390;

    // model is the access window's; the dialog only reads it.
    TFEnOcean_Variable(AppValues& values, const TEnOcean_Model& model, QWidget* parent);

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
    ProfileNumbers chosenProfile() const;

    // In modify mode, what changes: the profile entry or one of its variables.
    enum class ModifyTarget { Eep = 0, Variable = 1 };

    EditMode Mode = EditMode::Add;
    ModifyTarget Modify_EEP_Var = ModifyTarget::Eep;
    int EEP_Index = -1;

protected:
    void applyControlTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void Btn_OKClick();
    const TCatalog_EnOcean& catalog() const;
    void resetVariableInputs();
    // Says when the chosen TYPE has no messages in the catalog, with a link to the TYPE that carries them.
    void showTypeHint();
    void useCarryingType();
    VariableChoice::Kind kind() const;
    // Where the Position and Bit Start meet another variable, or the Position text is no number.
    void showPlaceNotes();
    void proposeNextFreePosition();
    // The map of the model's devices and, in modify mode, the map's row of the variable being changed.
    int replacedRow(const VariableMap& map) const;

    AppValues& m_values;
    const TEnOcean_Model& m_model;
    // Where the last preloading came from: the device checked against, and the variable being
    // changed, which is no duplicate of itself.
    int m_indDev = -1;
    int m_indEEP = -1;
    int m_indVar = -1;
    CatalogChoice m_choice;

    // Tests find these by their object names.
    QLabel* L_EEP = nullptr;
    QLabel* L_EEP_RORG = nullptr;
    QComboBox* CB_EEP_Rorg = nullptr;
    QLabel* L_EEP_FUNC = nullptr;
    QComboBox* CB_EEP_Func = nullptr;
    QLabel* L_EEP_TYPE = nullptr;
    QComboBox* CB_EEP_Type = nullptr;
    QLabel* L_TypeHint = nullptr;
    QLabel* L_Variable = nullptr;
    QLabel* L_Var_CASE = nullptr;
    QComboBox* CB_Var_Case = nullptr;
    QLabel* L_Var_Variable = nullptr;
    QComboBox* CB_Var_Variable = nullptr;
    QLabel* L_Var_Position = nullptr;
    QLineEdit* E_Var_Position = nullptr;
    QLabel* L_Var_BitStart = nullptr;
    QComboBox* CB_Var_BitStart = nullptr;
    // A button inside the Position box's right end, so that the box keeps its size.
    QAction* A_Var_NextPosition = nullptr;
    // Beside OK, where the eye goes before confirming; every sentence in its tooltip.
    QLabel* L_Var_PlaceNote = nullptr;
};

} // namespace tessel::gui
