#pragma once

#include "base/Gruppi.h"

namespace frames {

using Gruppi = base::Gruppi;

}  // namespace frames
