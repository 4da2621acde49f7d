#include "engine/shell/Impostazioni.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "base/Descrittore.h"
#include "base/Percorsi.h"
#include "engine/shell/Testo.h"

namespace engine {

namespace {

std::string_view senzaBianchiEsterni(std::string_view s) {
  const auto bianco = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && bianco(s.front())) s.remove_prefix(1);
  while (!s.empty() && bianco(s.back())) s.remove_suffix(1);
  return s;
}

// Applies one line; the reason of its refusal when an option's value is
// neither true nor false.
std::optional<std::string> applicaRigaIni(ImpostazioniCalcolo& imp, const std::string& riga,
                                          CampiImpostati& impostati) {
  const std::size_t uguale = riga.find('=');
  if (uguale == std::string::npos) return std::nullopt;
  const std::string maiuscola = maiuscole(riga);
  struct Opzione {
    const char* chiave;
    bool* valore;
    Campo campo;
  };
  const std::array<Opzione, 6> opzioni = {{{"OUTRID", &imp.OutRid, Campo::OutRid},
                                           {"CALCRIG", &imp.CalcRig, Campo::CalcRig},
                                           {"SOVRCQC", &imp.SovrCQC, Campo::SovrCQC},
                                           {"DEFEST", &imp.DefEst, Campo::DefEst},
                                           {"DEFTAG", &imp.DefTag, Campo::DefTag},
                                           {"SISTINT", &imp.SistInt, Campo::SistInt}}};
  const std::string valore(senzaBianchiEsterni(std::string_view(riga).substr(uguale + 1)));
  for (const Opzione& o : opzioni) {
    if (maiuscola.find(o.chiave) >= uguale) continue;
    // TRUE anywhere in the line has always meant true; a value that says
    // neither would silently read as false, and SISTINT would switch units.
    if (maiuscola.find("TRUE") != std::string::npos) {
      *o.valore = true;
    } else if (maiuscole(valore).find("FALSE") != std::string::npos) {
      *o.valore = false;
    } else {
      return std::string("valore non ammesso per ") + o.chiave + ": \"" + valore + "\" (ammessi TRUE e FALSE)";
    }
    impostati.insert(o.campo);
    return std::nullopt;
  }
  if (maiuscola.find("FILEINP") < uguale) {
    imp.FileInp = valore;
    impostati.insert(Campo::FileInp);
  } else if (maiuscola.find("FILEOUT") < uguale) {
    imp.FileOut = valore;
    impostati.insert(Campo::FileOut);
  }
  return std::nullopt;
}

// The folder a variable names; `predefinita` when it is unset, empty or
// relative (a relative one is no folder to search: the working folder is
// never searched).
std::filesystem::path cartellaAssoluta(const char* testo, const std::filesystem::path& predefinita) {
  const std::filesystem::path cartella(testo == nullptr ? "" : testo);
  return cartella.is_absolute() ? cartella : predefinita;
}

// $XDG_CONFIG_HOME, else ~/.config; empty when neither is an absolute path.
std::filesystem::path configurazioneUtente() {
  const char* home = std::getenv("HOME");
  std::filesystem::path predefinita;
  if (home != nullptr && std::filesystem::path(home).is_absolute()) predefinita = std::filesystem::path(home) / ".config";
  return cartellaAssoluta(std::getenv("XDG_CONFIG_HOME"), predefinita);
}

constexpr const char* kCartellaProgramma = "brelvox";
constexpr const char* kNomeFileIni = "quenzar.ini";

}  // namespace

std::vector<std::filesystem::path> CartelleFileIni(const std::string& PercorsoApplicazione) {
  std::vector<std::filesystem::path> cartelle;
  if (std::filesystem::path(PercorsoApplicazione).is_absolute()) cartelle.emplace_back(PercorsoApplicazione);
  // The program's own folder in a configuration folder; none without one.
  const auto aggiungi = [&](const std::filesystem::path& configurazione) {
    if (!configurazione.empty()) cartelle.push_back(configurazione / kCartellaProgramma);
  };
  aggiungi(configurazioneUtente());
  const char* sistema = std::getenv("XDG_CONFIG_DIRS");
  std::string_view elenco = sistema != nullptr && *sistema != '\0' ? sistema : "/etc/xdg";
  while (true) {
    const std::size_t fine = elenco.find(':');
    const std::string voce(elenco.substr(0, fine));
    aggiungi(cartellaAssoluta(voce.c_str(), std::filesystem::path()));
    if (fine == std::string_view::npos) break;
    elenco.remove_prefix(fine + 1);
  }
  return cartelle;
}

std::filesystem::path FileIniInUso(const std::string& PercorsoApplicazione) {
  for (const std::filesystem::path& cartella : CartelleFileIni(PercorsoApplicazione)) {
    const std::filesystem::path file = cartella / kNomeFileIni;
    if (base::EsisteFile(file.string())) return file;
  }
  return {};
}

std::filesystem::path FileIniUtente() {
  const std::filesystem::path utente = configurazioneUtente();
  return utente.empty() ? utente : utente / kCartellaProgramma / kNomeFileIni;
}

