// The moc output of EngineEvents is compiled here, once, in the shell's library.
#include "shell/workbench/engine_events.h"
