// Every caption of every window, in every shipped language, must fit the room its control has:
// the windows place their controls at fixed sizes, so a longer translation is cut off, runs into
// the next control or out of the window instead of making room.

#include "gui/VersionCheckServer.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/app/TFNew_Project.h"
#include "gui/app/TFOpenConf.h"
#include "gui/enocean/TFEnOcean_Device.h"
#include "gui/enocean/TFEnOcean_Variable.h"
#include "gui/lang/TFAbout.h"
#include "gui/lang/TFSoftOptions.h"
#include "gui/lang/VersionClient.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>

#include <array>
#include <tuple>

using namespace tessel;
using namespace tessel::gui;

namespace {

// The shipped languages, each as the name its file and the settings file carry.
QStringList shippedLanguages()
{
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE")).entryList({QStringLiteral("*.lng")}))
        names.append(file.chopped(4));
    return names;
}

// A program folder with the shipped language files, a configuration "Plant" and a settings file
// that chooses the language. Four more languages give the options window a second page, so that
// its page buttons show.
struct ProgramFolder
{
    QTemporaryDir dir;

    explicit ProgramFolder(const QString& language)
    {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("LANGUAGE"));
        root.mkpath(QStringLiteral("PROJECTS/Plant"));
        const QDir shipped(QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE"));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), root.filePath(QStringLiteral("LANGUAGE/") + name));
        for (int k = 1; k <= 4; ++k)
            QFile::copy(shipped.filePath(QStringLiteral("English.lng")),
                        root.filePath(QStringLiteral("LANGUAGE/Extra%1.lng").arg(k)));
        QFile settings(root.filePath(QStringLiteral("Tessel.xml")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("<Conf_Settings><lastlang><language>" + language.toUtf8() +
                           "</language></lastlang></Conf_Settings>");
    }

    QString path() const { return dir.path(); }
};

bool isPlainContainer(const QWidget* w)
{
    const char* name = w->metaObject()->className();
    return qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0;
}

// Where a label's text lies in its parent: as wide as the text needs, placed by the alignment.
QRect labelTextRect(const QLabel* label)
{
    const int width = std::min(label->sizeHint().width(), label->width());
    const QRect inside = QStyle::alignedRect(label->layoutDirection(),
                                             (label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                                             QSize(width, label->height()), label->rect());
    return inside.translated(label->pos());
}

bool overlapsInRow(const QRect& a, const QRect& b)
{
    // Lines of text stacked closely touch by a pixel or two; only side by side counts.
    const int shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return a.intersects(b) && shared * 2 > std::min(a.height(), b.height());
}

// Measures the captions of one window and notes every one that does not fit.
class CaptionAudit
{
public:
    explicit CaptionAudit(QString language) : m_language(std::move(language)) {}

    void check(QWidget* window, const QString& state = {})
    {
        m_window = window;
        m_windowName = window->objectName() + (state.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(state));
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window))
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(label);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                checkFixed(button, button->text());
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                checkTabs(bar);
            else if (auto* box = qobject_cast<QComboBox*>(w))
                checkComboItems(box);
            else if (auto* grid = qobject_cast<QTableWidget*>(w))
                checkGrid(grid);
        }
    }

    const QStringList& misfits() const { return m_misfits; }

private:
    static QString controlName(const QWidget* control)
    {
        // A tab widget's own bar is known by the tab widget's name.
        if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
            return control->parentWidget()->objectName();
        return control->objectName();
    }

    void note(const QWidget* control, const QString& text, int needed, int available, const QString& where = {})
    {
        const QString name = controlName(control) + (where.isEmpty() ? QString() : QStringLiteral(" ") + where);
        // A control that does not fit in several states of its window is listed once.
        const QString key = m_window->objectName() + u'/' + name + u'/' + text;
        if (m_noted.contains(key))
            return;
        m_noted.insert(key);
        // A link shows its words, not its markup.
        const QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
        m_misfits.append(QStringLiteral("%1 / %2 / %3 / \"%4\" / %5 px / %6 px")
                             .arg(m_windowName, name, m_language, shown)
                             .arg(needed)
                             .arg(available));
    }

    // rect is in the control's parent; it must stay inside every ancestor up to the window across.
    void checkInsideAncestors(const QWidget* control, QRect rect, const QString& text)
    {
        for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
            if (rect.left() < 0 || rect.right() >= p->width()) {
                note(control, text, rect.width(), std::max(0, p->width() - std::max(rect.left(), 0)),
                     QStringLiteral("(out of %1)").arg(controlName(p)));
                return;
            }
            if (p == m_window)
                return;
            rect.translate(p->pos());
        }
    }

