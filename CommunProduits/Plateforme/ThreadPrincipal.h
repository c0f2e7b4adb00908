#pragma once

// True on the process's initial thread, the one that runs main and the application's loop.
bool EstThreadPrincipal();
