#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/frames/RifiutoDati.h"
#include "app/job/Records.h"
#include "app/job/Snapshot.h"

// What the two engine-input writers (edif.inp and the earlier edificio.inp),
// the frame elevation and the workbench fill read alike from a job: its
// numbered storeys, its frames and their spans, the head line, and the
// refusals they share word for word.
namespace frames {

// A text without the blanks and tabs around it, ASCII letters upper-cased:
// how the writers read Tipo and Direzione (" x " is "X"); of a field that
// holds no text, "". A member's Presente is read by job::isPresent.
std::string maiuscoloRifilato(std::string_view testo);
std::string valoreMaiuscolo(const job::Text& v);

// Line 1 of the file: every "," and every control byte (0x00-0x1F and 0x7F:
// line breaks, tabs, the end-of-data byte 26) a blank, every '"' and "'"
// dropped, a blank after the third letter of the first "DASKEL", "PLOVET" or
// "ZOLMIR" (any case) while one is left, blanks around trimmed: the engine
// then reads the whole name as the title, on one line, and takes no program
// from it. Both writers take the name from here.
std::string nomeIntestazione(std::string_view nome);
// The job's head line and elastic modulus (0 when empty).
std::string intestazioneCantiere(const job::Snapshot& dati);
double moduloElastico(const job::Snapshot& dati);

// The job's storeys, NumPiano k + 1 at k. Refused: "il cantiere non contiene
// piani." and "i piani non sono numerati da 1 a n senza salti."; `controllo`
// (when given) then checks each storey (k from 1) before the next one's number.
const std::vector<job::Piano>& pianiNumerati(
    const job::Snapshot& dati, const std::function<void(const job::Piano&, std::size_t k)>& controllo = {});
// "dati incompleti al piano k."
RifiutoDati datiIncompleti(std::size_t piano);

// The direction ("X" or "Y") of a frame to be written. Refused: "il telaio t
// in direzione d non è di tipo R." and "il telaio t ha una direzione diversa da X e Y."
std::string direzioneDaScrivere(const job::Telaio& telaio);

// "telaio <t> in direzione <d>".
std::string nomeTelaio(const job::Whole& numTelaio, const std::string& direzione);
// "il <nome> non è una maglia rettangolare completa al piano <p>."
RifiutoDati nonMaglia(const std::string& nome, std::int64_t piano);
// "la sezione <s> <membro> al piano <p> (<nome>) non è nel catalogo."
RifiutoDati fuoriCatalogo(std::int64_t sez, const std::string& membro, std::int64_t piano, const std::string& nome);

// The spans of a frame: by storey those with both columns, in (Pil1, Pil2)
// order; the storeys where a span lacks a column; the highest storey of any span.
using Campata = std::pair<std::int64_t, std::int64_t>;  // Pil1, Pil2
struct CampateTelaio {
  std::map<std::int64_t, std::vector<Campata>> perPiano;
  std::set<std::int64_t> incompleti;
  std::optional<std::int64_t> cima;
};
// Frame numTelaio whose Direzione, trimmed of blanks and tabs and upper-cased, is `direzione`.
CampateTelaio campateTelaio(const job::Snapshot& dati, const job::Whole& numTelaio, const std::string& direzione);

// The column lines of a storey's spans: Pil1 of each span, then Pil2 of the last.
std::vector<std::int64_t> lineePilastri(const std::vector<Campata>& campate);

// BarX and BarY of each column line on storey 1, as `primoPiano` gives them
// of a column (none without its storey-1 row or either value). Refused:
// "manca la posizione del pilastro c al piano 1 (<nome>)."
using PosizionePilastro = std::optional<std::pair<double, double>>;
std::vector<std::pair<double, double>> posizioniRitti(
    const std::function<PosizionePilastro(std::int64_t)>& primoPiano, const std::vector<std::int64_t>& ritti,
    const std::string& nome);
// The same, the rows found in the job.
std::vector<std::pair<double, double>> posizioniRitti(const job::Snapshot& dati, const std::vector<std::int64_t>& ritti,
                                                      const std::string& nome);

}  // namespace frames
