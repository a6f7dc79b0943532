#include "gui/update/TFBoot.h"

#include "app/AppValues.h"
#include "app/UComon.h"
#include "gui/update/BlockingRun.h"
#include "gui/widgets/AutoSelectEdit.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "update/IcmpEchoClient.h"
#include "update/UBoot.h"
#include "update/UpdateFaultText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace tessel::gui {

namespace {

constexpr int ClientWidth = 449;
constexpr int TitleHeight = TitlePanel::Height;
constexpr int AddressHeight = 49;
constexpr int OptionsHeight = 72;
constexpr int ButtonHeight = ButtonPanel::Height;

QFrame* makePanel(const QString& name, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

bool canTakeFocus(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

} // namespace

TFBoot::TFBoot(AppValues& values, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FBoot",
                  .texts = {.caption = TextId::UpdateCaption,
                            .description = TextId::UpdateDesc,
                            .cancel = TextId::UpdateCancel,
                            .cancelHint = TextId::UpdateCancelHint},
                  .buttons = Buttons::OwnButtons},
                 parent),
      m_values(values)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    P_IP_Address = makePanel(QStringLiteral("P_IP_Address"), this);
    L_IP_Address = new QLabel(P_IP_Address);
    L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
    L_IP_Address->move(16, 4);
    const auto addressBox = [this](const QString& name, int left) {
        // Typing over an address replaces it box by box: each box selects its text as the focus
        // arrives by "." or Tab.
        auto* box = new AutoSelectEdit(QStringLiteral("0"), P_IP_Address);
        box->setObjectName(name);
        box->setGeometry(left, 20, 41, 21);
        box->installEventFilter(this);
        return box;
    };
    const auto dot = [this](int left) {
        auto* label = new QLabel(QStringLiteral("."), P_IP_Address);
        label->setGeometry(left, 20, 8, 21);
        label->setAlignment(Qt::AlignCenter);
    };
    E_IP1 = addressBox(QStringLiteral("E_IP1"), 16);
    dot(57);
    E_IP2 = addressBox(QStringLiteral("E_IP2"), 65);
    dot(106);
    E_IP3 = addressBox(QStringLiteral("E_IP3"), 114);
    dot(155);
    E_IP4 = addressBox(QStringLiteral("E_IP4"), 163);

    P_Options = makePanel(QStringLiteral("P_Options"), this);
    L_Update_Option = new QLabel(P_Options);
    L_Update_Option->setObjectName(QStringLiteral("L_Update_Option"));
    L_Update_Option->move(16, 4);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setEditable(false);
    CB_Update_Options->setGeometry(16, 20, 220, 21);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(16, 46, 300, 20);
    CB_Update_Option_Read_Back->setChecked(true);

    addButtonPanel();
    QStyle* style = QApplication::style();
    Btn_Cancel =
        new FlatButton(QStringLiteral("Btn_Cancel"), P_Button, style->standardIcon(QStyle::SP_DialogCancelButton));
    Btn_Update = new FlatButton(QStringLiteral("Btn_Update"), P_Button, style->standardIcon(QStyle::SP_ArrowUp));
    Btn_Cancel->setGeometry(ClientWidth - 8 - 200 - 6 - 110, 5, 110, 30);
    Btn_Update->setGeometry(ClientWidth - 8 - 200, 5, 200, 30);

    // Tab order: title, address, options, buttons.
    setTabOrder(E_IP1, E_IP2);
    setTabOrder(E_IP2, E_IP3);
    setTabOrder(E_IP3, E_IP4);
    setTabOrder(E_IP4, CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Update);

    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBoot::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

    startProgram = [](const QString& program, const QString& parameters, bool hidden) {
        return runProgramBlockingInput(program, parameters, hidden);
    };

    layoutPanels();
    Set_Lang();
}

TFBoot::~TFBoot() = default;

void TFBoot::layoutPanels()
{
    const int height = TitleHeight + AddressHeight + OptionsHeight + ButtonHeight;
    placeChrome(ClientWidth, height);
    P_IP_Address->setGeometry(0, TitleHeight, ClientWidth, AddressHeight);
    P_Options->setGeometry(0, TitleHeight + AddressHeight, ClientWidth, OptionsHeight);
}

