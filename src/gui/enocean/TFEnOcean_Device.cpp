#include "gui/enocean/TFEnOcean_Device.h"

#include "app/AppValues.h"
#include "enocean/DeviceKey.h"
#include "enocean/DeviceLabel.h"
#include "enocean/TDevice_EnOcean.h"
#include "enocean/UEnOcean_Device_Check.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "radio/Telegram.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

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
// Room for a key pasted as 32 hexadecimal digits with separators between them, as labels print it.
constexpr int KeyBoxLength = 64;
constexpr int KeyHexDigits = 32;
// The toggle of the key's bytes sits left of the character count.
constexpr int KeyShowWidth = 30;
constexpr int KeyShowGap = 4;
// The line of the key's bytes under the key row, and how far it moves the rows below.
constexpr int KeyBytesTop = 144 + EditHeight + 2;
constexpr int KeyBytesHeight = 16;
constexpr int KeyBytesRoom = 20;
// The design's tops of the rows from the rolling code down.
constexpr std::array<int, 6> RowTops = {176, 208, 240, 272, 304, 336};
// The ID's reading fills the gap between the ID box and the security level box.
constexpr int IdReadingTop = 72 + EditHeight + 1;
constexpr int IdReadingHeight = 112 - IdReadingTop - 1;
// The button of the label's picture sits in the label column, left of the ID box.
constexpr int ReadLabelWidth = 24;
constexpr int ReadLabelGap = 4;
// The warning beside OK: at most this many lines, the rest in its tooltip.
constexpr int WarningLines = 3;
constexpr int WarningMargin = 8;

// Up to 16 characters the key box takes any text, as the design's box does; past that only what
// may still become a key of 32 hexadecimal digits, so that a key pasted from a label stays whole.
// Any other change is cut as the design's 16-character limit cuts it: of what was inserted, only
// as much as fits into 16 characters stays.
class KeyBoxFilter : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        if (input.size() > SecretLength && !mayBecomeHexKey(input)) {
            const QString& before = m_accepted;
            qsizetype prefix = 0;
            while (prefix < before.size() && prefix < input.size() && before[prefix] == input[prefix])
                ++prefix;
            qsizetype suffix = 0;
            while (suffix < before.size() - prefix && suffix < input.size() - prefix &&
                   before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix])
                ++suffix;
            const qsizetype room = std::max<qsizetype>(0, SecretLength - prefix - suffix);
            const QString inserted = input.mid(prefix, input.size() - prefix - suffix).left(room);
            input = input.left(prefix) + inserted + input.right(suffix);
            pos = static_cast<int>(prefix + inserted.size());
            if (input.size() > SecretLength && !mayBecomeHexKey(input)) {
                input.truncate(SecretLength);
                pos = std::min(pos, SecretLength);
            }
        }
        m_accepted = input;
        return Acceptable;
    }

private:
    // The box's text as last let through: what a change is measured against.
    mutable QString m_accepted;
};

// As much of the text as fits in lines of the label's width, ended by an ellipsis when cut; tail
// (how many more warnings there are) always stays.
QString fitLines(const QLabel* label, const QString& text, const QString& tail, int lines)
{
    const QFontMetrics metrics(label->font());
    const auto fits = [&](const QString& t) {
        return metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, t).height() <=
               lines * metrics.lineSpacing();
    };
    if (fits(text + tail))
        return text + tail;
    QString cut = text;
    while (!cut.isEmpty() && !fits(cut + QChar(0x2026) + tail)) {
        const qsizetype blank = cut.lastIndexOf(u' ');
        cut.truncate(blank > 0 ? blank : cut.size() - 1);
    }
    return cut + QChar(0x2026) + tail;
}

