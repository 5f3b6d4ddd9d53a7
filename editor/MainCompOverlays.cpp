#include "MainComp.h"
