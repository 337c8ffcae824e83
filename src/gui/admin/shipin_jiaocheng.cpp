/*
 * Offers the tutorial videos through the system browser. The addresses are read from sz.ini once,
 * when the dialog is built. The tree's single node opens the tutorial page, and the download
 * button opens the archive's address. 复制地址 puts the trimmed download address in the memo, selects
 * it and copies it to the clipboard. A missing address gives the matching hint naming the sz.ini
 * entry to fill.
 */
#include "gui/admin/shipin_jiaocheng.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/admin/web_page.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"

namespace hc {
namespace {

// Used both as the node text and as the download button's caption. The click handler compares node
// text with it, so both must change together.
const QString kBasics = u"基本操作"_qs;
const QString kNoPage = u"尚未设置视频教程网址，请在配置文件sz.ini的[视频教程网址]中填写"_qs;
const QString kNoDownload = u"尚未设置视频下载网址，请在配置文件sz.ini的[视频下载网址]中填写"_qs;

}  // namespace

TFshipin_jiaocheng::TFshipin_jiaocheng(const QString& szIniPath, QWidget* parent)
    : QDialog(parent), addresses_(loadHelpAddresses(szIniPath)) {
  setObjectName(u"TFshipin_jiaocheng"_qs);
  setWindowTitle(u"视频教程（视频存放在网上的视频网站，观看和下载都需要连接互联网）"_qs);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  fitToScreen(this, {960, 640});
  setWindowState(windowState() | Qt::WindowMaximized);

  TreeView1 = named(new QTreeWidget(this), "TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setRootIsDecorated(false);
  TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{kBasics}));

  GroupBox1 = named(new QGroupBox(u"下载"_qs, this), "GroupBox1");
  Button1 = named(new QPushButton(kBasics, GroupBox1), "Button1");
  Button2 = named(new QPushButton(u"复制地址"_qs, GroupBox1), "Button2");
  auto* download = new QVBoxLayout(GroupBox1);
  download->addWidget(Button1);
  download->addWidget(Button2);

  Memo1 = named(new QPlainTextEdit(this), "Memo1");
  Memo1->setMaximumHeight(90);

  Label1 = named(new QLabel(this), "Label1");
  Label1->setText(u"点击左侧的“基本操作”，在系统的网页浏览器中观看视频教程。\n"
                  u"也可以在“下载”中下载全部教程视频，或复制下载地址到下载工具中。"_qs);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);

  auto* left = new QVBoxLayout;
  left->addWidget(TreeView1, 1);
  left->addWidget(GroupBox1);
  left->addWidget(Memo1);
  auto* leftSide = new QWidget(this);
  leftSide->setLayout(left);
  // The fixed width keeps the left column at 240 pixels, and Label1 takes all the extra room.
  leftSide->setFixedWidth(240);
  left->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(leftSide);
  layout->addWidget(Label1, 1);

  connect(TreeView1, &QTreeWidget::itemClicked, this, &TFshipin_jiaocheng::TreeView1Click);
  connect(Button1, &QPushButton::clicked, this, &TFshipin_jiaocheng::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFshipin_jiaocheng::Button2Click);
}

void TFshipin_jiaocheng::TreeView1Click(QTreeWidgetItem* item) {
  // The text check makes only the 基本操作 node open the page.
  if (item && item->text(0) == kBasics) openWebPage(this, addresses_.tutorialPage, kNoPage);
}

void TFshipin_jiaocheng::Button1Click() { openWebPage(this, addresses_.tutorialDownload, kNoDownload); }

void TFshipin_jiaocheng::Button2Click() {
  // Trimmed, so an address made only of blanks counts as missing. Button1 passes the address
  // untrimmed.
  const QString address = addresses_.tutorialDownload.trimmed();
  if (address.isEmpty()) {
    Prompt::current().information(this, kNoDownload);
    return;
  }
  // The address is also shown selected in the memo, so it can be copied by hand.
  Memo1->setPlainText(address);
  Memo1->selectAll();
  Memo1->setFocus();
  QGuiApplication::clipboard()->setText(address);
}

}  // namespace hc
