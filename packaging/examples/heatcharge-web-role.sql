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
-- The households, their items and payments, the charge year and its deadline,
-- the late-fee settings the estimate needs, and the lookup codes' hashes.
GRANT SELECT ON 客户资料, 欠费明细表, 交费明细表, 收费年度, 当前收费年度 TO heatcharge_web;
