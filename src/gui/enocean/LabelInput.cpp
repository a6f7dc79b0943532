#include "gui/enocean/LabelInput.h"

#include "enocean/DeviceLabel.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "picture/LabelPicture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

namespace tessel::gui {

namespace {

// How many characters an edit put into the text, whatever it replaced.
qsizetype insertedLength(const QString& before, const QString& after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return after.size() - prefix - suffix;
}

// The first local file among what is dragged: a picture of a label, whatever its name says.
QString droppedFile(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

LabelInput::LabelInput(const LanguageTable& lang, QWidget* window, QLineEdit* box, Taker taker)
    : QObject(window), m_lang(lang), m_window(window), m_box(box), m_taker(std::move(taker)),
      m_chooser([](QWidget* parent, const QString& title, const QString& filter) {
          return QFileDialog::getOpenFileName(parent, title, QString(), filter);
      }),
      m_before(box->text())
{
    window->setAcceptDrops(true);
    // A picture dropped on the box is the label's, not text to insert there.
    window->installEventFilter(this);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, &LabelInput::onBoxChanged);
}

bool LabelInput::takeText(const QString& text)
{
    const Result<DeviceLabel> label = readLabelText(text, m_lang);
    if (!label.ok()) {
        showError(m_window, label.error().message);
        return false;
    }
    m_taker(label.value());
    return true;
}

bool LabelInput::takePicture(const QString& file)
{
    const Result<DeviceLabel> label = readLabelPicture(file, m_lang);
    if (!label.ok()) {
        showError(m_window, label.error().message);
        return false;
    }
    m_taker(label.value());
    return true;
}

void LabelInput::choosePicture()
{
    const QString title = m_lang[TextId::LabelPictureTitle];
    const QString file = m_chooser(m_window, title, QStringLiteral("%1 (*.png *.jpg *.jpeg)").arg(title));
    if (!file.isEmpty())
        (void)takePicture(file);
}

void LabelInput::onBoxChanged(const QString& text)
{
    const qsizetype inserted = insertedLength(m_before, text);
    m_before = text;
    if (inserted > 1 && looksLikeLabelText(text) && readLabelText(text).ok())
        (void)takeText(text);
}

bool LabelInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window && watched != m_box)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The Enter that ends a scanned code takes it, and goes no further: not to a dialog's default
        // button, which would act on a box still holding the code.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched != m_box || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            !looksLikeLabelText(m_box->text()))
            break;
        (void)takeText(m_box->text());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedFile(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = droppedFile(drop->mimeData());
        if (file.isEmpty())
            break;
        drop->acceptProposedAction();
        (void)takePicture(file);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessel::gui
