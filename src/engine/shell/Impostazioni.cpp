#include "engine/shell/Impostazioni.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/TestoMostrabile.h"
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
  const std::array<Opzione, 7> opzioni = {{{"OUTRID", &imp.OutRid, Campo::OutRid},
                                           {"CALCRIG", &imp.CalcRig, Campo::CalcRig},
                                           {"SOVRCQC", &imp.SovrCQC, Campo::SovrCQC},
                                           {"DEFEST", &imp.DefEst, Campo::DefEst},
                                           {"DEFTAG", &imp.DefTag, Campo::DefTag},
                                           {"SISTINT", &imp.SistInt, Campo::SistInt},
                                           {"NODICOMUNI", &imp.NodiComuni, Campo::NodiComuni}}};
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
      // Quoted escaped: a control character of the file would act on the terminal or cut the line.
      return std::string("valore non ammesso per ") + o.chiave + ": \"" + base::testoCitato(valore) +
             "\" (ammessi TRUE e FALSE)";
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

// The folders where programs are installed for everyone: settings do not
// belong beside them (the system's are under /etc/xdg/brelvox), and a
// quenzar.ini found there is no one's choice for the program.
bool cartellaDeiProgrammiDiSistema(const std::filesystem::path& cartella) {
  static const std::set<std::string, std::less<>> kSistema = {
      "/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/local/bin", "/usr/local/sbin", "/usr/games", "/usr/local/games"};
  std::string testo = cartella.lexically_normal().string();
  while (testo.size() > 1 && testo.back() == '/') testo.pop_back();
  return kSistema.contains(testo);
}

// A place of the settings file: its folder, and the folder of the search it
// stands in (the program's folder, a configuration folder), down from which
// no one else may change what is read.
struct LuogoIni {
  std::filesystem::path base;
  std::filesystem::path cartella;
};

