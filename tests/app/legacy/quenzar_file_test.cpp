/*
 * Checks the engine window form's file frame, with "/PROG=SPA" as the arguments: where the frame
 * and its boxes sit, how compilaFrom fills every control, what browsing puts in the boxes, and
 * that focus selects a box's whole text. The fixture replaces how each DialogoFile is shown with a
 * lambda. The lambda hands back the next scripted answer and records its filter, initial name and
 * new flag in `mostrati`, so a test can check both the box and what each dialog was asked.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "InputLegacyFixture.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/legacy/FormQuenzarLegacy.h"

namespace legacytest {
namespace {

class FileQuenzar : public InputLegacyTest {
 protected:
  // The arguments are set before any test calls form(), so the form starts with TipoProgramma
  // "SPA", which the tests check is kept or cleared.
  FileQuenzar() { context.setArgomenti({"/PROG=SPA"}); }

  enginewindow::FormQuenzar& form() { return context.windows().get<enginewindow::FormQuenzar>(); }
  legacy::FormQuenzarLegacy& cornice() { return legacy::FormQuenzarLegacy::of(form()); }
  QLineEdit* box(const char* nome) { return form().findChild<QLineEdit*>(nome); }
  // A checkbox by that name is looked up first, then a radio button; the radio lookup's result is
  // used unchecked, so only names of existing controls are passed.
  bool spuntato(const char* nome) {
    if (auto* c = form().findChild<QCheckBox*>(nome)) return c->isChecked();
    return form().findChild<QRadioButton*>(nome)->isChecked();
  }
  // Every showing of `dialogo` answers the next of `risposte` and records what it was given.
  void risposte(legacy::DialogoFile& dialogo, std::vector<std::optional<QString>> r) {
    // The answers are moved into the mutable lambda with a counter starting at zero. One more
    // showing than answers makes r.at throw std::out_of_range and fails the test. A nullopt answer
    // is a cancelled dialog.
    dialogo.setMostra([this, r = std::move(r), n = std::size_t(0)](QWidget*, const QString& filtro,
                                                                   const QString& iniziale, bool nuovo) mutable {
      mostrati.push_back({filtro, iniziale, nuovo});
      return r.at(n++);
    });
  }
  struct Mostrato {
    QString filtro, iniziale;
    bool nuovo;
    bool operator==(const Mostrato&) const = default;
  };
  std::vector<Mostrato> mostrati;
};

TEST_F(FileQuenzar, TheFileFrameHoldsTheBoxesAndTheirBrowseButtons) {
  auto* frame = form().findChild<QWidget*>("FrmFile");
  ASSERT_NE(nullptr, frame);
  EXPECT_TRUE(frame->isHidden());
  // The frame is hidden and also placed at or below the form's height, outside its visible area.
  EXPECT_GE(frame->y(), form().height());
  for (const char* nome : {"LblFi", "TxtFi", "CmbSfogliaFi", "Lblfo", "TxtFo", "CmbSfogliaFo"}) {
    auto* w = form().findChild<QWidget*>(nome);
    ASSERT_NE(nullptr, w) << nome;
    EXPECT_EQ(frame, w->parentWidget()) << nome;
  }
  EXPECT_TRUE(box("TxtFi")->isHidden());
  EXPECT_EQ("File di input per Quenzar (*)", cornice().cdbFi().filtro());
  EXPECT_EQ("File di output per Quenzar (*)", cornice().cdbFo().filtro());
}

struct Impostazioni {
  bool OutRid, CalcRig, SovrCQC, DefEst, DefTag, SistInt;
};

TEST_F(FileQuenzar, CompilaFromSetsEveryControlAndKeepsTheProgram) {
  ASSERT_EQ("SPA", form().impostazioni().TipoProgramma);
  // Between the first two settings every flag flips, so a control left over from a previous call
  // would fail a check.
  for (const Impostazioni& i : {Impostazioni{false, false, false, false, false, true},
                                Impostazioni{true, true, true, true, true, false},
                                Impostazioni{true, false, false, true, false, false}}) {
    form().compilaFrom(i.OutRid, i.CalcRig, i.SovrCQC, i.DefEst, i.DefTag, i.SistInt, "/dati/nuovo.inp",
                       "/dati/nuovo.out");
    EXPECT_EQ(i.OutRid, spuntato("ChbOutRid"));
    EXPECT_EQ(i.CalcRig, spuntato("ChbStampaRig"));
    EXPECT_EQ(i.SovrCQC, spuntato("OpbCQC"));
    // One flag drives each radio pair, checked as opposites: OpbCQC/OpbSRSS here, OpbSI/OpbST
    // below.
    EXPECT_EQ(!i.SovrCQC, spuntato("OpbSRSS"));
    EXPECT_EQ(i.DefEst, spuntato("ChbDefEst"));
    EXPECT_EQ(i.DefTag, spuntato("ChbDefTag"));
    EXPECT_EQ(i.SistInt, spuntato("OpbSI"));
    EXPECT_EQ(!i.SistInt, spuntato("OpbST"));
    EXPECT_EQ("/dati/nuovo.inp", box("TxtFi")->text());
    EXPECT_EQ("/dati/nuovo.out", box("TxtFo")->text());
    EXPECT_EQ("SPA", form().impostazioni().TipoProgramma);
  }
}

TEST_F(FileQuenzar, BrowsingPutsTheChosenNameInTheBox) {
  // Trace: the first cancel leaves "scritto" and "SPA", since no name is held yet. The second
  // click puts "/dati/a.inp" in the box and empties TipoProgramma. The last cancel restores the
  // held name over "altro".
  risposte(cornice().cdbFi(), {std::nullopt, "/dati/a.inp", std::nullopt});
  box("TxtFi")->setText("scritto");
  form().findChild<QPushButton*>("CmbSfogliaFi")->click();  // cancelled, no name held: unchanged
  EXPECT_EQ("scritto", box("TxtFi")->text());
  EXPECT_EQ("SPA", form().impostazioni().TipoProgramma);
  form().findChild<QPushButton*>("CmbSfogliaFi")->click();
  EXPECT_EQ("/dati/a.inp", box("TxtFi")->text());
  EXPECT_EQ("", form().impostazioni().TipoProgramma);
  box("TxtFi")->setText("altro");
  form().findChild<QPushButton*>("CmbSfogliaFi")->click();  // cancelled: the name held comes back
  EXPECT_EQ("/dati/a.inp", box("TxtFi")->text());
  // Only the third showing opens on "/dati/a.inp": the dialog starts from the last name chosen,
  // not from the box's text.
  EXPECT_EQ((std::vector<Mostrato>{{"File di input per Quenzar (*)", "", false},
                                   {"File di input per Quenzar (*)", "", false},
                                   {"File di input per Quenzar (*)", "/dati/a.inp", false}}),
            mostrati);

  mostrati.clear();
  risposte(cornice().cdbFo(), {"/dati/nuovo.out"});
  form().findChild<QPushButton*>("CmbSfogliaFo")->click();
  EXPECT_EQ("/dati/nuovo.out", box("TxtFo")->text());
  // The output dialog is shown with nuovo true; the input dialog was shown with false.
  EXPECT_EQ((std::vector<Mostrato>{{"File di output per Quenzar (*)", "", true}}), mostrati);
}

TEST_F(FileQuenzar, FocusSelectsTheWholeText) {
  for (const char* nome : {"TxtFi", "TxtFo"}) {
    QLineEdit* b = box(nome);
    b->setText("/dati/edificio.inp");
    b->deselect();
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(b, &focus);
    EXPECT_EQ("/dati/edificio.inp", b->selectedText()) << nome;
  }
}

}  // namespace
}  // namespace legacytest
