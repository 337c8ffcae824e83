// heatcharge-web-bench: the lookup service under load on a generated company on
// PostgreSQL. Clients, each with a client address of its own (X-Forwarded-For
// from the trusted 127.0.0.1), look households up with their codes for a fixed
// time; then the same load again while attackers flood one address with wrong
// codes. Prints requests per second, the latency percentiles, the errors and
// what the attackers got. Bounded in clients, time and address (127.0.0.1 only).
//   heatcharge-web-bench [--customers 100000] [--clients 200] [--seconds 30]
//                        [--coded 2000] [--attackers 4] [--threads 16] [--think-ms 0]
#include <httplib.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

#include "../bench_database.h"
#include "../company_generator.h"
#include "../company_shape.h"
#include "support/scratch_catalogue.h"
#include "engine/core/schema_install.h"
#include "engine/lookup/household_lookup.h"
#include "engine/lookup/lookup_codes.h"
#include "platform/db/db_error.h"
#include "web/web_server.h"

namespace hc::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Flushed after every line, so progress shows while a long load is running.
void print(const QString& line) {
  std::fputs((line + u'\n').toUtf8().constData(), stdout);
  std::fflush(stdout);
}

// A coded household in the form the requests send it: the address already percent-encoded for the
// query string, and the code as plain text.
struct Household {
  std::string address;  // percent-encoded
  std::string code;
};

// Each thread fills its own Tally; the tallies are merged only after the threads join, so nothing
// here is locked.
struct Tally {
  std::vector<double> millis;  // of the answered requests
  qint64 ok = 0, notFound = 0, tooMany = 0, other = 0, failed = 0;

  void add(const Tally& t) {
    // Latencies are appended, and the counts are added field by field.
    millis.insert(millis.end(), t.millis.begin(), t.millis.end());
    ok += t.ok, notFound += t.notFound, tooMany += t.tooMany, other += t.other, failed += t.failed;
  }
  // A request with no response counts as failed and records no latency. Every answered request
  // adds its time, then its status class.
  void count(const httplib::Result& r, double ms) {
    if (!r) {
      ++failed;
      return;
    }
    millis.push_back(ms);
    if (r->status == 200) ++ok;
    else if (r->status == 404) ++notFound;
    else if (r->status == 429) ++tooMany;
    else ++other;
  }
  // Every request is counted, including those that got no answer.
  qint64 requests() const { return ok + notFound + tooMany + other + failed; }
};

// Nearest-rank percentile. For 11 values and p=0.9, the index is 0.9*10+0.5 = 9.5, cut to 9, the
// tenth smallest. p=1 gives the largest. nth_element reorders v, which does not disturb later
// calls on the same vector.
double percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + qsizetype(i), v.end());
  return v[i];
}

// Gives a distinct 10.x.y.z address for each n below 2^24; for example, n=300 gives 10.0.1.44.
std::string forwardedFor(int n) { return "10." + std::to_string(n / 65536 % 256) + "." + std::to_string(n / 256 % 256) + "." + std::to_string(n % 256); }

