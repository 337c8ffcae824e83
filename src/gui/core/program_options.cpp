/*
 * Answers --help and --version from the raw command line, before any window or data folder is
 * used. The answer is printed to standard output in the local 8-bit encoding and flushed at once.
 */
#include "gui/core/program_options.h"

#include <QString>
#include <QStringList>

#include <cstdio>

#include "engine/core/program_version.h"

namespace hc {
namespace {

const QString kUsage = u"用法：heatcharge [选项]\n"
                       "供暖收费管理系统\n"
                       "\n"
                       "选项：\n"
                       "  --data <文件夹>  数据文件夹（kf.ini、sz.ini、gn.db、temp.db 所在）；\n"
                       "                   未指定时为环境变量 HEATCHARGE_HOME，\n"
                       "                   再未指定时为 ~/.local/share/heatcharge\n"
                       "  --help           显示本说明后退出\n"
                       "  --version        显示版本号后退出\n"_qs;

void print(const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

std::optional<int> answerInformationOptions(int argc, char** argv) {
  QStringList arguments;
  // Index 0 is the program path and is skipped.
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // The folder given to --data is a value, never an option.
  for (qsizetype i = arguments.indexOf(u"--data"_qs); i >= 0 && i + 1 < arguments.size();
       i = arguments.indexOf(u"--data"_qs, i + 2))
    arguments[i + 1].clear();
  // Each --data value was cleared above, so a folder literally named --help gives no help. For
  // example, "--data --version" leaves "--data" and an empty string, and start-up goes on as
  // usual.
  if (arguments.contains(u"--help"_qs) || arguments.contains(u"-h"_qs)) {
    print(kUsage);
    return 0;
  }
  // --help wins when both options are given, since it is checked first.
  if (arguments.contains(u"--version"_qs)) {
    print(u"heatcharge "_qs + programVersion() + u'\n');
    return 0;
  }
  return std::nullopt;
}

}  // namespace hc
