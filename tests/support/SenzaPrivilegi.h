#pragma once

#include <functional>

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

}  // namespace testsupport
