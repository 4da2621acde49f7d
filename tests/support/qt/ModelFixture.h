#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "app/db/RecordSet.h"
#include "app/editors/FrmPiano.h"
#include "support/qt/Controlli.h"
#include "support/qt/StructureWindowTest.h"

namespace modeltest {

inline const QString kNessunCantiere =
    QStringLiteral("Operazione non possibile perchè non esiste alcun cantiere in archivio.");
using testsupport::scritturaFallita;

inline QString refused(const QString& caption) {
  return QStringLiteral("Valore non valido per il campo ") + caption + QStringLiteral(": dato non salvato.");
}
// The same, saying why: "Valore non valido per il campo R: \"abc\" non è un numero. Dato non salvato."
inline QString refused(const QString& caption, const QString& why) {
  return QStringLiteral("Valore non valido per il campo ") + caption + QStringLiteral(": ") + why +
         QStringLiteral(". Dato non salvato.");
}

// A data folder and database of the test's own, scripted dialogs and the
// application context over them, the structure window wired as the
// application wires it. `Dialogs`: the scripted dialogs' class.
template <class Dialogs = testsupport::ScriptedDialogs>
class ProvaModelloDi : public testsupport::StructureWindowTest<Dialogs> {
 protected:
  editors::FrmPiano& piani() { return this->context.windows().template get<editors::FrmPiano>(); }

  std::int64_t job(const std::string& name, int storeys = 2) {
    return this->jobOf(name, storeys, 2, 2);
  }

  // A control of a window by its name; fails the test when missing.
  template <class T = QWidget>
  static T* control(QWidget& window, const char* name) {
    return testsupport::control<T>(window, name);
  }
  static void click(QWidget& window, const char* name) { testsupport::click(window, name); }
  // What the user types into a box, replacing its text.
  static void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
  }

  // The rows a job has in a table.
  int rows(const char* table, std::int64_t job) {
    db::RecordSet rs(this->db(), {table, {{{"NumCantiere", db::Op::Eq, job}}}, {}});
    EXPECT_TRUE(rs.refresh().isOk());
    return rs.rowCount();
  }
  std::vector<int> rowsEverywhere(std::int64_t job) {
    std::vector<int> counts;
    for (const char* table : {"Cantiere", "Piano", "Pilastro", "Trave", "Telaio", "Campata_Telaio"}) {
      counts.push_back(rows(table, job));
    }
    return counts;
  }
  // One stored value of one row chosen by its key field.
  db::Value stored(const char* table, const char* keyField, const db::Value& key, const char* field) {
    db::RecordSet rs(this->db(), {table, {{{keyField, db::Op::Eq, key}}}, {}});
    EXPECT_TRUE(rs.refresh().isOk());
    return rs.value(field);
  }
};
using ModelTest = ProvaModelloDi<>;

}  // namespace modeltest
