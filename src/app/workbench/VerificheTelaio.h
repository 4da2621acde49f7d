#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/workbench/ListatoTelaio.h"
#include "app/workbench/ModelloBanco.h"

// The member checks of the workbench by allowable stresses (modular ratio 15):
// combined bending and axial force of the columns, bending and shear of the
// beams. Kilograms and centimetres, moments in kgcm, listed moments in kgm.
namespace workbench {

// What the user answers before the checks.
struct RisposteVerifica {
  double sollCls = 0;     // allowable concrete stress, kg/cm²
  double sollArm = 0;     // allowable steel stress, kg/cm²
  double copriferro = 0;  // c: face to bar centre, cm
  std::string dispositivo;  // "SCRN:", "LPT1:", a typed name or empty
  std::int64_t righeTotali = 0;   // lines of a printed page
  std::int64_t righeScritte = 0;  // lines written on a page

  // Only the exact device "LPT1:" fills pages.
  bool riempiePagine() const { return dispositivo == "LPT1:"; }
};

// An input box: the typed text, or nullopt for "Annulla".
using DomandaTesto = std::function<std::optional<std::string>(const std::string& prompt)>;

// The answers asked in turn: the stresses, the cover, the device, the file
// name after "F"/"f" and, for "LPT1:", the page lines. An invalid answer is
// asked once more after "Valore non valido. "; a second one, or "Annulla",
// leaves nullopt and the prompt that stopped them in `interrotta`.
std::optional<RisposteVerifica> chiediRisposte(const DomandaTesto& domanda, std::string& interrotta);

// Where the sections go: each line into the listing, each followed by the
// page control when pages are filled.
class UscitaVerifiche {
 public:
  UscitaVerifiche(Listato& lista, const RisposteVerifica& risposte);

  // The line, then controlloRighePagina().
  void riga(const std::string& testo);
  // The lines, then one controlloRighePagina() for all of them.
  void gruppo(const std::vector<std::string>& righe);
  // One line more on the page; the page full, the rest of it left blank (not counted).
  void controlloRighePagina();
  // The last page filled with empty lines.
  void riempiUltimaPagina();

 private:
  Listato& lista_;
  bool attivo_;
  std::int64_t righeTotali_;
  std::int64_t righeScritte_;
  std::int64_t contaRighe_ = 0;
};

// The cracked rectangular section of width b, depth h: tension steel `as`
// 2 cm from its face, compression steel `as1` at c from the compressed face.
// No steel: all three are 0.
struct SezioneFessurata {
  double x = 0;  // depth of the compressed zone, cm
  double s = 0;  // static moment of the compressed zone about the neutral axis
  double j = 0;  // moment of inertia about the neutral axis
};
SezioneFessurata sezioneFessurata(double b, double as, double as1, double h, double c);

// A section the checks can work on: B > 0, H > 2·c and H > 2.
bool sezioneCalcolabile(double b, double h, double c);

// The frame and its end forces as the checks read them back.
struct DatiVerifica {
  std::string titolo;  // the frame name of `NOME`, or empty
  DatiTelaio telaio;
  std::vector<CaricoTelaio> carichi;          // per condition
  std::vector<std::vector<ForzeAsta>> forze;  // per condition, per member
};

// `NOME`, `Data`, then per condition `Carico`k and its block of `Momento`.
// Throws RifiutoBanco naming the file that cannot be read.
DatiVerifica leggiDatiVerifica(const std::filesystem::path& cartella);

// The result line of one member end under condition k: the Af designed for
// M (kgm) and N (kg, negative in compression) on a B × H section, or the
// "non calcolabile" line (af empty).
struct RigaPressoflessione {
  std::string testo;
  std::optional<double> af;
};
RigaPressoflessione progettoArmatura(std::int64_t k, double m, double n, double b, double h,
                                     const RisposteVerifica& risposte);

// The first section: combined bending and axial force at both ends of every
// member that is not horizontal, for every condition.
void verificaPressoflessione(const DatiVerifica& dati, const RisposteVerifica& risposte, UscitaVerifiche& uscita);

// The envelope of one member over the conditions (moments kgcm, shears kg).
struct InviluppoTrave {
  double l = 0;
  double cosAlfa = 0;
  double mCampata = 0;
  double tMax[2] = {0, 0};
  double qT[2] = {0, 0};
  double mAppoggio[2] = {0, 0};
};
InviluppoTrave inviluppoTrave(const DatiVerifica& dati, std::int64_t asta);

// The lines of one beam's check: the column header, twelve value lines (or a
// "non calcolabile" line) per end, the bottom-steel line. Each inner vector
// is one group of the page control.
std::vector<std::vector<std::string>> verificaTrave(const InviluppoTrave& inviluppo, double nodo1, double nodo2,
                                                    double b, double h, const RisposteVerifica& risposte);

// The second section: bending and shear of every member that is not vertical.
void verificaFlessioneTaglio(const DatiVerifica& dati, const RisposteVerifica& risposte, UscitaVerifiche& uscita);

// How the checks ended.
struct EsitoVerifica {
  enum class Tipo {
    Completa,
    Rifiutata,   // a file could not be read: "Dati strutturali sbagliati", a tab, descrizione
    Interrotta,  // an answer missing or refused: `prompt` names it
  };
  Tipo tipo = Tipo::Completa;
  std::string descrizione;
  std::string prompt;
};

// The checks after the analysis: the files read back, the answers asked,
// then both sections and the last page filled. Nothing is appended when the
// reading or the answers stop them.
EsitoVerifica verificheTelaio(const std::filesystem::path& cartella, Listato& lista, const DomandaTesto& domanda);

}  // namespace workbench
