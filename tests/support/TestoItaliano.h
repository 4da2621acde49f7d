#pragma once

#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace testsupport {

// The English words in `testo`, a message the programs give the user (each
// "word" in the order met, "" when none), once the parts that are not the
// program's own words are taken out: every `fuori` (the paths it names) and
// the system's text of every error number (a call's reason, the system's
// words in the language it speaks here). The words are those no Italian
// sentence has, enough to tell an English sentence: its articles, verbs and
// connectives.
inline std::string paroleInglesi(std::string testo, const std::vector<std::string>& fuori = {}) {
  const auto togli = [&testo](const std::string& parte) {
    if (parte.empty()) return;
    for (std::size_t at; (at = testo.find(parte)) != std::string::npos;) testo.erase(at, parte.size());
  };
  for (const std::string& parte : fuori) togli(parte);
  for (int errore = 1; errore < 134; ++errore) togli(std::strerror(errore));
  static const std::regex inglese(
      R"(\b(the|is|are|was|were|its|by|of|to|with|has|have|been|not|cannot|could|unable|another|replaced|removed|)"
      R"(belongs|empty|longer|failed|attempt|denied|readonly|locked|missing|open|write|read|no|which|whose)\b)",
      std::regex::icase);
  std::string trovate;
  for (auto parola = std::sregex_iterator(testo.begin(), testo.end(), inglese); parola != std::sregex_iterator();
       ++parola) {
    trovate += "\"" + parola->str() + "\" ";
  }
  return trovate;
}

}  // namespace testsupport
