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
