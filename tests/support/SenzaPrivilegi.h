#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// How a run in a process bound by file modes ended.
enum class EsitoSenzaPrivilegi { Riuscito, Fallito, NonDisponibile };

// Runs `prova` in a child process on which file modes bind as on any user's
// process: when the tests run as root, the child first enters a user
// namespace of its own, where root's power over files does not reach. The
// child prints its own failed expectations, which make the run Fallito;
// NonDisponibile when no such process can be made here. The child shares
// nothing with this process once forked: what it writes to memory stays
// its own.
EsitoSenzaPrivilegi eseguiSenzaPrivilegi(const std::function<void()>& prova);

// Runs `prova` as eseguiSenzaPrivilegi does, in a child process of the user
// `utente` (and of the group of that number, with no other group): one user
// among others, the program run by root or by an ordinary user. NonDisponibile
// when the tests do not run as root, who alone can make such a process.
EsitoSenzaPrivilegi eseguiComeUtente(uid_t utente, const std::function<void()>& prova);

// Runs `prova` as eseguiComeUtente does, the user a member of the group
// `gruppo` too (a team sharing a folder), under the umask `umask`.
EsitoSenzaPrivilegi eseguiComeMembro(uid_t utente, gid_t gruppo, mode_t umask, const std::function<void()>& prova);

// Runs `prova` as eseguiSenzaPrivilegi does, in a child process with a mount
// namespace of its own (inside a user namespace of its own, under the same
// user), where it may mount what it needs without touching the machine's.
// NonDisponibile, with the system's reason in `perche`, when no such
// namespace can be made here.
EsitoSenzaPrivilegi eseguiInSpazioDeiMount(const std::function<void()>& prova, std::string* perche = nullptr);

// In such a namespace: a folder or a file mounted over itself (what is
// opened through it then is on that mount), that mount made read-only, an
// empty file system mounted over a folder, a mount taken away. False, with
// errno set, when the call fails.
bool montaSuSeStessa(const std::filesystem::path& percorso);
bool rimontaInSolaLettura(const std::filesystem::path& percorso);
bool montaSopra(const std::filesystem::path& cartella);
bool smonta(const std::filesystem::path& percorso);

}  // namespace testsupport
