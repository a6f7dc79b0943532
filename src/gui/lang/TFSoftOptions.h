#pragma once

#include "gui/widgets/DialogBase.h"

#include <QStringList>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QTabWidget;
class QUrl;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

class FlatButton;
class VersionClient;

// Software options: the language of the user interface, the use of the internet with the
// version check, and two table options.
class TFSoftOptions : public DialogBase
{
    Q_OBJECT
public:
    static constexpr int SlotsPerPage = 6;

    // changeLanguage re-applies the language table to the open windows (this one included)
    // once the user has confirmed another language.
    TFSoftOptions(AppValues& values, VersionClient& versionClient, std::function<void()> changeLanguage,
                  QWidget* parent);

    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Update_CheckBox();
    // True when the version service names a newer version; blocks until the request ends.
    bool Check_Version();

    VersionClient& versionClient() { return m_versionClient; }

    // Hands a web address to the desktop; tests replace it so no browser starts.
    std::function<void(const QUrl&)> openUrl;

    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QWidget* TS_Con_Options;
    QWidget* TS_Soft_Settings;
    QLabel* L_Sel_Lang;
    std::array<QLabel*, SlotsPerPage> I_L;
    std::array<QLabel*, SlotsPerPage> L_L;
    FlatButton* Btn_Prev;
    QLabel* L_Page_Lang;
    FlatButton* Btn_Next;
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    FlatButton* Btn_Check_Update;
    QLabel* LL_Check_Update;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;

    QStringList SL_Languages;
    int Show_Page = 1;
    QString Language_In_Use;

protected:
    void applyControlTexts() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class CheckOutcome { None, Newer, NotNewer };

    void FormShow();
    int pageCount() const;
    void showPageCounter();
    void Btn_NextClick(FlatButton* sender);
    void LangClick(int slot);
    void Btn_Check_UpdateClick();
    void showCheckOutcome();
    void LL_Check_UpdateLinkClick(const QString& link);
    void Btn_OKClick();

    AppValues& m_values;
    VersionClient& m_versionClient;
    std::function<void()> m_changeLanguage;
    CheckOutcome m_checkOutcome = CheckOutcome::None;
};

} // namespace tessel::gui
