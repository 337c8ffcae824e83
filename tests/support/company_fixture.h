#pragma once

namespace hc {
class Database;
}

namespace hc::test {

// A small heating company for main-window and list tests:
//   一区 (sort 1): 幸福小区 {1号楼 {1单元, 2单元}, 2号楼}, 和平小区 {A座}
//   二区 (sort 2): 光明小区 {5号楼}
// Current year 2026 (2025 archived). In 幸福小区 1号楼 one household per
// status/arrears combination; a name with a quote and one with a %; 2025 rows
// in the archive that differ from the current ones.
void fillSmallCompany(Database& db);

}  // namespace hc::test