void ImpostazioniPredefinite(ImpostazioniCalcolo& impostazioni) {
  const ImpostazioniCalcolo predefinite;
  impostazioni.OutRid = predefinite.OutRid;
  impostazioni.CalcRig = predefinite.CalcRig;
  impostazioni.SovrCQC = predefinite.SovrCQC;
  impostazioni.DefEst = predefinite.DefEst;
  impostazioni.DefTag = predefinite.DefTag;
  impostazioni.SistInt = predefinite.SistInt;
}

std::optional<base::ErroreFile> LeggiFileIni(ImpostazioniCalcolo& impostazioni,
                                             const std::string& PercorsoApplicazione,
                                             CampiImpostati* impostati) {
  const std::filesystem::path percorso = FileIniInUso(PercorsoApplicazione);
  if (percorso.empty()) return std::nullopt;
  // Read whole first: a file that cannot be read to its end, or that is no
  // regular file (a FIFO, a folder), counts as missing; one too large to hold
  // is no settings file.
  std::string testo;
  base::ErroreFile errore;
  if (!base::leggiFileRegolare(percorso, testo, errore)) {
    if (errore.numero == EFBIG) return errore;
    return std::nullopt;
  }
  std::istringstream file(std::move(testo));
  saltaBom(file);
  // Applied to a copy: a refused file changes nothing.
  ImpostazioniCalcolo lette = impostazioni;
  CampiImpostati campi;
  std::string riga;
  while (leggiRigaTesto(file, riga)) {
    if (std::optional<std::string> motivo = applicaRigaIni(lette, riga, campi)) {
      return base::ErroreFile{percorso, std::move(*motivo), 0};
    }
  }
  impostazioni = std::move(lette);
  if (impostati != nullptr) impostati->insert(campi.begin(), campi.end());
  return std::nullopt;
}

std::vector<std::string> LeggiRigaComando(ImpostazioniCalcolo& impostazioni,
                                          const std::vector<std::string>& argomenti,
                                          CampiImpostati* impostati) {
  static const std::set<std::string, std::less<>> kInterruttori = {
      "/OR", "/NOR", "/RIG", "/NRIG", "/S=CQC", "/S=SRSS", "/DE", "/NDE",
      "/DT", "/NDT", "/SI",  "/ST",   "/E",     "/PROG=RET", "/PROG=GEN", "/PROG=SPA"};
  // Switches with a value: the name (five characters) and its field.
  struct Valore {
    std::string_view prefisso;
    std::string* campo;
    Campo nome;
  };
  const std::array<Valore, 3> kValori = {{{"/INP=", &impostazioni.FileInp, Campo::FileInp},
                                          {"/OUT=", &impostazioni.FileOut, Campo::FileOut},
                                          {"/TEM=", &impostazioni.CartellaTemp, Campo::CartellaTemp}}};
  CampiImpostati campi;

  std::set<std::string, std::less<>> presenti;
  std::set<std::string_view> valoriPresi;
  std::vector<std::string> altri;
  for (const std::string& token : argomenti) {
    const std::string nome = maiuscole(token);
    if (kInterruttori.contains(nome)) {
      presenti.insert(nome);
      continue;
    }
    bool conValore = false;
    for (const Valore& v : kValori) {
      if (!nome.starts_with(v.prefisso)) continue;
      conValore = true;
      if (valoriPresi.insert(v.prefisso).second) {
        *v.campo = token.substr(v.prefisso.size());
        campi.insert(v.nome);
      }
    }
    if (!conValore) altri.push_back(token);
  }

  // In this order, so the negative switch of an option wins and SPA > GEN > RET.
  const auto applica = [&](std::string_view interruttore, auto& campo, auto valore, Campo nome) {
    if (!presenti.contains(interruttore)) return;
    campo = valore;
    campi.insert(nome);
  };
  applica("/OR", impostazioni.OutRid, true, Campo::OutRid);
  applica("/NOR", impostazioni.OutRid, false, Campo::OutRid);
  applica("/RIG", impostazioni.CalcRig, true, Campo::CalcRig);
  applica("/NRIG", impostazioni.CalcRig, false, Campo::CalcRig);
  applica("/S=CQC", impostazioni.SovrCQC, true, Campo::SovrCQC);
  applica("/S=SRSS", impostazioni.SovrCQC, false, Campo::SovrCQC);
  applica("/DE", impostazioni.DefEst, true, Campo::DefEst);
  applica("/NDE", impostazioni.DefEst, false, Campo::DefEst);
  applica("/DT", impostazioni.DefTag, true, Campo::DefTag);
  applica("/NDT", impostazioni.DefTag, false, Campo::DefTag);
  applica("/SI", impostazioni.SistInt, true, Campo::SistInt);
  applica("/ST", impostazioni.SistInt, false, Campo::SistInt);
  applica("/PROG=RET", impostazioni.TipoProgramma, "RET", Campo::TipoProgramma);
  applica("/PROG=GEN", impostazioni.TipoProgramma, "GEN", Campo::TipoProgramma);
  applica("/PROG=SPA", impostazioni.TipoProgramma, "SPA", Campo::TipoProgramma);
  applica("/E", impostazioni.EseguiSubito, true, Campo::EseguiSubito);
  if (impostati != nullptr) impostati->insert(campi.begin(), campi.end());
  return altri;
}

}  // namespace engine
