#pragma once

namespace engine {

// Whether tables of `byte` bytes can be held: below the machine's physical
// memory, any size when that is unknown. Drivers test their largest tables
// with it before making them, because with an overcommitting allocator a huge
// table may seem to succeed and fail only when its pages are touched.
bool entraInMemoriaFisica(double byte);

// The bytes of address space the process may still map: its limit
// (RLIMIT_AS, as `ulimit -v` sets it) less what it maps now; infinite when
// it has no limit. A library that cannot have its memory within that limit
// may not fail cleanly, so a driver weighs what it is about to ask against it.
double spazioIndirizziRimasto();

}  // namespace engine
