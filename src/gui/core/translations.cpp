#include "gui/core/translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace hc {
namespace {

// Texts that Qt 6 moved to new contexts which its Chinese catalogue has not
// caught up with: the file dialog's type column says "Folder" without them.
class QtTextsNotInCatalogue : public QTranslator {
 public:
  using QTranslator::QTranslator;

  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const QHash<QByteArray, QString> texts{
        {"Folder", u"文件夹"_qs}, {"Drive", u"驱动器"_qs}, {"File", u"文件"_qs},
        {"Shortcut", u"快捷方式"_qs}, {"Alias", u"替身"_qs}, {"Unknown", u"未知"_qs}};
    return texts.value(QByteArray(sourceText));
  }
};

}  // namespace

bool loadChineseTranslations(QCoreApplication& app) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  QCoreApplication::installTranslator(new QtTextsNotInCatalogue(&app));
  auto* translator = new QTranslator(&app);
  // qtbase holds the texts of every widget the program uses.
  if (!translator->load(chinese, u"qtbase"_qs, u"_"_qs, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace hc
