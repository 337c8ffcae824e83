-- Network mode (网络版): the read-only role of heatcharge-web, the households'
-- lookup page. Run once as the server's superuser, after postgresql-setup.sql
-- and after the first workstation has created the tables:
--   sudo -u postgres psql -d heatcharge -f /usr/share/doc/heatcharge/examples/heatcharge-web-role.sql
-- The role may read only what the page shows; heatcharge-web refuses to start
-- when its role can write any table. Give the role a password with
--   sudo -u postgres psql -c '\password heatcharge_web'
-- (or let it log in by the local socket with peer authentication) and name it
-- in kf.ini of the service's data folder: [网页用户名] 值=heatcharge_web.
-- Run it again after an upgrade that adds a table the page reads.
\set ON_ERROR_STOP on

CREATE ROLE heatcharge_web LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT;
GRANT CONNECT ON DATABASE heatcharge TO heatcharge_web;
GRANT USAGE ON SCHEMA public TO heatcharge_web;
-- Only the columns the page shows or needs: no telephone, ID number, card
-- number or operator. The households' addresses, names and areas:
GRANT SELECT (联系地址, 客户姓名, 供热面积, 客户地区, 小区名称, 大楼名称, 单元, 房间号) ON 客户资料 TO heatcharge_web;
-- the lookup codes' hashes:
GRANT SELECT (联系地址, 摘要) ON 查询码 TO heatcharge_web;
-- the fee items and the payments:
GRANT SELECT (编号, 联系地址, 交费年度, 费用名称, 费用金额, 优惠金额, 减免金额, 滞纳金) ON 欠费明细表 TO heatcharge_web;
GRANT SELECT (联系地址, 交费年度, 费用名称, 交费金额, 交费日期, 流水号, 流水号2, 现金, 银行卡, 转账, 汇款, 支票)
  ON 交费明细表 TO heatcharge_web;
-- the charge years with their deadlines, and the late-fee settings of the estimate:
GRANT SELECT ON 收费年度, 当前收费年度, 收费其他设置, 滞纳金公式 TO heatcharge_web;
