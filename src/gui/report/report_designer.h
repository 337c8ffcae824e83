#pragma once

#include <QDialog>
#include <QList>

#include "platform/report/report_data.h"
#include "platform/report/report_template.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableView;

namespace hc {

class DesignerObjectModel;
class DesignerPreview;
class TemplateDraft;

// 报表设计: edits one printout template. The objects are listed in a table
// (page objects, then each band's) and drawn in a live preview filled with
// sample values; a click selects, a drag or the arrow keys move. "保存" writes
// the user's copy into the data folder, "恢复默认" removes it.
class ReportDesigner : public QDialog {
  Q_OBJECT

 public:
  ReportDesigner(const QString& dataFolder, const QString& fileName, const ReportTemplate& tmpl,
                 const ReportData& sample, QWidget* parent = nullptr);

  const TemplateDraft& draft() const { return *draft_; }

  QDoubleSpinBox *PageWidth, *PageHeight, *MarginLeft, *MarginTop, *MarginRight, *MarginBottom;
  QWidget* BandBox;
  QList<QDoubleSpinBox*> BandHeights;  // title, header, detail, summary, footer
  DesignerPreview* Preview;
  QTableView* ObjectTable;
  QLabel* PreviewNote;
  QComboBox *NewArea, *NewKind;
  QPushButton *AddButton, *RemoveButton, *SaveButton, *RestoreButton, *CancelButton;

 public Q_SLOTS:
  void AddButtonClick();
  void RemoveButtonClick();
  void SaveButtonClick();
  void RestoreButtonClick();

 private:
  QWidget* buildPageBox();
  QWidget* buildBandBox();
  void showTemplateValues();  // the page and band boxes from the draft
  void readPageBoxes();
  void selectRow(int row);     // in the table and the preview
  void fillAreaChoices();

  QString dataFolder_;
  QString fileName_;
  TemplateDraft* draft_;
  DesignerObjectModel* model_;
};

// Opens the designer on the template `fileName` (the user's copy when there is
// one) with `sample` filling its placeholders; modal over `parent`.
void openReportDesigner(QWidget* parent, const QString& dataFolder, const QString& fileName,
                        const ReportData& sample);

}  // namespace hc
