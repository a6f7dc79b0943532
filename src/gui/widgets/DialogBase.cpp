#include "gui/widgets/DialogBase.h"

#include "gui/widgets/Look.h"
#include "lang/ULanguage.h"

#include <QLabel>
#include <QVBoxLayout>

#include <vector>

namespace tessel::gui {

namespace {

// The windows that take a new language at once, in the order they were made. Everything runs on
// the one user-interface thread.
std::vector<DialogBase*>& followers()
{
    static std::vector<DialogBase*> windows;
    return windows;
}

} // namespace

DialogBase::DialogBase(const LanguageTable& lang, const Setup& setup, QWidget* parent)
    : QDialog(parent), m_lang(&lang), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    applyWindowLook(this);
    P_Title = new TitlePanel(this);
    if (setup.languageChange == LanguageChange::AtOnce)
        followers().push_back(this);
}

DialogBase::DialogBase(const char* objectName, QWidget* parent) : QDialog(parent), m_setup{objectName, {}}
{
    m_setup.buttons = Buttons::None;
    m_setup.languageChange = LanguageChange::AtNextStart;
    setObjectName(QString::fromLatin1(objectName));
    applyWindowLook(this);
}

DialogBase::~DialogBase()
{
    std::erase(followers(), this);
}

void DialogBase::applyLanguageChange(const LanguageTable& lang)
{
    // By index: a window that a Set_Lang makes is appended, and taken in turn.
    std::vector<DialogBase*>& windows = followers();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i]->m_lang == &lang)
            windows[i]->Set_Lang();
    }
}

void DialogBase::Set_Lang()
{
    if (m_lang) {
        const LanguageTable& lang = *m_lang;
        const ChromeTexts& t = m_setup.texts;
        const auto has = [](int index) { return index != ChromeTexts::NoText; };
        if (has(t.caption))
            setWindowTitle(lang[t.caption]);
        if (P_Title && has(t.description))
            P_Title->L_SW_Desc->setText(lang[t.description]);
        if (Btn_OK && has(t.ok))
            Btn_OK->setText(lang[t.ok]);
        if (Btn_OK && has(t.okHint))
            Btn_OK->setToolTip(lang[t.okHint]);
        if (Btn_Cancel && has(t.cancel))
            Btn_Cancel->setText(lang[t.cancel]);
        if (Btn_Cancel && has(t.cancelHint))
            Btn_Cancel->setToolTip(lang[t.cancelHint]);
    }
    applyControlTexts();
}

void DialogBase::setVisible(bool visible)
{
    const bool opening = visible && !isVisible();
    if (opening)
        m_fit.beforeShow();
    QDialog::setVisible(visible);
    if (opening)
        m_fit.afterShow();
}

void DialogBase::addButtonPanel()
{
    if (P_Button || m_setup.buttons == Buttons::None)
        return;
    if (m_setup.buttons == Buttons::OwnButtons) {
        P_Button = new ButtonPanel(this, ButtonPanel::Kind::Empty);
        m_fit.setBottomPanel(P_Button);
        return;
    }
    P_Button = new ButtonPanel(this);
    m_fit.setBottomPanel(P_Button);
    Btn_OK = P_Button->Btn_OK;
    Btn_Cancel = P_Button->Btn_Cancel;
    if (m_setup.fixedButtons) {
        for (FlatButton* b : {Btn_OK, Btn_Cancel}) {
            b->setFixedSize(110, 28);
            b->setAutoDefault(false);
        }
    }
}

QVBoxLayout* DialogBase::startStack(int spacing)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    layout->addWidget(P_Title);
    return layout;
}

void DialogBase::stackChrome(QWidget* body, int spacing)
{
    QVBoxLayout* layout = startStack(spacing);
    layout->addWidget(body, 1);
    addButtonPanel();
    if (P_Button)
        layout->addWidget(P_Button);
}

void DialogBase::stackChrome(QLayout* body, int spacing)
{
    QVBoxLayout* layout = startStack(spacing);
    layout->addLayout(body, 1);
    addButtonPanel();
    if (P_Button)
        layout->addWidget(P_Button);
}

void DialogBase::placeChrome(int width, int height)
{
    if (P_Title)
        P_Title->setGeometry(0, 0, width, TitlePanel::Height);
    // P_Button goes to the bottom of the part of the area that the screen shows.
    m_fit.setClientSize(QSize(width, height));
}

void DialogBase::setClientSize(QSize size)
{
    m_fit.setClientSize(size);
}

void deleteChildWindows(QWidget* owner)
{
    // Direct children only: a window deletes its own child windows, from its own destructor.
    qDeleteAll(owner->findChildren<QDialog*>(Qt::FindDirectChildrenOnly));
}

} // namespace tessel::gui
