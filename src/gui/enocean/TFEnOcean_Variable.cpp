#include "gui/enocean/TFEnOcean_Variable.h"

#include "app/AppValues.h"
#include "catalog/UEnOcean_Catalog.h"
#include "enocean/TEnOcean_Model.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "map/MapText.h"
#include "map/VariableMap.h"
#include "radio/TeachIn.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace tessel::gui {

namespace {

constexpr int LabelLeft = 16;
constexpr int InputLeft = 134;
constexpr int InputWidth = 307;
constexpr int InputHeight = 21;
const QColor WarningColour(192, 64, 0);
constexpr int NoteMargin = 8;

QLabel* makeLabel(const QString& name, QWidget* parent, int top, bool heading = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(LabelLeft, heading ? top : top + 3);
    if (heading)
        makeGreyLabel(label, true);
    return label;
}

QComboBox* makeCombo(const QString& name, QWidget* parent, int top)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->setGeometry(InputLeft, top, InputWidth, InputHeight + 1);
    return box;
}

// Replacing a box's items leaves nothing chosen in it (an empty box would otherwise pick its
// first new item by itself).
void fillBox(QComboBox* box, const QStringList& items)
{
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
}

void chooseItem(QComboBox* box, int index)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

TFEnOcean_Variable::TFEnOcean_Variable(AppValues& values, const TEnOcean_Model& model, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FEnOcean_Variable",
                  .texts = {.caption = TextId::AddVariableCaption,
                            .description = TextId::AddVariableDesc,
                            .ok = TextId::VariableOk,
                            .okHint = TextId::VariableOkHint,
                            .cancel = TextId::VariableCancel,
                            .cancelHint = TextId::VariableCancelHint},
                  .fixedButtons = true,
                  .languageChange = LanguageChange::AtNextStart},
                 parent),
      m_values(values), m_model(model)
{
    FormCreate();
}

const TCatalog_EnOcean& TFEnOcean_Variable::catalog() const
{
    return m_values.catalogOrEmpty();
}

