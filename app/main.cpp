// The program's entry: the toolkit's standard entry creates the one QuadrelApp.
#include "app/QuadrelApp.h"

wxIMPLEMENT_APP(QuadrelApp);
