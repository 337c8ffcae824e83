/*
 * Fills the 关于 dialog once at construction. The picture comes from the data folder or the shipped
 * resources. The product line, version and firm come from the session. The contact data are the
 * session's OEM fields when the short name differs from the default, and the maker's addresses
 * from sz.ini otherwise. The web-site label opens its address only when one exists. The maker's
 * button is shown only for the default name.
 */
#include "gui/admin/about.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/admin/help_addresses.h"
#include "engine/core/data_folder.h"
#include "engine/core/program_version.h"
#include "engine/core/session.h"
#include "gui/admin/web_page.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/named.h"

namespace hc {
namespace {

// Any other short name in the session counts as a re-branded installation.
const QString kUnbranded = u"岚泰"_qs;

struct Contact {
  QString phone, qq, email, website;
};

}  // namespace

// The data folder is checked first, so its about.jpg overrides the shipped one. isFile skips
// missing paths and directories.
QString aboutPicturePath(const DataFolder& folder) {
  for (const QString& path :
       {QDir(folder.path()).filePath(u"about.jpg"_qs), QDir(resourceFolder()).filePath(u"pictures/about.jpg"_qs)})
    if (QFileInfo(path).isFile()) return path;
  return {};
}

Tabout::Tabout(const DataFolder& folder, QWidget* parent) : QDialog(parent) {
  setObjectName(u"Tabout"_qs);
  setWindowTitle(u"关于...."_qs);

  Image2 = named(new QLabel(this), "Image2");
  Image2->setAlignment(Qt::AlignCenter);
  Label1 = named(new QLabel(this), "Label1");
  QFont big = Label1->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  Label1->setFont(big);
  Label2 = named(new QLabel(this), "Label2");
  Label8 = named(new QLabel(this), "Label8");
  Label5 = named(new QLabel(this), "Label5");
  Label4 = named(new QLabel(this), "Label4");
  Label3 = named(new QLabel(this), "Label3");
  Label7 = named(new ClickableLabel(this), "Label7");
  // The six text labels can be selected to copy. Label7 is left out because a click on it opens
  // its address.
  for (QLabel* l : {Label1, Label2, Label8, Label5, Label4, Label3})
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  BitBtn1 = named(new QPushButton(u"确定"_qs, this), "BitBtn1");
  BitBtn1->setDefault(true);
  Button1 = named(new QPushButton(u"增加功能请访问本网站"_qs, this), "Button1");

  auto* texts = new QVBoxLayout;
  // The cast gives the initializer list one element type. Label7 is held as a ClickableLabel
  // pointer.
  for (QLabel* l : {Label1, Label2, Label8, Label5, Label4, Label3, static_cast<QLabel*>(Label7)})
    texts->addWidget(l);
  texts->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(Image2);
  top->addLayout(texts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  setMinimumWidth(460);

  connect(Label7, &ClickableLabel::clicked, this, &Tabout::Label7Click);
  connect(Button1, &QPushButton::clicked, this, &Tabout::Button1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  fill(folder);
}

void Tabout::fill(const DataFolder& folder) {
  const Session& s = session();
  const HelpAddresses maker = loadHelpAddresses(folder.szIni());
  const bool branded = s.gongsi_jiancheng != kUnbranded;

  const QString picture = aboutPicturePath(folder);
  // Scaled to fit 200×200 keeping its shape: a 400×300 picture becomes 200×150.
  if (!picture.isEmpty()) Image2->setPixmap(QPixmap(picture).scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // A missing or unreadable picture leaves the pixmap null, and the label is hidden so the texts
  // take its room.
  Image2->setVisible(!Image2->pixmap().isNull());

  // The unbranded product line is the maker's own: its short name is the firm's.
  Label1->setText(s.gongsi_jiancheng + u"供暖收费管理系统"_qs + s.yunxing_moshi);
  // The release of the installed program, as its package names it.
  Label2->setText(u"版本号："_qs + programVersion());
  Label8->setText(s.gongsi_quancheng);
  // Re-branded installations show their own OEM contact fields. The default one shows the maker's,
  // as loaded from sz.ini.
  const Contact contact = branded ? Contact{s.oem_dianhua, s.oem_qq, s.oem_email, s.oem_wangzhan}
                                  : Contact{maker.makerPhone, maker.makerQq, maker.makerEmail, maker.makerWebsite};
  Label5->setText(u"电话："_qs + contact.phone);
  Label4->setText(u"服务QQ："_qs + contact.qq);
  Label3->setText(u"EMAIL："_qs + contact.email);
  // Trimming makes a blank-only address count as empty: the label stays blank, and Label7Click
  // ignores clicks on it.
  website_ = contact.website.trimmed();
  Label7->setText(website_.isEmpty() ? QString() : u"网站："_qs + website_);
  if (website_.isEmpty()) {
    Label7->unsetCursor();
  } else {
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->setStyleSheet(u"color: #0645ad; text-decoration: underline;"_qs);
  }
  // Stored even when Button1 is hidden, since only the default name shows it.
  makerWebsite_ = maker.makerWebsite;
  Button1->setVisible(!branded);
}

void Tabout::Label7Click() {
  // Clicks still reach the blank label, so they are dropped here.
  if (website_.isEmpty()) return;
  openWebPage(this, website_, QString());
}

void Tabout::Button1Click() {
  openWebPage(this, makerWebsite_, u"尚未设置网站地址，请在配置文件sz.ini的[厂商网站]中填写"_qs);
}

}  // namespace hc