void TFEnOcean_Variable::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);

    L_EEP = makeLabel(QStringLiteral("L_EEP"), this, 70, true);
    L_EEP_RORG = makeLabel(QStringLiteral("L_EEP_RORG"), this, 99);
    CB_EEP_Rorg = makeCombo(QStringLiteral("CB_EEP_Rorg"), this, 99);
    L_EEP_FUNC = makeLabel(QStringLiteral("L_EEP_FUNC"), this, 127);
    CB_EEP_Func = makeCombo(QStringLiteral("CB_EEP_Func"), this, 127);
    L_EEP_TYPE = makeLabel(QStringLiteral("L_EEP_TYPE"), this, 155);
    CB_EEP_Type = makeCombo(QStringLiteral("CB_EEP_Type"), this, 155);
    // In the gap under the TYPE row, shown only for a TYPE without messages.
    L_TypeHint = new QLabel(this);
    L_TypeHint->setObjectName(QStringLiteral("L_TypeHint"));
    L_TypeHint->setGeometry(LabelLeft, 179, InputLeft + InputWidth - LabelLeft, 26);
    L_TypeHint->setWordWrap(true);
    L_TypeHint->setTextFormat(Qt::RichText);
    L_TypeHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_TypeHint->hide();
    connect(L_TypeHint, &QLabel::linkActivated, this, &TFEnOcean_Variable::useCarryingType);
    L_Variable = makeLabel(QStringLiteral("L_Variable"), this, 206, true);
    L_Var_CASE = makeLabel(QStringLiteral("L_Var_CASE"), this, 235);
    CB_Var_Case = makeCombo(QStringLiteral("CB_Var_Case"), this, 235);
    L_Var_Variable = makeLabel(QStringLiteral("L_Var_Variable"), this, 263);
    CB_Var_Variable = makeCombo(QStringLiteral("CB_Var_Variable"), this, 263);
    L_Var_Position = makeLabel(QStringLiteral("L_Var_Position"), this, 291);
    E_Var_Position = new QLineEdit(this);
    E_Var_Position->setObjectName(QStringLiteral("E_Var_Position"));
    E_Var_Position->setGeometry(InputLeft, 291, InputWidth, InputHeight);
    L_Var_BitStart = makeLabel(QStringLiteral("L_Var_BitStart"), this, 319);
    CB_Var_BitStart = makeCombo(QStringLiteral("CB_Var_BitStart"), this, 319);
    for (int bit = 0; bit < 8; ++bit)
        CB_Var_BitStart->addItem(QString::number(bit));
    CB_Var_BitStart->setCurrentIndex(0);

    A_Var_NextPosition = new QAction(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
    A_Var_NextPosition->setObjectName(QStringLiteral("A_Var_NextPosition"));
    E_Var_Position->addAction(A_Var_NextPosition, QLineEdit::TrailingPosition);

    addButtonPanel();
    placeChrome(ClientWidth, ClientHeight);
    L_Var_PlaceNote = new QLabel(P_Button);
    L_Var_PlaceNote->setObjectName(QStringLiteral("L_Var_PlaceNote"));
    L_Var_PlaceNote->setWordWrap(true);
    L_Var_PlaceNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette notePalette = L_Var_PlaceNote->palette();
    notePalette.setColor(QPalette::WindowText, WarningColour);
    L_Var_PlaceNote->setPalette(notePalette);
    L_Var_PlaceNote->hide();
    // Enter confirms from any input; the flat buttons' own frame stays, so OK looks as before.
    Btn_OK->setDefault(true);

    connect(Btn_OK, &QPushButton::clicked, this, &TFEnOcean_Variable::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QComboBox* box : {CB_EEP_Rorg, CB_EEP_Func, CB_EEP_Type, CB_Var_Case, CB_Var_Variable})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { CB_EEP_Var_Change(box); });
    connect(E_Var_Position, &QLineEdit::textChanged, this, &TFEnOcean_Variable::showPlaceNotes);
    connect(CB_Var_BitStart, &QComboBox::currentIndexChanged, this, &TFEnOcean_Variable::showPlaceNotes);
    connect(A_Var_NextPosition, &QAction::triggered, this, &TFEnOcean_Variable::proposeNextFreePosition);

    Set_Lang();
    // The catalog is read before the windows are made and never changes afterwards.
    fillBox(CB_EEP_Rorg, catalog().Rorg_SL);
}

void TFEnOcean_Variable::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    L_EEP->setText(lang[TextId::EepGroup]);
    L_Variable->setText(lang[TextId::VariableGroup]);
    const std::array<std::pair<QLabel*, QWidget*>, 7> rows = {{
        {L_EEP_RORG, CB_EEP_Rorg},
        {L_EEP_FUNC, CB_EEP_Func},
        {L_EEP_TYPE, CB_EEP_Type},
        {L_Var_CASE, CB_Var_Case},
        {L_Var_Variable, CB_Var_Variable},
        {L_Var_Position, E_Var_Position},
        {L_Var_BitStart, CB_Var_BitStart},
    }};
    // Each row takes two texts, its label and its hint; the variable rows start a group of their own.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int text =
            i < 3 ? TextId::RorgLabel + 2 * static_cast<int>(i) : TextId::CaseLabel + 2 * static_cast<int>(i - 3);
        rows[i].first->setText(lang[text]);
        rows[i].second->setToolTip(lang[text + 1]);
    }
    for (QLabel* l : {L_EEP, L_EEP_RORG, L_EEP_FUNC, L_EEP_TYPE, L_Variable, L_Var_CASE, L_Var_Variable, L_Var_Position,
                      L_Var_BitStart})
        l->adjustSize();
    A_Var_NextPosition->setToolTip(lang[TextId::NextFreePositionHint]);
    showTypeHint();
    showPlaceNotes();
}