    void checkLabel(QLabel* label)
    {
        if (label->text().isEmpty() || label->wordWrap())
            return;
        const QString text = label->text();
        const int needed = label->sizeHint().width();
        if (label->width() < needed) {
            note(label, text, needed, label->width());
            return;
        }
        // Labels sized to their text have all the room they want; they must not reach another
        // control beside them, the frame they start in, or the edge of the window.
        const QRect textRect = labelTextRect(label);
        for (QWidget* sibling : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sibling == label || !sibling->isVisibleTo(m_window))
                continue;
            if (qstrcmp(sibling->metaObject()->className(), "QFrame") == 0 &&
                sibling->geometry().contains(textRect.topLeft()) && textRect.right() > sibling->geometry().right()) {
                note(label, text, textRect.width(), sibling->geometry().right() + 1 - textRect.left(),
                     QStringLiteral("(out of %1)").arg(controlName(sibling)));
                return;
            }
            if (isPlainContainer(sibling))
                continue;
            const auto* other = qobject_cast<const QLabel*>(sibling);
            const QRect otherRect = other ? labelTextRect(other) : sibling->geometry();
            if (other && other->text().isEmpty() && other->pixmap().isNull())
                continue;
            if (overlapsInRow(textRect, otherRect)) {
                note(label, text, textRect.width(), std::max(0, otherRect.left() - textRect.left()),
                     QStringLiteral("(runs into %1)").arg(controlName(sibling)));
                return;
            }
        }
        checkInsideAncestors(label, textRect, text);
    }

    // Buttons, check boxes and panel headers keep the size the window gives them.
    void checkFixed(QWidget* control, const QString& text)
    {
        if (text.isEmpty())
            return;
        const int needed = control->sizeHint().width();
        if (control->width() < needed) {
            note(control, text, needed, control->width());
            return;
        }
        checkInsideAncestors(control, control->geometry(), text);
    }

    void checkTabs(QTabBar* bar)
    {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty())
                continue;
            const QRect tab = bar->tabRect(i);
            QStyleOptionTab option;
            option.initFrom(bar);
            option.shape = bar->shape();
            option.text = bar->tabText(i);
            const QSize text = bar->fontMetrics().size(Qt::TextShowMnemonic, option.text);
            const QSize contents(text.width() + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar),
                                 text.height() + bar->style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, bar));
            const int needed = bar->style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, bar).width();
            const int available = std::min(tab.width(), bar->width() - tab.left());
            if (available < needed)
                note(bar, bar->tabText(i), needed, available, QStringLiteral("tab %1").arg(i));
        }
        checkInsideAncestors(bar, bar->geometry(), bar->tabText(0));
    }

    // A box shows its chosen item in the room left of its arrow; any item may be the chosen one.
    void checkComboItems(QComboBox* box)
    {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        const QFontMetrics metrics = box->fontMetrics();
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            const int needed = box->style()
                                   ->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                      QSize(metrics.horizontalAdvance(text), metrics.height()), box)
                                   .width();
            if (box->width() < needed)
                note(box, text, needed, box->width(), QStringLiteral("item %1").arg(i));
        }
    }

    void checkGrid(QTableWidget* grid)
    {
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); column += grid->columnSpan(row, column)) {
                const QTableWidgetItem* item = grid->item(row, column);
                if (!item || item->text().isEmpty())
                    continue;
                int available = 0;
                for (int c = column; c < column + grid->columnSpan(row, column); ++c)
                    available += grid->columnWidth(c);
                const int needed = QFontMetrics(item->font()).horizontalAdvance(item->text()) + margin;
                if (available < needed)
                    note(grid, item->text(), needed, available, QStringLiteral("cell %1,%2").arg(row).arg(column));
            }
        }
    }

    QString m_language;
    QWidget* m_window = nullptr;
    QString m_windowName;
    QStringList m_misfits;
    QSet<QString> m_noted;
};

// Shows a dialog without its modal loop, lets it lay out, and audits it.
void checkShown(CaptionAudit& audit, QWidget* window, const QString& state = {})
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    audit.check(window, state);
}

} // namespace

class CaptionFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCaptionFitsItsControl_data()
    {
        QTest::addColumn<QString>("language");
        const QStringList languages = shippedLanguages();
        QVERIFY(languages.contains(QStringLiteral("English")) && languages.size() >= 3);
        for (const QString& language : languages)
            QTest::newRow(qPrintable(language)) << language;
    }

    void everyCaptionFitsItsControl()
    {
        QFETCH(QString, language);
        ProgramFolder folder(language);
        RecordingPrompter prompts;
        VersionCheckServer server;
        QVERIFY(server.isListening());

        TFDivezaRavaDudo main(folder.path());
        QCOMPARE(main.values().language, language);
        main.createWindows();
        main.FSoftOptions->versionClient().setBaseUrl(server.baseUrl());
        CaptionAudit audit(language);

        // Main window: with the version link shown, without and with an open configuration.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.versionCheck = [] { return true; };
        main.Timer_UpdateTimer();
        QVERIFY(main.LL_Update->isVisible());
        audit.check(&main, QStringLiteral("no configuration, new version"));
        main.values().setActiveConfiguration(QStringLiteral("Plant"));
        main.values().Set_Files();
        main.Set_Lang();
        audit.check(&main, QStringLiteral("configuration open"));

        checkShown(audit, main.FNew_Project);
        main.FNew_Project->hide();
        checkShown(audit, main.FOpenConf);
        main.FOpenConf->hide();
        checkShown(audit, main.FAbout);
        main.FAbout->hide();

        // Options: every tab, both pages of languages, and both answers of the version check.
        TFSoftOptions& options = *main.FSoftOptions;
        checkShown(audit, &options, QStringLiteral("language page 1"));
        QVERIFY(options.Btn_Next->isVisible());
        QTest::mouseClick(options.Btn_Next, Qt::LeftButton);
        QVERIFY(options.Btn_Prev->isVisible());
        audit.check(&options, QStringLiteral("language page 2"));
        options.PC_Options->setCurrentWidget(options.TS_Con_Options);
        options.CB_En_Con->setChecked(true);
        options.CB_Update->setChecked(true);
        for (const char* reply : {"VER. 1.002", "ver. 0.000"}) {
            server.response = VersionCheckServer::reply(reply);
            QTest::mouseClick(options.Btn_Check_Update, Qt::LeftButton);
            QVERIFY(options.LL_Check_Update->isVisible());
            audit.check(&options, QStringLiteral("connection, reply %1").arg(QString::fromLatin1(reply)));
        }
        options.PC_Options->setCurrentWidget(options.TS_Soft_Settings);
        audit.check(&options, QStringLiteral("software settings"));
        options.hide();

        checkShown(audit, main.FParGen);
        main.FParGen->hide();
        checkShown(audit, main.FBoot);
        main.FBoot->hide();

        checkShown(audit, main.FEnOcean_SetAccess2);

        // The device dialog with every security row shown, for adding and for changing.
        auto* device = qobject_cast<TFEnOcean_Device*>(main.FEnOcean_Device);
        QVERIFY(device);
        auto* securityType = device->findChild<QComboBox*>(QStringLiteral("CB_DevEnOcean_SecType"));
        QVERIFY(securityType);
        for (EditMode mode : {EditMode::Add, EditMode::Modify}) {
            device->Mode = mode;
            securityType->setCurrentIndex(2);
            checkShown(audit, device, mode == EditMode::Add ? QStringLiteral("add") : QStringLiteral("modify"));
            device->hide();
        }

        auto* variable = qobject_cast<TFEnOcean_Variable*>(main.FEnOcean_Variable);
        QVERIFY(variable);
        using Target = TFEnOcean_Variable::ModifyTarget;
        const std::array<std::tuple<EditMode, Target, const char*>, 3> variableUses = {{
            {EditMode::Add, Target::Variable, "add"},
            {EditMode::Modify, Target::Eep, "modify profile"},
            {EditMode::Modify, Target::Variable, "modify variable"},
        }};
        for (const auto& [mode, target, state] : variableUses) {
            variable->Mode = mode;
            variable->Modify_EEP_Var = target;
            checkShown(audit, variable, QString::fromLatin1(state));
            variable->hide();
        }
        main.FEnOcean_SetAccess2->hide();

        if (!audit.misfits().isEmpty()) {
            // One line each: a message of QFAIL itself would be cut after a few of them.
            qInfo().noquote() << QStringLiteral(
                                     "Font %1 %2 pt. Window / control / language / text / needed / available:")
                                     .arg(QFontInfo(baseFont()).family())
                                     .arg(baseFont().pointSizeF());
            for (const QString& line : audit.misfits())
                qInfo().noquote() << line;
            QFAIL(qPrintable(QStringLiteral("%1 captions do not fit, listed above").arg(audit.misfits().size())));
        }
    }
};

QTEST_MAIN(CaptionFitTest)
#include "CaptionFit_test.moc"
