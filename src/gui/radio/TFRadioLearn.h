#pragma once

#include "enocean/TEnOcean_Model.h"
#include "gui/widgets/DialogBase.h"
#include "radio/LearnList.h"
#include "radio/SecureSession.h"

#include <map>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;

namespace tessel {
struct AppValues;
struct DeviceLabel;
} // namespace tessel

namespace tessel::gui {

class FlatButton;
class LabelInput;
class RadioPortBar;

// "Learn devices": every sender the gateway hears, once, with what its teach-in told; Add puts the
// chosen ones into the access window's model (saved only by that window's OK).
class TFRadioLearn : public DialogBase
{
    Q_OBJECT
public:
    TFRadioLearn(AppValues& values, TEnOcean_Model& model, QWidget* parent);
    ~TFRadioLearn() override;

    RadioPortBar& portBar() { return *m_bar; }
    const LearnList& senders() const { return m_list; }
    // Adds the senders selected in the list; gives what the model made of them.
    LearnAddOutcome addSelected();

protected:
    void applyControlTexts() override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void onTelegram(const RadioTelegram& telegram, const QDateTime& time);
    void showSenders();
    std::optional<int> threshold() const;
    // The learned profile, with a note when the catalog lists no messages for its TYPE.
    QString profileCell(const ProfileNumbers& profile, std::optional<int> manufacturer) const;
    // Asks whether senders whose TYPE has no messages in the catalog take the TYPE that carries them.
    void offerTypesCarryingMessages(std::vector<LearnedSender>& chosen);
    // The secure teach-ins among the chosen senders whose settings the engineer confirms, by ID.
    std::map<std::uint32_t, SecureSettings> confirmLearnedSecurity(const std::vector<LearnedSender>& chosen);
    // What a secure teach-in of this sender came to, with the key masked unless the engineer asked.
    QString securityCell(std::uint32_t id) const;
    // A device's label scanned or pasted into the key box, or its picture dropped on the window: its
    // key becomes the pre-shared key, and its sender is chosen in the list once it is heard.
    void takeLabel(const DeviceLabel& label);

    AppValues& m_values;
    TEnOcean_Model& m_model;
    LearnList m_list;
    // Secure teach-ins of this run, and what the last one of each sender came to.
    SecureSession m_security;
    std::map<std::uint32_t, SecureResult> m_teachIns;

    RadioPortBar* m_bar = nullptr;
    QCheckBox* CK_Threshold = nullptr;
    QSpinBox* SE_Threshold = nullptr;
    QLabel* L_PresharedKey = nullptr;
    QLineEdit* E_PresharedKey = nullptr;
    QCheckBox* CK_ShowKeys = nullptr;
    QTreeWidget* LV_Senders = nullptr;
    FlatButton* Btn_Add = nullptr;
    FlatButton* Btn_Close = nullptr;
    LabelInput* m_labelInput = nullptr;
    // The ID of the label last taken, until its sender is chosen in the list.
    std::optional<std::uint32_t> m_labelId;
};

} // namespace tessel::gui