void TFBoot::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    L_IP_Address->setText(lang[TextId::DeviceIpAddress]);
    L_IP_Address->adjustSize();
    L_Update_Option->setText(lang[TextId::UpdateOptions]);
    L_Update_Option->adjustSize();
    CB_Update_Options->clear();
    CB_Update_Options->addItems({lang[TextId::UpdateFirmwareAndConfiguration], lang[TextId::UpdateFirmware],
                                 lang[TextId::UpdateConfiguration]});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setText(lang[TextId::ReadBack]);
    Btn_Update->setText(lang[TextId::ExecuteUpdate]);
    E_IP1->setToolTip(lang[TextId::DeviceIp1Hint]);
    E_IP2->setToolTip(lang[TextId::DeviceIp2Hint]);
    E_IP3->setToolTip(lang[TextId::DeviceIp3Hint]);
    E_IP4->setToolTip(lang[TextId::DeviceIp4Hint]);
    CB_Update_Options->setToolTip(lang[TextId::UpdateOptionsHint]);
    CB_Update_Option_Read_Back->setToolTip(lang[TextId::ReadBackHint]);
    Btn_Update->setToolTip(lang[TextId::ExecuteUpdateHint]);
}

void TFBoot::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFBoot::FormShow()
{
    Set_Lang();
    P_Title->L_SW_Code->setText(QString::fromLatin1(AppValues::SwCode));
    layoutPanels();
    const SplitIp split = Split_IP_Address(m_values.ipAddress);
    if (split.valid) {
        E_IP1->setText(split.parts[0]);
        E_IP2->setText(split.parts[1]);
        E_IP3->setText(split.parts[2]);
        E_IP4->setText(split.parts[3]);
    }
    if (m_values.updateOption >= 0 && m_values.updateOption < CB_Update_Options->count())
        CB_Update_Options->setCurrentIndex(m_values.updateOption);
    CB_Update_Option_Read_Back->setChecked(m_values.readBack);
    if (canTakeFocus(E_IP1)) {
        E_IP1->setFocus();
        // The focus reaches a window that is not yet active only with its activation, which selects
        // nothing; the shown address is there to be typed over all the same.
        E_IP1->selectAll();
    }
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QStringLiteral(".")) {
            QLineEdit* next = nullptr;
            if (watched == E_IP1)
                next = E_IP2;
            else if (watched == E_IP2)
                next = E_IP3;
            else if (watched == E_IP3)
                next = E_IP4;
            if (watched == E_IP1 || watched == E_IP2 || watched == E_IP3 || watched == E_IP4) {
                if (next && canTakeFocus(next))
                    next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TFBoot::typedAddress() const
{
    return joinAddress(E_IP1->text(), E_IP2->text(), E_IP3->text(), E_IP4->text());
}

void TFBoot::setEchoClient(std::unique_ptr<EchoClient> client)
{
    m_echoClient = std::move(client);
}

void TFBoot::setClock(std::unique_ptr<WaitClock> clock)
{
    m_clock = std::move(clock);
}

void TFBoot::setChecking(bool checking)
{
    m_checking = checking;
    // The window goes on painting while it checks; the user sees the wait cursor and cannot
    // start a second check, cancel half-way or change the address under it.
    for (QWidget* panel : std::initializer_list<QWidget*>{P_IP_Address, P_Options, P_Button})
        panel->setEnabled(!checking);
    if (checking)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

BootJob TFBoot::typedJob() const
{
    BootJob job;
    job.ipAddress = typedAddress();
    job.option = CB_Update_Options->currentIndex();
    job.readBack = CB_Update_Option_Read_Back->isChecked();
    job.masterFolder = m_values.masterFolder;
    job.configurationFolder = m_values.folderConf;
    return job;
}

void TFBoot::showFailure(const Failure& failure)
{
    const UpdateFaultText text = updateFaultText(failure, m_values.lang);
    if (text.warning)
        showWarning(this, text.box);
    else
        showError(this, text.box);
}

void TFBoot::Btn_UpdateClick()
{
    if (m_checking)
        return;
    if (!m_echoClient)
        m_echoClient = std::make_unique<IcmpEchoClient>();
    if (!m_clock)
        m_clock = makeEventPumpClock();
    const BootJob job = typedJob();
    // The window is locked only while the device is asked; the updater's run blocks input by itself.
    setChecking(true);
    const auto checked = [this, &job](const PingOutcome& ping) {
        setChecking(false);
        ping_res = ping.pingRes;
        if (!ping.reachable)
            return;
        m_values.ipAddress = job.ipAddress;
        m_values.updateOption = job.option;
        m_values.readBack = job.readBack;
    };
    const Result<UpdateRun> run =
        runUpdateSequence(job, m_values.programFolder, *m_echoClient, *m_clock, startProgram, checked);
    if (m_checking)
        setChecking(false);
    if (!run.ok())
        showFailure(run.error());
}

void TFBoot::reject()
{
    if (m_checking)
        return;
    QDialog::reject();
}

void TFBoot::closeEvent(QCloseEvent* event)
{
    if (m_checking) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tessel::gui
