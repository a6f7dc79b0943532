#pragma once

#include "gui/widgets/Look.h"
#include "gui/widgets/ScreenFit.h"

#include <QDialog>

class QLayout;
class QVBoxLayout;

namespace tessel {
class LanguageTable;
}

namespace tessel::gui {

// The language indexes of a window's shared texts; NoText leaves that text to the window.
struct ChromeTexts
{
    static constexpr int NoText = -1;

    int caption = NoText;     // the window's caption
    int description = NoText; // L_SW_Desc
    int ok = NoText;
    int okHint = NoText;
    int cancel = NoText;
    int cancelHint = NoText;
};

// The base of every window but the main one: the shared look, the header P_Title, the bottom panel
// P_Button with Btn_OK and Btn_Cancel where the window has them, the part of Set_Lang that sets
// their texts, and whether the window takes a new language while the program runs.
class DialogBase : public QDialog
{
    Q_OBJECT
public:
    enum class Buttons {
        OkCancel,   // P_Button with Btn_OK and Btn_Cancel
        OwnButtons, // P_Button that the window fills with buttons of its own
        None,       // no P_Button
    };

    enum class LanguageChange {
        AtOnce,      // Set_Lang runs again as soon as the user picks another language
        AtNextStart, // the texts stay in the language the program started with
    };

    struct Setup
    {
        const char* objectName;
        ChromeTexts texts;
        Buttons buttons = Buttons::OkCancel;
        // OK and Cancel of one size, 110 by 28, that only a click or Space presses: for windows where
        // Enter belongs to the boxes or goes to a chosen default button.
        bool fixedButtons = false;
        LanguageChange languageChange = LanguageChange::AtOnce;
    };

    DialogBase(const LanguageTable& lang, const Setup& setup, QWidget* parent);
    // A window without language texts, header or button panel.
    DialogBase(const char* objectName, QWidget* parent);
    ~DialogBase() override;

    // Opens the window inside the available area of its screen (see ScreenFit).
    void setVisible(bool visible) override;

    // Applies the language table: the caption, the header and the button panel's texts, then the
    // window's own controls.
    void Set_Lang();

    // After the table has taken another language: Set_Lang of every window over that table that
    // takes it at once, in the order the windows were made.
    static void applyLanguageChange(const LanguageTable& lang);

    TitlePanel* P_Title = nullptr;
    ButtonPanel* P_Button = nullptr;
    FlatButton* Btn_OK = nullptr;
    FlatButton* Btn_Cancel = nullptr;

protected:
    // The texts of the window's own controls.
    virtual void applyControlTexts() {}

    // The window's layout from top to bottom: P_Title, body with all the room left, then P_Button,
    // which is made here. Windows call it after making the controls that Tab reaches before OK.
    // A negative spacing keeps the style's.
    void stackChrome(QWidget* body, int spacing = -1);
    void stackChrome(QLayout* body, int spacing = -1);

    // For windows that place their controls themselves: makes P_Button, which Tab reaches after the
    // controls made before.
    void addButtonPanel();
    // P_Title across the top and P_Button across the bottom of a client area of width by height, which
    // the window takes as its fixed size as far as its screen holds it (the rest then scrolls). Called
    // again whenever that area changes.
    void placeChrome(int width, int height);
    // The fixed client size of a window that places its controls by pixels and has no P_Title or
    // P_Button.
    void setClientSize(QSize size);

private:
    QVBoxLayout* startStack(int spacing);

    const LanguageTable* m_lang = nullptr;
    Setup m_setup;
    ScreenFit m_fit{this};
};

// Deletes the windows made over owner (its direct child dialogs, with theirs). A window whose members
// its child windows borrow (the main window's application values, the access window's model) calls
// it in its destructor: QWidget deletes the children only after those members are gone.
void deleteChildWindows(QWidget* owner);

} // namespace tessel::gui