int TFEnOcean_Variable::replacedRow(const VariableMap& map) const
{
    if (kind() != VariableChoice::Kind::ModifyVariable)
        return -1;
    for (std::size_t r = 0; r < map.rows.size(); ++r) {
        const MapRow& row = map.rows[r];
        if (row.device == m_indDev && row.entry == m_indEEP && row.variable == m_indVar)
            return static_cast<int>(r);
    }
    return -1;
}

void TFEnOcean_Variable::showPlaceNotes()
{
    const CatalogChoice chosen = resolveCatalogChoice(catalog(), positions());
    QStringList texts;
    if (E_Var_Position->isEnabled()) {
        const VariableMap map = buildVariableMap(m_model.DevList, catalog());
        const LanguageTable& lang = m_values.lang;
        const int bitSize = chosen.dataField ? chosen.dataField->BitSize : 0;
        for (const PlaceNote& note :
             placeNotes(map, E_Var_Position->text(), CB_Var_BitStart->currentIndex(), bitSize, replacedRow(map))) {
            // Until a field is chosen its bits are unknown; only the Position text can be judged.
            if (note.otherRow >= 0 && !chosen.dataField)
                continue;
            texts.append(note.otherRow < 0 ? lang[note.textIndex]
                                           : lang[note.textIndex].arg(variableName(
                                                 map.rows[static_cast<std::size_t>(note.otherRow)], lang)));
        }
    }
    L_Var_PlaceNote->setVisible(!texts.isEmpty());
    L_Var_PlaceNote->setToolTip(texts.join(u'\n'));
    if (texts.isEmpty()) {
        L_Var_PlaceNote->clear();
        return;
    }
    P_Button->layout()->activate();
    const int right = std::min(Btn_OK->x(), Btn_Cancel->x()) - NoteMargin;
    L_Var_PlaceNote->setGeometry(NoteMargin, 0, std::max(0, right - NoteMargin), ButtonPanel::Height);
    const QString more = texts.size() > 1 ? QStringLiteral(" (+%1)").arg(texts.size() - 1) : QString();
    L_Var_PlaceNote->setText(texts.first() + more);
}

void TFEnOcean_Variable::proposeNextFreePosition()
{
    const CatalogChoice chosen = resolveCatalogChoice(catalog(), positions());
    const VariableMap map = buildVariableMap(m_model.DevList, catalog());
    const PlannedPlace planned{0, std::max(0, CB_Var_BitStart->currentIndex()),
                               chosen.dataField ? chosen.dataField->BitSize : 0, replacedRow(map)};
    E_Var_Position->setText(QString::number(nextFreePosition(map, planned)));
}

void TFEnOcean_Variable::showTypeHint()
{
    const CatalogChoice chosen = resolveCatalogChoice(catalog(), positions());
    if (!chosen.type || !chosen.type->List_Case.empty()) {
        L_TypeHint->hide();
        return;
    }
    const LanguageTable& lang = m_values.lang;
    const ProfileNumbers profile{chosen.rorg->Number, chosen.func->Number, chosen.type->Number};
    const TType* carrier = catalog().typeCarryingMessages(profile.rorgNum, profile.funcNum, profile.typeNum);
    if (!carrier) {
        L_TypeHint->setText(lang[TextId::NoMessagesForType].arg(profileText(profile)).toHtmlEscaped());
    } else {
        const QString other = profileText({profile.rorgNum, profile.funcNum, carrier->Number});
        L_TypeHint->setText(
            lang[TextId::MessagesUnderType].arg(profileText(profile), other).toHtmlEscaped() +
            QStringLiteral(" <a href=\"type\">%1</a>").arg(lang[TextId::UseType].arg(other).toHtmlEscaped()));
    }
    L_TypeHint->show();
}

