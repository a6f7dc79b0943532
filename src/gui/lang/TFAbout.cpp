#include "gui/lang/TFAbout.h"

#include "app/AppValues.h"
#include "app/MakerLinks.h"
#include "gui/widgets/Look.h"
#include "lang/UVersion.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

// Resources of a static library are not linked in unless something names them.
static void initLangPictures()
{
    Q_INIT_RESOURCE(LangPictures);
}

namespace tessel::gui {

namespace {

constexpr QSize ClientSize(425, 148);

QLabel* makeLabel(const QString& name, QWidget* parent, QPoint pos, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(pos);
    label->adjustSize();
    return label;
}

} // namespace

TFAbout::TFAbout(QWidget* parent) : DialogBase("FAbout", parent)
{
    initLangPictures();
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    setWindowTitle(QStringLiteral("About..."));
    setClientSize(ClientSize);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(32, 24, 81, 81);
    Image2->setScaledContents(true);
    Image2->setPixmap(QPixmap(QStringLiteral(":/lang/logo.png")));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    Label1 = makeLabel(QStringLiteral("Label1"), this, {128, 24}, QStringLiteral("Software Tessel "));
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPointSize(10);
    Label1->setFont(titleFont);
    Label1->adjustSize();
    Label2 = makeLabel(QStringLiteral("Label2"), this, {128, 39});
    Label6 = makeLabel(QStringLiteral("Label6"), this, {128, 62}, QStringLiteral("Software Code : "));
    Label9 = makeLabel(QStringLiteral("Label9"), this, {240, 62});
    Label3 = makeLabel(QStringLiteral("Label3"), this, {128, 77}, QStringLiteral("Version :"));
    Label10 = makeLabel(QStringLiteral("Label10"), this, {240, 77});
    Label8 = makeLabel(QStringLiteral("Label8"), this, {128, 93}, QStringLiteral("Document Code :"));
    Label12 = makeLabel(QStringLiteral("Label12"), this, {240, 93});

    Label4 = makeLabel(QStringLiteral("Label4"), this, {316, 131}, QString::fromLatin1(links::ShownAddress));
    QFont linkFont = Label4->font();
    linkFont.setUnderline(true);
    Label4->setFont(linkFont);
    QPalette linkPalette = Label4->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(linkPalette);
    Label4->adjustSize();
    // An address longer than the space right of 316 moves left rather than being cut off.
    Label4->move(std::min(316, ClientSize.width() - 8 - Label4->width()), 131);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);

    LbButton1 = new FlatButton(QStringLiteral("LbButton1"), this);
    LbButton1->setText(QStringLiteral("OK"));
    LbButton1->setGeometry(32, 115, 81, 22);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Label2->setText(QString::fromLatin1(AppValues::SwDescription));
    Label9->setText(QString::fromLatin1(AppValues::SwCode));
    Label10->setText(QString::fromLatin1(ProgramVersion));
    Label12->setText(QString::fromLatin1(DocumentCode));
    for (QLabel* label : {Label2, Label9, Label10, Label12})
        label->adjustSize();
    setClientSize(ClientSize);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Image2 || watched == Label4) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openProductPage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFAbout::openProductPage()
{
    if (openUrl)
        openUrl(QUrl(QString::fromLatin1(links::ProductPage)));
}

} // namespace tessel::gui
