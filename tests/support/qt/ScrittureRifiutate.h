#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <sqlite3.h>
#include <filesystem>
#include <string>

#include "app/db/Database.h"

namespace testsupport {

// What every window says when a write to the database fails and is rolled
// back for a reason the user cannot act on (an injected failure).
inline QString scritturaFallita(const db::Database& db) {
  return QStringLiteral("Errore nella scrittura del database ") + QString::fromStdString(db.path().string()) +
         QStringLiteral(": operazione annullata.");
}

// The same for a reason the user can act on:
// scritturaFallita(db, "disco pieno").
inline QString scritturaFallita(const db::Database& db, const char* motivo) {
  return QStringLiteral("Errore nella scrittura del database ") + QString::fromStdString(db.path().string()) +
         QStringLiteral(": ") + QString::fromUtf8(motivo) + QStringLiteral(". Operazione annullata.");
}

// The same for a save of what the user typed, which keeps it all where it
// was typed: digitatiConservati(db, "disco pieno"), and without a reason.
inline QString digitatiConservati(const db::Database& db) {
  return QStringLiteral("Errore nella scrittura del database ") + QString::fromStdString(db.path().string()) +
         QStringLiteral(": i valori digitati non sono salvati e restano nella finestra.");
}
inline QString digitatiConservati(const db::Database& db, const char* motivo) {
  return QStringLiteral("Errore nella scrittura del database ") + QString::fromStdString(db.path().string()) +
         QStringLiteral(": ") + QString::fromUtf8(motivo) +
         QStringLiteral(". I valori digitati non sono salvati e restano nella finestra.");
}

// The same with the data folder moved: how to keep them comes before the
// advice to restart, which would lose them.
inline QString digitatiConservatiCartellaSpostata(const db::Database& db) {
  return QStringLiteral("Errore nella scrittura del database ") + QString::fromStdString(db.path().string()) +
         QStringLiteral(": il database è stato spostato o rimosso. I valori digitati non sono salvati e restano "
                        "nella finestra: rimettere la cartella dei dati al suo posto e salvare di nuovo, poi "
                        "riavviare il programma.");
}

// The reason of a write refused over a value another window changed since
// it was read: altraFinestra("del piano 2").
inline std::string altraFinestra(const char* riga) {
  return "i dati " + std::string(riga) + " sono stati modificati da un'altra finestra";
}

// What every window says when it refuses to write over a value another
// window changed since it was read: modificatoAltrove(db, "del piano 2");
// a save of what the user typed says it kept it: modificatoAltrove(db, "del piano 2", true).
inline QString modificatoAltrove(const db::Database& db, const char* riga, bool digitatiConservati = false) {
  return digitatiConservati ? testsupport::digitatiConservati(db, altraFinestra(riga).c_str())
                            : scritturaFallita(db, altraFinestra(riga).c_str());
}

// The same when the value was stored by one of the program's windows, which
// it names by its title with the field and the value it stored:
// modificatoDallaFinestra(db, "della trave 1-2 del piano 1", "Gestione telai", "CaricoVert 22").
inline QString modificatoDallaFinestra(const db::Database& db, const char* riga, const QString& finestra,
                                       const char* campoEValore, bool digitatiConservati = false) {
  const std::string motivo = "i dati " + std::string(riga) + " sono stati modificati dalla finestra \"" +
                             finestra.toStdString() + "\": " + campoEValore;
  return digitatiConservati ? testsupport::digitatiConservati(db, motivo.c_str())
                            : scritturaFallita(db, motivo.c_str());
}

// What every window says when a read fails for a reason the user can act on,
// naming the file at fault (the database, or a file beside it):
// letturaFallita(db.path(), "il database è in uso da un altro programma").
inline QString letturaFallita(const std::filesystem::path& file, const char* motivo) {
  return QStringLiteral("Errore nella lettura del database ") + QString::fromStdString(file.string()) +
         QStringLiteral(": ") + QString::fromUtf8(motivo) + QStringLiteral(". Operazione annullata.");
}
inline QString letturaFallita(const db::Database& db, const char* motivo) { return letturaFallita(db.path(), motivo); }
// What a window showing rows says when it cannot read them again after
// another window's save: datiNonAggiornati(db, "il database è in uso da un altro programma").
inline QString datiNonAggiornati(const db::Database& db, const char* motivo) {
  return QStringLiteral("Errore nella lettura del database ") + QString::fromStdString(db.path().string()) +
         QStringLiteral(": ") + QString::fromUtf8(motivo) +
         QStringLiteral(". I dati mostrati potrebbero non essere aggiornati.");
}
inline QString letturaInUso(const db::Database& db) {
  return letturaFallita(db, "il database è in uso da un altro programma");
}

// A trigger that makes a write fail: refuse(db, "BEFORE UPDATE ON Trave").
inline void refuse(db::Database& db, const std::string& when) {
  const std::string sql = "CREATE TRIGGER rifiuta " + when + " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END";
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db.handle(), sql.c_str(), nullptr, nullptr, nullptr)) << sql;
}

}  // namespace testsupport
