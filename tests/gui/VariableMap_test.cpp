// The variable map window, opened from the access window's button on the model as it stands there:
// its table sorted by Position at first and by any column on a header click, its warnings, the layout
// picture whose bars select table rows, and both exports, a failed write told through the prompt seam.

#include "EnOceanTestSupport.h"

#include "gui/map/MapLayoutView.h"
#include "gui/map/TFVariableMap.h"
#include "gui/widgets/Prompt.h"
#include "map/MapText.h"
#include "print/MapPdf.h"

#include <QBuffer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPdfWriter>
#include <QScrollArea>
#include <QTableView>
#include <QTextDocument>
#include <QTextTable>
#include <QToolTip>

using namespace enocean_test;

namespace {

QByteArray fixtureFile(const char* name)
{
    return readFile(QStringLiteral(TESSEL_FIXTURES "/map/") + QString::fromLatin1(name));
}

template <typename T> T* inMap(TFVariableMap* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the map window has no %s", name);
    return found;
}

MapRow mapRow(int device, std::uint32_t id, const char* data, int position, int bitStart, int bitSize)
{
    MapRow row;
    row.device = device;
    row.id = id;
    row.idText = QStringLiteral("0x%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
    row.data = QString::fromLatin1(data);
    row.position = position;
    row.bitStart = bitStart;
    row.bitSize = bitSize;
    return row;
}

// Column texts of the table as it is sorted now.
QStringList columnTexts(QTableView* table, MapColumn column)
{
    QStringList texts;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        texts.append(table->model()->index(r, static_cast<int>(column)).data().toString());
    return texts;
}

} // namespace

class VariableMapTest : public QObject
{
    Q_OBJECT

private:
    // The access window over plant/EnOcean.xml with the map catalog, opened.
    std::unique_ptr<AccessFixture> openPlant()
    {
        auto f = std::make_unique<AccessFixture>(fixtureFile("plant/EnOcean.xml"), false);
        f->values.catalog->Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_FIXTURES "/map/eep.xml"));
        f->values.nameConf = QStringLiteral("Plant");
        f->values.folderConf = f->dir.path();
        f->values.parGenPath = QStringLiteral(TESSEL_FIXTURES "/map/plant/ParGen.xml");
        if (!f->open())
            qFatal("the access window did not show");
        return f;
    }

    // Clicks the access window's map button and runs check inside the map window once it is the
    // modal window on top; the map window is made on the first click, so it is found then.
    bool withMap(AccessFixture& f, const std::function<void(TFVariableMap*)>& check)
    {
        FlatButton* button = f.w().findChild<FlatButton*>(QStringLiteral("Btn_Variable_Map"));
        if (!button)
            return false;
        bool ran = false;
        // Parented to the access window, so that it cannot outlive the windows it looks at.
        auto* poll = new QTimer(&f.w());
        poll->setInterval(5);
        const QDeadlineTimer deadline(10000);
        connect(poll, &QTimer::timeout, poll, [&, poll, deadline] {
            auto* map = qobject_cast<TFVariableMap*>(QApplication::activeModalWidget());
            if (!map && !deadline.hasExpired())
                return;
            poll->stop();
            poll->deleteLater();
            if (map) {
                ran = true;
                check(map);
                map->reject();
            } else if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                open->reject();
            }
        });
        poll->start();
        QTest::mouseClick(button, Qt::LeftButton);
        return ran;
    }

