#pragma once

#include "gui/enocean/EditMode.h"
#include "gui/enocean/LabelInput.h"
#include "gui/widgets/DialogBase.h"

#include <QStringList>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tessel {
struct AppValues;
struct DeviceLabel;
struct TDevice_EnOcean;
} // namespace tessel

namespace tessel::gui {

// The ID and security settings of one EnOcean device. The dialog never touches the model: the
// access window loads its inputs before showing it and copies them back after OK.
class TFEnOcean_Device : public DialogBase
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 380;
    // Room under the last visible row for the button panel.
    static constexpr int BottomRoom = 51;

    TFEnOcean_Device(AppValues& values, QWidget* parent);

    // Caption, title text, the security rows the chosen level uses, and the height.
    void Change_Form_Size();
    // False (after the error box) when the ID is no 32-bit device ID, or when "Secure with Manual
    // Setting" is chosen and the rolling code is no number: what the image compiler would refuse.
    bool Check_Data_Device();

    // Add: an empty ID and the first security type; the other inputs keep the previous use's values.
    void prepareAdd();
    // Modify: all nine inputs from the device. A stored choice outside a box's items leaves it
    // without a choice.
    void loadDevice(const TDevice_EnOcean& device);
    // The nine inputs into the device. A box without a choice leaves its value as the device has it,
    // so a value the file held out of range is not replaced by a made-up one.
    void storeDevice(TDevice_EnOcean& device) const;

    // The IDs of the configuration's other devices, for the line under the ID box; the access
    // window sets them before each opening (in modify mode without the device itself).
    void setOtherDeviceIds(const QStringList& ids);

    // A device's label, as a scanner types or a paste puts its code into the ID box, or as a picture
    // of it: fills in the ID and, for a label with a key, the key (masked until asked for) and
    // "Secure Pre Shared Key", unless "Secure with Manual Setting" is chosen. The label's other fields
    // show under the ID box and are stored nowhere. False, after an error box saying why, when the
    // label names no EnOcean device; the inputs then stay as they were.
    bool takeLabelText(const QString& text);
    bool takeLabelPicture(const QString& file);

    // How the button of the label's picture asks for the file; tests answer without a file dialog.
    void setPictureChooser(LabelInput::PictureChooser chooser);

    EditMode Mode = EditMode::Add;

protected:
    void applyControlTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void Btn_OKClick();
    void setClientHeight(int height);
    // The key's character count, and the warning when the key looks like hexadecimal digits.
    void showKeyCount();
    // The key's bytes (masked unless asked for) and the consistency warnings, after any input changed.
    void showKeyBytes();
    void showSecurityWarnings();
    // The line under the ID box: the ID as read, and the likely slips.
    void showIdReading();
    // Moves the rows under the key down while the key's bytes are shown, and back.
    void placeSecureRows(int keyBytesRoom);
    void takeLabel(const DeviceLabel& label);
    void forgetLabel();

    AppValues& m_values;

    // Tests find these by their object names.
    QLabel* L_DevEnOcean_ID = nullptr;
    QLineEdit* E_DevEnOcean_ID = nullptr;
    // Shown only while the ID box holds text, in the room between the ID and the security level rows.
    QLabel* L_DevEnOcean_IdReading = nullptr;
    // Beside the ID box: a picture of the device's label fills in the ID (and key).
    QToolButton* Btn_DevEnOcean_ReadLabel = nullptr;
    QLabel* L_DevEnOcean_SecType = nullptr;
    QComboBox* CB_DevEnOcean_SecType = nullptr;
    QLabel* L_DevEnOcean_Secure_Key = nullptr;
    QLineEdit* E_DevEnOcean_Secure_Key = nullptr;
    QLabel* L_DevEnOcean_Secure_KeyCount = nullptr;
    QLabel* L_DevEnOcean_Secure_KeyHint = nullptr;
    // The key's 16 bytes as the gateway receives them, in a line under the key row that shows while
    // the toggle beside the key is on; masked again each time the dialog opens.
    QToolButton* Btn_DevEnOcean_Secure_KeyShow = nullptr;
    QLabel* L_DevEnOcean_Secure_KeyBytes = nullptr;
    // The first consistency warning beside OK, all of them in its tooltip.
    QLabel* L_DevEnOcean_Secure_Warning = nullptr;
    QLabel* L_DevEnOcean_Secure_RollCode = nullptr;
    QLineEdit* E_DevEnOcean_Secure_RollCode = nullptr;
    QLabel* L_DevEnOcean_Secure_RollCodeAlg = nullptr;
    QComboBox* CB_DevEnOcean_Secure_RollCodeAlg = nullptr;
    QLabel* L_DevEnOcean_Secure_RollCodeTx = nullptr;
    QComboBox* CB_DevEnOcean_Secure_RollCodeTx = nullptr;
    QLabel* L_DevEnOcean_Secure_CMACAlg = nullptr;
    QComboBox* CB_DevEnOcean_Secure_CMACAlg = nullptr;
    QLabel* L_DevEnOcean_Secure_DataEnc = nullptr;
    QComboBox* CB_DevEnOcean_Secure_DataEnc = nullptr;
    QLabel* L_DevEnOcean_Secure_PTM = nullptr;
    QComboBox* CB_DevEnOcean_Secure_PTM = nullptr;
    // The seven security rows from the key down, label and input each.
    std::array<QLabel*, 7> m_secureLabels{};
    std::array<QWidget*, 7> m_secureInputs{};
    // The tops the design gives the rows from the rolling code down.
    std::array<int, 6> m_rowTops{};
    QStringList m_otherIds;
    LabelInput* m_labelInput = nullptr;
    // The label last taken: its ID, and its other fields as the line under the ID box shows them
    // while the box still holds that ID.
    std::optional<quint32> m_labelId;
    QString m_labelFields;
    // The key box holds a label's key: shown as dots until the key's bytes are asked for.
    bool m_keyFromLabel = false;
    // A key the configuration already held is a secret in front of whoever watches the screen: it
    // stays masked until "0x" asks for it, or until the box is emptied for a new one.
    bool m_storedKeyMasked = false;
    // The level the security had before a label's key set it.
    int m_levelBeforeLabelKey = 0;
};

} // namespace tessel::gui
