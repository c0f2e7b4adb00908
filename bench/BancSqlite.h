#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>

// The SQLite peer's rows: table t (ident, valeur, nom), rows 1 to ANombre as (i, i * 3,
// "Article i"), written in one transaction.
inline void RemplirTableSqlite(sqlite3* ABase, int64_t ANombre) {
  const auto executer = [ABase](const char* ASql) {
    if (sqlite3_exec(ABase, ASql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(ABase));
  };
  executer("BEGIN");
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(ABase, "INSERT INTO t VALUES (?, ?, ?)", -1, &requete, nullptr);
  for (int64_t i = 1; i <= ANombre; ++i) {
    const std::string nom = "Article " + std::to_string(i);
    sqlite3_bind_int64(requete, 1, i);
    sqlite3_bind_int64(requete, 2, i * 3);
    sqlite3_bind_text(requete, 3, nom.c_str(), int(nom.size()), SQLITE_TRANSIENT);
    sqlite3_step(requete);
    sqlite3_reset(requete);
  }
  sqlite3_finalize(requete);
  executer("COMMIT");
}
