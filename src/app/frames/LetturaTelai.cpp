/*
 * Reads from a job snapshot what the engine-input writers share: trimmed upper-cased fields, a
 * cleaned head line, the numbered storeys, a frame's direction and spans, and storey-1 column
 * positions. It also builds the shared refusal texts. Some checks throw RifiutoDati directly,
 * while datiIncompleti, nonMaglia and fuoriCatalogo return it for the caller to throw. Both
 * posizioniRitti overloads end in the callback form, so a missing position is refused the same way
 * whichever source supplies it.
 */
#include "app/frames/LetturaTelai.h"

#include <algorithm>

#include "app/db/NumberText.h"
#include "base/TestoMostrabile.h"

namespace frames {

std::string maiuscoloRifilato(std::string_view testo) {
  std::string s(job::togliSpaziETab(testo));
  for (char& c : s) {
    // Only ASCII letters change; bytes of multi-byte characters stay as they are.
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

std::string valoreMaiuscolo(const job::Text& v) { return v ? maiuscoloRifilato(*v) : std::string(); }

std::string nomeIntestazione(std::string_view nome) {
  std::string s;
  for (char c : nome) {
    const auto byte = static_cast<unsigned char>(c);
    // A line break, another control byte or the end-of-data byte would cut
    // the line; the bytes of a multi-byte character are all above 0x7F.
    if (c == ',' || byte < 0x20 || byte == 0x7F) {
      s += ' ';
    } else if (c != '"' && c != '\'') {
      s += c;
    }
  }
  // Each pass breaks the earliest remaining word with a blank, so the loop ends once none is left.
  // For example, "Casa plovet" becomes "Casa plo vet". The inserted blank is not a letter and
  // cannot form a new match.
  for (;;) {
    std::string maiuscolo = s;
    for (char& c : maiuscolo) {
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    std::size_t primo = std::string::npos;
    // npos is the largest size_t, so std::min keeps any real find position over a miss.
    for (const char* parola : {"DASKEL", "PLOVET", "ZOLMIR"}) primo = std::min(primo, maiuscolo.find(parola));
    if (primo == std::string::npos) break;
    s.insert(primo + 3, 1, ' ');
  }
  // Trimming comes last, so blanks made from leading or trailing commas and control bytes are
  // removed too.
  return std::string(job::togliSpaziETab(s));
}

std::string intestazioneCantiere(const job::Snapshot& dati) {
  return nomeIntestazione(dati.cantiere ? dati.cantiere->Nome.value_or(std::string()) : std::string());
}

double moduloElastico(const job::Snapshot& dati) {
  return dati.cantiere ? dati.cantiere->ModuloElast.value_or(0) : 0;
}

const std::vector<job::Piano>& pianiNumerati(
    const job::Snapshot& dati, const std::function<void(const job::Piano&, std::size_t k)>& controllo) {
  if (dati.piani.empty()) throw RifiutoDati("il cantiere non contiene piani.");
  for (std::size_t k = 0; k < dati.piani.size(); ++k) {
    // With storeys numbered 1, 2, 4, index k = 2 expects 3 and is refused; the message names the
    // storey count, 3.
    if (dati.piani[k].NumPiano != std::int64_t(k + 1)) {
      throw RifiutoDati("i piani non sono numerati da 1 a " + std::to_string(dati.piani.size()) + " senza salti.");
    }
    // The check of storey k runs before the next storey's number is tested, so its refusal comes
    // before any gap higher up.
    if (controllo) controllo(dati.piani[k], k + 1);
  }
  return dati.piani;
}

RifiutoDati datiIncompleti(std::size_t piano) {
  return RifiutoDati("dati incompleti al piano " + std::to_string(piano) + ".");
}

std::string direzioneDaScrivere(const job::Telaio& telaio) {
  const std::string tipo = valoreMaiuscolo(telaio.Tipo);
  const std::string direzione = valoreMaiuscolo(telaio.Direzione);
  // The name is built before both tests so that both refusals quote the frame the same way.
  const std::string nome = "il telaio " + db::boxText(job::valueOf(telaio.NumTelaio));
  if (tipo != "R") throw RifiutoDati(nome + " in direzione " + base::testoCitato(direzione) + " non è di tipo R.");
  if (direzione != "X" && direzione != "Y") throw RifiutoDati(nome + " ha una direzione diversa da X e Y.");
  return direzione;
}

std::string nomeTelaio(const job::Whole& numTelaio, const std::string& direzione) {
  return "telaio " + db::boxText(job::valueOf(numTelaio)) + " in direzione " + base::testoCitato(direzione);
}

RifiutoDati nonMaglia(const std::string& nome, std::int64_t piano) {
  return RifiutoDati("il " + nome + " non è una maglia rettangolare completa al piano " + std::to_string(piano) + ".");
}

RifiutoDati fuoriCatalogo(std::int64_t sez, const std::string& membro, std::int64_t piano, const std::string& nome) {
  return RifiutoDati("la sezione " + std::to_string(sez) + " " + membro + " al piano " + std::to_string(piano) + " (" +
                     nome + ") non è nel catalogo.");
}

CampateTelaio campateTelaio(const job::Snapshot& dati, const job::Whole& numTelaio, const std::string& direzione) {
  CampateTelaio c;
  for (const job::CampataTelaio* span : dati.spansOf(numTelaio, direzione)) {
    const std::int64_t piano = *span->NumPiano;
    // value_or(piano) seeds the maximum with the first span's own storey.
    c.cima = std::max(c.cima.value_or(piano), piano);
    if (span->Pil1 && span->Pil2) {
      c.perPiano[piano].push_back({*span->Pil1, *span->Pil2});
    } else {
      // A span lacking either column is left out of perPiano, but its storey still counts toward
      // cima.
      c.incompleti.insert(piano);
    }
  }
  return c;
}

std::vector<std::int64_t> lineePilastri(const std::vector<Campata>& campate) {
  std::vector<std::int64_t> linee;
  for (const auto& c : campate) linee.push_back(c.first);
  // N spans give N + 1 lines: (3,5),(5,8) gives 3,5,8; Pil2 of the earlier spans is never read.
  if (!campate.empty()) linee.push_back(campate.back().second);
  return linee;
}

std::vector<std::pair<double, double>> posizioniRitti(
    const std::function<PosizionePilastro(std::int64_t)>& primoPiano, const std::vector<std::int64_t>& ritti,
    const std::string& nome) {
  std::vector<std::pair<double, double>> posizioni;
  for (std::int64_t c : ritti) {
    const PosizionePilastro p = primoPiano(c);
    // The first line without a position refuses the whole frame; no partial list is returned.
    if (!p) throw RifiutoDati("manca la posizione del pilastro " + std::to_string(c) + " al piano 1 (" + nome + ").");
    posizioni.push_back(*p);
  }
  return posizioni;
}

std::vector<std::pair<double, double>> posizioniRitti(const job::Snapshot& dati, const std::vector<std::int64_t>& ritti,
                                                      const std::string& nome) {
  const auto primoPiano = [&](std::int64_t c) -> PosizionePilastro {
    const job::Pilastro* p = dati.column(1, c);
    // Without a storey-1 row, or with BarX or BarY empty, the column gets no position, which the
    // overload above turns into a refusal.
    if (p == nullptr || !p->BarX || !p->BarY) return std::nullopt;
    return std::pair{*p->BarX, *p->BarY};
  };
  return posizioniRitti(primoPiano, ritti, nome);
}

}  // namespace frames