void TFEnOcean_Variable::useCarryingType()
{
    const CatalogChoice chosen = resolveCatalogChoice(catalog(), positions());
    if (!chosen.type)
        return;
    const TType* carrier =
        catalog().typeCarryingMessages(chosen.rorg->Number, chosen.func->Number, chosen.type->Number);
    if (!carrier)
        return;
    chooseItem(CB_EEP_Type, catalog().Get_TypeNum_Index(chosen.rorg->Number, chosen.func->Number, carrier->Number));
    CB_EEP_Var_Change(CB_EEP_Type);
}

void TFEnOcean_Variable::resetVariableInputs()
{
    E_Var_Position->clear();
    CB_Var_BitStart->setCurrentIndex(0);
}

void TFEnOcean_Variable::CB_EEP_Var_Change(QComboBox* box)
{
    const CatalogChoice chosen = resolveCatalogChoice(catalog(), positions());
    if (box == CB_EEP_Rorg) {
        fillBox(CB_EEP_Func, chosen.rorg ? chosen.rorg->Func_SL : QStringList());
        fillBox(CB_EEP_Type, {});
        fillBox(CB_Var_Case, {});
        fillBox(CB_Var_Variable, {});
    } else if (box == CB_EEP_Func) {
        fillBox(CB_EEP_Type, chosen.func ? chosen.func->Type_SL : QStringList());
        fillBox(CB_Var_Case, {});
        fillBox(CB_Var_Variable, {});
    } else if (box == CB_EEP_Type) {
        fillBox(CB_Var_Case, chosen.type ? chosen.type->Case_SL : QStringList());
        fillBox(CB_Var_Variable, {});
        // With one case there is nothing to choose.
        if (CB_Var_Case->count() == 1) {
            chooseItem(CB_Var_Case, 0);
            CB_EEP_Var_Change(CB_Var_Case);
            return;
        }
    } else if (box == CB_Var_Case) {
        fillBox(CB_Var_Variable, chosen.case_ ? chosen.case_->DataField_SL : QStringList());
    } else {
        showPlaceNotes();
        return;
    }
    resetVariableInputs();
    showTypeHint();
    showPlaceNotes();
}

void TFEnOcean_Variable::ShowData_Uni_Add_Var(int Ind_Dev, int Ind_EEP, int Ind_Var)
{
    m_indDev = Ind_Dev;
    m_indEEP = Ind_EEP;
    m_indVar = Ind_Var;
    const TDevice_EnOcean* device = m_model.device(Ind_Dev);
    if (!device)
        return;
    const TRorFunTypList& entries = device->UnidirectionalList;
    if (Ind_EEP < 0 || static_cast<std::size_t>(Ind_EEP) >= entries.size())
        return;
    const TRorFunTyp& entry = *entries[static_cast<std::size_t>(Ind_EEP)];
    const TCatalog_EnOcean& cat = catalog();

    // Each choice is made without its own change signal and then applied explicitly, so that a box
    // that had no choice before and finds none now still clears the boxes below it.
    chooseItem(CB_EEP_Rorg, cat.Get_RorgNum_Index(entry.RorgNum));
    CB_EEP_Var_Change(CB_EEP_Rorg);
    chooseItem(CB_EEP_Func, cat.Get_FuncNum_Index(entry.RorgNum, entry.FuncNum));
    CB_EEP_Var_Change(CB_EEP_Func);
    chooseItem(CB_EEP_Type, cat.Get_TypeNum_Index(entry.RorgNum, entry.FuncNum, entry.TypeNum));
    CB_EEP_Var_Change(CB_EEP_Type);

    if (Ind_Var < 0 || static_cast<std::size_t>(Ind_Var) >= entry.VariableList.size())
        return;
    const TVarEnOcean& variable = *entry.VariableList[static_cast<std::size_t>(Ind_Var)];
    chooseItem(CB_Var_Case, variable.CaseIndex);
    CB_EEP_Var_Change(CB_Var_Case);
    chooseItem(CB_Var_Variable,
               cat.Get_DataField_Index(entry.RorgNum, entry.FuncNum, entry.TypeNum, variable.CaseIndex, variable.Data));
    E_Var_Position->setText(QString::number(variable.Position));
    chooseItem(CB_Var_BitStart, variable.BitStart);
}

