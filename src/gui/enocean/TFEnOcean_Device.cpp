#include "gui/enocean/TFEnOcean_Device.h"

#include "app/AppValues.h"
#include "enocean/TDevice_EnOcean.h"
#include "enocean/UEnOcean_Device_Check.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>
#include <QToolTip>

namespace tessel::gui {

namespace {

constexpr int LabelLeft = 16;
constexpr int InputLeft = 160;
constexpr int InputWidth = 201;
constexpr int EditHeight = 21;
constexpr int ComboHeight = 22;
constexpr int SecretLength = device_check::SecretLength;
// The key's character count sits right-aligned in the free room between the key's label and its box,
// the hint's picture in the narrow margin right of the box.
constexpr int KeyCountWidth = 36;
constexpr int KeyCountGap = 4;
constexpr int KeyHintGap = 1;
constexpr int KeyHintSize = 16;
const QColor KeyCountGrey(128, 128, 128);
const QColor WarningColour(192, 64, 0);

QLabel* makeLabel(const QString& name, QWidget* parent, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(LabelLeft, top + 3);
    return label;
}

QLineEdit* makeEdit(const QString& name, QWidget* parent, int top)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(InputLeft, top, InputWidth, EditHeight);
    return edit;
}

QComboBox* makeCombo(const QString& name, QWidget* parent, int top, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->addItems(items);
    box->setCurrentIndex(0);
    box->setGeometry(InputLeft, top, InputWidth, ComboHeight);
    return box;
}

void chooseStored(QComboBox* box, int stored)
{
    box->setCurrentIndex(stored >= 0 && stored < box->count() ? stored : -1);
}

void keepChoice(const QComboBox* box, int& field)
{
    if (box->currentIndex() >= 0)
        field = box->currentIndex();
}

} // namespace

TFEnOcean_Device::TFEnOcean_Device(AppValues& values, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FEnOcean_Device",
                  .texts = {.caption = TextId::AddDeviceCaption,
                            .description = TextId::AddDeviceDesc,
                            .ok = TextId::DeviceOk,
                            .okHint = TextId::DeviceOkHint,
                            .cancel = TextId::DeviceCancel,
                            .cancelHint = TextId::DeviceCancelHint},
                  .fixedButtons = true,
                  .languageChange = LanguageChange::AtNextStart},
                 parent),
      m_values(values)
{
    FormCreate();
}

