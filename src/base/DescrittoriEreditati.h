#pragma once

namespace base {

// Records the descriptors this process was started with: those open when it
// is called, each with the file it holds. Called first thing in main, before
// the program opens anything: a path may name a descriptor of the process
// (/dev/stdout, /dev/fd/N) only when it is one of these, never one the
// program opened itself (a database, a lock, a temporary). A later call
// records anew.
void registraDescrittoriEreditati();

// Whether `fd` is one of the recorded descriptors and still holds the file it
// held then.
bool descrittoreEreditato(int fd);

}  // namespace base