std::vector<LuogoIni> luoghiFileIni(const std::string& PercorsoApplicazione) {
  std::vector<LuogoIni> luoghi;
  const std::filesystem::path programma(PercorsoApplicazione);
  if (programma.is_absolute() && !cartellaDeiProgrammiDiSistema(programma)) luoghi.push_back({programma, programma});
  // The program's own folder in a configuration folder; none without one.
  const auto aggiungi = [&](const std::filesystem::path& configurazione) {
    if (!configurazione.empty()) luoghi.push_back({configurazione, configurazione / kCartellaProgramma});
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
  return luoghi;
}

// Why settings are not taken from a file or folder of the mode and owner
// `info`: another user's, or one that others may change (group or others
// may write it), but for a sticky folder of root's (/tmp), where no one may
// touch another's entries; "" when they are.
std::string motivoNonFidato(const struct stat& info) {
  const bool cartella = S_ISDIR(info.st_mode);
  if (info.st_uid != ::geteuid() && info.st_uid != 0) return "appartiene a un altro utente";
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return "";
  if (cartella && info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0) return "";
  return cartella ? "può essere modificata da altri utenti" : "può essere modificato da altri utenti";
}

// The first folder, from the one that holds the file the walk `cammino`
// reached up to the search's `base` (or to "/", when the links followed led
// elsewhere), that is not to be trusted, named for `file`; nullopt when
// none. Gone up through each folder's descriptor, so that the folders judged
// are those the walk went through, whatever their names come to name.
std::optional<base::ErroreFile> cartellaNonFidata(const std::filesystem::path& file, const base::Cammino& cammino,
                                                  const std::filesystem::path& base) {
  base::Cammino fondo;
  const bool conFondo = !base::cammina(base, fondo) && fondo.esiste();
  std::filesystem::path nome = cammino.testoCartella.lexically_normal();
  base::Descrittore cartella(::fcntl(cammino.cartella.fd(), F_DUPFD_CLOEXEC, 0));
  struct stat info {};
  if (!cartella.valido() || ::fstat(cartella.fd(), &info) != 0) return base::erroreDiSistema(nome, errno);
  for (;;) {
    if (const std::string motivo = motivoNonFidato(info); !motivo.empty()) {
      return base::ErroreFile{file, "la cartella " + nome.string() + " " + motivo, 0};
    }
    if (conFondo && base::stessoFile(info, fondo.info)) return std::nullopt;
    base::Descrittore sopra(::openat(cartella.fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat infoSopra {};
    if (!sopra.valido() || ::fstat(sopra.fd(), &infoSopra) != 0) return base::erroreDiSistema(nome, errno);
    if (base::stessoFile(infoSopra, info)) return std::nullopt;  // "/"
    cartella = std::move(sopra);
    info = infoSopra;
    nome = nome.has_relative_path() ? nome.parent_path() : nome;
  }
}

// The settings file found: the first quenzar.ini of the places in turn that
// is a regular file, opened where the walk reached it; a place whose file or
// folders others could have chosen is passed over, named in `scartati`.
struct FileIniTrovato {
  std::filesystem::path percorso;  // empty: none
  base::Descrittore fd;
  std::vector<base::ErroreFile> scartati;
};

FileIniTrovato cercaFileIni(const std::string& PercorsoApplicazione) {
  FileIniTrovato trovato;
  for (const LuogoIni& luogo : luoghiFileIni(PercorsoApplicazione)) {
    const std::filesystem::path file = luogo.cartella / kNomeFileIni;
    base::Cammino cammino;
    if (const std::optional<base::ErroreFile> e = base::cammina(file, cammino)) {
      // A link that the walk refused, on the way or at the file's own name,
      // is said: it names itself, or its reason (its owner) is the walk's
      // own. Any other failure (nothing there, a folder closed to the user)
      // is a file that cannot be read, as missing.
      if (e->file != file || e->motivo != base::motivoDiSistema(e->numero)) trovato.scartati.push_back(*e);
      continue;
    }
    if (!cammino.esiste() || !S_ISREG(cammino.info.st_mode)) continue;
    // Judged by what was opened, in the folder the walk reached.
    base::FileAperto aperto = base::apriNellaCartella(cammino.cartella.fd(), cammino.nome.c_str(), O_RDONLY);
    struct stat info {};
    if (!aperto.valido() || ::fstat(aperto.fd.fd(), &info) != 0) continue;  // cannot be read: as missing
    if (const std::string motivo = motivoNonFidato(info); !motivo.empty()) {
      trovato.scartati.push_back(base::ErroreFile{file, motivo, 0});
      continue;
    }
    if (std::optional<base::ErroreFile> e = cartellaNonFidata(file, cammino, luogo.base)) {
      trovato.scartati.push_back(std::move(*e));
      continue;
    }
    trovato.percorso = file;
    trovato.fd = std::move(aperto.fd);
    return trovato;
  }
  return trovato;
}

}  // namespace

std::vector<std::filesystem::path> CartelleFileIni(const std::string& PercorsoApplicazione) {
  std::vector<std::filesystem::path> cartelle;
  for (const LuogoIni& luogo : luoghiFileIni(PercorsoApplicazione)) cartelle.push_back(luogo.cartella);
  return cartelle;
}

std::filesystem::path FileIniInUso(const std::string& PercorsoApplicazione) {
  return cercaFileIni(PercorsoApplicazione).percorso;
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
  impostazioni.NodiComuni = predefinite.NodiComuni;
}

std::optional<base::ErroreFile> LeggiFileIni(ImpostazioniCalcolo& impostazioni,
                                             const std::string& PercorsoApplicazione, CampiImpostati* impostati,
                                             std::vector<base::ErroreFile>* scartati) {
  FileIniTrovato trovato = cercaFileIni(PercorsoApplicazione);
  if (scartati != nullptr) scartati->insert(scartati->end(), trovato.scartati.begin(), trovato.scartati.end());
  if (trovato.percorso.empty()) return std::nullopt;
  const std::filesystem::path& percorso = trovato.percorso;
  // Read whole first: a file that cannot be read to its end counts as
  // missing; one too large to hold is no settings file.
  std::string testo;
  if (!base::leggiTutto(trovato.fd.fd(), testo)) {
    const int numero = errno;
    if (numero == EFBIG) return base::ErroreFile{percorso, base::motivoLettura(numero), numero};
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
      "/OR", "/NOR", "/RIG", "/NRIG", "/S=CQC", "/S=SRSS",   "/DE",       "/NDE",     "/DT",
      "/NDT", "/SI", "/ST",  "/NC",   "/NNC",   "/E",        "/PROG=RET", "/PROG=GEN", "/PROG=SPA"};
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
  applica("/NC", impostazioni.NodiComuni, true, Campo::NodiComuni);
  applica("/NNC", impostazioni.NodiComuni, false, Campo::NodiComuni);
  applica("/PROG=RET", impostazioni.TipoProgramma, "RET", Campo::TipoProgramma);
  applica("/PROG=GEN", impostazioni.TipoProgramma, "GEN", Campo::TipoProgramma);
  applica("/PROG=SPA", impostazioni.TipoProgramma, "SPA", Campo::TipoProgramma);
  applica("/E", impostazioni.EseguiSubito, true, Campo::EseguiSubito);
  if (impostati != nullptr) impostati->insert(campi.begin(), campi.end());
  return altri;
}

}  // namespace engine