// One client: its own address, random coded households, until `end`.
Tally household(int port, int id, const std::vector<Household>& households, Clock::time_point end, int thinkMs) {
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(30);
  const httplib::Headers headers{{"X-Forwarded-For", forwardedFor(id + 1)}};
  // Seeded by id, so each client picks the same sequence of households on every run.
  std::mt19937 random(id);
  Tally t;
  while (Clock::now() < end) {
    const Household& h = households[random() % households.size()];
    const auto start = Clock::now();
    const auto r = c.Get(("/api/v1/account?address=" + h.address + "&code=" + h.code).c_str(), headers);
    t.count(r, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // A 200 whose body lacks the openItems key is also counted as other, on top of its ok.
    // Requests then exceed ok, so the final check fails.
    if (r && r->status == 200 && r->body.find("\"openItems\"") == std::string::npos) ++t.other;
    // Pausing after each request makes each client slower, so fewer requests arrive per client.
    if (thinkMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(thinkMs));
  }
  return t;
}

// One attacker: wrong codes for `victim` as fast as the answers come.
Tally attacker(int port, int id, const std::string& victim, Clock::time_point end) {
  httplib::Client c("127.0.0.1", port);
  // Each flooding client sends its requests from its own 172.16.0.x address, while all of them try
  // the same household address.
  const httplib::Headers headers{{"X-Forwarded-For", "172.16.0." + std::to_string(id + 1)}};
  std::mt19937_64 random(id);
  Tally t;
  while (Clock::now() < end) {
    // A random twelve-digit code, from 100000000000 up to 999999999999.
    const std::string guess = std::to_string(100000000000ull + random() % 900000000000ull);
    const auto start = Clock::now();
    const auto r = c.Get(("/api/v1/account?address=" + victim + "&code=" + guess).c_str(), headers);
    t.count(r, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return t;
}

// Wrong codes for coded households against the same addresses with one
// character more (no such household), one try each from a client of its own,
// interleaved: the medians.
void compareMisses(int port, const std::vector<Household>& households) {
  httplib::Client c("127.0.0.1", port);
  std::vector<double> wrong, unknown;
  // Uses at most 400 households, each tried once with a wrong code and once at an address that
  // does not exist.
  const size_t n = std::min<size_t>(households.size(), 400);
  for (size_t i = 0; i < n; ++i) {
    for (int turn = 0; turn < 2; ++turn) {
      // For even i the wrong code goes first; for odd i the unknown address goes first, so neither
      // kind always meets a warmer cache.
      const int kind = (turn + int(i)) % 2;  // each kind first every other time
      const std::string address =
          kind == 0 ? households[i].address : households[i].address + "%E5%A4%96";  // + "外": no such address
      // The forwarded address depends on the kind and on i modulo 250, which spreads the tries
      // over many client addresses.
      const httplib::Headers headers{{"X-Forwarded-For", (kind ? "192.0.2." : "198.51.100.") + std::to_string(i % 250)}};
      const auto start = Clock::now();
      const auto r = c.Get(("/api/v1/account?address=" + address + "&code=000000000000").c_str(), headers);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      // Only 404 answers are timed into a median; a 429 or a failure is left out of both.
      if (r && r->status == 404) (kind == 0 ? wrong : unknown).push_back(ms);
    }
  }
  print(u"misses, %1 each: wrong code median %2 ms, unknown address median %3 ms"_qs.arg(wrong.size())
            .arg(percentile(wrong, 0.5), 0, 'f', 2)
            .arg(percentile(unknown, 0.5), 0, 'f', 2));
}

// The same comparison on the engine alone, without the server: what the
// server adds to a difference shows as the gap between the two comparisons.
void compareMissesInEngine(Database& db, const QStringList& addresses) {
  std::vector<double> wrong, unknown;
  // Tries the same 400 households, alternating the two kinds the same way, so the two comparisons
  // match try for try.
  for (qsizetype i = 0; i < addresses.size() && i < 400; ++i)
    for (int turn = 0; turn < 2; ++turn) {
      const int kind = (turn + int(i)) % 2;
      const QString address = kind == 0 ? addresses[i] : addresses[i] + u"外"_qs;
      const auto start = Clock::now();
      // Calls the lookup directly, with the same all-zero wrong code; any not-found result is
      // timed into its kind.
      const bool found = lookupHouseholdAccount(db, address, u"000000000000"_qs, QDateTime::currentDateTime()).has_value();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (!found) (kind == 0 ? wrong : unknown).push_back(ms);
    }
  print(u"misses in the engine alone, %1 each: wrong code median %2 ms, unknown address median %3 ms"_qs
            .arg(wrong.size())
            .arg(percentile(wrong, 0.5), 0, 'f', 2)
            .arg(percentile(unknown, 0.5), 0, 'f', 2));
}

struct Run {
  Tally households, attackers;
  double seconds = 0;
};

Run load(int port, int clients, int attackers, int seconds, int thinkMs, const std::vector<Household>& households,
         const std::string& victim) {
  const auto start = Clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  // There is one slot per thread. Each thread writes only its own slot, and the slots are read
  // after the joins.
  std::vector<Tally> tallies(size_t(clients + attackers));
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&, i] { tallies[size_t(i)] = household(port, i, households, end, thinkMs); });
  for (int i = 0; i < attackers; ++i)
    threads.emplace_back([&, i] { tallies[size_t(clients + i)] = attacker(port, i, victim, end); });
  for (std::thread& t : threads) t.join();
  Run run;
  // Measured after all joins, so it includes threads that finish their last request after end.
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The first `clients` slots belong to the household clients; the rest belong to the flooding
  // clients.
  for (int i = 0; i < clients + attackers; ++i) (i < clients ? run.households : run.attackers).add(tallies[size_t(i)]);
  return run;
}

void report(const QString& name, Run& run, int clients) {
  Tally& h = run.households;
  // For household clients, anything but 200 is an error, including requests that got no answer.
  const qint64 errors = h.notFound + h.tooMany + h.other + h.failed;
  print(u"%1: %2 clients, %3 s: %4 lookups, %5 per second; latency ms p50 %6, p90 %7, p99 %8, max %9; errors %10"_qs
            .arg(name)
            .arg(clients)
            .arg(run.seconds, 0, 'f', 1)
            .arg(h.requests())
            .arg(double(h.requests()) / run.seconds, 0, 'f', 0)
            .arg(percentile(h.millis, 0.50), 0, 'f', 1)
            .arg(percentile(h.millis, 0.90), 0, 'f', 1)
            .arg(percentile(h.millis, 0.99), 0, 'f', 1)
            .arg(percentile(h.millis, 1.0), 0, 'f', 1)
            .arg(errors));
  if (errors > 0)
    print(u"  errors: %1 not found, %2 too many tries, %3 other, %4 without an answer"_qs.arg(h.notFound)
              .arg(h.tooMany)
              .arg(h.other)
              .arg(h.failed));
  if (run.attackers.requests() > 0)
    print(u"  attackers on one address: %1 tries, %2 answered 404 (wrong code), %3 answered 429, %4 other"_qs
              .arg(run.attackers.requests())
              .arg(run.attackers.notFound)
              .arg(run.attackers.tooMany)
              .arg(run.attackers.other + run.attackers.ok + run.attackers.failed));
}

int run(const QCommandLineParser& p) {
  const int customers = p.value(u"customers"_qs).toInt();
  const int clients = p.value(u"clients"_qs).toInt();
  const int seconds = p.value(u"seconds"_qs).toInt();
  const int coded = p.value(u"coded"_qs).toInt();
  const int attackers = p.value(u"attackers"_qs).toInt();
  const int thinkMs = p.value(u"think-ms"_qs).toInt();

  BenchDatabase store(DbEngine::PostgreSQL);
  auto db = store.connect();
  installMainSchema(*db, u"bench"_qs, u"bench"_qs);
  const auto generating = Clock::now();
  generateCompany(*db, shapeForCustomers(customers, 7));
  print(u"company of %1 households generated in %2 s"_qs.arg(customers).arg(
      std::chrono::duration<double>(Clock::now() - generating).count(), 0, 'f', 1));

  // Codes for households spread over the whole company; one more is the victim.
  const ResultTable rows = db->select(u"select 联系地址 from 客户资料 order by Id"_qs);
  std::vector<Household> households;
  QStringList plainAddresses;
  // The step spreads the codes over the whole table. 100000 rows and 2000 coded give 100000/2001 =
  // step 49. The loop stops once it holds coded+1 households.
  const int step = std::max(1, rows.rowCount() / (coded + 1));
  const auto coding = Clock::now();
  for (int r = 0; r < rows.rowCount() && int(households.size()) <= coded; r += step) {
    const QString address = rows.rows[r][0].toString();
    const auto code = renewLookupCode(*db, address);
    if (!code) throw DbError(u"no code for "_qs + address);
    households.push_back({QUrl::toPercentEncoding(address).toStdString(), code->toStdString()});
    plainAddresses << address;
  }
  // The last coded household becomes `victim` and is removed from the clients' list, so normal
  // lookups never touch the address that is being flooded.
  const std::string victim = households.back().address;
  households.pop_back();
  print(u"%1 households given codes in %2 s"_qs.arg(households.size() + 1).arg(
      std::chrono::duration<double>(Clock::now() - coding).count(), 0, 'f', 1));

  web::WebConfig config;
  // Port 0 lets the system choose a free port, which is read back with server.port().
  config.listen = {u"127.0.0.1"_qs, 0};
  config.threads = p.value(u"threads"_qs).toInt();
  config.database = db->settings();
  web::WebServer server(config, {}, [](const QString&) {});  // failures are counted here, not logged
  QString error;
  if (!server.bind(&error)) throw DbError(error);
  // run blocks, so it goes on its own thread. The loop below waits until the server reports that
  // it is running.
  std::thread serving([&] { server.run(); });
  while (!server.isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  Run warm = load(server.port(), 20, 0, 2, 0, households, victim);  // every worker opens its connection
  (void)warm;
  // Both comparisons of misses run after the warm-up and before the timed loads.
  compareMissesInEngine(*db, plainAddresses);
  compareMisses(server.port(), households);
  Run plain = load(server.port(), clients, 0, seconds, thinkMs, households, victim);
  report(u"households"_qs, plain, clients);
  // The second load repeats the first with the flooding clients added, so the two reports differ
  // only by the flood.
  Run attacked = load(server.port(), clients, attackers, seconds, thinkMs, households, victim);
  report(u"households while attacked"_qs, attacked, clients);

  server.stop();
  serving.join();
  // Any household request that did not get a 200, in either load, fails the check.
  const qint64 errors = plain.households.requests() - plain.households.ok + attacked.households.requests() -
                        attacked.households.ok;
  // The flood passes if at most 5 of its tries got a 404 answer. With no flooding clients, the
  // flood is not judged.
  const bool limitHeld = attackers == 0 || attacked.attackers.notFound <= 5;
  print(u"check: %1"_qs.arg(errors == 0 && limitHeld ? u"ok"_qs : u"fail"_qs));
  return errors == 0 && limitHeld ? 0 : 1;
}

}  // namespace
}  // namespace hc::bench

// Every option takes a value N with the default shown. Without a private PostgreSQL server
// configured the program exits with 2, and a DbError makes it exit with 1.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription(u"heatcharge-web under load on PostgreSQL"_qs);
  p.addHelpOption();
  const auto option = [&](const char* name, const char* value) {
    p.addOption({QString::fromLatin1(name), QString::fromLatin1(name), u"N"_qs, QString::fromLatin1(value)});
  };
  option("customers", "100000");
  option("clients", "200");
  option("seconds", "30");
  option("coded", "2000");
  option("attackers", "4");
  option("threads", "16");
  option("think-ms", "0");
  p.process(app);
  if (!hc::privateServerConfigured()) {
    std::fputs("heatcharge-web-bench: HEATCHARGE_TEST_PGHOST is not set (scripts/pg_server.sh start DIR)\n", stderr);
    return 2;
  }
  try {
    return hc::bench::run(p);
  } catch (const hc::DbError& e) {
    std::fprintf(stderr, "heatcharge-web-bench: %s\n", e.message().toUtf8().constData());
    return 1;
  }
}
