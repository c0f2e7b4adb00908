#include "CommunProduits/Plateforme/Executable.h"

#include <unistd.h>

#include <climits>

String CheminExecutable() {
  char chemin[PATH_MAX];
  const ssize_t longueur = readlink("/proc/self/exe", chemin, sizeof chemin);
  if (longueur <= 0 || static_cast<size_t>(longueur) >= sizeof chemin) return {};
  return DepuisUtf8(std::string_view(chemin, static_cast<size_t>(longueur)));
}
