#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <sqlite3.h>
#include <string>

#include "db/Database.h"

namespace testsupport {

// What every window says when a write to the database fails and is rolled back.
inline const QString kScritturaFallita = QStringLiteral("Errore nella scrittura del database: operazione annullata.");

// A trigger that makes a write fail: refuse(db, "BEFORE UPDATE ON Trave").
inline void refuse(db::Database& db, const std::string& when) {
  const std::string sql = "CREATE TRIGGER rifiuta " + when + " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END";
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db.handle(), sql.c_str(), nullptr, nullptr, nullptr)) << sql;
}

}  // namespace testsupport
