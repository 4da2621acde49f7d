#pragma once

namespace engine {

// Whether tables of `byte` bytes can be held: below the machine's physical
// memory, any size when that is unknown. Drivers test their largest tables
// with it before making them, because with an overcommitting allocator a huge
// table may seem to succeed and fail only when its pages are touched.
bool entraInMemoriaFisica(double byte);

}  // namespace engine
