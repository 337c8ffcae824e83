#include "batch/batch_run.h"

#include <QFileInfo>

#include "engine/access/login.h"
#include "engine/access/rights.h"
#include "engine/core/data_module.h"
#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "platform/db/db_error.h"

namespace hc::batch {
namespace {

// How long a run waits for another program's lock before it gives up.
constexpr int kLockWaitMs = 30000;

struct Command {
  QString name;
  QString action;  // 行为 of the run-log row
  CommandResult (*run)(BatchContext&);
};

const QList<Command>& commandTable() {
  static const QList<Command> table{
      {u"backup"_qs, u"批处理数据备份"_qs, runBackup},
      {u"import-payments"_qs, u"批处理收费记录导入"_qs, runImport},
      {u"import-arrears"_qs, u"批处理欠费信息导入"_qs, runImport},
      {u"import-customers"_qs, u"批处理客户资料导入"_qs, runCustomerImport},
      {u"late-fees"_qs, u"批处理成批生成滞纳金"_qs, runLateFees},
      {u"sms-send"_qs, u"批处理短信发送"_qs, runSmsSend},
      {u"verify"_qs, u"批处理数据验证"_qs, runVerify},
      {u"export"_qs, u"批处理数据导出"_qs, runExport},
      {u"lookup-codes"_qs, u"批处理查询码"_qs, runLookupCodes},
  };
  return table;
}

const Command& commandNamed(const QString& name) {
  for (const Command& c : commandTable())
    if (c.name == name) return c;
  return commandTable().first();  // the arguments were checked before
}

// A standalone run never creates a company: a timer pointed at the wrong
// folder must fail, not start an empty database beside the real one.
std::optional<QString> missingDatabase(const DataFolder& folder) {
  const KfReadResult kf = readKfIni(folder.kfIni());
  if (kf.ok() && kf.settings.isNetwork()) return std::nullopt;
  if (QFileInfo::exists(folder.mainDatabase())) return std::nullopt;
  return u"数据文件夹 %1 中没有数据库 gn.db：请用 --data 或 HEATCHARGE_HOME 指定公司的数据文件夹"_qs.arg(folder.path());
}

// The session as the log-in window leaves it, without the old-data mending
// that a clerk's workstation runs.
LoginResult logInOperator(DataModule& dm, const QString& name, const QString& password) {
  Session& s = session();
  loadBrandingSettings(dm.folder().szIni(), s);
  const LoginResult result = logIn(dm.main(), name, password, s);
  if (!result) return result;
  s.dangqian_niandu = readCurrentYear(dm.main());
  loadChargingSettings(dm.main(), s);
  loadLateFeeFormula(dm.main(), s);
  return result;
}

void writeRunRow(DataModule& dm, Console& console, const QString& action, const CommandResult& r) {
  try {
    xie_rizhi(dm.main(), action, r.line.left(200));
  } catch (const DbError& e) {
    console.error(u"运行日志写入失败："_qs + e.message());
  }
}

}  // namespace

std::optional<CommandResult> refuseWithoutRight(int column, int position, const QString& function) {
  if (hasRight(session(), column, position)) return std::nullopt;
  return errorOf(kRefused, u"操作员 %1 没有“%2”的权限"_qs.arg(session().yonghuming, function));
}

int runBatch(const QStringList& arguments) {
  Console console;
  const BatchArgs args = parseBatchArgs(arguments);
  if (args.help) {
    console.summary(batchHelp());
    return kDone;
  }
  if (!args.ok()) {
    console.error(args.error);
    console.error(u"heatcharge-batch --help 说明每个命令"_qs);
    return kUsage;
  }

  const DataFolder folder = DataFolder::resolve(arguments);
  if (const auto otherUser = folder.refusalForOtherUser()) {
    console.error(*otherUser);
    return kRefused;
  }
  if (const auto missing = missingDatabase(folder)) {
    console.error(*missing);
    return kFailure;
  }
  QString password;
  if (!readSecret(console, "HEATCHARGE_PASSWORD", u"操作员 %1 的密码："_qs.arg(args.operatorName), &password)) {
    console.error(u"没有密码：请设置环境变量 HEATCHARGE_PASSWORD，或在终端上运行"_qs);
    return kUsage;
  }

  // Every server connection of this run, the start-up upgrade's included,
  // gives up on a lock after the same limit instead of waiting forever.
  qputenv("PGOPTIONS", qgetenv("PGOPTIONS") + " -c lock_timeout=" + QByteArray::number(kLockWaitMs));
  DataModule dm(folder, resourceFolder());
  try {
    dm.start();
    dm.main().exec(dm.main().dialect().lockWaitLimit(kLockWaitMs));
    if (const LoginResult login = logInOperator(dm, args.operatorName, password); !login) {
      console.error(login.wait.count() > 0 ? loginWaitText(login.wait) : u"您无权登陆本系统！！"_qs);
      return kRefused;
    }
  } catch (const StartupError& e) {
    console.error(e.message());
    return kFailure;
  } catch (const DbError& e) {
    console.error(u"数据库错误："_qs + e.message());
    return kFailure;
  }

  const Command& command = commandNamed(args.command);
  BatchContext context{args, dm, console};
  CommandResult result;
  try {
    result = command.run(context);
  } catch (const DbError& e) {
    result = errorOf(kFailure, u"数据库错误："_qs + e.message());
  }
  if (!result.summary)
    console.error(result.line);
  else if (!args.json)
    console.summary(result.line);
  writeRunRow(dm, console, command.action, result);
  return result.code;
}

}  // namespace hc::batch
