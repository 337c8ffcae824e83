/*
 * Turns heatcharge-batch command lines into BatchArgs and validates them. parseBatchArgs makes one
 * pass over the arguments, filling options, taking the first plain word as the command and later
 * plain words as operands, and stopping at the first error. Unless help was asked, checkShape then
 * applies the command table and per-command rules in a fixed order, and the first message found
 * becomes a.error, where an empty string means the arguments are usable. batchHelp supplies the
 * usage text for the same commands.
 */
#include "batch/batch_args.h"

#include <QDate>

namespace hc::batch {
namespace {

// One command's rules: how many plain operands it needs and which of --check and --json it
// accepts.
struct CommandShape {
  QString name;
  int operands;
  bool mayCheck;  // --check, and --json with it
  bool mayJson;   // --json alone
};

// Static table searched by name. lookup-codes needs 1 operand, but checkShape lowers this to 0
// when --renew is given.
const QList<CommandShape>& commands() {
  static const QList<CommandShape> shapes{
      {u"backup"_qs, 1, false, false},        {u"import-payments"_qs, 1, true, false},
      {u"import-arrears"_qs, 1, true, false}, {u"late-fees"_qs, 1, false, false},
      {u"sms-send"_qs, 0, false, false},      {u"verify"_qs, 0, false, true},
      {u"export"_qs, 2, false, false},        {u"import-customers"_qs, 1, false, true},
      {u"lookup-codes"_qs, 1, false, false},  // no FILE with --renew
  };
  return shapes;
}

// Linear search that returns nullptr for an unknown name. The pointer refers into the static
// table, so it stays valid.
const CommandShape* shapeOf(const QString& name) {
  for (const CommandShape& c : commands())
    if (c.name == name) return &c;
  return nullptr;
}

// The values of --address, as the window's three 联系地址 boxes.
const QStringList& addressLayouts() {
  // --address must equal one of these strings exactly.
  static const QStringList layouts{u"district-building-room"_qs, u"district-building-unit-room"_qs,
                                   u"district-building-unit-floor-room"_qs};
  return layouts;
}

// Any of --address, --address-words or --heating-fee-as-given counts as a layout option. Layout
// options and --history are refused outside import-customers, and --history cannot be combined
// with layout options, so import-customers --history --address-words is refused.
QString checkCustomerOptions(const BatchArgs& a) {
  const bool layout = !a.address.isEmpty() || a.addressWords || a.heatingFeeAsGiven;
  if (a.command != u"import-customers")
    return layout || a.history ? u"--address、--address-words、--heating-fee-as-given 和 --history 只用于 import-customers"_qs
                               : QString();
  if (!a.address.isEmpty() && !addressLayouts().contains(a.address))
    return u"--address 只能是 %1"_qs.arg(addressLayouts().join(u"、"_qs));
  if (a.history && layout) return u"--history 导入历史客户资料，不能与 --address、--address-words、--heating-fee-as-given 同用"_qs;
  return {};
}

// --renew and --force are refused outside lookup-codes and also refused together.
QString checkLookupCodeOptions(const BatchArgs& a) {
  if (a.command != u"lookup-codes")
    return a.force || !a.renew.isEmpty() ? u"--renew 和 --force 只用于 lookup-codes"_qs : QString();
  if (!a.renew.isEmpty() && a.force) return u"--force 只用于写工作簿，不能与 --renew 同用"_qs;
  return {};
}

// Needs a valid ISO date and exactly ten characters, so 2026-01-31 passes.
bool isIsoDate(const QString& text) { return QDate::fromString(text, Qt::ISODate).isValid() && text.size() == 10; }

// Checks run in order and the first failure wins: unknown command, lookup options, operand count,
// --check, --json, operator, payment flags, customer options, late-fees year, export kind, then
// the date range.
QString checkShape(const BatchArgs& a) {
  const CommandShape* shape = shapeOf(a.command);
  if (!shape) return u"未知的命令：%1"_qs.arg(a.command);
  // This runs before the operand count because --renew changes the expected count.
  if (const QString lookup = checkLookupCodeOptions(a); !lookup.isEmpty()) return lookup;
  // --renew takes ADDRESS as its own value, so lookup-codes --renew ADDRESS has no operands left.
  const int operands = a.renew.isEmpty() ? shape->operands : 0;
  if (a.operands.size() != operands)
    return u"命令 %1 需要 %2 个参数，给出了 %3 个"_qs.arg(a.command, QString::number(operands),
                                                         QString::number(a.operands.size()));
  if (a.check && !shape->mayCheck) return u"命令 %1 没有 --check 选项"_qs.arg(a.command);
  // --json is allowed when the shape permits it alone or when --check is both permitted and given,
  // so import-payments FILE --json without --check is refused.
  if (a.json && !(shape->mayJson || (shape->mayCheck && a.check)))
    return u"--json 只用于 verify、import-customers 和带 --check 的导入"_qs;
  if (a.operatorName.isEmpty()) return u"请用 --operator 指定操作员"_qs;
  if ((a.allowDuplicateInvoices || a.allowOldDates) && a.command != u"import-payments")
    return u"--allow-duplicate-invoices 和 --allow-old-dates 只用于 import-payments"_qs;
  if (const QString customers = checkCustomerOptions(a); !customers.isEmpty()) return customers;
  // operands[0] exists here because the operand count already matched the shape's 1.
  if (a.command == u"late-fees") {
    bool number = false;
    a.operands[0].toInt(&number);
    // The year must parse as a number and be four characters long, so 26 is refused.
    if (!number || a.operands[0].size() != 4) return u"年度应为四位数字，例如 2026"_qs;
  }
  // Giving either --from or --to counts as a range, which is valid only for export ledger with
  // both dates present.
  const bool range = !a.from.isEmpty() || !a.to.isEmpty();
  if (a.command == u"export") {
    // operands[0] exists because export needs two operands, and the count was checked above.
    if (a.operands[0] != u"customers" && a.operands[0] != u"ledger")
      return u"export 只能导出 customers 或 ledger"_qs;
    if (range && a.operands[0] != u"ledger") return u"--from 和 --to 只用于 export ledger"_qs;
  } else if (range) {
    return u"--from 和 --to 只用于 export ledger"_qs;
  }
  if (range) {
    if (a.from.isEmpty() || a.to.isEmpty()) return u"--from 和 --to 要同时给出"_qs;
    if (!isIsoDate(a.from) || !isIsoDate(a.to)) return u"日期应写成 yyyy-mm-dd，例如 2026-01-31"_qs;
  }
  return {};
}

}  // namespace

// i starts at 1 to skip the program name. The loop ends as soon as a.ok() turns false, so only the
// first error is kept.
BatchArgs parseBatchArgs(const QStringList& arguments) {
  BatchArgs a;
  // A missing value, or one that starts with "--", sets the error without advancing i. For
  // example, --operator --check reports that --operator lacks a value.
  const auto valueOf = [&](qsizetype& i, QString* into) {
    if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(u"--"_qs)) {
      a.error = u"选项 %1 后面缺少值"_qs.arg(arguments[i]);
      return;
    }
    *into = arguments[++i];
  };
  // --data is consumed here only so its value is not taken as the command or an operand.
  QString dataFolder;  // read by DataFolder::resolve
  for (qsizetype i = 1; i < arguments.size() && a.ok(); ++i) {
    const QString& arg = arguments[i];
    if (arg == u"--help" || arg == u"-h") {
      a.help = true;
    } else if (arg == u"--data") {
      valueOf(i, &dataFolder);
    } else if (arg == u"--operator") {
      valueOf(i, &a.operatorName);
    } else if (arg == u"--from") {
      valueOf(i, &a.from);
    } else if (arg == u"--to") {
      valueOf(i, &a.to);
    } else if (arg == u"--check") {
      a.check = true;
    } else if (arg == u"--json") {
      a.json = true;
    } else if (arg == u"--allow-duplicate-invoices") {
      a.allowDuplicateInvoices = true;
    } else if (arg == u"--allow-old-dates") {
      a.allowOldDates = true;
    } else if (arg == u"--address") {
      valueOf(i, &a.address);
    } else if (arg == u"--address-words") {
      a.addressWords = true;
    } else if (arg == u"--heating-fee-as-given") {
      a.heatingFeeAsGiven = true;
    } else if (arg == u"--history") {
      a.history = true;
    } else if (arg == u"--renew") {
      valueOf(i, &a.renew);
    } else if (arg == u"--force") {
      a.force = true;
    } else if (arg.startsWith(u"--password"_qs)) {
      // A password on the command line is seen by every user of the machine.
      a.error = u"密码不能写在命令行上：请用环境变量 HEATCHARGE_PASSWORD，或在终端上输入"_qs;
    } else if (arg.startsWith(u"-"_qs) && arg.size() > 1) {
      // Any other word that starts with "-" and is longer than one character is an unknown option.
      // A lone "-" falls through as a plain word.
      a.error = u"未知的选项：%1"_qs.arg(arg);
    } else if (a.command.isEmpty()) {
      // Plain words are sorted by position among themselves only, so options may come before or
      // after the command.
      a.command = arg;
    } else {
      a.operands.append(arg);
    }
  }
  // --help skips all validation, so it succeeds even with no command.
  if (!a.ok() || a.help) return a;
  if (a.command.isEmpty()) {
    a.error = u"请给出要执行的命令，heatcharge-batch --help 列出全部命令"_qs;
    return a;
  }
  // An empty string from checkShape leaves the arguments accepted.
  a.error = checkShape(a);
  return a;
}