void TFEnOcean_Device::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    L_DevEnOcean_ID = makeLabel(QStringLiteral("L_DevEnOcean_ID"), this, 72);
    E_DevEnOcean_ID = makeEdit(QStringLiteral("E_DevEnOcean_ID"), this, 72);
    L_DevEnOcean_SecType = makeLabel(QStringLiteral("L_DevEnOcean_SecType"), this, 112);
    CB_DevEnOcean_SecType = makeCombo(QStringLiteral("CB_DevEnOcean_SecType"), this, 112,
                                      {QStringLiteral("Unsecure"), QStringLiteral("Secure Pre Shared Key"),
                                       QStringLiteral("Secure with Manual Setting")});
    L_DevEnOcean_Secure_Key = makeLabel(QStringLiteral("L_DevEnOcean_Secure_Key"), this, 144);
    E_DevEnOcean_Secure_Key = makeEdit(QStringLiteral("E_DevEnOcean_Secure_Key"), this, 144);
    E_DevEnOcean_Secure_Key->setMaxLength(SecretLength);
    L_DevEnOcean_Secure_KeyCount = new QLabel(this);
    L_DevEnOcean_Secure_KeyCount->setObjectName(QStringLiteral("L_DevEnOcean_Secure_KeyCount"));
    L_DevEnOcean_Secure_KeyCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_DevEnOcean_Secure_KeyCount->setGeometry(InputLeft - KeyCountGap - KeyCountWidth, 144, KeyCountWidth, EditHeight);
    L_DevEnOcean_Secure_KeyHint = new QLabel(this);
    L_DevEnOcean_Secure_KeyHint->setObjectName(QStringLiteral("L_DevEnOcean_Secure_KeyHint"));
    L_DevEnOcean_Secure_KeyHint->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(KeyHintSize, KeyHintSize));
    L_DevEnOcean_Secure_KeyHint->setGeometry(InputLeft + InputWidth + KeyHintGap, 144 + (EditHeight - KeyHintSize) / 2,
                                             KeyHintSize, KeyHintSize);
    L_DevEnOcean_Secure_KeyHint->hide();
    L_DevEnOcean_Secure_RollCode = makeLabel(QStringLiteral("L_DevEnOcean_Secure_RollCode"), this, 176);
    E_DevEnOcean_Secure_RollCode = makeEdit(QStringLiteral("E_DevEnOcean_Secure_RollCode"), this, 176);
    E_DevEnOcean_Secure_RollCode->setMaxLength(SecretLength);
    L_DevEnOcean_Secure_RollCodeAlg = makeLabel(QStringLiteral("L_DevEnOcean_Secure_RollCodeAlg"), this, 208);
    CB_DevEnOcean_Secure_RollCodeAlg =
        makeCombo(QStringLiteral("CB_DevEnOcean_Secure_RollCodeAlg"), this, 208,
                  {QStringLiteral("No RLC algorithm"), QStringLiteral("16-bit"), QStringLiteral("24-bit")});
    L_DevEnOcean_Secure_RollCodeTx = makeLabel(QStringLiteral("L_DevEnOcean_Secure_RollCodeTx"), this, 240);
    CB_DevEnOcean_Secure_RollCodeTx = makeCombo(QStringLiteral("CB_DevEnOcean_Secure_RollCodeTx"), this, 240,
                                                {QStringLiteral("No"), QStringLiteral("Yes")});
    L_DevEnOcean_Secure_CMACAlg = makeLabel(QStringLiteral("L_DevEnOcean_Secure_CMACAlg"), this, 272);
    CB_DevEnOcean_Secure_CMACAlg =
        makeCombo(QStringLiteral("CB_DevEnOcean_Secure_CMACAlg"), this, 272,
                  {QStringLiteral("No MAC"), QStringLiteral("AES128 - 3 bytes"), QStringLiteral("AES128 - 4 bytes")});
    L_DevEnOcean_Secure_DataEnc = makeLabel(QStringLiteral("L_DevEnOcean_Secure_DataEnc"), this, 304);
    CB_DevEnOcean_Secure_DataEnc = makeCombo(
        QStringLiteral("CB_DevEnOcean_Secure_DataEnc"), this, 304,
        {QStringLiteral("No data encryption"), QStringLiteral("VAES - AES128"), QStringLiteral("AES - CBC - AES128")});
    L_DevEnOcean_Secure_PTM = makeLabel(QStringLiteral("L_DevEnOcean_Secure_PTM"), this, 336);
    CB_DevEnOcean_Secure_PTM = makeCombo(QStringLiteral("CB_DevEnOcean_Secure_PTM"), this, 336,
                                         {QStringLiteral("No PTM"), QStringLiteral("PTM")});

    m_secureLabels = {L_DevEnOcean_Secure_Key,        L_DevEnOcean_Secure_RollCode, L_DevEnOcean_Secure_RollCodeAlg,
                      L_DevEnOcean_Secure_RollCodeTx, L_DevEnOcean_Secure_CMACAlg,  L_DevEnOcean_Secure_DataEnc,
                      L_DevEnOcean_Secure_PTM};
    m_secureInputs = {E_DevEnOcean_Secure_Key,         E_DevEnOcean_Secure_RollCode, CB_DevEnOcean_Secure_RollCodeAlg,
                      CB_DevEnOcean_Secure_RollCodeTx, CB_DevEnOcean_Secure_CMACAlg, CB_DevEnOcean_Secure_DataEnc,
                      CB_DevEnOcean_Secure_PTM};

    addButtonPanel();
    // Enter confirms from any input; the flat buttons' own frame stays, so OK looks as before.
    Btn_OK->setDefault(true);

    connect(Btn_OK, &QPushButton::clicked, this, &TFEnOcean_Device::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CB_DevEnOcean_SecType, &QComboBox::currentIndexChanged, this, &TFEnOcean_Device::Change_Form_Size);
    connect(E_DevEnOcean_Secure_Key, &QLineEdit::textChanged, this, &TFEnOcean_Device::showKeyCount);
    // Only typing pops the hint up at once; a key loaded from the file shows it on hovering.
    connect(E_DevEnOcean_Secure_Key, &QLineEdit::textEdited, this, [this] {
        if (!L_DevEnOcean_Secure_KeyHint->isHidden())
            QToolTip::showText(E_DevEnOcean_Secure_Key->mapToGlobal(QPoint(0, EditHeight)),
                               E_DevEnOcean_Secure_Key->toolTip(), E_DevEnOcean_Secure_Key);
    });

    Set_Lang();
    Change_Form_Size();
}