private Q_SLOTS:
    void buttonCarriesItsLanguageText()
    {
        auto f = openPlant();
        FlatButton* button = f->w().findChild<FlatButton*>(QStringLiteral("Btn_Variable_Map"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Variable map"));
        QVERIFY(button->isVisible());
    }

    void opensSortedByPositionWithWarnings()
    {
        auto f = openPlant();
        // An edit not yet saved is in the map: the window maps the model, not the file.
        QVERIFY(f->w()
                    .model()
                    .addVariable(0, {0xA5, 0x04, 0x01}, TVarEnOcean{QStringLiteral("Fixed"), 16, 8, 20, 0, 0})
                    .ok());
        const bool ran = withMap(*f, [&](TFVariableMap* map) {
            QTableView* table = inMap<QTableView>(map, "ASG_Map");
            QCOMPARE(table->model()->rowCount(), 5);
            QCOMPARE(columnTexts(table, MapColumn::Position), (QStringList{"-1", "3", "3", "8", "20"}));
            QCOMPARE(columnTexts(table, MapColumn::BitStart), (QStringList{"0", "0", "4", "0", "0"}));
            QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), static_cast<int>(MapColumn::Position));
            QListWidget* warnings = inMap<QListWidget>(map, "LB_Map_Warnings");
            QCOMPARE(warnings->count(), 4);
            QVERIFY(warnings->item(3)->text().endsWith(QStringLiteral("share bits.")));

            // A header click sorts by that column; numbers sort as numbers.
            QHeaderView* header = table->horizontalHeader();
            const auto clickHeader = [&](MapColumn column) {
                const int section = static_cast<int>(column);
                table->scrollTo(table->model()->index(0, section));
                QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
            };
            clickHeader(MapColumn::Data);
            QCOMPARE(columnTexts(table, MapColumn::Data),
                     (QStringList{"Fixed", "Humidity", "Rocker 1st action", "Rocker 1st action", "Temperature"}));
            clickHeader(MapColumn::FirstBit);
            QCOMPARE(columnTexts(table, MapColumn::FirstBit), (QStringList{"-8", "24", "28", "64", "160"}));
        });
        QVERIFY(ran);
    }

    void clickingABarSelectsItsRow()
    {
        auto f = openPlant();
        const bool ran = withMap(*f, [&](TFVariableMap* map) {
            auto* view = inMap<MapLayoutView>(map, "V_Map_Layout");
            auto* scroll = inMap<QScrollArea>(map, "SB_Map_Layout");
            // Map row 1 is the humidity, at Position 3 from Bit Start 4.
            const QRect bar = view->barRect(1);
            QVERIFY(!bar.isEmpty());
            scroll->ensureVisible(bar.center().x(), bar.center().y());
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, bar.center());
            QCOMPARE(map->selectedMapRow(), 1);
            QTableView* table = inMap<QTableView>(map, "ASG_Map");
            const QModelIndex selected = table->selectionModel()->selectedRows().value(0);
            QCOMPARE(selected.siblingAtColumn(static_cast<int>(MapColumn::Data)).data().toString(),
                     QStringLiteral("Humidity"));
            // And the other way: a table row lights its bar.
            table->selectRow(0);
            QCOMPARE(view->selectedRow(), map->selectedMapRow());
            // Shared bits are drawn where the two bars meet.
            QVERIFY(view->layout()->overlapped(1, 4));
            QVERIFY(!view->layout()->overlapped(1, 3));
        });
        QVERIFY(ran);
    }

    // Bars on shared bits are stacked on their line; each keeps room for its label, none covers
    // another, and the view is tall enough for all of them.
    void stackedBarsKeepTheirLabelsReadable()
    {
        auto f = openPlant();
        const bool ran = withMap(*f, [&](TFVariableMap* map) {
            auto* view = inMap<MapLayoutView>(map, "V_Map_Layout");
            const print::MapLayout& layout = *view->layout();
            const print::MapLayout::Metrics m = MapLayoutView::metrics();
            QVERIFY(std::any_of(layout.lines().begin(), layout.lines().end(),
                                [](const print::MapLayout::Line& line) { return line.lanes > 1; }));
            const double textHeight = QFontMetricsF(view->font()).height();
            const auto& segments = layout.segments();
            for (std::size_t i = 0; i < segments.size(); ++i) {
                const QRectF bar = layout.segmentRect(m, segments[i]);
                QVERIFY2(
                    bar.height() >= textHeight,
                    qPrintable(QStringLiteral("bar of row %1 is %2 px high").arg(segments[i].row).arg(bar.height())));
                QVERIFY(bar.bottom() < view->height());
                for (std::size_t j = i + 1; j < segments.size(); ++j)
                    QVERIFY(!bar.intersects(layout.segmentRect(m, segments[j])));
            }
        });
        QVERIFY(ran);
    }

    // A pile of bars on the same bits, a whole Position and a single bit: no label reaches outside its
    // bar or into another, a bar with room names its device, and every bar names it in its tooltip.
    void barLabelsStayApartAndNameTheirDevice()
    {
        VariableMap map;
        for (int i = 0; i < 20; ++i)
            map.rows.push_back(mapRow(0, 0x0181B744, "Pile", 0, 0, 4));
        map.rows.push_back(mapRow(1, 0x01234567, "Temperature", 5, 0, 8));
        map.rows.push_back(mapRow(2, 0xFFA00001, "Rocker 1st action", 7, 3, 1));
        MapLayoutView view(nullptr);
        view.setMap(&map);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const print::MapLayout& layout = *view.layout();
        const print::MapLayout::Metrics m = MapLayoutView::metrics();
        const QFontMetricsF font(view.font());
        const auto labels = layout.labels(m, font, 0, static_cast<int>(layout.lines().size()));
        QString wholePosition;
        QString singleBit;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto& label = labels[i];
            const print::MapLayout::Segment& s = layout.segments()[static_cast<std::size_t>(label.segment)];
            QVERIFY(layout.segmentRect(m, s).contains(label.rect));
            QVERIFY2(label.rect.height() >= font.height(), qPrintable(label.text));
            QVERIFY2(font.horizontalAdvance(label.text) <= label.rect.width(), qPrintable(label.text));
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                QVERIFY(!label.rect.intersects(labels[j].rect));
            if (s.row == 20)
                wholePosition = label.text;
            if (s.row == 21)
                singleBit = label.text;
        }
        QCOMPARE(wholePosition, QStringLiteral("0x01234567  Temperature"));
        QVERIFY2(!singleBit.contains(QStringLiteral("0x")), qPrintable(singleBit));

        for (const int row : {0, 19, 21}) {
            const QRect bar = view.barRect(row);
            QHelpEvent help(QEvent::ToolTip, bar.center(), view.mapToGlobal(bar.center()));
            QApplication::sendEvent(&view, &help);
            QVERIFY2(QToolTip::text().startsWith(mapIdText(map.rows[static_cast<std::size_t>(row)])),
                     qPrintable(QToolTip::text()));
        }
        view.setMap(nullptr);
    }

    // The PDF's table titles wrap at spaces or after a hyphen in each language: no word is cut in two.
    void pdfColumnTitlesBreakBetweenWords()
    {
        for (const char* file : {"", "Deutsch.lng", "Italiano.lng"}) {
            LanguageTable lang;
            lang.Fill_Default_Lang();
            if (*file)
                QVERIFY(lang.Read_Lang_File(QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE/") + QString::fromLatin1(file)));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            QTextDocument doc;
            VariableMap map;
            map.rows.push_back(mapRow(0, 0x0181B744, "Temperature", 3, 0, 8));
            (void)print::layOutMapDocument(doc, writer, map, lang, print::MapPrintHeader{});
            QTextTable* table = nullptr;
            for (QTextFrame* frame : doc.rootFrame()->childFrames())
                table = table ? table : qobject_cast<QTextTable*>(frame);
            QVERIFY(table);
            for (int c = 0; c < table->columns(); ++c) {
                const QTextBlock block = table->cellAt(0, c).firstCursorPosition().block();
                const QString title = block.text();
                const QTextLayout* lines = block.layout();
                QVERIFY(lines && lines->lineCount() > 0);
                for (int l = 1; l < lines->lineCount(); ++l) {
                    const int start = lines->lineAt(l).textStart();
                    QVERIFY2(
                        title.at(start - 1).isSpace() || title.at(start - 1) == QLatin1Char('-'),
                        qPrintable(QStringLiteral("%1: \"%2\" broken before \"%3\"")
                                       .arg(QString::fromLatin1(*file ? file : "English"), title, title.mid(start))));
                }
            }
        }
    }

    void exportsBothFormatsAndReportsAFailedWrite()
    {
        auto f = openPlant();
        QTemporaryDir out;
        RecordingPrompter prompts;
        const bool ran = withMap(*f, [&](TFVariableMap* map) {
            QString asked;
            QString answer;
            map->setPathChooser([&](QWidget*, const QString& suggested, const QString&) {
                asked = suggested;
                return answer;
            });
            answer = out.filePath(QStringLiteral("map.csv"));
            QTest::mouseClick(inMap<FlatButton>(map, "Btn_Export_CSV"), Qt::LeftButton);
            QCOMPARE(asked, QDir(f->dir.path()).filePath(QStringLiteral("Plant_VariableMap.csv")));
            const QByteArray csv = readFile(answer);
            QVERIFY(csv.startsWith("\xEF\xBB\xBF"
                                   "ID,"));
            QCOMPARE(csv.count("\r\n"), 5);
            auto* written = inMap<QLabel>(map, "L_Map_Written");
            QVERIFY(written->isVisible());
            QCOMPARE(written->text(),
                     QStringLiteral("The variable map was written to %1.").arg(QDir::toNativeSeparators(answer)));

            answer = out.filePath(QStringLiteral("map.pdf"));
            QTest::mouseClick(inMap<FlatButton>(map, "Btn_Export_PDF"), Qt::LeftButton);
            QVERIFY(asked.endsWith(QStringLiteral("Plant_VariableMap.pdf")));
            QVERIFY(readFile(answer).startsWith("%PDF-"));
            QCOMPARE(written->text(),
                     QStringLiteral("The variable map was written to %1.").arg(QDir::toNativeSeparators(answer)));
            const QString lastWritten = written->text();
            QVERIFY(prompts.entries().empty());

            // Cancelling the question writes nothing and says nothing.
            answer.clear();
            QTest::mouseClick(inMap<FlatButton>(map, "Btn_Export_CSV"), Qt::LeftButton);
            QVERIFY(prompts.entries().empty());

            // A folder that is not there: both exports fail, each says so in an error box.
            for (const char* name : {"Btn_Export_CSV", "Btn_Export_PDF"}) {
                answer = out.filePath(QStringLiteral("missing/map.out"));
                QTest::mouseClick(inMap<FlatButton>(map, name), Qt::LeftButton);
            }
            QCOMPARE(prompts.entries().size(), std::size_t{2});
            for (const auto& e : prompts.entries()) {
                QCOMPARE(e.kind, QStringLiteral("error"));
                QVERIFY2(e.text.startsWith(QStringLiteral("Error!! The variable map could not be written to %1: ")
                                               .arg(QDir::toNativeSeparators(answer))),
                         qPrintable(e.text));
            }
            QVERIFY(!QFileInfo::exists(answer));
            // A failed write leaves the line on the file that was written.
            QCOMPARE(written->text(), lastWritten);
        });
        QVERIFY(ran);
    }
};

QTEST_MAIN(VariableMapTest)
#include "VariableMap_test.moc"
