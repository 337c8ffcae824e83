-- The command database buding.db: schema changes shipped with the program.
-- 版本号 is a version text (points are ignored, versions compare as numbers);
-- 数据库 is the target: 'sql' = PostgreSQL main database, 'access' = SQLite main
-- database, '本地' = the workstation's scratch database temp.db.
-- A new database is created from the schema declared in the code and starts at the
-- newest version listed here, so every change added below must also be made to
-- that declaration. Statements must tolerate a second run.
CREATE TABLE 命令表 (版本号 TEXT NOT NULL, 数据库 TEXT NOT NULL, sql语句 TEXT NOT NULL);

INSERT INTO 命令表 VALUES ('1', 'sql',    'CREATE TABLE IF NOT EXISTS 版本号 (版本号 VARCHAR(55))');
INSERT INTO 命令表 VALUES ('1', 'access', 'CREATE TABLE IF NOT EXISTS 版本号 (版本号 VARCHAR(55))');
INSERT INTO 命令表 VALUES ('1', '本地',   'CREATE TABLE IF NOT EXISTS 版本号 (版本号 VARCHAR(55))');

-- 2: one row per place and per operator name. Duplicates that two workstations
-- added at the same moment are merged into the oldest row, then unique indexes
-- (the ones the schema declares) keep the natural keys apart; the plain
-- indexes they replace are dropped.
INSERT INTO 命令表 VALUES ('2', 'access', 'DELETE FROM 区域 WHERE rowid NOT IN (SELECT min(rowid) FROM 区域 GROUP BY 区域)');
INSERT INTO 命令表 VALUES ('2', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 区域_名称 ON 区域 (区域)');
INSERT INTO 命令表 VALUES ('2', 'access', 'DELETE FROM 小区信息 WHERE rowid NOT IN (SELECT min(rowid) FROM 小区信息 GROUP BY 供热站, 小区名称)');
INSERT INTO 命令表 VALUES ('2', 'access', 'DROP INDEX IF EXISTS 小区信息_键');
INSERT INTO 命令表 VALUES ('2', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 小区信息_名称 ON 小区信息 (供热站, 小区名称)');
INSERT INTO 命令表 VALUES ('2', 'access', 'DELETE FROM 大楼信息 WHERE rowid NOT IN (SELECT min(rowid) FROM 大楼信息 GROUP BY 供热站, 小区名称, 大楼名称)');
INSERT INTO 命令表 VALUES ('2', 'access', 'DROP INDEX IF EXISTS 大楼信息_键');
INSERT INTO 命令表 VALUES ('2', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 大楼信息_名称 ON 大楼信息 (供热站, 小区名称, 大楼名称)');
INSERT INTO 命令表 VALUES ('2', 'access', 'DELETE FROM 单元信息 WHERE rowid NOT IN (SELECT min(rowid) FROM 单元信息 GROUP BY 供热站, 小区名称, 大楼名称, 单元名称)');
INSERT INTO 命令表 VALUES ('2', 'access', 'DROP INDEX IF EXISTS 单元信息_键');
INSERT INTO 命令表 VALUES ('2', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 单元信息_名称 ON 单元信息 (供热站, 小区名称, 大楼名称, 单元名称)');
INSERT INTO 命令表 VALUES ('2', 'access', 'DELETE FROM 登陆 WHERE id NOT IN (SELECT min(id) FROM 登陆 GROUP BY 用户)');
INSERT INTO 命令表 VALUES ('2', 'access', 'DROP INDEX IF EXISTS 登陆_用户');
INSERT INTO 命令表 VALUES ('2', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 登陆_名称 ON 登陆 (用户)');

INSERT INTO 命令表 VALUES ('2', 'sql', 'DELETE FROM 区域 a USING 区域 b WHERE a.区域 = b.区域 AND b.ctid < a.ctid');
INSERT INTO 命令表 VALUES ('2', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 区域_名称 ON 区域 (区域)');
INSERT INTO 命令表 VALUES ('2', 'sql', 'DELETE FROM 小区信息 a USING 小区信息 b WHERE a.供热站 = b.供热站 AND a.小区名称 = b.小区名称 AND b.ctid < a.ctid');
INSERT INTO 命令表 VALUES ('2', 'sql', 'DROP INDEX IF EXISTS 小区信息_键');
INSERT INTO 命令表 VALUES ('2', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 小区信息_名称 ON 小区信息 (供热站, 小区名称)');
INSERT INTO 命令表 VALUES ('2', 'sql', 'DELETE FROM 大楼信息 a USING 大楼信息 b WHERE a.供热站 = b.供热站 AND a.小区名称 = b.小区名称 AND a.大楼名称 = b.大楼名称 AND b.ctid < a.ctid');
INSERT INTO 命令表 VALUES ('2', 'sql', 'DROP INDEX IF EXISTS 大楼信息_键');
INSERT INTO 命令表 VALUES ('2', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 大楼信息_名称 ON 大楼信息 (供热站, 小区名称, 大楼名称)');
INSERT INTO 命令表 VALUES ('2', 'sql', 'DELETE FROM 单元信息 a USING 单元信息 b WHERE a.供热站 = b.供热站 AND a.小区名称 = b.小区名称 AND a.大楼名称 = b.大楼名称 AND a.单元名称 = b.单元名称 AND b.ctid < a.ctid');
INSERT INTO 命令表 VALUES ('2', 'sql', 'DROP INDEX IF EXISTS 单元信息_键');
INSERT INTO 命令表 VALUES ('2', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 单元信息_名称 ON 单元信息 (供热站, 小区名称, 大楼名称, 单元名称)');
INSERT INTO 命令表 VALUES ('2', 'sql', 'DELETE FROM 登陆 a USING 登陆 b WHERE a.用户 = b.用户 AND b.id < a.id');
INSERT INTO 命令表 VALUES ('2', 'sql', 'DROP INDEX IF EXISTS 登陆_用户');
INSERT INTO 命令表 VALUES ('2', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 登陆_名称 ON 登陆 (用户)');

-- 3: one prepaid balance per address, so a prepayment adds to the one row
-- (rows that two workstations added at the same moment are summed into one;
-- on PostgreSQL every copy takes the sum first, as an update moves a row).
-- The discount staging table marks the rows already applied, so they are
-- never applied twice, and finds its rows by address. SQLite cannot add a
-- column only when missing, so there the table is copied into its new shape.
INSERT INTO 命令表 VALUES ('3', 'access', 'UPDATE 预收剩余表 SET 剩余金额 = (SELECT sum(b.剩余金额) FROM 预收剩余表 b WHERE b.联系地址 = 预收剩余表.联系地址) WHERE rowid IN (SELECT min(rowid) FROM 预收剩余表 GROUP BY 联系地址 HAVING count(*) > 1)');
INSERT INTO 命令表 VALUES ('3', 'access', 'DELETE FROM 预收剩余表 WHERE rowid NOT IN (SELECT min(rowid) FROM 预收剩余表 GROUP BY 联系地址)');
INSERT INTO 命令表 VALUES ('3', 'access', 'DROP INDEX IF EXISTS 预收剩余表_地址');
INSERT INTO 命令表 VALUES ('3', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 预收剩余表_地址 ON 预收剩余表 (联系地址)');
INSERT INTO 命令表 VALUES ('3', 'access', 'CREATE TABLE IF NOT EXISTS 优惠减免临时表_新 (客户姓名 VARCHAR(50), 优惠比例 BIGINT, 优惠金额 BIGINT, 减免金额 BIGINT, 减免年度 VARCHAR(10), 联系地址 VARCHAR(255), 操作人 VARCHAR(50), EXCEL编号 INTEGER, 已生成 SMALLINT DEFAULT 0)');
INSERT INTO 命令表 VALUES ('3', 'access', 'INSERT INTO 优惠减免临时表_新 (客户姓名, 优惠比例, 优惠金额, 减免金额, 减免年度, 联系地址, 操作人, EXCEL编号) SELECT 客户姓名, 优惠比例, 优惠金额, 减免金额, 减免年度, 联系地址, 操作人, EXCEL编号 FROM 优惠减免临时表');
INSERT INTO 命令表 VALUES ('3', 'access', 'DROP TABLE 优惠减免临时表');
INSERT INTO 命令表 VALUES ('3', 'access', 'ALTER TABLE 优惠减免临时表_新 RENAME TO 优惠减免临时表');
INSERT INTO 命令表 VALUES ('3', 'access', 'CREATE INDEX IF NOT EXISTS 优惠减免临时表_操作人 ON 优惠减免临时表 (操作人)');
INSERT INTO 命令表 VALUES ('3', 'access', 'CREATE INDEX IF NOT EXISTS 优惠减免临时表_地址 ON 优惠减免临时表 (联系地址)');

INSERT INTO 命令表 VALUES ('3', 'sql', 'UPDATE 预收剩余表 a SET 剩余金额 = (SELECT sum(b.剩余金额) FROM 预收剩余表 b WHERE b.联系地址 = a.联系地址) WHERE EXISTS (SELECT 1 FROM 预收剩余表 b WHERE b.联系地址 = a.联系地址 AND b.ctid <> a.ctid)');
INSERT INTO 命令表 VALUES ('3', 'sql', 'DELETE FROM 预收剩余表 a USING 预收剩余表 b WHERE a.联系地址 = b.联系地址 AND b.ctid < a.ctid');
INSERT INTO 命令表 VALUES ('3', 'sql', 'DROP INDEX IF EXISTS 预收剩余表_地址');
INSERT INTO 命令表 VALUES ('3', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 预收剩余表_地址 ON 预收剩余表 (联系地址)');
INSERT INTO 命令表 VALUES ('3', 'sql', 'ALTER TABLE 优惠减免临时表 ADD COLUMN IF NOT EXISTS 已生成 SMALLINT DEFAULT 0');
INSERT INTO 命令表 VALUES ('3', 'sql', 'CREATE INDEX IF NOT EXISTS 优惠减免临时表_地址 ON 优惠减免临时表 (联系地址)');

-- 4: the payments' year-and-district index also holds the amount, so the district
-- summary of a year sums from the index alone.
INSERT INTO 命令表 VALUES ('4', 'access', 'CREATE INDEX IF NOT EXISTS 交费明细表_年度区域金额 ON 交费明细表 (交费年度, 客户地区, 小区名称, 交费金额)');
INSERT INTO 命令表 VALUES ('4', 'access', 'DROP INDEX IF EXISTS 交费明细表_年度区域');
INSERT INTO 命令表 VALUES ('4', 'sql', 'CREATE INDEX IF NOT EXISTS 交费明细表_年度区域金额 ON 交费明细表 (交费年度, 客户地区, 小区名称, 交费金额)');
INSERT INTO 命令表 VALUES ('4', 'sql', 'DROP INDEX IF EXISTS 交费明细表_年度区域');

-- 5: an area-change record keeps its time of day (the date column becomes a
-- date-time one) and gets a key, so one record can be named and deleted.
-- SQLite cannot add a key column, so there the table is copied into its new
-- shape in the order the rows were written.
INSERT INTO 命令表 VALUES ('5', 'access', 'CREATE TABLE IF NOT EXISTS 面积变更记录_新 (姓名 VARCHAR(50), 联系地址 VARCHAR(255), 变更前面积 BIGINT, 变更后面积 BIGINT, 变更面积 BIGINT, 变更年度 VARCHAR(10), 变更日期 VARCHAR(19), 备注 VARCHAR(255), Id INTEGER PRIMARY KEY AUTOINCREMENT)');
INSERT INTO 命令表 VALUES ('5', 'access', 'INSERT INTO 面积变更记录_新 (姓名, 联系地址, 变更前面积, 变更后面积, 变更面积, 变更年度, 变更日期, 备注) SELECT 姓名, 联系地址, 变更前面积, 变更后面积, 变更面积, 变更年度, 变更日期, 备注 FROM 面积变更记录 ORDER BY rowid');
INSERT INTO 命令表 VALUES ('5', 'access', 'DROP TABLE 面积变更记录');
INSERT INTO 命令表 VALUES ('5', 'access', 'ALTER TABLE 面积变更记录_新 RENAME TO 面积变更记录');
INSERT INTO 命令表 VALUES ('5', 'access', 'CREATE INDEX IF NOT EXISTS 面积变更记录_地址 ON 面积变更记录 (联系地址)');
INSERT INTO 命令表 VALUES ('5', 'access', 'CREATE INDEX IF NOT EXISTS 面积变更记录_年度 ON 面积变更记录 (变更年度)');
INSERT INTO 命令表 VALUES ('5', 'sql', 'ALTER TABLE 面积变更记录 ALTER COLUMN 变更日期 TYPE VARCHAR(19)');
INSERT INTO 命令表 VALUES ('5', 'sql', 'ALTER TABLE 面积变更记录 ADD COLUMN IF NOT EXISTS Id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY');

-- 6: the year change picks customers by status, and keeps what the new year's
-- prepayment offset took from each balance so that deleting the year gives it back.
INSERT INTO 命令表 VALUES ('6', 'access', 'CREATE INDEX IF NOT EXISTS 客户资料_状态 ON 客户资料 (当前状态)');
INSERT INTO 命令表 VALUES ('6', 'access', 'CREATE TABLE IF NOT EXISTS 预收冲减记录 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 联系地址 VARCHAR(255), 交费年度 VARCHAR(10), 项目编号 INTEGER, 费用名称 VARCHAR(50), 冲减金额 BIGINT)');
INSERT INTO 命令表 VALUES ('6', 'access', 'CREATE INDEX IF NOT EXISTS 预收冲减记录_年度地址 ON 预收冲减记录 (交费年度, 联系地址)');
INSERT INTO 命令表 VALUES ('6', 'access', 'CREATE INDEX IF NOT EXISTS 预收冲减记录_年度项目 ON 预收冲减记录 (交费年度, 项目编号)');
INSERT INTO 命令表 VALUES ('6', 'sql', 'CREATE INDEX IF NOT EXISTS 客户资料_状态 ON 客户资料 (当前状态)');
INSERT INTO 命令表 VALUES ('6', 'sql', 'CREATE TABLE IF NOT EXISTS 预收冲减记录 (编号 BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, 联系地址 VARCHAR(255), 交费年度 VARCHAR(10), 项目编号 INTEGER, 费用名称 VARCHAR(50), 冲减金额 BIGINT)');
INSERT INTO 命令表 VALUES ('6', 'sql', 'CREATE INDEX IF NOT EXISTS 预收冲减记录_年度地址 ON 预收冲减记录 (交费年度, 联系地址)');
INSERT INTO 命令表 VALUES ('6', 'sql', 'CREATE INDEX IF NOT EXISTS 预收冲减记录_年度项目 ON 预收冲减记录 (交费年度, 项目编号)');

-- 7: the payment and arrears staging tables mark the rows already applied, so
-- they are never applied twice, and keep why a cell could not be read. SQLite
-- cannot add a column only when missing, so there the tables are copied into
-- their new shape.
INSERT INTO 命令表 VALUES ('7', 'access', 'CREATE TABLE IF NOT EXISTS 收费临时表_新 (客户姓名 VARCHAR(50), 交费金额 BIGINT, 交费日期 VARCHAR(10), 客户地区 VARCHAR(50), 收费备注 VARCHAR(255), 费用名称 VARCHAR(50), 操作员 VARCHAR(50), 发票号 VARCHAR(50), 联系地址 VARCHAR(255), 操作人 VARCHAR(50), excel编号 INTEGER, 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 客户类型 VARCHAR(50), 读取错误 VARCHAR(255), 已生成 SMALLINT DEFAULT 0)');
INSERT INTO 命令表 VALUES ('7', 'access', 'INSERT INTO 收费临时表_新 (客户姓名, 交费金额, 交费日期, 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型) SELECT 客户姓名, 交费金额, 交费日期, 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型 FROM 收费临时表');
INSERT INTO 命令表 VALUES ('7', 'access', 'DROP TABLE 收费临时表');
INSERT INTO 命令表 VALUES ('7', 'access', 'ALTER TABLE 收费临时表_新 RENAME TO 收费临时表');
INSERT INTO 命令表 VALUES ('7', 'access', 'CREATE INDEX IF NOT EXISTS 收费临时表_操作人 ON 收费临时表 (操作人)');
INSERT INTO 命令表 VALUES ('7', 'access', 'CREATE TABLE IF NOT EXISTS 欠费临时表_新 (客户姓名 VARCHAR(50), 欠费金额 BIGINT, 欠费年度 VARCHAR(10), 客户地区 VARCHAR(50), 欠费备注 VARCHAR(255), 费用名称 VARCHAR(50), 操作员 VARCHAR(50), 联系地址 VARCHAR(255), 操作人 VARCHAR(50), excel编号 INTEGER, 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 客户类型 VARCHAR(50), 收费标准 BIGINT, 面积 BIGINT, 读取错误 VARCHAR(255), 已生成 SMALLINT DEFAULT 0)');
INSERT INTO 命令表 VALUES ('7', 'access', 'INSERT INTO 欠费临时表_新 (客户姓名, 欠费金额, 欠费年度, 客户地区, 欠费备注, 费用名称, 操作员, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型, 收费标准, 面积) SELECT 客户姓名, 欠费金额, 欠费年度, 客户地区, 欠费备注, 费用名称, 操作员, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型, 收费标准, 面积 FROM 欠费临时表');
INSERT INTO 命令表 VALUES ('7', 'access', 'DROP TABLE 欠费临时表');
INSERT INTO 命令表 VALUES ('7', 'access', 'ALTER TABLE 欠费临时表_新 RENAME TO 欠费临时表');
INSERT INTO 命令表 VALUES ('7', 'access', 'CREATE INDEX IF NOT EXISTS 欠费临时表_操作人 ON 欠费临时表 (操作人)');

INSERT INTO 命令表 VALUES ('7', 'sql', 'ALTER TABLE 收费临时表 ADD COLUMN IF NOT EXISTS 读取错误 VARCHAR(255)');
INSERT INTO 命令表 VALUES ('7', 'sql', 'ALTER TABLE 收费临时表 ADD COLUMN IF NOT EXISTS 已生成 SMALLINT DEFAULT 0');
INSERT INTO 命令表 VALUES ('7', 'sql', 'ALTER TABLE 欠费临时表 ADD COLUMN IF NOT EXISTS 读取错误 VARCHAR(255)');
INSERT INTO 命令表 VALUES ('7', 'sql', 'ALTER TABLE 欠费临时表 ADD COLUMN IF NOT EXISTS 已生成 SMALLINT DEFAULT 0');

-- 8: staging tables of the two customer imports (current year and archive).
INSERT INTO 命令表 VALUES ('8', 'access', 'CREATE TABLE IF NOT EXISTS 客户导入临时表 (客户姓名 VARCHAR(50), 联系电话 VARCHAR(100), 客户地区 VARCHAR(50), 联系地址 VARCHAR(255), 客户单位 VARCHAR(50), 身份证号 VARCHAR(50), 客户类型 VARCHAR(50), 备用1 VARCHAR(50), 供热面积 BIGINT, 供热标准 BIGINT, 热费金额 BIGINT, 当前状态 VARCHAR(50), 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 单元 VARCHAR(50), 楼层 VARCHAR(50), 房间号 VARCHAR(50), 建筑面积 BIGINT, 建筑换算供热比例 BIGINT, 手工编码 VARCHAR(50), 其他信息 VARCHAR(255), 新开户 VARCHAR(50), 开户费 BIGINT, 手机号码 VARCHAR(50), 物业费单价 BIGINT, 物业费总额 BIGINT, 应收停供费 BIGINT, 应收撤网费 BIGINT, 应收占网费 BIGINT, 是否欠费 VARCHAR(50), 是否欠开户费 VARCHAR(10), 操作人 VARCHAR(50), excel编号 INTEGER, 已生成 SMALLINT DEFAULT 0)');
INSERT INTO 命令表 VALUES ('8', 'access', 'CREATE INDEX IF NOT EXISTS 客户导入临时表_操作人 ON 客户导入临时表 (操作人, 联系地址)');
INSERT INTO 命令表 VALUES ('8', 'access', 'CREATE TABLE IF NOT EXISTS 历史客户导入临时表 (客户姓名 VARCHAR(50), 联系电话 VARCHAR(100), 客户地区 VARCHAR(50), 联系地址 VARCHAR(255), 客户单位 VARCHAR(50), 身份证号 VARCHAR(50), 客户类型 VARCHAR(50), 备用1 VARCHAR(50), 供热面积 BIGINT, 供热标准 BIGINT, 热费金额 BIGINT, 当前状态 VARCHAR(50), 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 单元 VARCHAR(50), 楼层 VARCHAR(50), 房间号 VARCHAR(50), 建筑面积 BIGINT, 建筑换算供热比例 BIGINT, 年度 VARCHAR(10), 手工编码 VARCHAR(50), 其他信息 VARCHAR(255), 欠费金额 BIGINT, 操作人 VARCHAR(50), excel编号 INTEGER, 已生成 SMALLINT DEFAULT 0)');
INSERT INTO 命令表 VALUES ('8', 'access', 'CREATE INDEX IF NOT EXISTS 历史客户导入临时表_操作人 ON 历史客户导入临时表 (操作人, 联系地址)');
INSERT INTO 命令表 VALUES ('8', 'sql', 'CREATE TABLE IF NOT EXISTS 客户导入临时表 (客户姓名 VARCHAR(50), 联系电话 VARCHAR(100), 客户地区 VARCHAR(50), 联系地址 VARCHAR(255), 客户单位 VARCHAR(50), 身份证号 VARCHAR(50), 客户类型 VARCHAR(50), 备用1 VARCHAR(50), 供热面积 BIGINT, 供热标准 BIGINT, 热费金额 BIGINT, 当前状态 VARCHAR(50), 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 单元 VARCHAR(50), 楼层 VARCHAR(50), 房间号 VARCHAR(50), 建筑面积 BIGINT, 建筑换算供热比例 BIGINT, 手工编码 VARCHAR(50), 其他信息 VARCHAR(255), 新开户 VARCHAR(50), 开户费 BIGINT, 手机号码 VARCHAR(50), 物业费单价 BIGINT, 物业费总额 BIGINT, 应收停供费 BIGINT, 应收撤网费 BIGINT, 应收占网费 BIGINT, 是否欠费 VARCHAR(50), 是否欠开户费 VARCHAR(10), 操作人 VARCHAR(50), excel编号 INTEGER, 已生成 SMALLINT DEFAULT 0)');
INSERT INTO 命令表 VALUES ('8', 'sql', 'CREATE INDEX IF NOT EXISTS 客户导入临时表_操作人 ON 客户导入临时表 (操作人, 联系地址)');
INSERT INTO 命令表 VALUES ('8', 'sql', 'CREATE TABLE IF NOT EXISTS 历史客户导入临时表 (客户姓名 VARCHAR(50), 联系电话 VARCHAR(100), 客户地区 VARCHAR(50), 联系地址 VARCHAR(255), 客户单位 VARCHAR(50), 身份证号 VARCHAR(50), 客户类型 VARCHAR(50), 备用1 VARCHAR(50), 供热面积 BIGINT, 供热标准 BIGINT, 热费金额 BIGINT, 当前状态 VARCHAR(50), 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 单元 VARCHAR(50), 楼层 VARCHAR(50), 房间号 VARCHAR(50), 建筑面积 BIGINT, 建筑换算供热比例 BIGINT, 年度 VARCHAR(10), 手工编码 VARCHAR(50), 其他信息 VARCHAR(255), 欠费金额 BIGINT, 操作人 VARCHAR(50), excel编号 INTEGER, 已生成 SMALLINT DEFAULT 0)');
INSERT INTO 命令表 VALUES ('8', 'sql', 'CREATE INDEX IF NOT EXISTS 历史客户导入临时表_操作人 ON 历史客户导入临时表 (操作人, 联系地址)');

-- 9: the arrears staging rows are found by operator and workbook row, so a
-- workbook staged again is matched with the rows applied before.
INSERT INTO 命令表 VALUES ('9', 'access', 'CREATE INDEX IF NOT EXISTS 欠费临时表_行 ON 欠费临时表 (操作人, excel编号)');
INSERT INTO 命令表 VALUES ('9', 'sql', 'CREATE INDEX IF NOT EXISTS 欠费临时表_行 ON 欠费临时表 (操作人, excel编号)');

-- 9: the card-number import's scratch table keeps the workbook row, why a cell
-- could not be read, the operator and the applied mark, and takes the number
-- of invoices as the text read. The table is emptied whenever its window
-- opens, so it is made anew.
INSERT INTO 命令表 VALUES ('9', '本地', 'DROP TABLE IF EXISTS 青澜汇岩热力导入数据临时表');
INSERT INTO 命令表 VALUES ('9', '本地', 'CREATE TABLE IF NOT EXISTS 青澜汇岩热力导入数据临时表 (用户编码 VARCHAR(50), 用户名称 VARCHAR(50), 联系地址 VARCHAR(255), 收费面积 BIGINT, 单价 BIGINT, 应收金额 BIGINT, 协议增加 BIGINT, 计量退减 BIGINT, 减免金额 BIGINT, 实收金额 BIGINT, 发票号码 VARCHAR(50), 发票张数 VARCHAR(50), excel编号 INTEGER, 读取错误 VARCHAR(255), 操作人 VARCHAR(50), 已生成 SMALLINT DEFAULT 0)');

-- 10: settings shared by every workstation (the maintenance password's hash);
-- the year's payments per address summed from an index alone. (A wider
-- fee-name index on 欠费明细表 was tried and left out: PostgreSQL then chose it
-- for the year change and the imports and ran them many times slower.)
INSERT INTO 命令表 VALUES ('10', 'access', 'CREATE TABLE IF NOT EXISTS 系统设置 (设置名称 VARCHAR(50), 设置值 VARCHAR(255))');
INSERT INTO 命令表 VALUES ('10', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 系统设置_名称 ON 系统设置 (设置名称)');
INSERT INTO 命令表 VALUES ('10', 'access', 'CREATE INDEX IF NOT EXISTS 交费明细表_年度地址金额 ON 交费明细表 (交费年度, 联系地址, 交费金额)');
INSERT INTO 命令表 VALUES ('10', 'sql', 'CREATE TABLE IF NOT EXISTS 系统设置 (设置名称 VARCHAR(50), 设置值 VARCHAR(255))');
INSERT INTO 命令表 VALUES ('10', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 系统设置_名称 ON 系统设置 (设置名称)');
INSERT INTO 命令表 VALUES ('10', 'sql', 'CREATE INDEX IF NOT EXISTS 交费明细表_年度地址金额 ON 交费明细表 (交费年度, 联系地址, 交费金额)');

-- 11: on PostgreSQL the customer rows keep half of each page free, so the
-- whole-company updates (the year change, batch late fees) write each new row
-- version beside the old one without touching the indexes. Pages written from
-- now on follow it.
INSERT INTO 命令表 VALUES ('11', 'sql', 'ALTER TABLE 客户资料 SET (fillfactor=50)');

-- 14: a queued text message is claimed by one sender before it is sent (认领人,
-- 认领时间), so two workstations or the batch program never send it twice.
-- Rows answered before carry their answer time as the claim. SQLite cannot add
-- a column only when missing, so there the table is copied into its new shape.
INSERT INTO 命令表 VALUES ('14', 'access', 'CREATE TABLE IF NOT EXISTS fasongneirong_新 (zdid INTEGER PRIMARY KEY AUTOINCREMENT, neirong VARCHAR(1000), shouji VARCHAR(50), xingming VARCHAR(50), fssj VARCHAR(19), fasongwanbi SMALLINT DEFAULT 0, zt VARCHAR(255), 认领人 VARCHAR(50), 认领时间 VARCHAR(19))');
INSERT INTO 命令表 VALUES ('14', 'access', 'INSERT INTO fasongneirong_新 (zdid, neirong, shouji, xingming, fssj, fasongwanbi, zt) SELECT zdid, neirong, shouji, xingming, fssj, fasongwanbi, zt FROM fasongneirong');
INSERT INTO 命令表 VALUES ('14', 'access', 'DROP TABLE fasongneirong');
INSERT INTO 命令表 VALUES ('14', 'access', 'ALTER TABLE fasongneirong_新 RENAME TO fasongneirong');
INSERT INTO 命令表 VALUES ('14', 'access', 'CREATE INDEX IF NOT EXISTS fasongneirong_待发 ON fasongneirong (fasongwanbi, zdid)');
INSERT INTO 命令表 VALUES ('14', 'access', 'CREATE INDEX IF NOT EXISTS fasongneirong_认领 ON fasongneirong (认领时间, zdid)');
INSERT INTO 命令表 VALUES ('14', 'access', 'UPDATE fasongneirong SET 认领时间=fssj WHERE 认领时间 IS NULL AND (fasongwanbi<>0 OR (zt IS NOT NULL AND zt<>''''))');
INSERT INTO 命令表 VALUES ('14', 'sql', 'ALTER TABLE fasongneirong ADD COLUMN IF NOT EXISTS 认领人 VARCHAR(50)');
INSERT INTO 命令表 VALUES ('14', 'sql', 'ALTER TABLE fasongneirong ADD COLUMN IF NOT EXISTS 认领时间 VARCHAR(19)');
INSERT INTO 命令表 VALUES ('14', 'sql', 'CREATE INDEX IF NOT EXISTS fasongneirong_认领 ON fasongneirong (认领时间, zdid)');
INSERT INTO 命令表 VALUES ('14', 'sql', 'UPDATE fasongneirong SET 认领时间=fssj WHERE 认领时间 IS NULL AND (fasongwanbi<>0 OR (zt IS NOT NULL AND zt<>''''))');

-- 15: a staged payment row keeps the item it pays and what the rows on that
-- item add up to with it (欠费编号, 累计), worked out once when the rows are
-- checked; the rows are found by operator and workbook row. On PostgreSQL
-- each staged row's page keeps room for the two versions it gets. SQLite cannot add a column only when missing, so there the table
-- is copied into its new shape.
INSERT INTO 命令表 VALUES ('15', 'access', 'CREATE TABLE IF NOT EXISTS 收费临时表_新 (客户姓名 VARCHAR(50), 交费金额 BIGINT, 交费日期 VARCHAR(10), 客户地区 VARCHAR(50), 收费备注 VARCHAR(255), 费用名称 VARCHAR(50), 操作员 VARCHAR(50), 发票号 VARCHAR(50), 联系地址 VARCHAR(255), 操作人 VARCHAR(50), excel编号 INTEGER, 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 客户类型 VARCHAR(50), 读取错误 VARCHAR(255), 已生成 SMALLINT DEFAULT 0, 欠费编号 INTEGER, 累计 BIGINT)');
INSERT INTO 命令表 VALUES ('15', 'access', 'INSERT INTO 收费临时表_新 (客户姓名, 交费金额, 交费日期, 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型, 读取错误, 已生成) SELECT 客户姓名, 交费金额, 交费日期, 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型, 读取错误, 已生成 FROM 收费临时表');
INSERT INTO 命令表 VALUES ('15', 'access', 'DROP TABLE 收费临时表');
INSERT INTO 命令表 VALUES ('15', 'access', 'ALTER TABLE 收费临时表_新 RENAME TO 收费临时表');
INSERT INTO 命令表 VALUES ('15', 'access', 'CREATE INDEX IF NOT EXISTS 收费临时表_操作人 ON 收费临时表 (操作人)');
INSERT INTO 命令表 VALUES ('15', 'access', 'CREATE INDEX IF NOT EXISTS 收费临时表_行 ON 收费临时表 (操作人, excel编号)');
INSERT INTO 命令表 VALUES ('15', 'sql', 'ALTER TABLE 收费临时表 ADD COLUMN IF NOT EXISTS 欠费编号 INTEGER');
INSERT INTO 命令表 VALUES ('15', 'sql', 'ALTER TABLE 收费临时表 ADD COLUMN IF NOT EXISTS 累计 BIGINT');
INSERT INTO 命令表 VALUES ('15', 'sql', 'CREATE INDEX IF NOT EXISTS 收费临时表_行 ON 收费临时表 (操作人, excel编号)');
INSERT INTO 命令表 VALUES ('15', 'sql', 'ALTER TABLE 收费临时表 SET (fillfactor=30)');

-- 16: serial numbers only ever rise: the largest one drawn is kept apart from
-- the payment rows, so deleting the newest payment does not free its number.
INSERT INTO 命令表 VALUES ('16', 'access', 'CREATE TABLE IF NOT EXISTS 流水号计数 (计数名称 VARCHAR(50), 已用流水号 INTEGER)');
INSERT INTO 命令表 VALUES ('16', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 流水号计数_名称 ON 流水号计数 (计数名称)');
INSERT INTO 命令表 VALUES ('16', 'sql', 'CREATE TABLE IF NOT EXISTS 流水号计数 (计数名称 VARCHAR(50), 已用流水号 INTEGER)');
INSERT INTO 命令表 VALUES ('16', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 流水号计数_名称 ON 流水号计数 (计数名称)');
INSERT INTO 命令表 VALUES ('16', 'access', 'INSERT INTO 流水号计数 (计数名称, 已用流水号) SELECT ''交费明细表'', x.m FROM (SELECT coalesce(max(流水号2), 0) AS m FROM 交费明细表) x WHERE NOT EXISTS (SELECT 1 FROM 流水号计数 WHERE 计数名称=''交费明细表'')');
INSERT INTO 命令表 VALUES ('16', 'sql', 'INSERT INTO 流水号计数 (计数名称, 已用流水号) SELECT ''交费明细表'', x.m FROM (SELECT coalesce(max(流水号2), 0) AS m FROM 交费明细表) x WHERE NOT EXISTS (SELECT 1 FROM 流水号计数 WHERE 计数名称=''交费明细表'')');

-- 17: what lowered an item's arrears without a payment row (the card-number
-- import's 协议增加, 计量退减 and 减免金额) is kept per item, so recomputing an
-- item keeps it; the card rows already booked are recorded once. The columns
-- of each customer row that creating a new year overwrites are kept, so
-- deleting that year gives them back.
INSERT INTO 命令表 VALUES ('17', 'access', 'CREATE TABLE IF NOT EXISTS 欠费调整记录 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 联系地址 VARCHAR(255), 交费年度 VARCHAR(10), 费用名称 VARCHAR(50), 调整金额 BIGINT, 调整类型 VARCHAR(50), 流水号2 INTEGER, 操作员 VARCHAR(50), 调整时间 VARCHAR(19))');
INSERT INTO 命令表 VALUES ('17', 'access', 'CREATE INDEX IF NOT EXISTS 欠费调整记录_年度地址 ON 欠费调整记录 (交费年度, 联系地址)');
INSERT INTO 命令表 VALUES ('17', 'access', 'CREATE INDEX IF NOT EXISTS 欠费调整记录_流水号 ON 欠费调整记录 (流水号2)');
INSERT INTO 命令表 VALUES ('17', 'access', 'INSERT INTO 欠费调整记录 (联系地址, 交费年度, 费用名称, 调整金额, 调整类型, 流水号2, 操作员, 调整时间) SELECT p.联系地址, p.交费年度, p.费用名称, coalesce(p.计量退减,0)+coalesce(p.减免金额,0)-coalesce(p.协议增加,0), ''卡号收费导入'', p.流水号2, p.操作员, p.交费日期 FROM 交费明细表 p WHERE (p.协议增加 IS NOT NULL OR p.计量退减 IS NOT NULL) AND coalesce(p.计量退减,0)+coalesce(p.减免金额,0)-coalesce(p.协议增加,0)<>0 AND NOT EXISTS (SELECT 1 FROM 欠费调整记录 a WHERE a.流水号2=p.流水号2)');
INSERT INTO 命令表 VALUES ('17', 'access', 'CREATE TABLE IF NOT EXISTS 新年度前客户资料 (年度 VARCHAR(10), Id INTEGER, 减免金额 BIGINT, 优惠比例 BIGINT, 优惠金额 BIGINT, 已缴费用 BIGINT, 开户减免 BIGINT, 滞纳金 BIGINT, 开户滞纳金 BIGINT, 最后缴纳日期 VARCHAR(10), 开户费 BIGINT, 应收停供费 BIGINT, 是否欠费 VARCHAR(50), 是否欠开户费 VARCHAR(10))');
INSERT INTO 命令表 VALUES ('17', 'access', 'CREATE INDEX IF NOT EXISTS 新年度前客户资料_年度 ON 新年度前客户资料 (年度, Id)');
INSERT INTO 命令表 VALUES ('17', 'sql', 'CREATE TABLE IF NOT EXISTS 欠费调整记录 (编号 BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, 联系地址 VARCHAR(255), 交费年度 VARCHAR(10), 费用名称 VARCHAR(50), 调整金额 BIGINT, 调整类型 VARCHAR(50), 流水号2 INTEGER, 操作员 VARCHAR(50), 调整时间 VARCHAR(19))');
INSERT INTO 命令表 VALUES ('17', 'sql', 'CREATE INDEX IF NOT EXISTS 欠费调整记录_年度地址 ON 欠费调整记录 (交费年度, 联系地址)');
INSERT INTO 命令表 VALUES ('17', 'sql', 'CREATE INDEX IF NOT EXISTS 欠费调整记录_流水号 ON 欠费调整记录 (流水号2)');
INSERT INTO 命令表 VALUES ('17', 'sql', 'INSERT INTO 欠费调整记录 (联系地址, 交费年度, 费用名称, 调整金额, 调整类型, 流水号2, 操作员, 调整时间) SELECT p.联系地址, p.交费年度, p.费用名称, coalesce(p.计量退减,0)+coalesce(p.减免金额,0)-coalesce(p.协议增加,0), ''卡号收费导入'', p.流水号2, p.操作员, p.交费日期 FROM 交费明细表 p WHERE (p.协议增加 IS NOT NULL OR p.计量退减 IS NOT NULL) AND coalesce(p.计量退减,0)+coalesce(p.减免金额,0)-coalesce(p.协议增加,0)<>0 AND NOT EXISTS (SELECT 1 FROM 欠费调整记录 a WHERE a.流水号2=p.流水号2)');
INSERT INTO 命令表 VALUES ('17', 'sql', 'CREATE TABLE IF NOT EXISTS 新年度前客户资料 (年度 VARCHAR(10), Id INTEGER, 减免金额 BIGINT, 优惠比例 BIGINT, 优惠金额 BIGINT, 已缴费用 BIGINT, 开户减免 BIGINT, 滞纳金 BIGINT, 开户滞纳金 BIGINT, 最后缴纳日期 VARCHAR(10), 开户费 BIGINT, 应收停供费 BIGINT, 是否欠费 VARCHAR(50), 是否欠开户费 VARCHAR(10))');
INSERT INTO 命令表 VALUES ('17', 'sql', 'CREATE INDEX IF NOT EXISTS 新年度前客户资料_年度 ON 新年度前客户资料 (年度, Id)');

-- 18: the late fee accrued on choosing a customer remembers the arrears it
-- counts on and what it left (滞纳金计提记录), so choosing again charges no late
-- fee on it; an item settled by its recomputed late fee keeps its last figures
-- (结清欠费记录) for an undo of an earlier payment that brings it back.
INSERT INTO 命令表 VALUES ('18', 'access', 'CREATE TABLE IF NOT EXISTS 滞纳金计提记录 (欠费编号 INTEGER, 计提基数 BIGINT, 计提后欠费 BIGINT, 计提后滞纳金 BIGINT)');
INSERT INTO 命令表 VALUES ('18', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 滞纳金计提记录_欠费 ON 滞纳金计提记录 (欠费编号)');
INSERT INTO 命令表 VALUES ('18', 'access', 'CREATE TABLE IF NOT EXISTS 结清欠费记录 (联系地址 VARCHAR(255), 交费年度 VARCHAR(10), 费用名称 VARCHAR(50), 减免金额 BIGINT, 优惠金额 BIGINT, 优惠比例 BIGINT, 滞纳金 BIGINT, 流水号2 INTEGER)');
INSERT INTO 命令表 VALUES ('18', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 结清欠费记录_项目 ON 结清欠费记录 (联系地址, 交费年度, 费用名称)');
INSERT INTO 命令表 VALUES ('18', 'sql', 'CREATE TABLE IF NOT EXISTS 滞纳金计提记录 (欠费编号 INTEGER, 计提基数 BIGINT, 计提后欠费 BIGINT, 计提后滞纳金 BIGINT)');
INSERT INTO 命令表 VALUES ('18', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 滞纳金计提记录_欠费 ON 滞纳金计提记录 (欠费编号)');
INSERT INTO 命令表 VALUES ('18', 'sql', 'CREATE TABLE IF NOT EXISTS 结清欠费记录 (联系地址 VARCHAR(255), 交费年度 VARCHAR(10), 费用名称 VARCHAR(50), 减免金额 BIGINT, 优惠金额 BIGINT, 优惠比例 BIGINT, 滞纳金 BIGINT, 流水号2 INTEGER)');
INSERT INTO 命令表 VALUES ('18', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 结清欠费记录_项目 ON 结清欠费记录 (联系地址, 交费年度, 费用名称)');

-- 19: one register of the workbook rows the imports booked, by import, the
-- workbook's SHA-256 and the row, apart from the scratch tables; the staged
-- rows carry their workbook's digest and name, a staged payment its
-- customer (on SQLite the two staging tables are copied into their new shape). An imported payment's invoice
-- number is looked up in the ledger.
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE TABLE IF NOT EXISTS 导入登记 (导入类型 VARCHAR(50), 文件摘要 VARCHAR(64), excel编号 INTEGER, 文件名称 VARCHAR(255), 操作人 VARCHAR(50), 导入时间 VARCHAR(19))');
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 导入登记_行 ON 导入登记 (导入类型, 文件摘要, excel编号)');
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE INDEX IF NOT EXISTS 交费明细表_发票号 ON 交费明细表 (发票号)');
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE TABLE IF NOT EXISTS 收费临时表_新 (客户姓名 VARCHAR(50), 交费金额 BIGINT, 交费日期 VARCHAR(10), 客户地区 VARCHAR(50), 收费备注 VARCHAR(255), 费用名称 VARCHAR(50), 操作员 VARCHAR(50), 发票号 VARCHAR(50), 联系地址 VARCHAR(255), 操作人 VARCHAR(50), excel编号 INTEGER, 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 客户类型 VARCHAR(50), 读取错误 VARCHAR(255), 已生成 SMALLINT DEFAULT 0, 文件摘要 VARCHAR(64), 文件名称 VARCHAR(255), 欠费编号 INTEGER, 累计 BIGINT, 客户编号 INTEGER)');
INSERT INTO 命令表 VALUES ('19', 'access', 'INSERT INTO 收费临时表_新 (客户姓名, 交费金额, 交费日期, 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型, 读取错误, 已生成, 欠费编号, 累计) SELECT 客户姓名, 交费金额, 交费日期, 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型, 读取错误, 已生成, 欠费编号, 累计 FROM 收费临时表');
INSERT INTO 命令表 VALUES ('19', 'access', 'DROP TABLE 收费临时表');
INSERT INTO 命令表 VALUES ('19', 'access', 'ALTER TABLE 收费临时表_新 RENAME TO 收费临时表');
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE INDEX IF NOT EXISTS 收费临时表_操作人 ON 收费临时表 (操作人)');
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE INDEX IF NOT EXISTS 收费临时表_行 ON 收费临时表 (操作人, excel编号)');
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE TABLE IF NOT EXISTS 欠费临时表_新 (客户姓名 VARCHAR(50), 欠费金额 BIGINT, 欠费年度 VARCHAR(10), 客户地区 VARCHAR(50), 欠费备注 VARCHAR(255), 费用名称 VARCHAR(50), 操作员 VARCHAR(50), 联系地址 VARCHAR(255), 操作人 VARCHAR(50), excel编号 INTEGER, 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 客户类型 VARCHAR(50), 收费标准 BIGINT, 面积 BIGINT, 读取错误 VARCHAR(255), 已生成 SMALLINT DEFAULT 0, 文件摘要 VARCHAR(64), 文件名称 VARCHAR(255))');
INSERT INTO 命令表 VALUES ('19', 'access', 'INSERT INTO 欠费临时表_新 (客户姓名, 欠费金额, 欠费年度, 客户地区, 欠费备注, 费用名称, 操作员, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型, 收费标准, 面积, 读取错误, 已生成) SELECT 客户姓名, 欠费金额, 欠费年度, 客户地区, 欠费备注, 费用名称, 操作员, 联系地址, 操作人, excel编号, 小区名称, 大楼名称, 客户类型, 收费标准, 面积, 读取错误, 已生成 FROM 欠费临时表');
INSERT INTO 命令表 VALUES ('19', 'access', 'DROP TABLE 欠费临时表');
INSERT INTO 命令表 VALUES ('19', 'access', 'ALTER TABLE 欠费临时表_新 RENAME TO 欠费临时表');
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE INDEX IF NOT EXISTS 欠费临时表_操作人 ON 欠费临时表 (操作人)');
INSERT INTO 命令表 VALUES ('19', 'access', 'CREATE INDEX IF NOT EXISTS 欠费临时表_行 ON 欠费临时表 (操作人, excel编号)');
INSERT INTO 命令表 VALUES ('19', 'sql', 'CREATE TABLE IF NOT EXISTS 导入登记 (导入类型 VARCHAR(50), 文件摘要 VARCHAR(64), excel编号 INTEGER, 文件名称 VARCHAR(255), 操作人 VARCHAR(50), 导入时间 VARCHAR(19))');
INSERT INTO 命令表 VALUES ('19', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 导入登记_行 ON 导入登记 (导入类型, 文件摘要, excel编号)');
INSERT INTO 命令表 VALUES ('19', 'sql', 'CREATE INDEX IF NOT EXISTS 交费明细表_发票号 ON 交费明细表 (发票号)');
INSERT INTO 命令表 VALUES ('19', 'sql', 'ALTER TABLE 收费临时表 ADD COLUMN IF NOT EXISTS 文件摘要 VARCHAR(64)');
INSERT INTO 命令表 VALUES ('19', 'sql', 'ALTER TABLE 收费临时表 ADD COLUMN IF NOT EXISTS 文件名称 VARCHAR(255)');
INSERT INTO 命令表 VALUES ('19', 'sql', 'ALTER TABLE 收费临时表 ADD COLUMN IF NOT EXISTS 客户编号 INTEGER');
INSERT INTO 命令表 VALUES ('19', 'sql', 'ALTER TABLE 欠费临时表 ADD COLUMN IF NOT EXISTS 文件摘要 VARCHAR(64)');
INSERT INTO 命令表 VALUES ('19', 'sql', 'ALTER TABLE 欠费临时表 ADD COLUMN IF NOT EXISTS 文件名称 VARCHAR(255)');
INSERT INTO 命令表 VALUES ('19', '本地', 'DROP TABLE IF EXISTS 青澜汇岩热力导入数据临时表');
INSERT INTO 命令表 VALUES ('19', '本地', 'CREATE TABLE IF NOT EXISTS 青澜汇岩热力导入数据临时表 (用户编码 VARCHAR(50), 用户名称 VARCHAR(50), 联系地址 VARCHAR(255), 收费面积 BIGINT, 单价 BIGINT, 应收金额 BIGINT, 协议增加 BIGINT, 计量退减 BIGINT, 减免金额 BIGINT, 实收金额 BIGINT, 发票号码 VARCHAR(50), 发票张数 VARCHAR(50), excel编号 INTEGER, 读取错误 VARCHAR(255), 操作人 VARCHAR(50), 已生成 SMALLINT DEFAULT 0, 文件摘要 VARCHAR(64), 文件名称 VARCHAR(255))');

-- 23: the items of an address are found by address, year and fee name in one
-- index, so no condition naming all three can tie with 欠费明细表_年度费用 and
-- walk every item of the year; the two-column index it extends goes.
INSERT INTO 命令表 VALUES ('23', 'access', 'CREATE INDEX IF NOT EXISTS 欠费明细表_地址年度费用 ON 欠费明细表 (联系地址, 交费年度, 费用名称)');
INSERT INTO 命令表 VALUES ('23', 'access', 'DROP INDEX IF EXISTS 欠费明细表_地址年度');
INSERT INTO 命令表 VALUES ('23', 'sql', 'CREATE INDEX IF NOT EXISTS 欠费明细表_地址年度费用 ON 欠费明细表 (联系地址, 交费年度, 费用名称)');
INSERT INTO 命令表 VALUES ('23', 'sql', 'DROP INDEX IF EXISTS 欠费明细表_地址年度');

-- 24: the households' lookup codes, one per address, stored only as a salted hash.
INSERT INTO 命令表 VALUES ('24', 'access', 'CREATE TABLE IF NOT EXISTS 查询码 (联系地址 VARCHAR(255), 摘要 VARCHAR(255), 生成时间 VARCHAR(19))');
INSERT INTO 命令表 VALUES ('24', 'access', 'CREATE UNIQUE INDEX IF NOT EXISTS 查询码_地址 ON 查询码 (联系地址)');
INSERT INTO 命令表 VALUES ('24', 'sql', 'CREATE TABLE IF NOT EXISTS 查询码 (联系地址 VARCHAR(255), 摘要 VARCHAR(255), 生成时间 VARCHAR(19))');
INSERT INTO 命令表 VALUES ('24', 'sql', 'CREATE UNIQUE INDEX IF NOT EXISTS 查询码_地址 ON 查询码 (联系地址)');
