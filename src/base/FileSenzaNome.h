#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/Descrittore.h"
#include "base/Terminazione.h"

namespace base {

// Whether `nome` in the folder open as `cartella` names the file open as `fd`
// (a link is never followed). When not, errno is 0 for another file at the
// name, ENOENT for none, else the error of the check that failed.
bool nomeDelFile(int cartella, const char* nome, int fd);

// `da` renamed `a` in the folder open as `cartella`, never over a name that
// stands (EEXIST); where the file system has no such rename, over none that
// stood just before.
bool rinominaSenzaSostituire(int cartella, const std::string& da, const std::string& a);

// `prefisso`, six letters or digits chosen at random, then `suffisso`: a name
// of a fixed form, whose prefix is never cut short (a cut one could be the
// start of any other name).
std::string nomeCasuale(std::string_view prefisso, std::string_view suffisso = {});
// Whether `nome` is one that nomeCasuale(prefisso, suffisso) gives.
bool eNomeCasuale(std::string_view nome, std::string_view prefisso, std::string_view suffisso = {});

// Makes a name of its own in the folder open as `cartella`, registered in
// `registrazione` (NomeRegistrato::crea) before it exists: nomeCasuale of
// `prefisso` and `suffisso`, one after another, until `fai` makes one that
// was not taken. The name made, or "" with errno set (EEXIST when a hundred
// were all taken, ENAMETOOLONG when the name is longer than a name can be).
std::string creaNomeUnico(NomeRegistrato& registrazione, int cartella, std::string_view prefisso,
                          const std::function<int(const std::string&)>& fai, std::string_view suffisso = {});

// A new file with no name in the folder open as `cartella` (O_TMPFILE),
// opened for `accesso` (O_WRONLY, O_RDWR) with `modo` less the umask,
// close-on-exec. Invalid with errno when it cannot be made; `senzaSupporto`
// then says that the file system has no such files at all (a file with a
// name must stand in), rather than refusing this one.
Descrittore apriFileSenzaNome(int cartella, int accesso, mode_t modo, bool& senzaSupporto);

// A new file with no name in the folder open as `cartella`, open for reading
// and writing (mode 0600, close-on-exec): it goes with its last descriptor,
// however the process ends, and nothing else can reach it. Where the file
// system has no such files, it is made under a unique name, registered for
// the termination handler, and unlinked at once. Invalid, with errno set,
// when it cannot be made.
Descrittore creaFileAnonimo(int cartella);

// Test seam: from now on behave as on a file system that has no files without a
// name (O_TMPFILE refused), or no longer.
void simulaSenzaFileAnonimi(bool si);

}  // namespace base
