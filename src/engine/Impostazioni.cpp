/*
 * Fills the calculation settings from three sources: default values for the six boolean options,
 * the lines of quenzar.ini in the application's folder, and command-line tokens. Ini lines and
 * switches set the same boolean fields. Input and output file names come from FILEINP and FILEOUT
 * lines or from /INP=, /OUT= and /TEM= tokens, whose values keep their case.
 */
#include "engine/Impostazioni.h"

#include <array>
#include <fstream>
#include <set>
#include <string_view>

#include "engine/Testo.h"
#include "numeric/Ausiliari.h"

namespace engine {

namespace {

std::string_view senzaBianchiEsterni(std::string_view s) {
  const auto bianco = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && bianco(s.front())) s.remove_prefix(1);
  while (!s.empty() && bianco(s.back())) s.remove_suffix(1);
  return s;
}

// A line without '=' is ignored. A key matches when its name occurs before the '=', tried in the
// array's order, and the first match ends the line. A boolean becomes true only if TRUE appears
// anywhere in the line, so "OutRid = yes" sets OutRid to false.
void applicaRigaIni(ImpostazioniCalcolo& imp, const std::string& riga) {
  const std::size_t uguale = riga.find('=');
  if (uguale == std::string::npos) return;
  const std::string maiuscola = maiuscole(riga);
  const bool vero = maiuscola.find("TRUE") != std::string::npos;
  const std::array<std::pair<const char*, bool*>, 6> opzioni = {{{"OUTRID", &imp.OutRid},
                                                                {"CALCRIG", &imp.CalcRig},
                                                                {"SOVRCQC", &imp.SovrCQC},
                                                                {"DEFEST", &imp.DefEst},
                                                                {"DEFTAG", &imp.DefTag},
                                                                {"SISTINT", &imp.SistInt}}};
  for (const auto& [chiave, opzione] : opzioni) {
    if (maiuscola.find(chiave) < uguale) {
      *opzione = vero;
      return;
    }
  }
  // The file name keeps its case and loses only spaces and tabs at both ends: "FileInp =  Dati.txt
  // " gives "Dati.txt".
  const std::string valore(senzaBianchiEsterni(std::string_view(riga).substr(uguale + 1)));
  if (maiuscola.find("FILEINP") < uguale) {
    imp.FileInp = valore;
  } else if (maiuscola.find("FILEOUT") < uguale) {
    imp.FileOut = valore;
  }
}

}  // namespace

// Only the six boolean options go back to their defaults; file names, the temporary folder, the
// program type and EseguiSubito are left as they are.
void ImpostazioniPredefinite(ImpostazioniCalcolo& impostazioni) {
  const ImpostazioniCalcolo predefinite;
  impostazioni.OutRid = predefinite.OutRid;
  impostazioni.CalcRig = predefinite.CalcRig;
  impostazioni.SovrCQC = predefinite.SovrCQC;
  impostazioni.DefEst = predefinite.DefEst;
  impostazioni.DefTag = predefinite.DefTag;
  impostazioni.SistInt = predefinite.SistInt;
}

void LeggiFileIni(ImpostazioniCalcolo& impostazioni, const std::string& PercorsoApplicazione) {
  const std::string percorso = PercorsoApplicazione + "/quenzar.ini";
  if (!numeric::EsisteFile(percorso)) return;
  std::ifstream file(percorso, std::ios::binary);
  if (!file.is_open()) return;
  // Read everything first: a file that cannot be read to its end counts as missing.
  saltaBom(file);
  std::vector<std::string> righe;
  std::string riga;
  while (leggiRigaTesto(file, riga)) righe.push_back(riga);
  if (file.bad()) return;
  // Lines apply in file order, so a later line for the same key wins.
  for (const std::string& r : righe) applicaRigaIni(impostazioni, r);
}

std::vector<std::string> LeggiRigaComando(ImpostazioniCalcolo& impostazioni,
                                          const std::vector<std::string>& argomenti) {
  static const std::set<std::string, std::less<>> kInterruttori = {
      "/OR", "/NOR", "/RIG", "/NRIG", "/S=CQC", "/S=SRSS", "/DE", "/NDE",
      "/DT", "/NDT", "/SI",  "/ST",   "/E",     "/PROG=RET", "/PROG=GEN", "/PROG=SPA"};
  // Switches with a value: the name (five characters) and its field.
  const std::array<std::pair<std::string_view, std::string*>, 3> kValori = {
      {{"/INP=", &impostazioni.FileInp},
       {"/OUT=", &impostazioni.FileOut},
       {"/TEM=", &impostazioni.CartellaTemp}}};

  std::set<std::string, std::less<>> presenti;
  std::set<std::string_view> valoriPresi;
  std::vector<std::string> altri;
  // Tokens match whatever their case; a switch given twice counts once, and any unrecognised token
  // is returned in its original order.
  for (const std::string& token : argomenti) {
    const std::string nome = maiuscole(token);
    if (kInterruttori.contains(nome)) {
      presenti.insert(nome);
      continue;
    }
    bool conValore = false;
    for (const auto& [prefisso, campo] : kValori) {
      if (!nome.starts_with(prefisso)) continue;
      conValore = true;
      // Only the first token with a given prefix sets its field, with the text after the prefix
      // taken from the original token: "/inp=Dati.txt /INP=b" gives "Dati.txt".
      if (valoriPresi.insert(prefisso).second) *campo = token.substr(prefisso.size());
    }
    if (!conValore) altri.push_back(token);
  }

  const auto c = [&presenti](std::string_view s) { return presenti.contains(s); };
  // In this order, so the negative switch of an option wins and SPA > GEN > RET.
  if (c("/OR")) impostazioni.OutRid = true;
  // With both "/OR" and "/NOR", in either order, OutRid ends false.
  if (c("/NOR")) impostazioni.OutRid = false;
  if (c("/RIG")) impostazioni.CalcRig = true;
  if (c("/NRIG")) impostazioni.CalcRig = false;
  if (c("/S=CQC")) impostazioni.SovrCQC = true;
  if (c("/S=SRSS")) impostazioni.SovrCQC = false;
  if (c("/DE")) impostazioni.DefEst = true;
  if (c("/NDE")) impostazioni.DefEst = false;
  if (c("/DT")) impostazioni.DefTag = true;
  if (c("/NDT")) impostazioni.DefTag = false;
  if (c("/SI")) impostazioni.SistInt = true;
  if (c("/ST")) impostazioni.SistInt = false;
  if (c("/PROG=RET")) impostazioni.TipoProgramma = "RET";
  if (c("/PROG=GEN")) impostazioni.TipoProgramma = "GEN";
  if (c("/PROG=SPA")) impostazioni.TipoProgramma = "SPA";
  if (c("/E")) impostazioni.EseguiSubito = true;
  return altri;
}

}  // namespace engine
