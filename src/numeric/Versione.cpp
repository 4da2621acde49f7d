#include "numeric/Versione.h"
