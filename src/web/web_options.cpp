/*
 * Parses the command line and listen addresses and holds the --help text. parseWebOptions stops at
 * the first bad argument and then checks --listen with parseListenAddress. main uses the same
 * parser to apply the value over kf.ini.
 */
#include "web/web_options.h"

namespace hc::web {

std::optional<ListenAddress> parseListenAddress(const QString& text, const QString& defaultHost) {
  // The last colon is the split point, so IPv6 colons stay in the host. For example, "[::1]:8080"
  // gives host "[::1]", which the next line unwraps to "::1".
  const qsizetype colon = text.lastIndexOf(u':');
  if (colon < 0) return std::nullopt;
  QString host = text.left(colon).trimmed();
  if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
  bool ok = false;
  const int port = text.mid(colon + 1).toInt(&ok);
  // Port 0 is refused here, although WebServer::bind treats 0 as any free port.
  if (!ok || port < 1 || port > 65535) return std::nullopt;
  // ":8080" leaves the host empty, so the caller's default is used.
  return ListenAddress{host.isEmpty() ? defaultHost : host, port};
}

WebOptions parseWebOptions(const QStringList& arguments) {
  WebOptions o;
  // Starts at 1 to skip the program name.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == u"--help"_qs || a == u"-h"_qs) {
      o.help = true;
    } else if (a == u"--version"_qs) {
      o.version = true;
    } else if (a == u"--data"_qs || a == u"--listen"_qs) {
      if (i + 1 >= arguments.size()) {
        o.error = u"选项 %1 后面缺少值"_qs.arg(a);
        return o;
      }
      if (a == u"--listen"_qs) o.listen = arguments[i + 1];
      ++i;
    } else {
      o.error = u"不认识的选项：%1"_qs.arg(a);
      return o;
    }
  }
  // The host given here is only a placeholder; just the form of the text is checked.
  if (o.listen && !parseListenAddress(*o.listen, u"127.0.0.1"_qs))
    o.error = u"--listen 的值“%1”不是“主机:端口”，例如 127.0.0.1:8080"_qs.arg(*o.listen);
  return o;
}

QString webHelp() {
  return u"用法：heatcharge-web [选项]\n"
         "供暖收费管理系统的住户查询网页：住户凭地址和查询码查看本户的欠费和交费记录（只读）\n"
         "\n"
         "选项：\n"
         "  --data <文件夹>        数据文件夹（kf.ini、sz.ini、gn.db 所在）；\n"
         "                         未指定时为环境变量 HEATCHARGE_HOME，\n"
         "                         再未指定时为 ~/.local/share/heatcharge\n"
         "  --listen <主机:端口>   监听的地址，优先于 kf.ini 的“网页监听”；默认 127.0.0.1:8080\n"
         "  --help                 显示本说明后退出\n"
         "  --version              显示版本号后退出\n"
         "\n"
         "kf.ini 中本程序读取的设置（每项一节，键为“值”）：\n"
         "  网页监听       主机:端口，默认 127.0.0.1:8080\n"
         "  网页用户名     网络版时连接数据库所用的只读角色；未设置时用“用户名”，\n"
         "                 该角色能写入数据表时本程序拒绝启动\n"
         "  网页信任代理   反向代理的地址，以逗号分隔，默认 127.0.0.1,::1；只有来自这些\n"
         "                 地址的请求才采用 X-Forwarded-For 中的客户端地址\n"
         "  网页线程数     同时处理请求的线程数（每个线程一个数据库连接），默认 16\n"
         "网页数据库角色的密码不写在 kf.ini 中：由 PostgreSQL 的密码文件（PGPASSFILE）或本机认证提供。\n"
         "sz.ini 的“柜台地址”（键“类型”）显示在每一页上，与“公司全称”和“电话”一起。\n"_qs;
}

}  // namespace hc::web
