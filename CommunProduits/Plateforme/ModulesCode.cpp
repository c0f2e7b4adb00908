#include "CommunProduits/Plateforme/ModulesCode.h"

#include <dlfcn.h>

#include <string_view>

bool ModuleDeAdresse(const void* AAdresse, String& ANomFichier, uintptr_t& ABase) {
  Dl_info informations{};
  if (!AAdresse || dladdr(AAdresse, &informations) == 0 || !informations.dli_fname ||
      !*informations.dli_fname)
    return false;
  std::string_view chemin = informations.dli_fname;
  const size_t barre = chemin.rfind('/');
  if (barre != std::string_view::npos) chemin.remove_prefix(barre + 1);
  ANomFichier = DepuisUtf8(chemin);
  ABase = reinterpret_cast<uintptr_t>(informations.dli_fbase);
  return !ANomFichier.empty();
}