// The text is a literal kept apart from the commands() table, so a change to a command or option
// needs a matching edit here.
QString batchHelp() {
  return u"用法：heatcharge-batch 命令 [参数] --operator 操作员 [--data 数据文件夹]\n"
         "\n"
         "供暖收费管理系统的无人值守程序，供定时任务（cron、systemd 定时器）和脚本调用。\n"
         "每个命令都以操作员身份执行：权限与窗口中相同，并在运行日志中记下操作员。\n"
         "密码从环境变量 HEATCHARGE_PASSWORD 读取；没有时在终端上询问（不回显）。\n"
         "密码不能写在命令行上。\n"
         "\n"
         "数据文件夹：--data DIR，否则 $HEATCHARGE_HOME，否则 ~/.local/share/heatcharge；\n"
         "kf.ini 选择单机版（gn.db）或网络版（PostgreSQL 服务器）。\n"
         "请以数据文件夹的所有者运行：其他用户（包括 root）运行时拒绝，以免新建的文件属于别的用户。\n"
         "备份和导出的 FILE 不能是本系统正在使用的文件（数据库、kf.ini、sz.ini），也不能是文件夹、\n"
         "设备或管道；写成的文件只有当前用户可以读写。\n"
         "\n"
         "命令：\n"
         "  backup FILE\n"
         "      数据备份：单机版用 SQLite 在线备份，网络版用 pg_dump；备份完整后才替换 FILE。\n"
         "      例：heatcharge-batch backup /srv/backup/gn-$(date +%F).db --operator admin\n"
         "      权限：数据管理—数据备份。\n"
         "  import-payments FILE [--check] [--json] [--allow-duplicate-invoices] [--allow-old-dates]\n"
         "      从工作簿导入收费记录。--check 只列出将生成的记录、每一条不能导入的行和需要确认的行，\n"
         "      什么也不写。同一工作簿（按文件内容识别）再次导入时，已导入过的行不会重复生成。\n"
         "      发票号已有收费记录或在文件中重复出现的行，要加 --allow-duplicate-invoices 才导入；\n"
         "      交费日期早于上一年度1月1日的行，要加 --allow-old-dates 才导入；晚于明天的日期不能导入。\n"
         "      例：heatcharge-batch import-payments 银行代收.xlsx --check --json --operator 张三\n"
         "      权限：业务管理—收费。\n"
         "  import-arrears FILE [--check] [--json]\n"
         "      从工作簿导入欠费信息，选项同上。\n"
         "      例：heatcharge-batch import-arrears 物业费.xlsx --operator admin\n"
         "      权限：基础数据—成批生成物业费。\n"
         "  import-customers FILE [--address 方式] [--address-words] [--heating-fee-as-given] [--json]\n"
         "      excel文件成批导入客户资料（A–Z列，与客户资料窗口相同的检查和提示），全部导入或全部不导入。\n"
         "      读到联系地址为空的行即停止。联系地址默认取D列；--address district-building-room 由小区+楼号+房间号自动生成，\n"
         "      district-building-unit-room 由小区+楼号+单元号+房间号，district-building-unit-floor-room\n"
         "      由小区+楼号+单元+楼层+房间号；--address-words 自动增加单元、楼层字样。\n"
         "      热费金额默认按面积×收费标准自动计算；--heating-fee-as-given 取K列的金额。\n"
         "      例：heatcharge-batch import-customers 客户.xlsx --address district-building-unit-room --operator admin\n"
         "      权限：基础数据—当年客户资料录入。\n"
         "  import-customers FILE --history [--json]\n"
         "      导入历史客户资料（A–V列）。\n"
         "      例：heatcharge-batch import-customers 历史客户.xlsx --history --operator admin\n"
         "      权限：基础数据—历史客户资料录入。\n"
         "  late-fees YEAR\n"
         "      按滞纳金公式（年费百分比）成批生成该年度的滞纳金。\n"
         "      例：heatcharge-batch late-fees 2026 --operator admin\n"
         "      权限：业务管理—收费（滞纳金计入每户的欠费）。\n"
         "  sms-send\n"
         "      发送到期的待发短信，每条一次，然后结束。\n"
         "      例：heatcharge-batch sms-send --operator admin\n"
         "      权限：系统设置—权限管理（与短信窗口相同）。\n"
         "  verify [--json]\n"
         "      数据验证：逐项检查并列出发现的问题。维护密码从环境变量\n"
         "      HEATCHARGE_MAINTENANCE_PASSWORD 读取，没有时在终端上询问。\n"
         "      例：heatcharge-batch verify --json --operator admin\n"
         "  export customers FILE\n"
         "      导出当前年度客户资料（.xlsx）。\n"
         "      例：heatcharge-batch export customers 客户.xlsx --operator admin\n"
         "      权限：基础数据—客户资料查看。\n"
         "  export ledger FILE [--from DATE --to DATE]\n"
         "      导出收费明细（.xlsx），可限定交费日期（yyyy-mm-dd，含两端）。\n"
         "      例：heatcharge-batch export ledger 收费.xlsx --from 2026-01-01 --to 2026-01-31 --operator admin\n"
         "      权限：查询统计—收费明细查询。\n"
         "  lookup-codes FILE [--force]\n"
         "      为还没有查询码的每户生成查询码，把联系地址和查询码写入工作簿 FILE（.xlsx），供打印欠费通知单。\n"
         "      查询码只在这时明文出现，库中只存摘要；FILE 只有当前用户可以读写，用完请妥善销毁。\n"
         "      FILE 已存在时拒绝，加 --force 才替换。工作簿写不成时，查询码也不生成。\n"
         "      例：heatcharge-batch lookup-codes 查询码.xlsx --operator admin\n"
         "      权限：基础数据—当年客户资料修改。\n"
         "  lookup-codes --renew ADDRESS\n"
         "      为联系地址为 ADDRESS 的一户更换查询码（原查询码作废），新查询码只输出到标准输出，不记入运行日志。\n"
         "      例：heatcharge-batch lookup-codes --renew \"幸福小区 1号楼-1单元-101\" --operator admin\n"
         "      权限：基础数据—当年客户资料修改。\n"
         "\n"
         "在终端上，超过一秒的工作显示进度；不在终端上时只输出最后一行汇总和错误。\n"
         "\n"
         "退出码：0 完成；1 被拒绝或发现问题（不能导入的行、验证发现的问题、密码或权限不对）；\n"
         "        2 命令行用法错误；3 数据库或文件故障。\n"_qs;
}

}  // namespace hc::batch