// The line beside OK is in the warning colour already: the leading "Warning!" of a language text
// ("Warning! ", "Warnung! ", "Attenzione! ") would only take its scarce room.
QString withoutWarningWord(const QString& text)
{
    constexpr qsizetype LongestWord = 16;
    const qsizetype mark = text.indexOf(QStringLiteral("! "));
    return mark > 0 && mark <= LongestWord && !text.left(mark).contains(u' ') ? text.mid(mark + 2) : text;
}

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
    L_DevEnOcean_IdReading = new QLabel(this);
    L_DevEnOcean_IdReading->setObjectName(QStringLiteral("L_DevEnOcean_IdReading"));
    // Right-aligned so that a short reading sits under the box it explains.
    L_DevEnOcean_IdReading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_DevEnOcean_IdReading->setGeometry(LabelLeft, IdReadingTop, InputLeft + InputWidth - LabelLeft, IdReadingHeight);
    L_DevEnOcean_IdReading->hide();
    Btn_DevEnOcean_ReadLabel = new QToolButton(this);
    Btn_DevEnOcean_ReadLabel->setObjectName(QStringLiteral("Btn_DevEnOcean_ReadLabel"));
    Btn_DevEnOcean_ReadLabel->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    Btn_DevEnOcean_ReadLabel->setAutoRaise(true);
    Btn_DevEnOcean_ReadLabel->setGeometry(InputLeft - ReadLabelGap - ReadLabelWidth, 72, ReadLabelWidth, EditHeight);
    m_labelInput =
        new LabelInput(m_values.lang, this, E_DevEnOcean_ID, [this](const DeviceLabel& label) { takeLabel(label); });
    L_DevEnOcean_SecType = makeLabel(QStringLiteral("L_DevEnOcean_SecType"), this, 112);
    QStringList securityLevels;
    for (const QLatin1StringView name : SecurityLevelNames)
        securityLevels.append(name);
    CB_DevEnOcean_SecType = makeCombo(QStringLiteral("CB_DevEnOcean_SecType"), this, 112, securityLevels);
    L_DevEnOcean_Secure_Key = makeLabel(QStringLiteral("L_DevEnOcean_Secure_Key"), this, 144);
    E_DevEnOcean_Secure_Key = makeEdit(QStringLiteral("E_DevEnOcean_Secure_Key"), this, 144);
    E_DevEnOcean_Secure_Key->setMaxLength(KeyBoxLength);
    E_DevEnOcean_Secure_Key->setValidator(new KeyBoxFilter(E_DevEnOcean_Secure_Key));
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
    Btn_DevEnOcean_Secure_KeyShow = new QToolButton(this);
    Btn_DevEnOcean_Secure_KeyShow->setObjectName(QStringLiteral("Btn_DevEnOcean_Secure_KeyShow"));
    Btn_DevEnOcean_Secure_KeyShow->setText(QStringLiteral("0x"));
    Btn_DevEnOcean_Secure_KeyShow->setCheckable(true);
    Btn_DevEnOcean_Secure_KeyShow->setAutoRaise(true);
    Btn_DevEnOcean_Secure_KeyShow->setGeometry(InputLeft - KeyCountGap - KeyCountWidth - KeyShowGap - KeyShowWidth, 144,
                                               KeyShowWidth, EditHeight);
    L_DevEnOcean_Secure_KeyBytes = new QLabel(this);
    L_DevEnOcean_Secure_KeyBytes->setObjectName(QStringLiteral("L_DevEnOcean_Secure_KeyBytes"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(font().pointSize());
    L_DevEnOcean_Secure_KeyBytes->setFont(fixed);
    L_DevEnOcean_Secure_KeyBytes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_DevEnOcean_Secure_KeyBytes->setGeometry(LabelLeft, KeyBytesTop, InputLeft + InputWidth - LabelLeft,
                                              KeyBytesHeight);
    L_DevEnOcean_Secure_KeyBytes->hide();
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
    L_DevEnOcean_Secure_Warning = new QLabel(P_Button);
    L_DevEnOcean_Secure_Warning->setObjectName(QStringLiteral("L_DevEnOcean_Secure_Warning"));
    L_DevEnOcean_Secure_Warning->setWordWrap(true);
    L_DevEnOcean_Secure_Warning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette warningPalette = L_DevEnOcean_Secure_Warning->palette();
    warningPalette.setColor(QPalette::WindowText, WarningColour);
    L_DevEnOcean_Secure_Warning->setPalette(warningPalette);
    L_DevEnOcean_Secure_Warning->hide();
    // Enter confirms from any input; the flat buttons' own frame stays, so OK looks as before.
    Btn_OK->setDefault(true);

    connect(Btn_OK, &QPushButton::clicked, this, &TFEnOcean_Device::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CB_DevEnOcean_SecType, &QComboBox::currentIndexChanged, this, &TFEnOcean_Device::Change_Form_Size);
    connect(E_DevEnOcean_ID, &QLineEdit::textChanged, this, &TFEnOcean_Device::showIdReading);
    connect(Btn_DevEnOcean_ReadLabel, &QToolButton::clicked, m_labelInput, &LabelInput::choosePicture);
    connect(E_DevEnOcean_Secure_Key, &QLineEdit::textChanged, this, [this] {
        showKeyCount();
        showKeyBytes();
        showSecurityWarnings();
    });
    connect(Btn_DevEnOcean_Secure_KeyShow, &QToolButton::toggled, this, &TFEnOcean_Device::Change_Form_Size);
    connect(E_DevEnOcean_Secure_RollCode, &QLineEdit::textChanged, this, &TFEnOcean_Device::showSecurityWarnings);
    for (QComboBox* box : {CB_DevEnOcean_Secure_RollCodeAlg, CB_DevEnOcean_Secure_RollCodeTx,
                           CB_DevEnOcean_Secure_CMACAlg, CB_DevEnOcean_Secure_DataEnc})
        connect(box, &QComboBox::currentIndexChanged, this, &TFEnOcean_Device::showSecurityWarnings);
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
    const KeyInputForm form = keyInputForm(key);
    // Past 16 characters the box holds hexadecimal digits: it counts those towards the 32 of a key.
    L_DevEnOcean_Secure_KeyCount->setText(form == KeyInputForm::Text
                                              ? QStringLiteral("%1/%2").arg(key.size()).arg(SecretLength)
                                              : QStringLiteral("%1/%2").arg(keyHexDigitCount(key)).arg(KeyHexDigits));
    QPalette palette = L_DevEnOcean_Secure_KeyCount->palette();
    palette.setColor(QPalette::WindowText,
                     looksHex || form == KeyInputForm::TooLongText ? WarningColour : KeyCountGrey);
    L_DevEnOcean_Secure_KeyCount->setPalette(palette);
    L_DevEnOcean_Secure_KeyHint->setVisible(looksHex && !E_DevEnOcean_Secure_Key->isHidden());
    // The warning stands in the tooltips of the box and of its picture, in the warning colour.
    const QString hint = looksHex ? QStringLiteral("<span style=\"color:%1\">%2</span>")
                                        .arg(WarningColour.name(), m_values.lang[TextId::KeyLooksHex].toHtmlEscaped())
                                  : m_values.lang[TextId::SecureKeyHint];
    E_DevEnOcean_Secure_Key->setToolTip(hint);
    L_DevEnOcean_Secure_KeyHint->setToolTip(looksHex ? hint : QString());
}

void TFEnOcean_Device::setOtherDeviceIds(const QStringList& ids)
{
    m_otherIds = ids;
    showIdReading();
}

void TFEnOcean_Device::showIdReading()
{
    const QString typed = E_DevEnOcean_ID->text();
    QStringList texts;
    bool warning = false;
    if (looksLikeLabelText(typed)) {
        // A scanner is typing a label's code, or has: say what Enter will do with it, or what the
        // code still lacks.
        const Result<DeviceLabel> label = readLabelText(typed, m_values.lang);
        texts.append(label.ok() ? m_values.lang[TextId::LabelTyped] : label.error().message);
        warning = !label.ok();
    }
    const std::vector<DeviceIdNoteText> notes =
        texts.isEmpty() ? deviceIdNotes(typed, m_otherIds) : std::vector<DeviceIdNoteText>{};
    for (const DeviceIdNoteText& note : notes) {
        QString text = m_values.lang[note.textIndex];
        for (const QString& argument : note.arguments)
            text = text.arg(argument);
        texts.append(text);
        warning = warning || note.warning;
    }
    if (m_labelId && !m_labelFields.isEmpty() && deviceIdNumber(typed) == m_labelId)
        texts.append(m_values.lang[TextId::LabelShown].arg(m_labelFields));
    L_DevEnOcean_IdReading->setVisible(!texts.isEmpty());
    const QString all = texts.join(QStringLiteral(" \u2013 "));
    // One line fits the gap; what does not fit stays readable in the tooltip.
    L_DevEnOcean_IdReading->setToolTip(texts.join(u'\n'));
    L_DevEnOcean_IdReading->setText(
        QFontMetrics(L_DevEnOcean_IdReading->font()).elidedText(all, Qt::ElideRight, L_DevEnOcean_IdReading->width()));
    QPalette palette = L_DevEnOcean_IdReading->palette();
    palette.setColor(QPalette::WindowText, warning ? WarningColour : KeyCountGrey);
    L_DevEnOcean_IdReading->setPalette(palette);
}

void TFEnOcean_Device::showKeyBytes()
{
    const bool shown = Btn_DevEnOcean_Secure_KeyShow->isChecked();
    const LanguageTable& lang = m_values.lang;
    Btn_DevEnOcean_Secure_KeyShow->setToolTip(lang[shown ? TextId::KeyBytesHide : TextId::KeyBytesShow]);
    L_DevEnOcean_Secure_KeyBytes->setToolTip(lang[TextId::KeyBytesHint]);
    // The bytes are in the label only while it is asked for, so that nothing holds them hidden.
    L_DevEnOcean_Secure_KeyBytes->setText(shown ? keyHex(keyOfInput(E_DevEnOcean_Secure_Key->text())) : QString());
    L_DevEnOcean_Secure_KeyBytes->setTextInteractionFlags(shown ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    if (E_DevEnOcean_Secure_Key->text().isEmpty())
        m_storedKeyMasked = false;
    const bool masked = (m_keyFromLabel || m_storedKeyMasked) && !shown;
    E_DevEnOcean_Secure_Key->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void TFEnOcean_Device::showSecurityWarnings()
{
    const std::vector<SecurityWarningText> warnings = securityWarnings(
        {CB_DevEnOcean_SecType->currentIndex(), E_DevEnOcean_Secure_Key->text(), E_DevEnOcean_Secure_RollCode->text(),
         CB_DevEnOcean_Secure_RollCodeAlg->currentIndex(), CB_DevEnOcean_Secure_RollCodeTx->currentIndex(),
         CB_DevEnOcean_Secure_CMACAlg->currentIndex(), CB_DevEnOcean_Secure_DataEnc->currentIndex()});
    QStringList texts;
    for (const SecurityWarningText& w : warnings) {
        QString text = m_values.lang[w.textIndex];
        for (const QString& argument : w.arguments)
            text = text.arg(argument);
        texts.append(text);
    }
    L_DevEnOcean_Secure_Warning->setVisible(!texts.isEmpty());
    L_DevEnOcean_Secure_Warning->setToolTip(texts.join(u'\n'));
    if (texts.isEmpty()) {
        L_DevEnOcean_Secure_Warning->clear();
        return;
    }
    // Beside OK, where the eye goes before confirming; the room left of the buttons takes the first
    // warning, the tooltip every one.
    P_Button->layout()->activate();
    const int right = std::min(Btn_OK->x(), Btn_Cancel->x()) - WarningMargin;
    L_DevEnOcean_Secure_Warning->setGeometry(WarningMargin, 0, std::max(0, right - WarningMargin), ButtonPanel::Height);
    const QString more = texts.size() > 1 ? QStringLiteral(" (+%1)").arg(texts.size() - 1) : QString();
    L_DevEnOcean_Secure_Warning->setText(
        fitLines(L_DevEnOcean_Secure_Warning, withoutWarningWord(texts.first()), more, WarningLines));
}

void TFEnOcean_Device::placeSecureRows(int keyBytesRoom)
{
    for (std::size_t i = 0; i < RowTops.size(); ++i) {
        m_secureLabels[i + 1]->move(LabelLeft, RowTops[i] + 3 + keyBytesRoom);
        m_secureInputs[i + 1]->move(InputLeft, RowTops[i] + keyBytesRoom);
    }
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
    Btn_DevEnOcean_ReadLabel->setToolTip(lang[TextId::LabelReadPicture]);
    showKeyCount();
    showKeyBytes();
    showSecurityWarnings();
    showIdReading();
}

void TFEnOcean_Device::Change_Form_Size()
{
    const LanguageTable& lang = m_values.lang;
    const bool adding = Mode == EditMode::Add;
    setWindowTitle(lang[adding ? TextId::AddDeviceCaption : TextId::ModifyDeviceCaption]);
    P_Title->L_SW_Desc->setText(lang[adding ? TextId::AddDeviceDesc : TextId::ModifyDeviceDesc]);

    std::size_t shown = 0;
    switch (CB_DevEnOcean_SecType->currentIndex()) {
    case 0:
        shown = 0;
        break;
    case 1:
        shown = 1;
        break;
    case 2:
        shown = m_secureInputs.size();
        break;
    default:
        // No level chosen (a stored value outside the list): the rows stay as they are.
        showSecurityWarnings();
        return;
    }
    for (std::size_t i = 0; i < m_secureInputs.size(); ++i) {
        m_secureLabels[i]->setVisible(i < shown);
        m_secureInputs[i]->setVisible(i < shown);
    }
    L_DevEnOcean_Secure_KeyCount->setVisible(shown > 0);
    Btn_DevEnOcean_Secure_KeyShow->setVisible(shown > 0);
    // The design's heights hold while the key's bytes are masked; asked for, their line opens
    // under the key and the rows below make room.
    const bool bytesShown = shown > 0 && Btn_DevEnOcean_Secure_KeyShow->isChecked();
    const int keyBytesRoom = bytesShown ? KeyBytesRoom : 0;
    L_DevEnOcean_Secure_KeyBytes->setVisible(bytesShown);
    placeSecureRows(keyBytesRoom);
    const QWidget* last = shown == 0   ? static_cast<QWidget*>(CB_DevEnOcean_SecType)
                          : shown == 1 ? static_cast<QWidget*>(E_DevEnOcean_Secure_Key)
                                       : static_cast<QWidget*>(CB_DevEnOcean_Secure_PTM);
    const int lastBottom = last->geometry().bottom() + 1 + (shown == 1 ? keyBytesRoom : 0);
    showKeyCount();
    showKeyBytes();
    setClientHeight(lastBottom + BottomRoom);
    showSecurityWarnings();
}

void TFEnOcean_Device::setClientHeight(int height)
{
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
    forgetLabel();
    E_DevEnOcean_ID->clear();
    CB_DevEnOcean_SecType->setCurrentIndex(0);
}

void TFEnOcean_Device::loadDevice(const TDevice_EnOcean& device)
{
    forgetLabel();
    E_DevEnOcean_ID->setText(device.Id);
    chooseStored(CB_DevEnOcean_SecType, device.Secure_Type);
    // Stored bytes show as the label prints them; they come back as the same bytes on OK.
    E_DevEnOcean_Secure_Key->setText(device.KeyBytesStored ? keyHex(*device.KeyBytesStored) : device.Key);
    m_storedKeyMasked = !E_DevEnOcean_Secure_Key->text().isEmpty();
    showKeyBytes();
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
    const QString key = E_DevEnOcean_Secure_Key->text();
    if (keyInputForm(key) == KeyInputForm::Hexadecimal) {
        setDeviceKey(device, keyOfInput(key));
    } else {
        device.Key = key;
        device.KeyBytesStored.reset();
    }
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
    // Each opening starts with the key's bytes masked, whatever the previous use left.
    const QSignalBlocker quiet(Btn_DevEnOcean_Secure_KeyShow);
    Btn_DevEnOcean_Secure_KeyShow->setChecked(false);
    Change_Form_Size();
    if (E_DevEnOcean_ID->isEnabled())
        E_DevEnOcean_ID->setFocus(Qt::OtherFocusReason);
}

void TFEnOcean_Device::Btn_OKClick()
{
    // The Enter that ends a scanned label fills the dialog in; the engineer confirms what it shows.
    if (looksLikeLabelText(E_DevEnOcean_ID->text())) {
        (void)m_labelInput->takeText(E_DevEnOcean_ID->text());
        return;
    }
    if (Check_Data_Device())
        accept();
}

void TFEnOcean_Device::forgetLabel()
{
    m_labelId.reset();
    m_labelFields.clear();
    m_keyFromLabel = false;
    m_storedKeyMasked = false;
    E_DevEnOcean_Secure_Key->setEchoMode(QLineEdit::Normal);
}

bool TFEnOcean_Device::takeLabelText(const QString& text)
{
    return m_labelInput->takeText(text);
}

bool TFEnOcean_Device::takeLabelPicture(const QString& file)
{
    return m_labelInput->takePicture(file);
}

void TFEnOcean_Device::setPictureChooser(LabelInput::PictureChooser chooser)
{
    m_labelInput->setPictureChooser(std::move(chooser));
}

void TFEnOcean_Device::takeLabel(const DeviceLabel& label)
{
    QStringList fields;
    for (const LabelField& field : label.fields)
        fields.append(labelFieldName(field.identifier, m_values.lang) + u' ' + field.value);
    m_labelId = label.id;
    m_labelFields = fields.join(QStringLiteral(", "));
    if (label.key) {
        if (!m_keyFromLabel)
            m_levelBeforeLabelKey = CB_DevEnOcean_SecType->currentIndex();
        // The engineer who chose the manual setting keeps it; the label's key serves it as well.
        if (CB_DevEnOcean_SecType->currentIndex() != 2)
            CB_DevEnOcean_SecType->setCurrentIndex(1);
        m_keyFromLabel = true;
        E_DevEnOcean_Secure_Key->setText(keyHex(*label.key, QChar()));
    } else if (m_keyFromLabel) {
        // The key in the box is the label's taken before, another device's: it goes with its level.
        m_keyFromLabel = false;
        E_DevEnOcean_Secure_Key->clear();
        if (CB_DevEnOcean_SecType->currentIndex() == 1)
            CB_DevEnOcean_SecType->setCurrentIndex(m_levelBeforeLabelKey);
    }
    E_DevEnOcean_ID->setText(deviceIdText(label.id));
    showKeyBytes();
    showIdReading();
}

} // namespace tessel::gui