void TFEnOcean_Variable::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFEnOcean_Variable::FormShow()
{
    const LanguageTable& lang = m_values.lang;
    for (QWidget* w : std::initializer_list<QWidget*>{CB_EEP_Rorg, CB_EEP_Func, CB_EEP_Type, CB_Var_Case,
                                                      CB_Var_Variable, E_Var_Position, CB_Var_BitStart})
        w->setEnabled(true);
    if (Mode == EditMode::Add) {
        setWindowTitle(lang[TextId::AddVariableCaption]);
        P_Title->L_SW_Desc->setText(lang[TextId::AddVariableDesc]);
    } else if (Modify_EEP_Var == ModifyTarget::Variable) {
        setWindowTitle(lang[TextId::ModifyVariableCaption]);
        P_Title->L_SW_Desc->setText(lang[TextId::ModifyVariableDesc]);
        for (QComboBox* box : {CB_EEP_Rorg, CB_EEP_Func, CB_EEP_Type})
            box->setEnabled(false);
    } else {
        setWindowTitle(lang[TextId::ModifyEepCaption]);
        P_Title->L_SW_Desc->setText(lang[TextId::ModifyEepDesc]);
        chooseItem(CB_Var_Case, -1);
        chooseItem(CB_Var_Variable, -1);
        E_Var_Position->clear();
        CB_Var_BitStart->setCurrentIndex(0);
        for (QWidget* w :
             std::initializer_list<QWidget*>{CB_Var_Case, CB_Var_Variable, E_Var_Position, CB_Var_BitStart})
            w->setEnabled(false);
    }
    showPlaceNotes();
}

VariableChoice::Kind TFEnOcean_Variable::kind() const
{
    if (Mode == EditMode::Add)
        return VariableChoice::Kind::AddVariable;
    return Modify_EEP_Var == ModifyTarget::Variable ? VariableChoice::Kind::ModifyVariable
                                                    : VariableChoice::Kind::ModifyEep;
}

CatalogPositions TFEnOcean_Variable::positions() const
{
    CatalogPositions p;
    p.rorg = CB_EEP_Rorg->currentIndex();
    p.func = CB_EEP_Func->currentIndex();
    p.type = CB_EEP_Type->currentIndex();
    p.caseIndex = CB_Var_Case->currentIndex();
    p.dataField = CB_Var_Variable->currentIndex();
    return p;
}

bool TFEnOcean_Variable::Check_Data()
{
    EEP_Index = -1;
    // The access window opens the dialog only for a selected device.
    const TDevice_EnOcean* device = m_model.device(m_indDev);
    if (!device)
        return false;
    const VariableDialogResult result = checkVariableDialog(catalog(), *device, kind(), positions(),
                                                            CB_Var_BitStart->currentIndex(), m_indEEP, m_indVar);
    EEP_Index = result.eepIndex;
    if (!result.ok()) {
        showError(this, m_values.lang[result.textIndex()]);
        return false;
    }
    m_choice = result.choice;
    return true;
}

TVarEnOcean TFEnOcean_Variable::chosenVariable() const
{
    return makeVariable(m_choice, E_Var_Position->text(), CB_Var_BitStart->currentIndex());
}

ProfileNumbers TFEnOcean_Variable::chosenProfile() const
{
    // A passed check always has the profile; an unchecked choice names none.
    if (!m_choice.hasProfile())
        return {};
    return {m_choice.rorg->Number, m_choice.func->Number, m_choice.type->Number};
}

void TFEnOcean_Variable::Btn_OKClick()
{
    if (Check_Data())
        accept();
}

} // namespace tessel::gui
