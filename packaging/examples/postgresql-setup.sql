-- Network mode (网络版): a role and a catalogue for the program on the
-- PostgreSQL server. Run once as the server's superuser:
--   sudo -u postgres psql -f /usr/share/doc/heatcharge/examples/postgresql-setup.sql
-- psql asks for the new role's password (it is hashed before it is sent, so it
-- is in no log and on no command line). Then add the line of pg_hba.conf, and
-- on each workstation run heatcharge-setup (see README).
\set ON_ERROR_STOP on

-- The program's own role: it logs in, and owns nothing but its catalogue.
CREATE ROLE heatcharge LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE;
\password heatcharge

-- UTF-8 for the Chinese texts. The owner creates the tables at the first
-- start of heatcharge-setup and may back the catalogue up with pg_dump.
CREATE DATABASE heatcharge OWNER heatcharge ENCODING 'UTF8' LOCALE 'C.UTF-8' TEMPLATE template0;
-- Only the program's role connects.
REVOKE CONNECT, TEMPORARY ON DATABASE heatcharge FROM PUBLIC;
