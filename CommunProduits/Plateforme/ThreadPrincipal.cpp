#include "CommunProduits/Plateforme/ThreadPrincipal.h"

#include <unistd.h>

bool EstThreadPrincipal() {
  // Asked on every entry of the main-thread machinery in debug builds: one system call per thread.
  thread_local const bool principal = gettid() == getpid();
  return principal;
}