void TFEnOcean_Device::showKeyCount()
{
    const QString key = E_DevEnOcean_Secure_Key->text();
    const bool looksHex = looksLikeHexKey(key);
    L_DevEnOcean_Secure_KeyCount->setText(QStringLiteral("%1/%2").arg(key.size()).arg(SecretLength));
    QPalette palette = L_DevEnOcean_Secure_KeyCount->palette();
    palette.setColor(QPalette::WindowText, looksHex ? WarningColour : KeyCountGrey);
    L_DevEnOcean_Secure_KeyCount->setPalette(palette);
    L_DevEnOcean_Secure_KeyHint->setVisible(looksHex && !E_DevEnOcean_Secure_Key->isHidden());
    // The warning stands in the tooltips of the box and of its picture, in the warning colour.
    const QString hint = looksHex ? QStringLiteral("<span style=\"color:%1\">%2</span>")
                                        .arg(WarningColour.name(), m_values.lang[TextId::KeyLooksHex].toHtmlEscaped())
                                  : m_values.lang[TextId::SecureKeyHint];
    E_DevEnOcean_Secure_Key->setToolTip(hint);
    L_DevEnOcean_Secure_KeyHint->setToolTip(looksHex ? hint : QString());
}

void TFEnOcean_Device::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    const std::array<std::pair<QLabel*, QWidget*>, 9> rows = {{
        {L_DevEnOcean_ID, E_DevEnOcean_ID},
        {L_DevEnOcean_SecType, CB_DevEnOcean_SecType},
        {L_DevEnOcean_Secure_Key, E_DevEnOcean_Secure_Key},
        {L_DevEnOcean_Secure_RollCode, E_DevEnOcean_Secure_RollCode},
        {L_DevEnOcean_Secure_RollCodeAlg, CB_DevEnOcean_Secure_RollCodeAlg},
        {L_DevEnOcean_Secure_RollCodeTx, CB_DevEnOcean_Secure_RollCodeTx},
        {L_DevEnOcean_Secure_CMACAlg, CB_DevEnOcean_Secure_CMACAlg},
        {L_DevEnOcean_Secure_DataEnc, CB_DevEnOcean_Secure_DataEnc},
        {L_DevEnOcean_Secure_PTM, CB_DevEnOcean_Secure_PTM},
    }};
    int text = TextId::DeviceIdLabel;
    for (const auto& [label, input] : rows) {
        label->setText(lang[text]);
        label->adjustSize();
        input->setToolTip(lang[text + 1]);
        text += 2;
    }
    showKeyCount();
}

