// Every window on the screens of engineers' laptops: 1600x1000 at 150 % and 200 %, 1366x768 at 150 %
// and 1280x720 at 175 % display scaling, beside a desktop screen at 100 %, side by side as one
// desktop. A window opens inside the available area of the screen it is on, its OK and Cancel (or
// Close) in sight, and Tab brings what scrolls into view; at 100 % it keeps its own size and nothing
// scrolls. The line under step 4 shows at every scale.
#include "gui/WindowTour.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::tour;

namespace {

const char* const ScreensFile = TESSEL_FIXTURES "/screens/laptops.json";

// The buttons that close a window: one of them at least must be in sight.
const char* const ClosingButtons[] = {"Btn_OK", "Btn_Cancel", "Btn_Close", "Btn_Update", "LbButton1"};

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Whether the whole of widget shows inside each of its parents up to its window, so inside the part
// of a scroll area that is in sight.
bool wholeInSight(const QWidget* widget)
{
    QRect rect = widget->rect();
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        rect.translate(w->pos());
        if (!w->parentWidget()->rect().contains(rect))
            return false;
    }
    return true;
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What is wrong with window on screen: empty when nothing is.
QStringList problemsOf(const QWidget* window, const QScreen* screen, bool atOwnSize)
{
    QStringList problems;
    const QString name = window->objectName();
    if (window->screen() != screen)
        problems << name + QStringLiteral(" opened on ") + window->screen()->name();
    const QRect area = screen->availableGeometry();
    if (!area.contains(window->frameGeometry()))
        problems << name + QStringLiteral(": frame ") + describe(window->frameGeometry()) +
                        QStringLiteral(" outside ") + describe(area);
    int closers = 0;
    for (const char* buttonName : ClosingButtons) {
        for (const QAbstractButton* b : window->findChildren<QAbstractButton*>(QString::fromLatin1(buttonName))) {
            if (b->window() != window)
                continue;
            ++closers;
            if (!b->isVisible() || !wholeInSight(b))
                problems << name + QStringLiteral(": ") + QLatin1String(buttonName) +
                                QStringLiteral(" not in sight at ") +
                                describe(QRect(b->mapTo(window, QPoint()), b->size()));
        }
    }
    if (closers == 0)
        problems << name + QStringLiteral(": no OK, Cancel or Close");
    if (atOwnSize && window->findChild<QScrollArea*>(QStringLiteral("SB_Fit")))
        problems << name + QStringLiteral(": scrolls on a screen that holds it");
    return problems;
}

// In a window that scrolls, Tab brings each box and button it reaches into sight.
QStringList problemsReachingEveryControl(QWidget* window)
{
    if (!window->findChild<QScrollArea*>(QStringLiteral("SB_Fit")))
        return {};
    QStringList problems;
    // Keys go straight to the window's focus widget, whether or not the window system made the window
    // the active one yet.
    if (!window->focusWidget())
        QTest::keyClick(window, Qt::Key_Tab);
    QWidget* const first = window->focusWidget();
    for (int i = 0; i < 80; ++i) {
        QWidget* focused = window->focusWidget();
        if (!focused)
            return {window->objectName() + QStringLiteral(": Tab reaches nothing")};
        const bool small = qobject_cast<QLineEdit*>(focused) || qobject_cast<QComboBox*>(focused) ||
                           qobject_cast<QAbstractButton*>(focused);
        if (small && !wholeInSight(focused))
            problems << window->objectName() + QStringLiteral(": ") + focused->objectName() +
                            QStringLiteral(" out of sight with the focus");
        QTest::keyClick(focused, Qt::Key_Tab);
        if (window->focusWidget() == first)
            break;
    }
    return problems;
}

// The device dialog grows with the security type: it is checked again at its tallest, a manual
// setting with the key's bytes shown.
QStringList problemsOfTallestDeviceDialog(QDialog* dialog, const QScreen* screen, bool atOwnSize)
{
    auto* type = dialog->findChild<QComboBox*>(QStringLiteral("CB_DevEnOcean_SecType"));
    auto* bytes = dialog->findChild<QAbstractButton*>(QStringLiteral("Btn_DevEnOcean_Secure_KeyShow"));
    if (!type || !bytes)
        return {QStringLiteral("device dialog without its security type or key button")};
    const int before = dialog->height();
    type->setCurrentIndex(2);
    QStringList problems = problemsOf(dialog, screen, atOwnSize);
    QTest::mouseClick(bytes, Qt::LeftButton);
    problems << problemsOf(dialog, screen, atOwnSize);
    problems << problemsReachingEveryControl(dialog);
    if (atOwnSize && dialog->height() <= before)
        problems << QStringLiteral("the device dialog did not grow for a manual setting");
    return problems;
}

} // namespace

class ScreenFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWindowOpensInsideItsScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("atOwnSize");
        // Whether the device dialog at its tallest is higher than the screen, so that its controls scroll.
        QTest::addColumn<bool>("deviceScrolls");
        QTest::newRow("1600x1000 at 150%") << QStringLiteral("1600x1000 at 150%") << false << false;
        QTest::newRow("1600x1000 at 200%") << QStringLiteral("1600x1000 at 200%") << false << false;
        QTest::newRow("1366x768 at 150%") << QStringLiteral("1366x768 at 150%") << false << false;
        QTest::newRow("1600x1000 at 100%") << QStringLiteral("1600x1000 at 100%") << true << false;
        // Lower than the device dialog with a manual setting, which then scrolls.
        QTest::newRow("1280x720 at 175%") << QStringLiteral("1280x720 at 175%") << false << true;
    }

    void everyWindowOpensInsideItsScreen()
    {
        QFETCH(QString, screen);
        QFETCH(bool, atOwnSize);
        QFETCH(bool, deviceScrolls);
        QScreen* const target = screenNamed(screen);
        QVERIFY2(target, qPrintable(QStringLiteral("no screen ") + screen + QStringLiteral(" in ") + ScreensFile));

        QTemporaryDir dir;
        QVERIFY(makeProgramFolder(QDir(dir.path())));
        RecordingPrompter prompts;
        auto main = std::make_unique<TFDivezaRavaDudo>(dir.path());
        main->createWindows();
        main->move(target->availableGeometry().topLeft() + QPoint(40, 40));
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QStringList problems = problemsOf(main.get(), target, atOwnSize);

        const auto check = [&](QDialog* window) {
            problems << problemsOf(window, target, atOwnSize);
            problems << problemsReachingEveryControl(window);
            if (window->objectName() == QStringLiteral("FEnOcean_Device"))
                problems << problemsOfTallestDeviceDialog(window, target, atOwnSize);
        };
        QStringList opened;
        for (QAbstractButton* b :
             {static_cast<QAbstractButton*>(main->Btn_Info), static_cast<QAbstractButton*>(main->Btn_New),
              static_cast<QAbstractButton*>(main->Btn_Open), static_cast<QAbstractButton*>(main->Btn_Prm_Gen)})
            opened << openAndClose(b, check);
        QStringList overStepThree;
        opened << openAndClose(main->Btn_EnOcean_Access, [&](QDialog* access) {
            check(access);
            overStepThree = openStepThreeWindows(access, check);
        });
        opened << overStepThree;
        opened << openAndClose(main->Btn_CreateBin, check);
        opened << openAndClose(main->Btn_Opz, check);

        const QStringList everyWindow = {QStringLiteral("FAbout"),
                                         QStringLiteral("FNew_Project"),
                                         QStringLiteral("FOpenConf"),
                                         QStringLiteral("FParGen"),
                                         QStringLiteral("FEnOcean_SetAccess2"),
                                         QStringLiteral("FEnOcean_Device"),
                                         QStringLiteral("FEnOcean_Variable"),
                                         QStringLiteral("FVariableMap"),
                                         QStringLiteral("TFRadioLearn"),
                                         QStringLiteral("TFRadioMonitor"),
                                         QStringLiteral("FDeviceImport"),
                                         QStringLiteral("FBoot"),
                                         QStringLiteral("FSoftOptions")};
        QCOMPARE(opened, everyWindow);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(prompts.entries().size(), std::size_t(0));
        const auto* device = main->findChild<QDialog*>(QStringLiteral("FEnOcean_Device"));
        QVERIFY(device);
        const auto* scroll = device->findChild<QScrollArea*>(QStringLiteral("SB_Fit"));
        QCOMPARE(scroll && scroll->verticalScrollBar()->maximum() > 0, deviceScrolls);
    }

    void separatorUnderStepFourShowsAtEveryScale_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char* name : {"1600x1000 at 100%", "1600x1000 at 150%", "1280x720 at 175%", "1600x1000 at 200%"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void separatorUnderStepFourShowsAtEveryScale()
    {
        QFETCH(QString, screen);
        QScreen* const target = screenNamed(screen);
        QVERIFY(target);
        QTemporaryDir dir;
        QVERIFY(makeProgramFolder(QDir(dir.path())));
        RecordingPrompter prompts;
        TFDivezaRavaDudo main(dir.path());
        main.move(target->availableGeometry().topLeft() + QPoint(40, 40));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.screen(), target);

        // The window as painted for its screen, in the screen's own pixels; the line's rows are those
        // that its one logical pixel touches.
        const QImage shot = main.grab().toImage();
        const qreal scale = shot.devicePixelRatio();
        QCOMPARE(scale, target->devicePixelRatio());
        const QRect line = main.Shape1->geometry();
        const int top = static_cast<int>(std::floor(line.top() * scale));
        const int bottom = static_cast<int>(std::ceil((line.bottom() + 1) * scale)) - 1;
        const QColor background = main.palette().color(QPalette::Window);
        int drawn = 0;
        int columns = 0;
        for (int x = qRound((line.left() + 2) * scale); x < qRound((line.right() - 2) * scale); ++x) {
            ++columns;
            for (int y = top; y <= bottom; ++y) {
                const QColor pixel = shot.pixelColor(x, y);
                if (std::abs(pixel.lightness() - background.lightness()) > 64) {
                    ++drawn;
                    break;
                }
            }
        }
        QVERIFY2(drawn == columns,
                 qPrintable(QStringLiteral("the line shows in %1 of %2 columns").arg(drawn).arg(columns)));
    }
};

int main(int argc, char** argv)
{
    // The offscreen platform takes its screens from a file. Its arguments are separated by colons, so
    // the file is named from its own folder, which a Windows path's drive letter would otherwise break.
    const QFileInfo screens(QString::fromUtf8(ScreensFile));
    const QString started = QDir::currentPath();
    QDir::setCurrent(screens.path());
    QByteArray platform = "offscreen:configfile=" + screens.fileName().toUtf8();
    // ctest names the desktop of the other window tests; these screens take its place, and a second
    // -platform would reach QTest, which refuses what it does not know.
    std::vector<char*> arguments{argv[0], const_cast<char*>("-platform"), platform.data()};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 && i + 1 < argc)
            ++i;
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    QApplication app(count, arguments.data());
    QDir::setCurrent(started);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    ScreenFitTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "ScreenFit_test.moc"
