/*
 * Drives the report designer window with synthetic mouse, key and table edits, and checks that the
 * draft template, the preview and the object table stay in step. Clicks select, drags and arrow
 * keys move objects on a half-millimetre grid while keeping them within the page or band, and
 * table edits are clamped. The fixture opens a designer on a shipped template with a small sample
 * of variable values, and helpers map draft rows to preview pixels through paperRect and
 * fromPaper. Further tests cover list bands, save and restore with confirmation, and a save that
 * fails. The TemplateSave tests call saveTemplate directly and check that it refuses path-like
 * names, templates the loader would reject, links and folders, writing nothing in each case.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "engine/core/data_folder.h"
#include "gui/report/designer_object_model.h"
#include "gui/report/designer_preview.h"
#include "gui/report/report_designer.h"
#include "gui/report/template_draft.h"
#include "gui/report/template_store.h"
#include "platform/files/write_target.h"
#include "platform/report/report_error.h"
#include "platform/report/report_template_loader.h"
#include "support/mouse_events.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;
using Col = DesignerObjectModel::Column;

// Reads the shipped file, never a saved copy, so tests compare against the template as shipped.
ReportTemplate shipped(const QString& file) { return loadReportTemplate(shippedTemplatePath(file)); }

ReportData receiptSample() {
  // Only two values are given, so every other placeholder stays unresolved and the preview shows
  // its own bracketed name.
  return {reportVariablesFrom({{u"单位名称"_qs, u"城南热力公司"_qs}, {u"流水号"_qs, u"0000017"_qs}}), {}};
}

class ReportDesignerTest : public ::testing::Test {
 protected:
  // Replaces any previous designer, then shows it and flushes events so its layout and preview
  // scale are ready before input is sent.
  ReportDesigner& open(const QString& file, const ReportData& sample = receiptSample()) {
    designer_ = std::make_unique<ReportDesigner>(dir_.path(), file, shipped(file), sample);
    designer_->show();
    QCoreApplication::processEvents();
    return *designer_;
  }
  DesignerPreview* preview() { return designer_->findChild<DesignerPreview*>(u"Preview"_qs); }
  QTableView* table() { return designer_->findChild<QTableView*>(u"ObjectTable"_qs); }
  const TemplateDraft& draft() { return designer_->draft(); }
  // Maps the centre of the row's paper rectangle to preview pixels; it follows the object, so it
  // is recomputed after every move.
  QPoint centreOf(int row) { return preview()->fromPaper(draft().paperRect(row).center()); }
  int tableRow() { return table()->selectionModel()->currentIndex().row(); }
  int rowWithText(const QString& text) {
    for (int row = 0; row < draft().rowCount(); ++row)
      if (draft().object(row).text == text) return row;
    // ADD_FAILURE keeps the test running; the caller then gets -1.
    ADD_FAILURE() << text.toStdString();
    return -1;
  }
  // Types `value` into the table's editor of (row, column) and presses Enter.
  void typeIntoTable(int row, int column, double value) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last editor is gone
    table()->setCurrentIndex(table()->model()->index(row, column));
    table()->edit(table()->currentIndex());
    // The editor is found as the viewport's QDoubleSpinBox child, which is why the previous editor
    // is deleted first: otherwise findChild could return the stale one.
    auto* spin = table()->viewport()->findChild<QDoubleSpinBox*>();
    ASSERT_NE(spin, nullptr);
    spin->setValue(value);
    // Return commits the editor's value to the model, which must reach the draft.
    QTest::keyClick(spin, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  QStringList shownTexts() {
    QStringList out;
    // Only page 0 of the preview's shown document is read; value(0) gives an empty page when there
    // is none.
    for (const PlacedObject& o : preview()->shownDocument().pages.value(0)) out << o.object.text;
    return out;
  }
  void keepScreenshot(const char* name) {
    // HEATCHARGE_REPORT_KEEP names a folder to look at the window in; never the repository.
    const QString keep = qEnvironmentVariable("HEATCHARGE_REPORT_KEEP");
    if (!keep.isEmpty()) designer_->grab().save(keep + u'/' + QString::fromUtf8(name));
  }

  QTemporaryDir dir_;
  ScriptedPrompt prompt_;
  std::unique_ptr<ReportDesigner> designer_;
};

TEST_F(ReportDesignerTest, AClickSelectsADragAndTheArrowsMoveOnTheHalfMillimetreGrid) {
  ReportDesigner& d = open(u"sample_receipt.json"_qs);
  EXPECT_EQ(d.windowTitle(), u"报表设计 - sample_receipt.json"_qs);
  const int serial = rowWithText(u"NO.[流水号]"_qs);
  test::click(preview(), centreOf(serial));
  EXPECT_EQ(preview()->selectedRow(), serial);
  EXPECT_EQ(tableRow(), serial);

  // Dragged 10.4 mm left and 4 mm up: the object lands on the grid.
  const double scale = preview()->scale();
  const QPoint from = centreOf(serial);
  // The offset is in pixels, converted from millimetres with the preview scale and rounded; the
  // draft's 129.5 and 5 show the landing point snapped to 0.5 mm.
  const QPoint to = from + QPoint(-qRound(10.4 * scale), -qRound(4.0 * scale));
  sendMouse(preview(), QEvent::MouseButtonPress, from);
  sendMouse(preview(), QEvent::MouseMove, from + QPoint(4, -2));
  sendMouse(preview(), QEvent::MouseMove, to);
  sendMouse(preview(), QEvent::MouseButtonRelease, to);
  EXPECT_DOUBLE_EQ(draft().object(serial).x, 129.5);
  EXPECT_DOUBLE_EQ(draft().object(serial).y, 5);
  EXPECT_EQ(table()->model()->index(serial, Col::X).data().toString(), u"129.50"_qs);

  // A drag never takes an object off its area: it stops at the page's right margin.
  sendMouse(preview(), QEvent::MouseButtonPress, centreOf(serial));
  sendMouse(preview(), QEvent::MouseMove, centreOf(serial) + QPoint(qRound(80 * scale), 0));
  sendMouse(preview(), QEvent::MouseButtonRelease, centreOf(serial) + QPoint(qRound(80 * scale), 0));
  // 190 is the usable page width and 50 the object's width, so x stops at 140.
  EXPECT_DOUBLE_EQ(draft().object(serial).x, 190 - 50);

  // Each arrow key steps half a millimetre: two Left presses take x from 140 to 139, and one Down
  // takes y from 5 to 5.5.
  QTest::keyClick(preview(), Qt::Key_Left);
  QTest::keyClick(preview(), Qt::Key_Left);
  QTest::keyClick(preview(), Qt::Key_Down);
  EXPECT_DOUBLE_EQ(draft().object(serial).x, 139);
  EXPECT_DOUBLE_EQ(draft().object(serial).y, 5.5);

  // A click beside every object selects nothing; choosing in the table selects in the preview.
  test::click(preview(), QPoint(2, 2));
  EXPECT_EQ(preview()->selectedRow(), -1);
  table()->selectRow(0);
  EXPECT_EQ(preview()->selectedRow(), 0);
  keepScreenshot("designer_receipt.png");
}

TEST_F(ReportDesignerTest, TableEditsReachThePreviewWithSampleValuesAndUnknownNamesShown) {
  open(u"sample_receipt.json"_qs);
  // A placeholder with a sample value is replaced in the preview, while one without a value keeps
  // its bracketed name.
  EXPECT_TRUE(shownTexts().contains(u"城南热力公司收费收据"_qs));
  EXPECT_TRUE(shownTexts().contains(u"客户类型：[客户类型]"_qs));  // not in the sample: its own name
  const int serial = rowWithText(u"NO.[流水号]"_qs);

  typeIntoTable(serial, Col::X, 100);
  EXPECT_DOUBLE_EQ(draft().object(serial).x, 100);
  // Deselecting first means the next click must hit-test the object at its new x rather than keep
  // an existing selection.
  test::click(preview(), QPoint(2, 2));
  test::click(preview(), centreOf(serial));  // hit where it now is
  EXPECT_EQ(preview()->selectedRow(), serial);

  typeIntoTable(serial, Col::Width, 500);  // wider than the page: held to it
  EXPECT_DOUBLE_EQ(draft().object(serial).width, 190);
  // At the full width of 190, x has to move back to 0 to keep the object on the page.
  EXPECT_DOUBLE_EQ(draft().object(serial).x, 0);

  // Setting data through the model, without any editor, is enough to reach the preview.
  table()->model()->setData(table()->model()->index(serial, Col::Content), u"票号[流水号]"_qs);
  EXPECT_TRUE(shownTexts().contains(u"票号0000017"_qs));

  // A shorter paper takes its margins down to what a template may have.
  designer_->PageHeight->setValue(21);
  // With a paper height of 21, the top and bottom margins both come down to 7, and the margin spin
  // box shows the new value.
  EXPECT_DOUBLE_EQ(draft().tmpl().page.marginTop, 7);
  EXPECT_DOUBLE_EQ(draft().tmpl().page.marginBottom, 7);
  EXPECT_DOUBLE_EQ(designer_->MarginTop->value(), 7);
}

TEST_F(ReportDesignerTest, ListBandsAreEditedInPlaceAndObjectsAddedAndRemoved) {
  ReportRows rows;
  rows.columns = QStringList{u"客户姓名"_qs, u"热费金额"_qs};
  // One sample row: the name cell holds only text, and the amount cell holds both text and a money
  // value.
  rows.rows = {{{u"张三"_qs, std::nullopt}, {u"2000.00"_qs, Money::fromInteger(2000)}}};
  ReportDesigner& d = open(u"客户资料.json"_qs, {reportVariablesFrom({{u"标题"_qs, u"2026年度客户资料"_qs}}), rows});
  EXPECT_TRUE(d.BandBox->isVisible());
  QStringList areas;
  // Area names are taken in row order with duplicates removed, which gives the band order.
  for (int row = 0; row < draft().rowCount(); ++row) areas.append(designAreaName(draft().areaOf(row)));
  areas.removeDuplicates();
  EXPECT_EQ(areas, (QStringList{u"标题栏"_qs, u"列头栏"_qs, u"明细栏"_qs, u"合计栏"_qs, u"页脚栏"_qs}));
  // The sample row fills the detail band; a sum over a column the sample lacks is named, not fatal.
  EXPECT_TRUE(shownTexts().contains(u"张三"_qs));
  EXPECT_FALSE(d.PreviewNote->text().isEmpty());

  // A title object dragged far down stays inside its band.
  const int name = rowWithText(u"[公司名称][标题]"_qs);
  test::click(preview(), centreOf(name));
  ASSERT_EQ(preview()->selectedRow(), name);
  sendMouse(preview(), QEvent::MouseButtonPress, centreOf(name));
  const QPoint far = centreOf(name) + QPoint(0, qRound(50 * preview()->scale()));
  sendMouse(preview(), QEvent::MouseMove, far);
  sendMouse(preview(), QEvent::MouseButtonRelease, far);
  // The dragged object's bottom edge ends exactly at the title band's height.
  EXPECT_DOUBLE_EQ(draft().object(name).y + draft().object(name).height, draft().bandHeight(DesignArea::Title));

  const int before = draft().rowCount();
  // The combo index of NewKind is the kind's enum value. The added object goes into the chosen
  // band and becomes selected in both the preview and the table.
  d.NewArea->setCurrentIndex(d.NewArea->findText(u"合计栏"_qs));
  d.NewKind->setCurrentIndex(int(ReportObjectKind::Line));
  d.AddButton->click();
  const int added = preview()->selectedRow();
  ASSERT_EQ(draft().rowCount(), before + 1);
  EXPECT_EQ(draft().areaOf(added), DesignArea::Summary);
  EXPECT_EQ(draft().object(added).kind, ReportObjectKind::Line);
  EXPECT_EQ(tableRow(), added);
  // Remove acts on the current selection, which here is the object just added.
  d.RemoveButton->click();
  EXPECT_EQ(draft().rowCount(), before);

  // Index 2 of BandHeights is the detail band, the third area in the list above.
  d.BandHeights[2]->setValue(9);
  EXPECT_DOUBLE_EQ(draft().bandHeight(DesignArea::Detail), 9);
  keepScreenshot("designer_list.png");
}

TEST_F(ReportDesignerTest, SaveWritesTheUsersCopyAndRestoreRemovesItAfterAsking) {
  const QString file = u"sample_receipt.json"_qs;
  QString caption;
  // openReportDesigner runs the designer modally and blocks, so a 10 ms timer polls for the active
  // modal designer and drives it from inside that event loop.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = qobject_cast<ReportDesigner*>(QApplication::activeModalWidget());
    if (!d) return;
    // The timer stops before any click, so the handler drives the window only once.
    poll.stop();
    caption = d->windowTitle();
    d->PageWidth->setValue(220);
    d->SaveButton->click();
    // Cancel after Save closes the window; the file written by Save must remain.
    d->CancelButton->click();
  });
  poll.start();
  openReportDesigner(nullptr, dir_.path(), file, receiptSample());
  EXPECT_EQ(caption, u"报表设计 - sample_receipt.json"_qs);
  EXPECT_EQ(prompt_.lastText(), u"报表模板已保存"_qs) << prompt_.lastText().toStdString();
  ASSERT_TRUE(QFile::exists(savedTemplatePath(dir_.path(), file)));
  const LoadedTemplate mine = loadTemplate(dir_.path(), file);
  EXPECT_TRUE(mine.warning.isEmpty());
  EXPECT_DOUBLE_EQ(mine.tmpl.page.width, 220);
  // Only the page width was changed, so the saved objects equal the shipped ones.
  EXPECT_EQ(mine.tmpl.objects, shipped(file).objects);

  // Restoring asks first; Cancel keeps the copy, OK removes it and shows the shipped one.
  ReportDesigner& d = open(file);
  d.PageWidth->setValue(180);
  // Declining the restore keeps both the saved file and the unsaved width edit.
  prompt_.answerConfirm(false);
  d.RestoreButton->click();
  EXPECT_TRUE(QFile::exists(savedTemplatePath(dir_.path(), file)));
  EXPECT_DOUBLE_EQ(draft().tmpl().page.width, 180);
  prompt_.answerConfirm(true);
  d.RestoreButton->click();
  EXPECT_EQ(prompt_.messages().last().kind, Kind::Confirm);
  EXPECT_FALSE(QFile::exists(savedTemplatePath(dir_.path(), file)));
  // After confirming, the saved copy is removed and the draft shows the shipped width of 210.
  EXPECT_DOUBLE_EQ(draft().tmpl().page.width, 210);
}

TEST_F(ReportDesignerTest, AFailedSaveSaysWhyWritesNothingAndKeepsTheEdits) {
  // The data folder is a file, so no folder can be made in it.
  const QString notAFolder = dir_.filePath(u"gn.db"_qs);
  QFile f(notAFolder);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The designer is built directly, not through open(), so its data folder can be the plain file.
  ReportDesigner d(notAFolder, u"sample_receipt.json"_qs, shipped(u"sample_receipt.json"_qs), receiptSample());
  d.show();
  d.PageHeight->setValue(120);
  d.SaveButton->click();
  ASSERT_EQ(prompt_.texts(Kind::Warning).size(), 1);
  EXPECT_TRUE(prompt_.lastText().startsWith(u"保存失败：无法保存报表模板“"_qs)) << prompt_.lastText().toStdString();
  EXPECT_TRUE(prompt_.lastText().contains(u"sample_receipt.json"_qs));
  // The failed save leaves the plain file in place, and the edit and the open window survive.
  EXPECT_TRUE(QFileInfo(notAFolder).isFile());
  EXPECT_DOUBLE_EQ(d.draft().tmpl().page.height, 120);
  EXPECT_TRUE(d.isVisible());
}

// saveTemplate writes only a bare name into the data folder, and only what the loader reads back.
TEST(TemplateSave, RefusesPathsAndUnreadableTemplatesWritingNothing) {
  QTemporaryDir dir;
  const ReportTemplate good = shipped(u"sample_receipt.json"_qs);
  ReportTemplate offPage = good;
  // Moving the first object to x 500 puts it off the page, which the loader would refuse.
  offPage.objects[0].x = 500;
  const struct {
    QString file;
    ReportTemplate tmpl;
  } cases[] = {{u"../收据.json"_qs, good}, {u"sub/收据.json"_qs, good},  {u"sub\\收据.json"_qs, good},
               {u".."_qs, good},          {QString(), good},          {u"收据.json"_qs, offPage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    EXPECT_THROW(saveTemplate(dir.path(), c.file, c.tmpl), ReportError);
  }
  // An empty data folder is refused as well.
  EXPECT_THROW(saveTemplate(QString(), u"收据.json"_qs, good), ReportError);
  // Nothing may have landed relative to the working folder, inside the temporary folder, or beside
  // it.
  EXPECT_FALSE(QFile::exists(u"reports/收据.json"_qs));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(u"../收据.json"_qs)));
  // A valid save finally round-trips through loadTemplate.
  saveTemplate(dir.path(), u"收据.json"_qs, good);
  EXPECT_EQ(loadTemplate(dir.path(), u"收据.json"_qs).tmpl.objects, good.objects);
}

TEST(TemplateSave, NeverWritesThroughALinkToAFileInUseNorOntoAFolder) {
  QTemporaryDir dir;
  const QString kf = dir.filePath(u"kf.ini"_qs);
  QFile ini(kf);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[x]");
  ini.close();
  // The file stays marked as in use until it is released, before its content is read back
  // unchanged.
  protectFromWriters({kf});
  ASSERT_TRUE(QDir(dir.path()).mkpath(savedTemplatePath(dir.path(), u"目录.json"_qs)));
  // A link under one template name points at the protected file, while a folder takes the other
  // name.
  ASSERT_TRUE(QFile::link(kf, savedTemplatePath(dir.path(), u"链接.json"_qs)));
  for (const QString& name : {u"链接.json"_qs, u"目录.json"_qs})
    EXPECT_THROW(saveTemplate(dir.path(), name, shipped(u"sample_receipt.json"_qs)), ReportError) << name.toStdString();
  releaseFromWriters({kf});
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_EQ(ini.readAll(), "[x]");
  EXPECT_TRUE(QFileInfo(savedTemplatePath(dir.path(), u"目录.json"_qs)).isDir());
}

}  // namespace
}  // namespace hc::test