void TFEnOcean_Device::Change_Form_Size()
{
    const LanguageTable& lang = m_values.lang;
    const bool adding = Mode == EditMode::Add;
    setWindowTitle(lang[adding ? TextId::AddDeviceCaption : TextId::ModifyDeviceCaption]);
    P_Title->L_SW_Desc->setText(lang[adding ? TextId::AddDeviceDesc : TextId::ModifyDeviceDesc]);

    int lastBottom = 0;
    std::size_t shown = 0;
    switch (CB_DevEnOcean_SecType->currentIndex()) {
    case 0:
        lastBottom = CB_DevEnOcean_SecType->geometry().bottom() + 1;
        shown = 0;
        break;
    case 1:
        lastBottom = E_DevEnOcean_Secure_Key->geometry().bottom() + 1;
        shown = 1;
        break;
    case 2:
        lastBottom = CB_DevEnOcean_Secure_PTM->geometry().bottom() + 1;
        shown = m_secureInputs.size();
        break;
    default:
        // No level chosen (a stored value outside the list): the rows stay as they are.
        return;
    }
    for (std::size_t i = 0; i < m_secureInputs.size(); ++i) {
        m_secureLabels[i]->setVisible(i < shown);
        m_secureInputs[i]->setVisible(i < shown);
    }
    L_DevEnOcean_Secure_KeyCount->setVisible(shown > 0);
    showKeyCount();
    setClientHeight(lastBottom + BottomRoom);
}

void TFEnOcean_Device::setClientHeight(int height)
{
    setFixedSize(ClientWidth, height);
    placeChrome(ClientWidth, height);
}

bool TFEnOcean_Device::Check_Data_Device()
{
    const DeviceDialogResult result = checkDeviceDialog(E_DevEnOcean_ID->text(), CB_DevEnOcean_SecType->currentIndex(),
                                                        E_DevEnOcean_Secure_RollCode->text());
    if (result.ok())
        return true;
    showError(this, m_values.lang[result.textIndex()]);
    // The rolling code's box takes the focus, so that the user can mend it at once.
    if (result.check == DeviceDialogCheck::RollingCode)
        E_DevEnOcean_Secure_RollCode->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFEnOcean_Device::prepareAdd()
{
    E_DevEnOcean_ID->clear();
    CB_DevEnOcean_SecType->setCurrentIndex(0);
}

void TFEnOcean_Device::loadDevice(const TDevice_EnOcean& device)
{
    E_DevEnOcean_ID->setText(device.Id);
    chooseStored(CB_DevEnOcean_SecType, device.Secure_Type);
    E_DevEnOcean_Secure_Key->setText(device.Key);
    E_DevEnOcean_Secure_RollCode->setText(device.RollCode);
    chooseStored(CB_DevEnOcean_Secure_RollCodeAlg, device.RollCodeAlg);
    chooseStored(CB_DevEnOcean_Secure_RollCodeTx, device.RollCodeTx);
    chooseStored(CB_DevEnOcean_Secure_CMACAlg, device.CMACAlg);
    chooseStored(CB_DevEnOcean_Secure_DataEnc, device.DataCript);
    chooseStored(CB_DevEnOcean_Secure_PTM, device.PTM);
}

void TFEnOcean_Device::storeDevice(TDevice_EnOcean& device) const
{
    device.Id = E_DevEnOcean_ID->text();
    keepChoice(CB_DevEnOcean_SecType, device.Secure_Type);
    device.Key = E_DevEnOcean_Secure_Key->text();
    device.RollCode = E_DevEnOcean_Secure_RollCode->text();
    keepChoice(CB_DevEnOcean_Secure_RollCodeAlg, device.RollCodeAlg);
    keepChoice(CB_DevEnOcean_Secure_RollCodeTx, device.RollCodeTx);
    keepChoice(CB_DevEnOcean_Secure_CMACAlg, device.CMACAlg);
    keepChoice(CB_DevEnOcean_Secure_DataEnc, device.DataCript);
    keepChoice(CB_DevEnOcean_Secure_PTM, device.PTM);
}

void TFEnOcean_Device::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFEnOcean_Device::FormShow()
{
    Change_Form_Size();
    if (E_DevEnOcean_ID->isEnabled())
        E_DevEnOcean_ID->setFocus(Qt::OtherFocusReason);
}

void TFEnOcean_Device::Btn_OKClick()
{
    if (Check_Data_Device())
        accept();
}

} // namespace tessel::gui
