#pragma once

#include <filesystem>
#include <string>

namespace base {

// True exactly when the path names a regular file (walked by base::cammina,
// links followed under its rule); no wildcard expansion; "" and folders give
// false.
bool EsisteFile(const std::string& percorso);

// The system temporary folder, without a closing separator: TMPDIR as it
// stands when set, even to a folder that cannot be used (the run names it
// then, rather than putting its files elsewhere), else /tmp.
std::string CartellaWindows();

// The folder of the running executable, without a closing separator except
// "/"; empty when it cannot be known (no /proc): never a guess such as the
// working folder.
std::string PercorsoApp();

// The folder of the file the link `collegamento` names (PercorsoApp reads
// /proc/self/exe), as PercorsoApp gives it; empty when the link cannot be read.
std::string CartellaDelCollegamento(const std::filesystem::path& collegamento);

}  // namespace base
